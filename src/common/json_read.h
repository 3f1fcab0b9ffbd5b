// The readers of JSON that comes from outside: lenient ones, where a wrong type reads as
// absent, and `Reader`, which reads an object's members strictly.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/json.h"
#include "common/result.h"

namespace dravine::json_read {

// An integer only when it is a JSON integer that fits a signed 64-bit value.
std::optional<std::int64_t> integer(const Json &value);
std::optional<std::int64_t> integerAt(const Json &object, std::string_view key);
std::int64_t integerAt(const Json &object, std::string_view key, std::int64_t fallback);
std::optional<std::string> textAt(const Json &object, std::string_view key);
std::optional<bool> booleanAt(const Json &object, std::string_view key);
// The value at a JSON pointer, or nullptr when the pointer finds nothing.
const Json *at(const Json &root, const std::string &pointer);

// Reads an object's members strictly: a member that is missing or null where a value is
// required, or of another type, is a failure; the first failure is kept and nothing read
// after it counts (reads then give empty values). The object must outlive the reader.
class Reader {
public:
  // `context` leads the failure's description ("command import_runes"); `noun` names the
  // members in it ("missing argument `ban`").
  explicit Reader(const Json &object, std::string context = {}, std::string noun = "member");

  std::int64_t integer(std::string_view key);
  // An integer from `min` to `max`.
  std::int64_t integerIn(std::string_view key, std::int64_t min, std::int64_t max);
  bool boolean(std::string_view key);
  std::string text(std::string_view key);
  std::vector<std::int64_t> integers(std::string_view key);
  // A list of exactly N integers.
  template <std::size_t N> std::array<std::int64_t, N> integers(std::string_view key) {
    std::array<std::int64_t, N> out{};
    std::vector<std::int64_t> list = integersOf(key, N);
    if (list.size() == N)
      for (std::size_t i = 0; i < N; ++i)
        out[i] = list[i];
    return out;
  }
  // Missing or null reads as nothing; any other type than the one asked is a failure.
  std::optional<std::string> nullableText(std::string_view key);
  std::optional<std::int64_t> nullableInteger(std::string_view key);
  // The member itself, for records that their own decoder reads.
  const Json *member(std::string_view key);
  // The same for a member that may be missing or null: nothing then.
  const Json *nullableMember(std::string_view key);
  // Records a failure of the member's own decoder: "invalid … `key`: expected …".
  void fail(std::string_view key, const std::string &expected);

  bool ok() const { return !error_; }
  const std::optional<Error> &error() const { return error_; }

private:
  const Json *required(std::string_view key);
  std::vector<std::int64_t> integersOf(std::string_view key, std::optional<std::size_t> count);
  void failWith(std::initializer_list<std::string> chain);

  const Json &object_;
  std::string context_;
  std::string noun_;
  std::optional<Error> error_;
};

} // namespace dravine::json_read
