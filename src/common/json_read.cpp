#include "common/json_read.h"

#include <limits>

namespace dravine::json_read {

std::optional<std::int64_t> integer(const Json &value) {
  if (value.is_number_unsigned()) {
    auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

static const Json *member(const Json &object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::optional<std::int64_t> integerAt(const Json &object, std::string_view key) {
  const Json *value = member(object, key);
  return value ? integer(*value) : std::nullopt;
}

std::int64_t integerAt(const Json &object, std::string_view key, std::int64_t fallback) {
  return integerAt(object, key).value_or(fallback);
}

std::optional<std::string> textAt(const Json &object, std::string_view key) {
  const Json *value = member(object, key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<bool> booleanAt(const Json &object, std::string_view key) {
  const Json *value = member(object, key);
  if (!value || !value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

const Json *at(const Json &root, const std::string &pointer) {
  try {
    Json::json_pointer ptr(pointer);
    if (!root.contains(ptr)) return nullptr;
    return &root.at(ptr);
  } catch (const Json::exception &) {
    return nullptr;
  }
}

Reader::Reader(const Json &object, std::string context, std::string noun)
    : object_(object), context_(std::move(context)), noun_(std::move(noun)) {
  if (!object_.is_object()) failWith({"the " + noun_ + "s are not an object"});
}

void Reader::failWith(std::initializer_list<std::string> chain) {
  if (error_) return;
  error_ = Error{ErrorKind::InvalidRequest, {}};
  if (!context_.empty()) error_->chain.push_back(context_);
  error_->chain.insert(error_->chain.end(), chain);
}

void Reader::fail(std::string_view key, const std::string &expected) {
  failWith({"invalid " + noun_ + " `" + std::string(key) + "`", "expected " + expected});
}

const Json *Reader::nullableMember(std::string_view key) {
  if (error_) return nullptr;
  auto it = object_.find(key);
  return it == object_.end() || it->is_null() ? nullptr : &*it;
}

const Json *Reader::required(std::string_view key) {
  if (error_) return nullptr;
  const Json *value = nullableMember(key);
  if (!value) failWith({"missing " + noun_ + " `" + std::string(key) + "`"});
  return value;
}

const Json *Reader::member(std::string_view key) { return required(key); }

std::int64_t Reader::integer(std::string_view key) {
  const Json *v = required(key);
  if (!v) return 0;
  auto n = json_read::integer(*v);
  if (!n) fail(key, "an integer");
  return n.value_or(0);
}

std::int64_t Reader::integerIn(std::string_view key, std::int64_t min, std::int64_t max) {
  const Json *v = required(key);
  if (!v) return 0;
  auto n = json_read::integer(*v);
  if (!n || *n < min || *n > max) {
    fail(key, "an integer from " + std::to_string(min) + " to " + std::to_string(max));
    return 0;
  }
  return *n;
}

bool Reader::boolean(std::string_view key) {
  const Json *v = required(key);
  if (!v) return false;
  if (!v->is_boolean()) {
    fail(key, "a boolean");
    return false;
  }
  return v->get<bool>();
}

std::string Reader::text(std::string_view key) {
  const Json *v = required(key);
  if (!v) return {};
  if (!v->is_string()) {
    fail(key, "a string");
    return {};
  }
  return v->get<std::string>();
}

std::optional<std::string> Reader::nullableText(std::string_view key) {
  const Json *v = nullableMember(key);
  if (!v) return std::nullopt;
  if (!v->is_string()) {
    fail(key, "a string or null");
    return std::nullopt;
  }
  return v->get<std::string>();
}

std::optional<std::int64_t> Reader::nullableInteger(std::string_view key) {
  const Json *v = nullableMember(key);
  if (!v) return std::nullopt;
  auto n = json_read::integer(*v);
  if (!n) fail(key, "an integer or null");
  return n;
}

std::vector<std::int64_t> Reader::integers(std::string_view key) {
  return integersOf(key, std::nullopt);
}

std::vector<std::int64_t> Reader::integersOf(std::string_view key,
                                             std::optional<std::size_t> count) {
  const Json *v = required(key);
  if (!v) return {};
  const std::string expected =
      count ? "a list of " + std::to_string(*count) + " integers" : "a list of integers";
  if (!v->is_array() || (count && v->size() != *count)) {
    fail(key, expected);
    return {};
  }
  std::vector<std::int64_t> out;
  out.reserve(v->size());
  for (const Json &element : *v) {
    auto n = json_read::integer(element);
    if (!n) {
      fail(key, expected);
      return {};
    }
    out.push_back(*n);
  }
  return out;
}

} // namespace dravine::json_read
