// The client's command line as /proc gives it: arguments separated by NUL bytes.
#include "common/utf8.h"
#include "fuzz_support.h"
#include "lcu/discovery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace dravine;
  fuzz::silenceLogs();
  std::string_view text = fuzz::asText(data, size);
  platform::ProcessInfo process{"LeagueClientUx.exe", std::nullopt, {}};
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\0', start);
    if (end == std::string_view::npos) end = text.size();
    process.arguments.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  lcu::Discovery discovery{[&] { return std::optional(std::vector{process}); },
                           fuzz::scratchFile("no-lockfile")};
  if (auto credentials = lcu::discoverClient(discovery)) {
    FUZZ_CHECK(text.find(lcu::kPortArgument) != std::string_view::npos);
    FUZZ_CHECK(isValidUtf8(credentials->password));
    FUZZ_CHECK(!credentials->password.starts_with('"') && !credentials->password.ends_with('"'));
  }
  return 0;
}
