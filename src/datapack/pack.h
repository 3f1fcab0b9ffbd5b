// Data packs: the pack record, its key and signature, its manifest.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/json.h"
#include "common/limits.h"
#include "common/record.h"
#include "common/result.h"

namespace dravine::datapack {

struct Pack {
  std::string manifest;
  std::map<std::string, std::string> files; // ascending file name
  std::string signature;
  bool operator==(const Pack &) const = default;
};

Json toJson(const Pack &pack);
// All three members are required; every file text must be a string.
std::optional<Pack> packFromJson(const Json &value);

} // namespace dravine::datapack

namespace dravine::record {

template <> struct Listing<datapack::Pack> {
  using T = datapack::Pack;
  static constexpr auto members =
      std::tuple{member("manifest", &T::manifest), member("files", &T::files),
                 member("signature", &T::signature)};
};

} // namespace dravine::record

namespace dravine::datapack {

inline constexpr const char *kSignatureError =
    "data pack: the manifest is not signed with the Dravine key";
inline constexpr std::size_t kMaxFileBytes = kMaxBodyBytes;

using PackKey = std::array<unsigned char, 32>;
// A key text that is not 64 hex digits is a build defect: the program stops. Start-up
// decodes the built-in key once; everything after takes the decoded key.
PackKey decodePackKey(std::string_view hexText);
// The key compiled into the program.
std::string_view builtInPackKeyText();

// Fails with kSignatureError (ErrorKind::Signature).
Result<void> verifyPackSignature(const Pack &pack, const PackKey &key);

struct Manifest {
  std::string builtAt;
  std::vector<std::string> files; // ascending
};
Result<Manifest> parseManifest(std::string_view text);
bool isPayloadFileName(std::string_view name);

} // namespace dravine::datapack
