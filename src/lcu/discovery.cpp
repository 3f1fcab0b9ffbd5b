#include "lcu/discovery.h"

#include <sodium.h>

#include <cstring>

#include "common/log.h"
#include "common/utf8.h"

namespace dravine::lcu {

namespace {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view stripQuotes(std::string_view text) {
  while (!text.empty() && text.front() == '"')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == '"')
    text.remove_suffix(1);
  return text;
}

std::string_view trimWhiteSpace(std::string_view text) {
  constexpr std::string_view space = " \t\n\v\f\r";
  std::size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

} // namespace

std::optional<std::uint16_t> parsePort(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    if (value > 65535) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

std::optional<LcuCredentials> readLockfile(const std::filesystem::path &file) {
  // Any process may name the folder: its lockfile may be a pipe, a link to a device or huge.
  std::optional<std::string> text = platform::readSmallRegularFile(file, kMaxLockfileBytes);
  if (!text || !isValidUtf8(*text)) return std::nullopt;
  // name:process-id:port:password:protocol
  std::vector<std::string_view> fields;
  std::string_view rest = trimWhiteSpace(*text);
  for (;;) {
    std::size_t colon = rest.find(':');
    fields.push_back(rest.substr(0, colon));
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  if (fields.size() < 5) return std::nullopt;
  auto port = parsePort(fields[2]);
  if (!port) return std::nullopt;
  return LcuCredentials{*port, std::string(fields[3])};
}

std::optional<LcuCredentials> discoverClient(const Discovery &discovery) {
  std::optional<std::vector<platform::ProcessInfo>> processes;
  try {
    if (discovery.listProcesses) processes = discovery.listProcesses();
  } catch (const std::exception &e) {
    hostLog(LogArea::Lcu, std::string("process list failed: ") + e.what());
    processes.reset(); // the fixed lockfile is still tried
  }
  std::vector<std::filesystem::path> folders;
  if (processes) {
    for (const platform::ProcessInfo &process : *processes) {
      if (!equalsIgnoringAsciiCase(process.executableName, kClientExecutable)) continue;
      std::optional<std::string> portArgument;
      std::optional<std::string> password;
      for (const std::string &raw : process.arguments) {
        if (portArgument && password) break;
        std::string argument = replaceInvalidUtf8(raw);
        std::string_view view(argument);
        if (!portArgument && view.starts_with(kPortArgument))
          portArgument = std::string(stripQuotes(view.substr(kPortArgument.size())));
        else if (!password && view.starts_with(kPasswordArgument))
          password = std::string(stripQuotes(view.substr(kPasswordArgument.size())));
      }
      std::optional<std::uint16_t> port = portArgument ? parsePort(*portArgument) : std::nullopt;
      if (port && password) return LcuCredentials{*port, *password};
      if (process.executableFolder) folders.push_back(*process.executableFolder);
    }
  }
  for (const std::filesystem::path &folder : folders) {
    if (auto found = readLockfile(folder / "lockfile")) return found;
  }
  return readLockfile(discovery.fixedLockfile);
}

std::string authorizationValue(std::string_view password) {
  std::string plain = "riot:" + std::string(password);
  std::string encoded(sodium_base64_ENCODED_LEN(plain.size(), sodium_base64_VARIANT_ORIGINAL),
                      '\0');
  sodium_bin2base64(encoded.data(), encoded.size(),
                    reinterpret_cast<const unsigned char *>(plain.data()), plain.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  encoded.resize(std::strlen(encoded.c_str()));
  return "Basic " + encoded;
}

} // namespace dravine::lcu
