#include "net/url.h"

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#endif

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

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Letters, digits and "-._~": what a URL holds as it stands.
bool isUnreserved(char c) {
  return isAsciiLetter(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelimiter(char c) {
  return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}

// A host name as RFC 3986 writes one, without percent escapes: a name to resolve needs none.
bool isHostName(std::string_view host) {
  for (char c : host)
    if (!isUnreserved(c) && !isSubDelimiter(c)) return false;
  return true;
}

// Path and query: no blank, no control character, nothing outside ASCII, and a "%" only as
// the start of an escape. Whatever goes into the request line must not end it early.
bool isTarget(std::string_view target) {
  for (std::size_t i = 0; i < target.size(); ++i) {
    const char c = target[i];
    if (c == '%') {
      if (i + 2 >= target.size() || !isHexDigit(target[i + 1]) || !isHexDigit(target[i + 2]))
        return false;
      i += 2;
    } else if (!isUnreserved(c) && !isSubDelimiter(c) && c != ':' && c != '@' && c != '/' &&
               c != '?') {
      return false;
    }
  }
  return true;
}

std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

} // namespace

std::optional<Url> parseUrl(std::string_view text) {
  Url url;
  std::size_t schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos) return std::nullopt;
  url.scheme = lowerCase(text.substr(0, schemeEnd)); // schemes ignore case
  if (url.scheme != "https" && url.scheme != "wss") return std::nullopt;
  std::string_view rest = text.substr(schemeEnd + 3);
  std::size_t pathStart = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, pathStart);
  std::string_view target = pathStart == std::string_view::npos ? "" : rest.substr(pathStart);
  if (!target.empty() && target[0] == '#') target = "";
  if (std::size_t hash = target.find('#'); hash != std::string_view::npos)
    target = target.substr(0, hash);
  if (!isTarget(target)) return std::nullopt;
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
    if (!isHostName(url.host)) return std::nullopt;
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
