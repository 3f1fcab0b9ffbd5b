#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>

#include "fake_league_client.h"
#include "lcu/client.h"
#include "lcu/discovery.h"
#include "test_helpers.h"

namespace dravine::lcu {
namespace {

using namespace std::chrono_literals;
using test::clientProcess;

TEST(PortRule, AcceptsDecimalDigitsWithAnOptionalPlusUpTo65535) {
  const std::vector<std::pair<std::string, std::optional<std::uint16_t>>> cases = {
      {"2999", 2999},      {"+443", 443}, {"0", 0},   {"65535", 65535}, {"0080", 80}, {"65536", {}},
      {"99999999999", {}}, {"-1", {}},    {"-0", {}}, {"", {}},         {"+", {}},    {"-", {}},
      {" 80", {}},         {"80 ", {}},   {"8a", {}}, {"++80", {}},
  };
  for (const auto &[text, port] : cases)
    EXPECT_EQ(parsePort(text), port) << '"' << text << '"';
}

TEST(AuthorizationValue, IsBasicWithBase64OfRiotAndThePassword) {
  EXPECT_EQ(authorizationValue("pw"), "Basic cmlvdDpwdw==");
  EXPECT_EQ(authorizationValue(""), "Basic cmlvdDo=");
}

class DiscoveryTest : public ::testing::Test {
protected:
  std::optional<LcuCredentials> discover(std::vector<platform::ProcessInfo> processes) {
    Discovery discovery;
    discovery.listProcesses = [processes] { return std::optional(processes); };
    discovery.fixedLockfile = folder.path() / "fixed" / "lockfile";
    return discoverClient(discovery);
  }
  test::TempFolder folder;
};

TEST_F(DiscoveryTest, CredentialsFromTheClientsArguments) {
  struct Case {
    const char *what;
    std::vector<platform::ProcessInfo> processes;
    std::optional<LcuCredentials> expected;
  };
  const std::vector<Case> cases = {
      {"capitals, quoted port",
       {clientProcess({"--app-port=\"51234\"", "--remoting-auth-token=s3cret"}, {},
                      "LEAGUECLIENTUX.EXE")},
       LcuCredentials{51234, "s3cret"}},
      {"plus sign",
       {clientProcess({"--remoting-auth-token=a", "--app-port=+6000"})},
       LcuCredentials{6000, "a"}},
      {"quoted password",
       {clientProcess({"--app-port=1", "--remoting-auth-token=\"\"x\"\""})},
       LcuCredentials{1, "x"}},
      {"empty password counts",
       {clientProcess({"--app-port=2", "--remoting-auth-token="})},
       LcuCredentials{2, ""}},
      {"first argument of each kind wins",
       {clientProcess(
           {"--app-port=7", "--app-port=8", "--remoting-auth-token=a", "--remoting-auth-token=b"})},
       LcuCredentials{7, "a"}},
      {"a bad first port is not rescued by a later one",
       {clientProcess({"--app-port=x", "--app-port=8", "--remoting-auth-token=a"})},
       std::nullopt},
      {"prefix is case-sensitive",
       {clientProcess({"--APP-PORT=7", "--remoting-auth-token=a"})},
       std::nullopt},
      {"other programs are skipped",
       {clientProcess({"--app-port=7", "--remoting-auth-token=a"}, {}, "LeagueClient.exe"),
        clientProcess({"--app-port=9", "--remoting-auth-token=b"})},
       LcuCredentials{9, "b"}},
      {"invalid bytes are replaced",
       {clientProcess({"--app-port=3", "--remoting-auth-token=a\xff"
                                       "b"})},
       LcuCredentials{3, "a\xEF\xBF\xBD"
                         "b"}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(discover(c.processes), c.expected) << c.what;
}

TEST_F(DiscoveryTest, UnusablePortFallsBackToTheLockfileInTheProcessFolder) {
  std::filesystem::create_directories(folder.path() / "League");
  folder.write("League/lockfile", "LeagueClient:4242:50000:from-lockfile:https");
  for (const char *port : {"--app-port=70000", "--app-port=-5", "--app-port=", "--no-port"}) {
    auto process =
        clientProcess({port, "--remoting-auth-token=from-args"}, folder.path() / "League");
    EXPECT_EQ(discover({process}), (LcuCredentials{50000, "from-lockfile"})) << port;
  }
  // Candidate folders are tried in the order of the processes; one without a lockfile is skipped.
  auto empty = clientProcess({}, folder.path() / "nowhere");
  auto league = clientProcess({}, folder.path() / "League");
  EXPECT_EQ(discover({empty, league}), (LcuCredentials{50000, "from-lockfile"}));
}

TEST_F(DiscoveryTest, FixedLockfileIsTriedLastAndAloneWhenNoListCanBeTaken) {
  std::filesystem::create_directories(folder.path() / "fixed");
  folder.write("fixed/lockfile", "LeagueClient:1:50001:fixed:https");
  EXPECT_EQ(discover({}), (LcuCredentials{50001, "fixed"}));

  Discovery discovery;
  discovery.fixedLockfile = folder.path() / "fixed" / "lockfile";
  discovery.listProcesses = [] { return std::optional<std::vector<platform::ProcessInfo>>(); };
  EXPECT_EQ(discoverClient(discovery), (LcuCredentials{50001, "fixed"}));
  discovery.listProcesses = []() -> std::optional<std::vector<platform::ProcessInfo>> {
    throw std::runtime_error("no /proc");
  };
  EXPECT_EQ(discoverClient(discovery), (LcuCredentials{50001, "fixed"}));
}

TEST_F(DiscoveryTest, LockfileForms) {
  const std::vector<std::pair<std::string, std::optional<LcuCredentials>>> cases = {
      {"LeagueClient:1234:50000:pw:https\n", LcuCredentials{50000, "pw"}},
      {"  LeagueClient:1234:50000:pw:https \r\n", LcuCredentials{50000, "pw"}},
      {"LeagueClient:1234:+80:pw:https:extra", LcuCredentials{80, "pw"}},
      {"LeagueClient:1234:80::https", LcuCredentials{80, ""}},
      {"LeagueClient:1234:50000:pw", std::nullopt},
      {"LeagueClient:1234:99999:pw:https", std::nullopt},
      {"LeagueClient:1234: 80:pw:https", std::nullopt},
      {"LeagueClient:1234:80:p\xffw:https", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto &[text, expected] : cases) {
    folder.write("lockfile", text);
    EXPECT_EQ(readLockfile(folder.path() / "lockfile"), expected) << text;
  }
  EXPECT_EQ(readLockfile(folder.path() / "missing"), std::nullopt);
  EXPECT_EQ(readLockfile(folder.path()), std::nullopt); // a folder
}

TEST_F(DiscoveryTest, FindClientWithoutAClientFailsWithNoClientAndAsksNothing) {
  test::FakeLeagueClient fake;
  Environment env;
  env.discovery.listProcesses = [] { return std::optional(std::vector<platform::ProcessInfo>{}); };
  env.discovery.fixedLockfile = folder.path() / "lockfile";
  auto found = test::runSync(findClient(env));
  ASSERT_FALSE(found);
  EXPECT_EQ(found.error().kind, ErrorKind::NoClient);
  EXPECT_EQ(found.error().text(), "noClient");
  EXPECT_TRUE(fake.requests().empty());
}

// A real process, named as the client names itself, found through /proc; run by another
// user when `user` is given (which needs root).
class ChildProcess {
public:
  ChildProcess(const std::string &program, std::vector<std::string> arguments,
               std::optional<uid_t> user = {}) {
    std::vector<char *> argv;
    for (auto &a : arguments)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0); // its own group, so the shell's child goes with it
      if (user && (setgid(*user) != 0 || setuid(*user) != 0)) _exit(126);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    setpgid(pid_, pid_);
  }
  ~ChildProcess() {
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }

private:
  pid_t pid_;
};

const platform::ProcessInfo *findByArgument(const std::vector<platform::ProcessInfo> &list,
                                            const std::string &argument) {
  for (const auto &p : list)
    for (const auto &a : p.arguments)
      if (a == argument) return &p;
  return nullptr;
}

TEST(ProcessLister, SeesNamesFoldersAndArgumentsOfRealProcesses) {
  test::TempFolder folder;
  const std::string marker = "--remoting-auth-token=marker-" + folder.path().filename().string();
  // The shell keeps its own argv, so the list shows exactly what was passed here.
  ChildProcess bare("/bin/sh",
                    {"LeagueClientUx.exe", "-c", "sleep 30; true", "--app-port=4321", marker});
  ChildProcess pathed("/bin/sh", {(folder.path() / "League" / "LeagueClientUx.exe").string(), "-c",
                                  "sleep 30; true", "--app-port=4322", marker + "-2"});
  ASSERT_TRUE(test::eventually([&] {
    auto list = platform::listProcesses();
    return list && findByArgument(*list, marker) && findByArgument(*list, marker + "-2");
  }));
  auto list = platform::listProcesses();
  const auto *first = findByArgument(*list, marker);
  EXPECT_EQ(first->executableName, "LeagueClientUx.exe");
  EXPECT_EQ(first->arguments,
            (std::vector<std::string>{"LeagueClientUx.exe", "-c", "sleep 30; true",
                                      "--app-port=4321", marker}));
  // A bare program name says nothing about its folder: the executable's own link does.
  EXPECT_EQ(first->executableFolder, std::filesystem::canonical("/bin/sh").parent_path());
  const auto *second = findByArgument(*list, marker + "-2");
  EXPECT_EQ(second->executableName, "LeagueClientUx.exe");
  EXPECT_EQ(second->executableFolder, folder.path() / "League");

  // Discovery over the real list finds the first one (both carry credentials: either may win).
  // A client or simulator running elsewhere on the machine is left out of its list.
  Discovery discovery;
  discovery.fixedLockfile = folder.path() / "lockfile";
  discovery.listProcesses = [&] {
    auto all = platform::listProcesses();
    if (all)
      std::erase_if(*all, [&](const platform::ProcessInfo &p) {
        return std::ranges::none_of(p.arguments,
                                    [&](const std::string &a) { return a.starts_with(marker); });
      });
    return all;
  };
  auto found = discoverClient(discovery);
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->port == 4321 || found->port == 4322);
}

TEST(ProcessLister, LeavesOutProcessesOfOtherUsers) {
  if (::geteuid() != 0) GTEST_SKIP() << "starting a process as another user needs root";
  test::TempFolder folder;
  const std::string marker = "--remoting-auth-token=marker-" + folder.path().filename().string();
  ChildProcess theirs(
      "/bin/sh", {"LeagueClientUx.exe", "-c", "sleep 30; true", "--app-port=1", marker + "-theirs"},
      65534); // nobody
  ChildProcess ours(
      "/bin/sh", {"LeagueClientUx.exe", "-c", "sleep 30; true", "--app-port=2", marker + "-ours"});
  // Both run their shell by now; only ours is listed.
  const std::string theirCommandLine = "/proc/" + std::to_string(theirs.pid()) + "/cmdline";
  ASSERT_TRUE(test::eventually([&] {
    std::ifstream in(theirCommandLine, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find(marker + "-theirs") != std::string::npos;
  }));
  ASSERT_TRUE(test::eventually([&] {
    auto list = platform::listProcesses();
    return list && findByArgument(*list, marker + "-ours");
  }));
  EXPECT_FALSE(findByArgument(*platform::listProcesses(), marker + "-theirs"));
}

// Processes named as the client, each beside a lockfile that would stop or swamp a plain read:
// a pipe with no writer, a link to an endless device, a file of 1 GiB (sparse) that begins
// like a lockfile. The real client, started next to them, is still found, in time.
TEST(Discovery, HostileLockfilesBesideFakeClientsLeaveTheRealClientFound) {
  test::TempFolder folder;
  const std::vector<std::string> order = {"fifo", "zero", "huge", "real"};
  for (const std::string &name : order)
    std::filesystem::create_directories(folder.path() / name);
  ASSERT_EQ(::mkfifo((folder.path() / "fifo" / "lockfile").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder.path() / "zero" / "lockfile");
  folder.write("huge/lockfile", "LeagueClient:1:50001:hostile:https");
  std::filesystem::resize_file(folder.path() / "huge" / "lockfile", std::uintmax_t{1} << 30);
  folder.write("real/lockfile", "LeagueClient:1:50002:real:https");
  EXPECT_EQ(readLockfile(folder.path() / "huge" / "lockfile"), std::nullopt);

  std::vector<std::unique_ptr<ChildProcess>> processes;
  for (const std::string &name : order)
    processes.push_back(std::make_unique<ChildProcess>(
        "/bin/sh", std::vector<std::string>{(folder.path() / name / "LeagueClientUx.exe").string(),
                                            "-c", "sleep 30; true"}));
  // The real process list, narrowed to these four, the hostile ones first.
  auto ours = [&] {
    const std::vector<platform::ProcessInfo> all = platform::listProcesses().value();
    std::vector<platform::ProcessInfo> list;
    for (const std::string &name : order)
      for (const platform::ProcessInfo &p : all)
        if (p.executableFolder == folder.path() / name) list.push_back(p);
    return list;
  };
  ASSERT_TRUE(test::eventually([&] { return ours().size() == order.size(); }));

  test::LogCapture log;
  Environment env;
  env.discovery.listProcesses = [ours] { return std::optional(ours()); };
  env.discovery.fixedLockfile = folder.path() / "nowhere";
  EXPECT_EQ(test::runSync(discoverInBackground(env)), (LcuCredentials{50002, "real"}));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(env.scans->waitUntilIdle(test::kTestTimeout));
}

// A scan stuck in a read the program cannot interrupt (here a process list that does not
// return) is abandoned at its deadline and logged once; later scans still run and find.
TEST(Discovery, AStuckScanIsAbandonedAtItsDeadlineAndTheNextScanStillRuns) {
  struct Gate {
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
  };
  auto gate = std::make_shared<Gate>();
  auto stuck = std::make_shared<std::atomic<bool>>(true);
  test::TempFolder folder;
  test::LogCapture log;
  Environment env;
  env.discoveryDeadline = 200ms;
  env.discovery.fixedLockfile = folder.path() / "nowhere";
  env.discovery.listProcesses = [gate, stuck] {
    if (*stuck) {
      std::unique_lock guard(gate->lock);
      gate->opened.wait(guard, [&] { return gate->open; });
    }
    return std::optional(
        std::vector{test::clientProcess({"--app-port=7", "--remoting-auth-token=a"})});
  };

  EXPECT_EQ(test::runSync(discoverInBackground(env)), std::nullopt);
  EXPECT_EQ(test::runSync(discoverInBackground(env)), std::nullopt);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"lcu: discovery scan abandoned after 200 ms"});
  *stuck = false;
  EXPECT_EQ(test::runSync(discoverInBackground(env)), (LcuCredentials{7, "a"}));
  EXPECT_EQ(log.lines().size(), 1u);

  {
    std::lock_guard guard(gate->lock);
    gate->open = true;
  }
  gate->opened.notify_all();
  EXPECT_TRUE(env.scans->waitUntilIdle(test::kTestTimeout));
}

} // namespace
} // namespace dravine::lcu
