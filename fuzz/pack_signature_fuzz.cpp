// The cached pack record and the signature check over it: nothing but our key's signature
// passes, whatever the record holds.
#include "datapack/pack.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace dravine;
  // The tests' key, whose signed sample seeds the corpus, so the accepting path runs too.
  static const datapack::PackKey key =
      datapack::decodePackKey("f3f89f24cf59e07f7bfdeb97317980608133709a0360cc519e17c1f4892568db");
  auto document = parseJson(fuzz::asText(data, size));
  if (!document) return 0;
  auto pack = datapack::packFromJson(*document);
  if (!pack) return 0;
  auto verified = datapack::verifyPackSignature(*pack, key);
  if (!verified) {
    FUZZ_CHECK(verified.error().kind == ErrorKind::Signature);
  } else if (!pack->manifest.empty()) {
    // The signature covers every byte of the manifest.
    datapack::Pack changed = *pack;
    changed.manifest[size % changed.manifest.size()] ^= 0x01;
    FUZZ_CHECK(!datapack::verifyPackSignature(changed, key));
  }
  auto again = datapack::packFromJson(parseJson(dumpJson(datapack::toJson(*pack))).value());
  FUZZ_CHECK(again && *again == *pack);
  return 0;
}
