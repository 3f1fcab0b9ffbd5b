// A record's members listed once, in the order they travel as JSON. Writing (`record::write`)
// and strict reading (`record::read`) both walk that list, so a new member is one line in the
// struct and one in its listing; a member left out of the listing stops the build.
//
//   template <> struct record::Listing<LaneOpponent> {
//     static constexpr auto members = std::tuple{record::member("kills", &LaneOpponent::kills)};
//   };
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/json.h"
#include "common/json_read.h"

namespace dravine::record {

// How an empty optional member travels: as null (the rule), or not at all. A member `Kept` on
// the host never travels, full or empty: it is listed only so that no member is forgotten.
enum class Empty { Null, Omitted, Kept };

template <class T, class M> struct Member {
  using Value = M;
  const char *name;
  M T::*pointer;
  Empty empty = Empty::Null;
};

template <class T, class M>
constexpr Member<T, M> member(const char *name, M T::*pointer, Empty empty = Empty::Null) {
  return {name, pointer, empty};
}
// A member the host keeps for itself (who played a game, say): never written, never read.
template <class T, class M> constexpr Member<T, M> kept(const char *name, M T::*pointer) {
  return {name, pointer, Empty::Kept};
}

// Specialised beside each record with `static constexpr auto members = std::tuple{…}`.
template <class T> struct Listing;

template <class T>
concept Listed = requires {
  Listing<T>::members;
};

namespace detail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsArray : std::false_type {};
template <class T, std::size_t N> struct IsArray<std::array<T, N>> : std::true_type {};
// A map by text travels as a JSON object.
template <class T> struct IsTextMap : std::false_type {};
template <class T> struct IsTextMap<std::map<std::string, T>> : std::true_type {};

// Counts an aggregate's members: the most initialisers `T{…}` takes, one per member.
// Converts to any member type but through one path each: an optional or a text is made by
// its own constructor from the value inside, not by this conversion as well.
struct AnyValue {
  template <class V>
  requires(!IsOptional<V>::value && !std::is_same_v<V, std::string_view>) operator V() const;
};
template <class T, class... Given> constexpr std::size_t memberCount(Given... given) {
  if constexpr (requires { T{given..., AnyValue{}}; })
    return memberCount<T>(given..., AnyValue{});
  else
    return sizeof...(Given);
}

template <class T> constexpr void checkListing() {
  static_assert(std::tuple_size_v<std::remove_cvref_t<decltype(Listing<T>::members)>> ==
                    memberCount<T>(),
                "every member of the record is listed once");
}

} // namespace detail

template <class V> Json writeValue(const V &value);

template <Listed T> Json write(const T &record) {
  detail::checkListing<T>();
  Json out = Json::object();
  std::apply(
      [&](const auto &...m) {
        auto one = [&](const auto &member) {
          const auto &value = record.*(member.pointer);
          if (member.empty == Empty::Kept) return;
          if constexpr (detail::IsOptional<std::remove_cvref_t<decltype(value)>>::value)
            if (!value && member.empty == Empty::Omitted) return;
          out[member.name] = writeValue(value);
        };
        (one(m), ...);
      },
      Listing<T>::members);
  return out;
}

// Records that travel in a form of their own (an enumeration as text) have a `toJson` found
// by argument-dependent lookup.
template <class V> Json writeValue(const V &value) {
  if constexpr (Listed<V>)
    return write(value);
  else if constexpr (detail::IsOptional<V>::value)
    return value ? writeValue(*value) : Json(nullptr);
  else if constexpr (detail::IsVector<V>::value || detail::IsArray<V>::value) {
    Json list = Json::array();
    for (const auto &element : value)
      list.push_back(writeValue(element));
    return list;
  } else if constexpr (detail::IsTextMap<V>::value) {
    Json object = Json::object();
    for (const auto &[key, element] : value)
      object[key] = writeValue(element);
    return object;
  } else if constexpr (requires { toJson(value); })
    return toJson(value);
  else
    return Json(value);
}

// Strict reading of the stored forms: every member present with its type, an optional one
// missing or null; integers fit their member; other members are ignored.
template <class V> bool readValue(const Json &json, V &out);

template <Listed T> std::optional<T> read(const Json &json) {
  detail::checkListing<T>();
  if (!json.is_object()) return std::nullopt;
  T record{};
  bool ok = std::apply(
      [&](const auto &...m) {
        auto one = [&](const auto &member) {
          auto &value = record.*(member.pointer);
          if (member.empty == Empty::Kept) return true;
          auto found = json.find(member.name);
          if constexpr (detail::IsOptional<std::remove_cvref_t<decltype(value)>>::value)
            if (found == json.end()) return true;
          return found != json.end() && readValue(*found, value);
        };
        return (one(m) && ...);
      },
      Listing<T>::members);
  if (!ok) return std::nullopt;
  return record;
}

template <class V> bool readValue(const Json &json, V &out) {
  if constexpr (Listed<V>) {
    std::optional<V> inner = read<V>(json);
    if (inner) out = std::move(*inner);
    return inner.has_value();
  } else if constexpr (detail::IsOptional<V>::value) {
    if (json.is_null()) {
      out.reset();
      return true;
    }
    typename V::value_type inner{};
    if (!readValue(json, inner)) return false;
    out = std::move(inner);
    return true;
  } else if constexpr (detail::IsArray<V>::value) {
    if (!json.is_array() || json.size() != out.size()) return false;
    for (std::size_t i = 0; i < out.size(); ++i)
      if (!readValue(json[i], out[i])) return false;
    return true;
  } else if constexpr (detail::IsVector<V>::value) {
    if (!json.is_array()) return false;
    out.clear();
    out.reserve(json.size());
    for (const Json &element : json) {
      typename V::value_type inner{};
      if (!readValue(element, inner)) return false;
      out.push_back(std::move(inner));
    }
    return true;
  } else if constexpr (detail::IsTextMap<V>::value) {
    if (!json.is_object()) return false;
    out.clear();
    for (const auto &[key, element] : json.items()) {
      typename V::mapped_type inner{};
      if (!readValue(element, inner)) return false;
      out[key] = std::move(inner);
    }
    return true;
  } else if constexpr (std::is_same_v<V, bool>) {
    if (!json.is_boolean()) return false;
    out = json.get<bool>();
    return true;
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (!json.is_string()) return false;
    out = json.get<std::string>();
    return true;
  } else if constexpr (std::is_integral_v<V>) {
    std::optional<std::int64_t> wide = json_read::integer(json);
    if (!wide || !std::in_range<V>(*wide)) return false;
    out = static_cast<V>(*wide);
    return true;
  } else {
    static_assert(std::is_floating_point_v<V>, "a member type the reader knows");
    if (!json.is_number()) return false;
    out = json.get<V>();
    return true;
  }
}

} // namespace dravine::record
