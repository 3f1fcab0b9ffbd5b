# Every host test source, written once. The Windows build leaves out those that need POSIX
# processes, files or sockets; the ThreadSanitizer build takes those that run threads.
set(DRAVINE_HOST_TEST_SOURCES
  common/atomic_file_test.cpp
  common/json_test.cpp
  common/log_test.cpp
  common/runtime_test.cpp
  config/config_test.cpp
  actions/champ_select_test.cpp
  actions/commands_test.cpp
  actions/game_test.cpp
  actions/imports_test.cpp
  actions/simulated_champ_select_test.cpp
  bridge/bridge_test.cpp
  bridge/commands_test.cpp
  bridge/match_history_test.cpp
  datapack/pack_test.cpp
  datapack/server_test.cpp
  import/item_set_test.cpp
  import/rune_page_test.cpp
  journal/crash_test.cpp
  journal/games_test.cpp
  journal/journal_file_test.cpp
  journal/ranked_test.cpp
  journal/simulated_journal_test.cpp
  journal/sync_test.cpp
  lcu/discovery_test.cpp
  lcu/event_loop_test.cpp
  lcu/requests_test.cpp
  lcu/session_test.cpp
  live/game_data_test.cpp
  live/poller_test.cpp
  overlay/watcher_test.cpp
  roster/roster_test.cpp
  net/connect_test.cpp
  net/http_client_test.cpp
  net/probe_test.cpp
  net/url_test.cpp
  platform/platform_test.cpp
  platform/text_test.cpp
  shell/shell_core_test.cpp
  shell/window_numbers_test.cpp
  tls/trust_test.cpp
  setup_test.cpp
)
set(DRAVINE_POSIX_TEST_SOURCES
  common/atomic_file_test.cpp
  datapack/server_test.cpp
  journal/crash_test.cpp
  lcu/discovery_test.cpp
  net/probe_test.cpp
  platform/platform_test.cpp
  setup_test.cpp
)
set(DRAVINE_THREADED_TEST_SOURCES
  actions/champ_select_test.cpp
  actions/commands_test.cpp
  actions/imports_test.cpp
  actions/simulated_champ_select_test.cpp
  bridge/bridge_test.cpp
  bridge/commands_test.cpp
  lcu/event_loop_test.cpp
  lcu/requests_test.cpp
  setup_test.cpp
)
list(TRANSFORM DRAVINE_HOST_TEST_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(TRANSFORM DRAVINE_POSIX_TEST_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(TRANSFORM DRAVINE_THREADED_TEST_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

# A program of host tests: the core, our fakes and GoogleTest's main.
function(dravine_host_test_program name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE dravine_core dravine_test_support GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/host)
endfunction()
