#include "datapack/pack.h"

#include <sodium.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "common/log.h"
#include "pack_key.inc"

namespace dravine::datapack {

namespace {

std::string_view trim(std::string_view s) {
  const char *space = " \t\r\n\f\v";
  size_t begin = s.find_first_not_of(space);
  if (begin == std::string_view::npos) return {};
  size_t end = s.find_last_not_of(space);
  return s.substr(begin, end - begin + 1);
}

void ensureSodium() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (sodium_init() < 0) {
      fatalLog(LogArea::Pack, "libsodium could not start");
    }
  });
}

} // namespace

Json toJson(const Pack &pack) { return record::write(pack); }

std::optional<Pack> packFromJson(const Json &value) { return record::read<Pack>(value); }

std::string_view builtInPackKeyText() { return kPackPublicKeyHex; }

PackKey decodePackKey(std::string_view hexText) {
  std::string_view hex = trim(hexText);
  PackKey key{};
  size_t written = 0;
  const char *end = nullptr;
  if (hex.size() != 64 ||
      sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &written, &end) !=
          0 ||
      written != key.size() || end != hex.data() + hex.size()) {
    fatalLog(LogArea::Pack, "pack-public-key.hex holds 64 hex characters");
  }
  return key;
}

Result<void> verifyPackSignature(const Pack &pack, const PackKey &key) {
  ensureSodium();
  std::string_view text = trim(pack.signature);
  unsigned char signature[crypto_sign_BYTES + 8];
  size_t length = 0;
  const char *end = nullptr;
  if (sodium_base642bin(signature, sizeof signature, text.data(), text.size(), nullptr, &length,
                        &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size() || length != crypto_sign_BYTES ||
      crypto_sign_verify_detached(signature,
                                  reinterpret_cast<const unsigned char *>(pack.manifest.data()),
                                  pack.manifest.size(), key.data()) != 0)
    return fail(ErrorKind::Signature, {kSignatureError});
  return {};
}

bool isPayloadFileName(std::string_view name) {
  constexpr std::string_view ext = ".json";
  if (name.size() < 6 || name.substr(name.size() - ext.size()) != ext) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
  });
}

Result<Manifest> parseManifest(std::string_view text) {
  Result<Json> parsed = parseJson(text);
  if (!parsed) return fail(std::move(parsed.error()).within("manifest"));
  const Json &doc = *parsed;
  auto builtAt = doc.is_object() ? doc.find("builtAt") : doc.end();
  if (!doc.is_object() || builtAt == doc.end() || !builtAt->is_string())
    return fail(ErrorKind::Malformed, {"manifest", "no builtAt"});
  auto files = doc.find("files");
  if (files == doc.end() || !files->is_object())
    return fail(ErrorKind::Malformed, {"manifest", "no files"});
  Manifest manifest{builtAt->get<std::string>(), {}};
  for (const auto &[name, _] : files->items())
    manifest.files.push_back(name);
  std::sort(manifest.files.begin(), manifest.files.end());
  manifest.files.erase(std::unique(manifest.files.begin(), manifest.files.end()),
                       manifest.files.end());
  for (const std::string &name : manifest.files)
    if (!isPayloadFileName(name))
      return fail(ErrorKind::Malformed,
                  {"manifest", "unexpected file name " + dumpJson(Json(name))});
  return manifest;
}

} // namespace dravine::datapack
