// The floor of this stack: a GTK window holding one WebKit view of a blank dark page, sized as
// Dravine's main window. `--tuned` applies Dravine's WebKit settings; without it, WebKit's own.
// `--script=FILE` runs that script in the page once it is loaded (the React floor).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/web_tuning.h"

int main(int argc, char **argv) {
  bool tuned = false;
  std::string script;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tuned") == 0) {
      tuned = true;
    } else if (std::strncmp(argv[i], "--script=", 9) == 0) {
      std::ifstream file(argv[i] + 9, std::ios::binary);
      std::ostringstream text;
      text << file.rdbuf();
      if (!file || text.str().empty()) {
        std::fprintf(stderr, "floor: cannot read %s\n", argv[i] + 9);
        return 2;
      }
      script = text.str();
    } else {
      std::fprintf(stderr, "usage: floor [--tuned] [--script=FILE]\n");
      return 2;
    }
  }
  if (tuned) dravine::shell::tuneWebProcessEnvironment();
  gtk_init(nullptr, nullptr);
  WebKitWebContext *context =
      tuned ? dravine::shell::newTunedWebContext() : webkit_web_context_new();
  WebKitSettings *settings = webkit_settings_new();
  if (tuned) dravine::shell::tuneSettings(settings);
  WebKitUserContentManager *content = webkit_user_content_manager_new();
  if (!script.empty()) {
    WebKitUserScript *user =
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, user);
    webkit_user_script_unref(user);
  }
  GtkWidget *view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
                              "user-content-manager", content, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Floor");
  gtk_window_set_default_size(GTK_WINDOW(window), 1100, 720);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_html(
      WEBKIT_WEB_VIEW(view),
      "<!doctype html><html style=\"background:#0b0f1a\"><body><div id=\"root\"></div></html>",
      nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  g_object_unref(context);
  return 0;
}
