# The program, its shell and its tests: everything past the pure sources (the fuzz tree stops
# before this file).

# The roots the program trusts read the development build's switch: a library of their own.
add_library(dravine_trust OBJECT src/tls/trust.cpp)
target_link_libraries(dravine_trust PUBLIC dravine_settings PRIVATE dravine_dev_switch)

# The core every test links: everything but the window shell. Beast is used only in src/net.
add_library(dravine_core STATIC
  $<TARGET_OBJECTS:dravine_pure>
  $<TARGET_OBJECTS:dravine_trust>
  src/common/runtime.cpp
  src/actions/champ_select.cpp
  src/actions/commands.cpp
  src/actions/game.cpp
  src/actions/imports.cpp
  src/bridge/commands.cpp
  src/datapack/commands.cpp
  src/datapack/fetch.cpp
  src/journal/sync.cpp
  src/lcu/client.cpp
  src/lcu/event_loop.cpp
  src/lcu/requests.cpp
  src/live/poller.cpp
  src/overlay/watcher.cpp
  src/roster/fetch.cpp
  src/net/connect.cpp
  ${DRAVINE_NET_SYSTEM}
  src/net/http_client.cpp
  src/net/websocket.cpp
  src/setup.cpp
)
target_link_libraries(dravine_core PUBLIC dravine_settings)
# GCC 12 misreads Asio's coroutine frame allocator here (a known false positive).
set_source_files_properties(src/lcu/event_loop.cpp src/actions/imports.cpp
  PROPERTIES COMPILE_OPTIONS -Wno-mismatched-new-delete)

# The window shell: the only library that links GTK and WebKit, or WebView2.
if(WIN32)
  # The SDK's headers (WebView2.h asks for a header by a name mingw-w64 spells in lower case);
  # its loader DLL is copied beside the program below.
  set(webview2_include ${DRAVINE_WINDOWS_WEBVIEW2}/build/native/include)
  file(WRITE ${CMAKE_BINARY_DIR}/generated/webview2/EventToken.h "#include <eventtoken.h>\n")
  add_library(dravine_shell STATIC src/shell/win32_shell.cpp src/shell/win32_webview2.cpp)
  target_include_directories(dravine_shell SYSTEM PRIVATE ${webview2_include}
    ${CMAKE_BINARY_DIR}/generated/webview2)
  target_link_libraries(dravine_shell PUBLIC dravine_core shlwapi)
else()
  add_library(dravine_shell STATIC src/shell/shell.cpp src/shell/web_tuning.cpp)
  target_link_libraries(dravine_shell PUBLIC dravine_core PkgConfig::WEBKIT)
endif()
target_link_libraries(dravine_shell PRIVATE dravine_dev_switch)

# The built page, compiled into the binary.
embed_directory(dravine_web_resources ${DRAVINE_WEB_DIST} dravine_web)

set(resources)
if(WIN32)
  # The program's icon, drawn from the page's emblem, and its version resource, compiled by
  # windres alone: the C++ options every target shares are not windres's.
  set(DRAVINE_ICON ${CMAKE_BINARY_DIR}/generated/dravine.ico)
  set(DRAVINE_PUBLISHER "Dravine")
  set(resources ${CMAKE_BINARY_DIR}/generated/dravine_rc.o)
  find_program(IMAGEMAGICK_CONVERT convert REQUIRED)
  configure_file(cmake/dravine.rc.in ${CMAKE_BINARY_DIR}/generated/dravine.rc @ONLY)
  add_custom_command(OUTPUT ${DRAVINE_ICON}
    COMMAND ${IMAGEMAGICK_CONVERT} ${CMAKE_SOURCE_DIR}/web/public/brand/emblem.png -background none
      -gravity center -extent 68x68 -define icon:auto-resize=64,48,32,16 ${DRAVINE_ICON}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/public/brand/emblem.png VERBATIM)
  add_custom_command(OUTPUT ${resources}
    COMMAND ${CMAKE_RC_COMPILER} -O coff -i ${CMAKE_BINARY_DIR}/generated/dravine.rc -o ${resources}
    DEPENDS ${CMAKE_BINARY_DIR}/generated/dravine.rc ${DRAVINE_ICON} VERBATIM)
endif()
add_executable(dravine WIN32 src/main.cpp ${resources})
target_link_libraries(dravine PRIVATE dravine_shell dravine_core dravine_web_resources
  dravine_dev_switch)

if(WIN32)
  # WebView2's loader beside the program, and the installer that ships both.
  set(DRAVINE_WEBVIEW2_LOADER ${DRAVINE_WINDOWS_WEBVIEW2}/build/native/x64/WebView2Loader.dll)
  add_custom_command(TARGET dravine POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy_if_different
    ${DRAVINE_WEBVIEW2_LOADER} $<TARGET_FILE_DIR:dravine>)
  add_subdirectory(tools/windows/installer)

  # The Windows program's tests: the host tests that need no window, and no simulators.
  add_subdirectory(tests/support)
  if(DRAVINE_TESTS)
    add_subdirectory(tests/windows)
  endif()
else()
  # Our fake League Client and fake game (tests, benchmarks) and the simulators built on them;
  # the footprint bench's programs, which run beside them.
  if(DRAVINE_TESTS OR DRAVINE_DEV OR DRAVINE_BENCH)
    add_subdirectory(tests/support)
    add_subdirectory(tools/lcu-sim)
    add_subdirectory(tools/game-sim)
    add_subdirectory(bench/footprint)
  endif()
  # The League Client the soak plays its faults with; the soak runs the development build.
  if(DRAVINE_DEV)
    add_subdirectory(tests/soak)
  endif()
  if(DRAVINE_TESTS)
    enable_testing()
    add_subdirectory(tests)
  endif()
  if(DRAVINE_BENCH)
    add_subdirectory(bench)
  endif()
endif()
