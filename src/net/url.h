// The parts of an absolute https:// or wss:// URL that a connection needs.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dravine::net {

struct Url {
  std::string scheme; // "https" or "wss"
  std::string host;   // without the brackets of an IPv6 literal
  std::uint16_t port = 443;
  std::string target; // path and query, at least "/"
  // "host:port" as the Host header carries it.
  std::string authority() const;
};

std::optional<Url> parseUrl(std::string_view text);
bool isIpLiteral(const std::string &host);

} // namespace dravine::net
