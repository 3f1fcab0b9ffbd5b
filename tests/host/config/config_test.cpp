#include <gtest/gtest.h>

#include "config/config.h"

namespace dravine {
namespace {

TEST(Config, WindowsAndPolicyAreCompiledIn) {
  const auto &c = config::appConfig();
  EXPECT_EQ(c.productName, "Dravine");
  EXPECT_EQ(c.identifier, "com.dravine.desktop");
  EXPECT_EQ(c.version, "0.2.0"); // from the build's project version
  const auto *main = config::findWindow(c.windows, "main");
  const auto *overlay = config::findWindow(c.windows, "overlay");
  ASSERT_TRUE(main && overlay);
  EXPECT_TRUE(main->create);
  EXPECT_FALSE(overlay->create);
  EXPECT_EQ(main->width, 1100);
  EXPECT_EQ(main->height, 720);
  EXPECT_FALSE(main->decorations);
  EXPECT_EQ(overlay->page, "index.html?window=overlay");
  EXPECT_TRUE(overlay->transparent && overlay->alwaysOnTop && overlay->skipTaskbar);
  EXPECT_FALSE(overlay->focusable);
  // The main window opens in the page's background; the overlay stays see-through.
  EXPECT_EQ(main->backgroundColor, (config::Color{0x0b, 0x0f, 0x1a}));
  EXPECT_FALSE(overlay->backgroundColor);
  EXPECT_EQ(
      c.contentSecurityPolicy,
      "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' "
      "data: " +
          c.dataServerOrigin +
          "; font-src 'self'; connect-src 'self' ipc: http://ipc.localhost; object-src 'none'; "
          "base-uri 'none'; form-action 'none'; frame-src 'none'");
  EXPECT_EQ(c.devServerOrigin, "http://127.0.0.1:1420");
  EXPECT_NE(c.devContentSecurityPolicy.find(
                "connect-src ipc: http://ipc.localhost http://127.0.0.1:1420 ws://127.0.0.1:1420"),
            std::string::npos);
  EXPECT_EQ(c.capability.identifier, "dravine-desktop");
  EXPECT_EQ(c.capability.description, "Dravine desktop app");
  EXPECT_EQ(c.capability.windows, (std::vector<std::string>{"main", "overlay"}));
  EXPECT_EQ(c.capability.permissions.size(), 9u);
}

TEST(Config, ThePageServerIsUsedOnlyWithTheTokenOfItsRun) {
  EXPECT_EQ(config::devServerFor(nullptr), std::nullopt);
  EXPECT_EQ(config::devServerFor(""), std::nullopt);
  auto server = config::devServerFor("a1b2");
  ASSERT_TRUE(server);
  EXPECT_EQ(server->origin, "http://127.0.0.1:1420");
  EXPECT_EQ(server->token, "a1b2");
}

} // namespace
} // namespace dravine
