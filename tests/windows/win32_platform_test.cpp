// The Win32 platform layer against the system (Wine in CI): folders, the lock, other processes
// and windows, the atomic file calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "common/atomic_file.h"
#include "common/calendar.h"
#include "common/win32_text.h"
#include "platform/desktop.h"
#include "platform/platform.h"
#include "setup.h"
#include "test_helpers.h"

namespace dravine::platform {
namespace {

using namespace std::chrono_literals;

std::filesystem::path helperProgram() {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(std::wstring(self, length)).parent_path() / L"platform_helper.exe";
}

// A process of the helper, ended with the test.
class Helper {
public:
  Helper(const std::filesystem::path &program, const std::vector<std::string> &arguments) {
    std::wstring line = L"\"" + program.wstring() + L"\"";
    for (const std::string &argument : arguments)
      line += L" \"" + win32::widen(argument) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &process_);
  }
  ~Helper() {
    if (!started_) return;
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, 10'000);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }
  bool started() const { return started_; }
  void end() {
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, 10'000);
  }

private:
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

bool eventually(const std::function<bool()> &check) {
  for (auto until = std::chrono::steady_clock::now() + 20s;
       std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(50ms))
    if (check()) return true;
  return false;
}

TEST(Win32Folders, TheRoamingDataFolderAndThePrivateFallback) {
  std::optional<std::filesystem::path> data = userDataFolder();
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->is_absolute());
  EXPECT_TRUE(std::filesystem::is_directory(*data));
  Result<std::filesystem::path> prepared = prepareAppDataFolder(data, temporaryFolder(), "x");
  ASSERT_TRUE(prepared);
  EXPECT_EQ(*prepared, *data / "Dravine");

  // Without a data folder: one of the user's own in the temporary folder, kept on the next start.
  test::TempFolder temporary;
  const std::string user = currentUserId();
  EXPECT_EQ(user.rfind("S-1-5-", 0), 0u) << user;
  Result<std::filesystem::path> fallback =
      prepareAppDataFolder(std::nullopt, temporary.path(), user);
  ASSERT_TRUE(fallback) << fallback.error().text();
  EXPECT_EQ(*fallback, temporary.path() / ("Dravine-" + user));
  EXPECT_TRUE(std::filesystem::is_directory(*fallback));
  EXPECT_TRUE(prepareAppDataFolder(std::nullopt, temporary.path(), user));

  // A file planted in its place is refused.
  temporary.write("Dravine-other", "");
  Result<std::filesystem::path> planted =
      prepareAppDataFolder(std::nullopt, temporary.path(), "other");
  ASSERT_FALSE(planted);
  EXPECT_EQ(planted.error().kind, ErrorKind::Refused);
}

TEST(Win32InstanceLock, ALockHeldByAnotherProcessIsRefusedUntilItEnds) {
  test::TempFolder folder;
  const auto file = folder.path() / "instance.lock";
  const auto ready = folder.path() / "ready";
  Helper holder(helperProgram(), {"lock", file.string(), ready.string()});
  ASSERT_TRUE(holder.started());
  ASSERT_TRUE(eventually([&] { return std::filesystem::exists(ready); }));
  EXPECT_EQ(readWholeFile(ready).value_or(""), "acquired");
  EXPECT_EQ(lockInstanceFile(file), InstanceLock::HeldByAnother);
  holder.end();
  EXPECT_EQ(lockInstanceFile(file), InstanceLock::Acquired);
  EXPECT_EQ(lockInstanceFile(folder.path() / "missing" / "instance.lock"),
            InstanceLock::Unavailable);
}

TEST(Win32Processes, TheClientIsFoundWithItsFolderAndArguments) {
  test::TempFolder folder;
  const auto client = folder.path() / "LeagueClientUx.exe";
  std::filesystem::copy_file(helperProgram(), client);
  Helper running(client, {"--app-port=51234", "--remoting-auth-token=a b", "--riotclient"});
  ASSERT_TRUE(running.started());
  std::optional<ProcessInfo> found;
  ASSERT_TRUE(eventually([&] {
    auto processes = listProcesses();
    if (!processes) return false;
    for (const ProcessInfo &process : *processes)
      if (process.executableName == "LeagueClientUx.exe") found = process;
    return found.has_value();
  }));
  ASSERT_EQ(found->arguments.size(), 4u);
  EXPECT_EQ(programBaseName(found->arguments[0]), "LeagueClientUx.exe");
  EXPECT_EQ(found->arguments[1], "--app-port=51234");
  EXPECT_EQ(found->arguments[2], "--remoting-auth-token=a b") << "split as the process sees it";
  EXPECT_EQ(found->arguments[3], "--riotclient");
  ASSERT_TRUE(found->executableFolder);
  EXPECT_TRUE(std::filesystem::equivalent(*found->executableFolder, folder.path()));

  // Our own process is listed too, as the system names it.
  auto processes = listProcesses();
  ASSERT_TRUE(processes);
  EXPECT_TRUE(std::ranges::any_of(*processes, [](const ProcessInfo &process) {
    return process.executableName == "platform_tests.exe";
  }));
}

TEST(Win32Windows, AWindowIsFoundByItsTitleAndRaised) {
  const std::string title = "Dravine \xc3\xa9preuve " + std::to_string(GetCurrentProcessId());
  EXPECT_FALSE(bringWindowToFront(title));
  Helper window(helperProgram(), {"window", title});
  ASSERT_TRUE(window.started());
  ASSERT_TRUE(eventually([&] { return bringWindowToFront(title); }));
  HWND found = FindWindowW(nullptr, win32::widen(title).c_str());
  ASSERT_TRUE(found);
  EXPECT_TRUE(eventually([&] { return !IsIconic(found); })) << "restored from minimized";
  wchar_t text[256];
  const int length = GetWindowTextW(found, text, 256);
  EXPECT_EQ(win32::narrow(std::wstring_view(text, static_cast<std::size_t>(length))), title);
}

TEST(Win32Desktop, KeysNotHeldReadAsNotHeld) {
  Desktop desktop;
  HeldKeys keys = desktop.heldKeys();
  EXPECT_FALSE(keys.control || keys.shift || keys.v || keys.tab);
}

TEST(Win32Files, SmallRegularFilesOnly) {
  test::TempFolder folder;
  folder.write("small", "abc");
  folder.write("limit", std::string(16, 'x'));
  folder.write("over", std::string(17, 'x'));
  EXPECT_EQ(readSmallRegularFile(folder.path() / "small", 16), "abc");
  EXPECT_EQ(readSmallRegularFile(folder.path() / "limit", 16), std::string(16, 'x'));
  EXPECT_EQ(readSmallRegularFile(folder.path() / "over", 16), std::nullopt);
  EXPECT_EQ(readSmallRegularFile(folder.path() / "missing", 16), std::nullopt);
  EXPECT_EQ(readSmallRegularFile(folder.path(), 16), std::nullopt);
  EXPECT_EQ(readSmallRegularFile("NUL", 16), std::nullopt);
}

TEST(Win32Files, AtomicWritesAndRenamesThatNeverReplace) {
  test::TempFolder folder;
  const auto target = folder.path() / "deeper" / "journal.json";
  ASSERT_TRUE(writeFileAtomically(target, "[1]"));
  ASSERT_TRUE(writeFileAtomically(target, "[1,2]"));
  EXPECT_EQ(readWholeFile(target).value(), "[1,2]");
  EXPECT_FALSE(std::filesystem::exists(temporarySibling(target)));

  // A stale temporary file left by a crash is replaced.
  folder.write("deeper/journal.json.tmp", "half a jou");
  ASSERT_TRUE(writeFileAtomically(target, "[3]"));
  EXPECT_EQ(readWholeFile(target).value(), "[3]");

  // A folder in the target's place: the write fails and leaves nothing behind.
  std::filesystem::create_directories(folder.path() / "pack.json" / "inside");
  Result<void> refused = writeFileAtomically(folder.path() / "pack.json", "{}");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, ErrorKind::File);
  EXPECT_FALSE(std::filesystem::exists(temporarySibling(folder.path() / "pack.json")));

  const auto aside = folder.path() / "aside.json";
  EXPECT_EQ(renameWithoutReplacing(target, aside).value(), true);
  ASSERT_TRUE(writeFileAtomically(target, "[4]"));
  EXPECT_EQ(renameWithoutReplacing(target, aside).value(), false);
  EXPECT_EQ(readWholeFile(aside).value(), "[3]");
  EXPECT_EQ(renameWithoutReplacing(folder.path() / "gone", aside).error().kind,
            ErrorKind::NotFound);
  EXPECT_FALSE(readWholeFile(folder.path() / "gone"));
}

TEST(Win32Time, CalendarTimes) {
  const std::tm epoch = utcCalendarTime(0);
  EXPECT_EQ(epoch.tm_year, 70);
  EXPECT_EQ(epoch.tm_hour, 0);
  const std::tm later = utcCalendarTime(86'400 * 365 + 3'600 * 5 + 7);
  EXPECT_EQ(later.tm_year, 71);
  EXPECT_EQ(later.tm_hour, 5);
  EXPECT_EQ(later.tm_sec, 7);
  EXPECT_EQ(localCalendarTime(86'400 * 365).tm_year, 71);
}

} // namespace
} // namespace dravine::platform
