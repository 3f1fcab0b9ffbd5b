// The lockfile, as the client writes it beside itself and as any process could replace it.
#include "fuzz_support.h"
#include "lcu/discovery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace dravine;
  std::string_view text = fuzz::asText(data, size);
  auto credentials = lcu::readLockfile(fuzz::writeScratch("lockfile", text));
  if (credentials) {
    FUZZ_CHECK(size <= lcu::kMaxLockfileBytes);
    FUZZ_CHECK(text.find(credentials->password) != std::string_view::npos);
    FUZZ_CHECK(lcu::authorizationValue(credentials->password).starts_with("Basic "));
  }
  // Leading zeros are allowed; whatever reads as a port reads the same without them.
  if (auto port = lcu::parsePort(text)) FUZZ_CHECK(lcu::parsePort(std::to_string(*port)) == port);
  return 0;
}
