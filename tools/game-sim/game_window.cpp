#include "game_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstring>

namespace dravine::gamesim {

namespace {

constexpr const char *kTitle = "League of Legends (TM) Client";
constexpr int kWidth = 1280, kHeight = 720;

unsigned long colour(Display *display, const char *spec) {
  XColor exact{}, screen{};
  Colormap map = DefaultColormap(display, DefaultScreen(display));
  return XAllocNamedColor(display, map, spec, &screen, &exact)
             ? screen.pixel
             : WhitePixel(display, DefaultScreen(display));
}

} // namespace

GameWindow::GameWindow(bool fullscreen, OnClick onClick)
    : fullscreen_(fullscreen), onClick_(std::move(onClick)) {
  thread_ = std::thread([this] { run(); });
}

GameWindow::~GameWindow() {
  stopping_ = true;
  thread_.join();
}

void GameWindow::setLines(std::vector<std::string> lines) {
  std::lock_guard guard(lock_);
  lines_ = std::move(lines);
  changed_ = true;
}

void GameWindow::run() {
  Display *display = XOpenDisplay(nullptr);
  if (!display) return;
  const int screen = DefaultScreen(display);
  const unsigned long ground = colour(display, "#0e1a1c");
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kWidth, kHeight,
                                      0, ground, ground);
  XStoreName(display, window, kTitle);
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char *>(kTitle),
                  static_cast<int>(std::strlen(kTitle)));
  XClassHint hint{const_cast<char *>("game-sim"), const_cast<char *>("League of Legends")};
  XSetClassHint(display, window, &hint);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  if (fullscreen_) {
    Atom state = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(&state), 1);
  }
  XSelectInput(display, window, ExposureMask | ButtonPressMask | StructureNotifyMask);
  XMapRaised(display, window);

  GC gc = XCreateGC(display, window, 0, nullptr);
  XFontStruct *font = XLoadQueryFont(display, "-*-*-bold-r-*-*-18-*-*-*-*-*-iso8859-1");
  if (!font) font = XLoadQueryFont(display, "fixed");
  if (font) XSetFont(display, gc, font->fid);
  const unsigned long river = colour(display, "#173a44"), lane = colour(display, "#3b3524"),
                      order = colour(display, "#3f8fd8"), chaos = colour(display, "#d8493f"),
                      text = colour(display, "#e8dcc0");
  int width = kWidth, height = kHeight;

  auto draw = [&] {
    XSetForeground(display, gc, ground);
    XFillRectangle(display, window, gc, 0, 0, width, height);
    // A map seen from high above: the river, three lanes, both bases.
    XSetForeground(display, gc, river);
    XSetLineAttributes(display, gc, 40, LineSolid, CapRound, JoinRound);
    XDrawLine(display, window, gc, 0, 0, width, height);
    XSetForeground(display, gc, lane);
    XSetLineAttributes(display, gc, 24, LineSolid, CapRound, JoinRound);
    XDrawLine(display, window, gc, 80, height - 80, width - 80, 80);
    XDrawLine(display, window, gc, 80, height - 80, 80, 80);
    XDrawLine(display, window, gc, 80, 80, width - 80, 80);
    XDrawLine(display, window, gc, 80, height - 80, width - 80, height - 80);
    XDrawLine(display, window, gc, width - 80, height - 80, width - 80, 80);
    XSetForeground(display, gc, order);
    XFillArc(display, window, gc, 30, height - 130, 100, 100, 0, 360 * 64);
    XSetForeground(display, gc, chaos);
    XFillArc(display, window, gc, width - 130, 30, 100, 100, 0, 360 * 64);
    XSetForeground(display, gc, text);
    std::vector<std::string> lines;
    {
      std::lock_guard guard(lock_);
      lines = lines_;
    }
    int y = height / 2 - 40;
    for (const std::string &line : lines) {
      const int w = font ? XTextWidth(font, line.c_str(), static_cast<int>(line.size())) : 0;
      XDrawString(display, window, gc, (width - w) / 2, y, line.c_str(),
                  static_cast<int>(line.size()));
      y += font ? font->ascent + font->descent + 10 : 24;
    }
    XFlush(display);
  };

  const int fd = ConnectionNumber(display);
  while (!stopping_) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == Expose && event.xexpose.count == 0) changed_ = true;
      if (event.type == ConfigureNotify) {
        width = event.xconfigure.width;
        height = event.xconfigure.height;
      }
      if (event.type == ButtonPress && onClick_)
        onClick_(event.xbutton.x_root, event.xbutton.y_root);
    }
    if (changed_.exchange(false)) draw();
    pollfd wait{fd, POLLIN, 0};
    ::poll(&wait, 1, 100);
  }
  if (font) XFreeFont(display, font);
  XFreeGC(display, gc);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
}

} // namespace dravine::gamesim
