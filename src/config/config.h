// The fixed configuration compiled in from config/.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dravine::config {

struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Color &) const = default;
};

struct WindowConfig {
  std::string label;
  std::string title;
  std::string page;
  bool create = false;
  int width = 0;
  int height = 0;
  std::optional<int> minWidth;
  std::optional<int> minHeight;
  std::optional<int> x;
  std::optional<int> y;
  bool decorations = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool visible = true;
  bool focus = true;
  bool focusable = true;
  bool transparent = false;
  bool alwaysOnTop = false;
  bool skipTaskbar = false;
  bool shadow = true;
  bool dragDropEnabled = true;
  // Painted by the window before the page's first frame, so it opens in the page's colour.
  std::optional<Color> backgroundColor;
};

// Which windows may call the program's commands. The permissions name the window shell's
// default sets (paths, events, windows, web views, application, images, resources, menus,
// tray), which our shell grants as it is built.
struct Capability {
  std::string identifier;
  std::string description;
  std::vector<std::string> windows;
  std::vector<std::string> permissions;
};

struct AppConfig {
  std::string productName;
  std::string identifier;
  std::string version; // the program's version, from the build
  std::string dataServerOrigin;
  std::vector<WindowConfig> windows;
  std::string contentSecurityPolicy;    // release policy
  std::string devContentSecurityPolicy; // development server policy
  std::string devServerOrigin;          // where `make dev` serves the page
  Capability capability;
};

// A development run's page server, which `make dev` starts with a token of its own and hands
// the same token to the program in kDevTokenVariable. The server sends it back as the header
// kDevTokenHeader with every page, so that a page from anything else on the port is refused.
struct DevServer {
  std::string origin;
  std::string token;
};
inline constexpr const char *kDevTokenVariable = "DRAVINE_DEV_TOKEN";
inline constexpr const char *kDevTokenHeader = "X-Dravine-Dev-Token";

// The page server for the token a development build finds in its environment: none without
// one, whatever listens on the port.
std::optional<DevServer> devServerFor(const char *token);

// Parsed once from the embedded text; a broken file is a build error caught by the tests.
const AppConfig &appConfig();
const WindowConfig *findWindow(const std::vector<WindowConfig> &windows, const std::string &label);

} // namespace dravine::config
