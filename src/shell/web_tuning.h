#pragma once
// WebKit as a document-style app needs it: the settings that keep the web and network processes
// small. Shared with the bench's floor program, so that both are measured with the same ones.
#include <webkit2/webkit2.h>

namespace dravine::shell {

// The web process is asked to free memory above this many megabytes.
inline constexpr unsigned kWebProcessMemoryLimitMb = 100;

// The page's scripts are short and seldom hot: interpreted, they look as fast, and the JIT's
// compilers and compiled code stay out of the web process (8 MB at home, 27 MB with the overlay
// in a game). Without hardware acceleration the views are drawn in shared memory either way, and
// WebKit's older way of handing those frames over starts the first view about 50 ms sooner and
// holds about 5 MB less than its DMA-buffer renderer. Both processes read these from the
// environment; a value already set wins. It changes this process's environment: call it before
// any thread starts.
void tuneWebProcessEnvironment();

// A web context with the document viewer's cache model and the memory limit above.
WebKitWebContext *newTunedWebContext();

// Off: what the page never uses (WebGL, media, Web Audio, the back-forward page cache) and
// hardware acceleration, which under software GL costs more memory than it saves time.
void tuneSettings(WebKitSettings *settings);

} // namespace dravine::shell
