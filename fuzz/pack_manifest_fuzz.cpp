// A data pack's manifest, as the data server or the cache hands it over.
#include "datapack/pack.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace dravine;
  auto manifest = datapack::parseManifest(fuzz::asText(data, size));
  if (!manifest) return 0;
  for (std::size_t i = 0; i < manifest->files.size(); ++i) {
    FUZZ_CHECK(datapack::isPayloadFileName(manifest->files[i]));
    if (i > 0) FUZZ_CHECK(manifest->files[i - 1] < manifest->files[i]);
  }
  return 0;
}
