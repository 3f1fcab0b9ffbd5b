// The floor of this stack: a GTK window holding one WebKit view of a blank dark page, sized as
// Dravine's main window. `--tuned` applies Dravine's WebKit settings; without it, WebKit's own.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>

#include "shell/web_tuning.h"

int main(int argc, char **argv) {
  const bool tuned = argc > 1 && std::strcmp(argv[1], "--tuned") == 0;
  if (tuned) dravine::shell::tuneWebProcessEnvironment();
  gtk_init(nullptr, nullptr);
  WebKitWebContext *context =
      tuned ? dravine::shell::newTunedWebContext() : webkit_web_context_new();
  WebKitSettings *settings = webkit_settings_new();
  if (tuned) dravine::shell::tuneSettings(settings);
  GtkWidget *view = GTK_WIDGET(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, nullptr));
  g_object_unref(settings);
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Floor");
  gtk_window_set_default_size(GTK_WINDOW(window), 1100, 720);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view),
                            "<!doctype html><html style=\"background:#0b0f1a\"></html>", nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  g_object_unref(context);
  return 0;
}
