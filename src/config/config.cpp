#include "config/config.h"

#include "app_config.inc"
#include "common/json.h"
#include "version.h"

#include <stdexcept>

namespace dravine::config {

static std::optional<int> optionalInt(const Json &object, const char *key) {
  const Json &v = object.at(key);
  if (v.is_null()) return std::nullopt;
  return v.get<int>();
}

// "#rrggbb", or absent.
static std::optional<Color> optionalColor(const Json &object, const char *key) {
  auto found = object.find(key);
  if (found == object.end()) return std::nullopt;
  const std::string text = found->get<std::string>();
  if (text.size() != 7 || text[0] != '#' ||
      text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    throw std::invalid_argument(std::string(key) + " is not a colour: " + text);
  auto byte = [&](std::size_t at) {
    return static_cast<std::uint8_t>(std::stoi(text.substr(at, 2), nullptr, 16));
  };
  return Color{byte(1), byte(3), byte(5)};
}

static std::string policyText(const Json &directives, const std::string &origin) {
  std::string out;
  for (const auto &[directive, sources] : directives.items()) {
    if (!out.empty()) out += "; ";
    out += directive;
    for (const Json &source : sources) {
      std::string s = source.get<std::string>();
      if (s == "{dataServerOrigin}") s = origin;
      out += ' ';
      out += s;
    }
  }
  return out;
}

static AppConfig parse() {
  Json doc = Json::parse(kAppConfigJson);
  AppConfig c;
  c.productName = doc.at("productName").get<std::string>();
  c.identifier = doc.at("identifier").get<std::string>();
  c.version = kProgramVersion;
  c.dataServerOrigin = doc.at("dataServerOrigin").get<std::string>();
  c.devServerOrigin = doc.at("devServerOrigin").get<std::string>();
  for (const Json &w : doc.at("windows")) {
    WindowConfig wc;
    wc.label = w.at("label").get<std::string>();
    wc.title = w.at("title").get<std::string>();
    wc.page = w.at("page").get<std::string>();
    wc.create = w.at("create").get<bool>();
    wc.width = w.at("width").get<int>();
    wc.height = w.at("height").get<int>();
    wc.minWidth = optionalInt(w, "minWidth");
    wc.minHeight = optionalInt(w, "minHeight");
    wc.x = optionalInt(w, "x");
    wc.y = optionalInt(w, "y");
    wc.decorations = w.at("decorations").get<bool>();
    wc.resizable = w.at("resizable").get<bool>();
    wc.maximizable = w.at("maximizable").get<bool>();
    wc.minimizable = w.at("minimizable").get<bool>();
    wc.closable = w.at("closable").get<bool>();
    wc.visible = w.at("visible").get<bool>();
    wc.focus = w.at("focus").get<bool>();
    wc.focusable = w.at("focusable").get<bool>();
    wc.transparent = w.at("transparent").get<bool>();
    wc.alwaysOnTop = w.at("alwaysOnTop").get<bool>();
    wc.skipTaskbar = w.at("skipTaskbar").get<bool>();
    wc.shadow = w.at("shadow").get<bool>();
    wc.dragDropEnabled = w.at("dragDropEnabled").get<bool>();
    wc.backgroundColor = optionalColor(w, "backgroundColor");
    c.windows.push_back(std::move(wc));
  }
  const Json &security = doc.at("security");
  c.contentSecurityPolicy = policyText(security.at("csp"), c.dataServerOrigin);
  c.devContentSecurityPolicy = policyText(security.at("devCsp"), c.dataServerOrigin);
  const Json &capability = doc.at("capability");
  c.capability.identifier = capability.at("identifier").get<std::string>();
  c.capability.description = capability.at("description").get<std::string>();
  c.capability.windows = capability.at("windows").get<std::vector<std::string>>();
  c.capability.permissions = capability.at("permissions").get<std::vector<std::string>>();
  return c;
}

const AppConfig &appConfig() {
  static const AppConfig config = parse();
  return config;
}

std::optional<DevServer> devServerFor(const char *token) {
  if (!token || !*token) return std::nullopt;
  return DevServer{appConfig().devServerOrigin, token};
}

const WindowConfig *findWindow(const std::vector<WindowConfig> &windows, const std::string &label) {
  for (const WindowConfig &w : windows)
    if (w.label == label) return &w;
  return nullptr;
}

} // namespace dravine::config
