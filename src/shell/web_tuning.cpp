#include "shell/web_tuning.h"

#include <cstdlib>

namespace dravine::shell {

void tuneWebProcessEnvironment() {
  setenv("JSC_useJIT", "0", 0);
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
}

WebKitWebContext *newTunedWebContext() {
  WebKitMemoryPressureSettings *pressure = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(pressure, kWebProcessMemoryLimitMb);
  auto *context = WEBKIT_WEB_CONTEXT(
      g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", pressure, nullptr));
  webkit_memory_pressure_settings_free(pressure);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  return context;
}

void tuneSettings(WebKitSettings *settings) {
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_enable_webgl(settings, FALSE);
  webkit_settings_set_enable_webaudio(settings, FALSE);
  webkit_settings_set_enable_media(settings, FALSE);
  webkit_settings_set_enable_page_cache(settings, FALSE);
}

} // namespace dravine::shell
