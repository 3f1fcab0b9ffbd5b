// The X11 side of the desktop, over XCB: every request answers with its own error, so a window
// that closes while it is read costs nothing (Xlib would report it to GDK's process-wide error
// handler, from this thread).
#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "common/utf8.h"
#include "platform/desktop.h"

namespace dravine::platform {

namespace {

constexpr std::uint32_t kKeysymShiftL = 0xffe1, kKeysymShiftR = 0xffe2;
constexpr std::uint32_t kKeysymControlL = 0xffe3, kKeysymControlR = 0xffe4;
constexpr std::uint32_t kKeysymTab = 0xff09, kKeysymLowerV = 0x76, kKeysymUpperV = 0x56;
// After a failed connection, the next attempt waits this long.
constexpr auto kReconnectDelay = std::chrono::seconds(5);
// A title of 255 UTF-16 units takes at most 765 bytes of UTF-8.
constexpr std::uint32_t kTitleLongs = 256;

template <class Reply> struct Freed {
  Reply *reply = nullptr;
  ~Freed() { std::free(reply); }
  Reply *operator->() const { return reply; }
  explicit operator bool() const { return reply != nullptr; }
};

std::string latin1ToUtf8(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xc0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return out;
}

} // namespace

struct Desktop::Impl {
  std::mutex lock;
  xcb_connection_t *connection = nullptr;
  xcb_window_t root = 0;
  xcb_atom_t activeWindow = 0, wmName = 0, utf8String = 0;
  std::vector<xcb_keycode_t> control, shift, v, tab;
  std::optional<std::chrono::steady_clock::time_point> lastFailure;

  ~Impl() { disconnect(); }

  void disconnect() {
    if (connection) xcb_disconnect(connection);
    connection = nullptr;
  }

  xcb_atom_t atom(const char *name) {
    auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    Freed<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(connection, cookie, nullptr)};
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  void readKeycodes() {
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto cookie =
        xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count));
    Freed<xcb_get_keyboard_mapping_reply_t> reply{
        xcb_get_keyboard_mapping_reply(connection, cookie, nullptr)};
    if (!reply) return;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(reply.reply);
    const int perKeycode = reply->keysyms_per_keycode;
    for (int k = 0; k < count; ++k) {
      const auto keycode = static_cast<xcb_keycode_t>(setup->min_keycode + k);
      for (int column = 0; column < perKeycode; ++column) {
        const xcb_keysym_t sym = keysyms[k * perKeycode + column];
        auto add = [&](std::vector<xcb_keycode_t> &codes) {
          if (codes.empty() || codes.back() != keycode) codes.push_back(keycode);
        };
        if (sym == kKeysymControlL || sym == kKeysymControlR) add(control);
        if (sym == kKeysymShiftL || sym == kKeysymShiftR) add(shift);
        if (sym == kKeysymTab) add(tab);
        if (sym == kKeysymLowerV || sym == kKeysymUpperV) add(v);
      }
    }
  }

  // The connection, made when there is none (at most every few seconds after a failure).
  bool connected() {
    if (connection && !xcb_connection_has_error(connection)) return true;
    disconnect();
    const auto now = std::chrono::steady_clock::now();
    if (lastFailure && now - *lastFailure < kReconnectDelay) return false;
    int screenNumber = 0;
    connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
      disconnect();
      lastFailure = now;
      return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
      xcb_screen_next(&screens);
    root = screens.data ? screens.data->root : 0;
    activeWindow = atom("_NET_ACTIVE_WINDOW");
    wmName = atom("_NET_WM_NAME");
    utf8String = atom("UTF8_STRING");
    control.clear(), shift.clear(), v.clear(), tab.clear();
    readKeycodes();
    lastFailure.reset();
    return true;
  }

  struct Property {
    xcb_atom_t type = XCB_ATOM_NONE;
    std::uint8_t format = 0;
    std::string bytes;
  };
  std::optional<Property> property(xcb_window_t window, xcb_atom_t name, std::uint32_t longs) {
    auto cookie =
        xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, longs);
    Freed<xcb_get_property_reply_t> reply{xcb_get_property_reply(connection, cookie, nullptr)};
    if (!reply || reply->type == XCB_ATOM_NONE) return std::nullopt;
    const auto *data = static_cast<const char *>(xcb_get_property_value(reply.reply));
    const int length = xcb_get_property_value_length(reply.reply);
    return Property{reply->type, reply->format, std::string(data, length > 0 ? length : 0)};
  }

  std::optional<std::string> titleOf(xcb_window_t window) {
    if (auto name = property(window, wmName, kTitleLongs); name && name->type == utf8String)
      return name->bytes;
    if (auto name = property(window, XCB_ATOM_WM_NAME, kTitleLongs)) {
      if (name->type == utf8String) return name->bytes;
      if (name->type == XCB_ATOM_STRING) return latin1ToUtf8(name->bytes);
    }
    return std::nullopt;
  }

  std::optional<xcb_window_t> parentOf(xcb_window_t window) {
    Freed<xcb_query_tree_reply_t> reply{
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr)};
    if (!reply || reply->parent == 0) return std::nullopt;
    return reply->parent;
  }

  // The window manager names the active window; without one, the window holding the
  // keyboard focus (or the nearest of its ancestors with a title) stands in.
  std::optional<std::string> foreground() {
    if (auto active = property(root, activeWindow, 1); active && active->type == XCB_ATOM_WINDOW &&
                                                       active->format == 32 &&
                                                       active->bytes.size() >= 4) {
      xcb_window_t window = 0;
      std::memcpy(&window, active->bytes.data(), sizeof window);
      if (window == XCB_WINDOW_NONE) return std::nullopt;
      return titleOf(window);
    }
    Freed<xcb_get_input_focus_reply_t> focus{
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)};
    if (!focus || focus->focus == XCB_WINDOW_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
      return std::nullopt;
    for (std::optional<xcb_window_t> w = focus->focus; w && *w != root; w = parentOf(*w))
      if (auto title = titleOf(*w)) return title;
    return std::nullopt;
  }
};

Desktop::Desktop() : impl_(std::make_unique<Impl>()) {}
Desktop::~Desktop() = default;

std::string Desktop::foregroundTitle() {
  std::lock_guard guard(impl_->lock);
  if (!impl_->connected()) return {};
  auto title = impl_->foreground();
  return title ? firstUtf16Units(replaceInvalidUtf8(*title), 255) : std::string();
}

HeldKeys Desktop::heldKeys() {
  std::lock_guard guard(impl_->lock);
  Impl &impl = *impl_;
  if (!impl.connected()) return {};
  Freed<xcb_query_keymap_reply_t> reply{
      xcb_query_keymap_reply(impl.connection, xcb_query_keymap(impl.connection), nullptr)};
  if (!reply) return {};
  auto down = [&](const std::vector<xcb_keycode_t> &codes) {
    for (xcb_keycode_t code : codes)
      if (reply->keys[code / 8] & (1u << (code % 8))) return true;
    return false;
  };
  return HeldKeys{down(impl.control), down(impl.shift), down(impl.v), down(impl.tab)};
}

} // namespace dravine::platform
