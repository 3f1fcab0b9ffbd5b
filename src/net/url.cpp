#include "net/url.h"

#include <arpa/inet.h>

#include <charconv>

namespace dravine::net {

std::string Url::authority() const {
  std::string hostPart = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  return hostPart + ":" + std::to_string(port);
}

bool isIpLiteral(const std::string &host) {
  unsigned char buffer[16];
  return inet_pton(AF_INET, host.c_str(), buffer) == 1 ||
         inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

std::optional<Url> parseUrl(std::string_view text) {
  Url url;
  std::size_t schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos) return std::nullopt;
  url.scheme = std::string(text.substr(0, schemeEnd));
  if (url.scheme != "https" && url.scheme != "wss") return std::nullopt;
  std::string_view rest = text.substr(schemeEnd + 3);
  std::size_t pathStart = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, pathStart);
  std::string_view target = pathStart == std::string_view::npos ? "" : rest.substr(pathStart);
  if (!target.empty() && target[0] == '#') target = "";
  if (std::size_t hash = target.find('#'); hash != std::string_view::npos)
    target = target.substr(0, hash);
  url.target = target.empty() || target[0] != '/' ? "/" + std::string(target) : std::string(target);
  if (authority.find('@') != std::string_view::npos) return std::nullopt; // no credentials in URLs

  std::string_view portText;
  if (!authority.empty() && authority[0] == '[') {
    std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    url.host = std::string(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return std::nullopt;
      portText = after.substr(1);
    }
    if (!isIpLiteral(url.host)) return std::nullopt;
  } else {
    std::size_t colon = authority.rfind(':');
    url.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    if (url.host.find(':') != std::string::npos) return std::nullopt;
  }
  if (url.host.empty()) return std::nullopt;
  if (!portText.empty()) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
    if (ec != std::errc() || end != portText.data() + portText.size() || value == 0 ||
        value > 65535)
      return std::nullopt;
    url.port = static_cast<std::uint16_t>(value);
  } else if (authority.back() == ':') {
    return std::nullopt;
  }
  return url;
}

} // namespace dravine::net
