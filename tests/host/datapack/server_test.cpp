// The host fetches packs from our pack tool's HTTPS server, as from the data server.
#include <gtest/gtest.h>
#include <signal.h>
#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <thread>

#include "common/atomic_file.h"
#include "datapack/cache.h"
#include "datapack/fetch.h"
#include "datapack/pack.h"
#include "fake_league_client.h"
#include "test_helpers.h"
#include "test_tls.h"

namespace dravine::datapack {
namespace {

const std::filesystem::path kSource = DRAVINE_SOURCE_DIR;

std::string readText(const std::filesystem::path &file) { return readWholeFile(file).value(); }

// `tools/pack serve <folder>`: the port on its first output line, one request per error line.
class PackServer {
public:
  explicit PackServer(const std::filesystem::path &folder) {
    int out[2], err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(err[1], STDERR_FILENO);
      close(out[0]);
      close(err[0]);
      std::string tsx = (kSource / "node_modules/.bin/tsx").string();
      std::string main = (kSource / "tools/pack/main.ts").string();
      execl(tsx.c_str(), tsx.c_str(), main.c_str(), "serve", folder.c_str(), nullptr);
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n')
      line += c;
    close(out[0]);
    port_ = line.empty() ? 0 : std::stoi(line);
    errFd_ = err[0];
    reader_ = std::thread([this] {
      std::string current;
      char ch;
      while (read(errFd_, &ch, 1) == 1) {
        if (ch != '\n') {
          current += ch;
          continue;
        }
        std::lock_guard lock(mutex_);
        if (current.rfind("GET ", 0) == 0) requests_.push_back(current);
        current.clear();
      }
    });
  }
  ~PackServer() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    reader_.join();
    close(errFd_);
  }
  std::string base() const { return "https://127.0.0.1:" + std::to_string(port_) + "/data"; }
  int port() const { return port_; }
  // The server logs a request after answering it: wait for the count to settle.
  std::vector<std::string> requests() {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::lock_guard lock(mutex_);
    return requests_;
  }

private:
  pid_t pid_ = -1;
  int port_ = 0;
  int errFd_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
};

// Signs with the committed test key (its seed is the end of the PKCS#8 text).
std::string testSignature(const std::string &manifest) {
  EXPECT_GE(sodium_init(), 0);
  std::string pem = readText(kSource / "tests/fixtures/pack/test-secret-key.pem");
  std::string b64 = pem.substr(pem.find('\n') + 1);
  b64 = b64.substr(0, b64.find("-----"));
  b64.erase(std::remove(b64.begin(), b64.end(), '\n'), b64.end());
  unsigned char der[64];
  size_t length = 0;
  EXPECT_EQ(sodium_base642bin(der, sizeof der, b64.data(), b64.size(), nullptr, &length, nullptr,
                              sodium_base64_VARIANT_ORIGINAL),
            0);
  unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_seed_keypair(pk, sk, der + length - 32);
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(manifest.data()),
                       manifest.size(), sk);
  char out[sodium_base64_ENCODED_LEN(crypto_sign_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(out, sizeof out, sig, sizeof sig, sodium_base64_VARIANT_ORIGINAL);
  return std::string(out) + "\n";
}

struct Served {
  PackKey key = decodePackKey(readText(kSource / "tests/fixtures/pack/test-public-key.hex"));
  std::vector<std::string> roots{std::string(test::testRootPem())};

  Result<std::optional<Pack>> fetch(const std::string &base, std::optional<std::string> known,
                                    std::vector<std::string> trusted) {
    auto fetcher = makeDataServerFetcher(trusted);
    EXPECT_TRUE(fetcher);
    return test::runSync(fetchDataPack(fetcher.value(), base, std::move(known), key));
  }
  Result<std::optional<Pack>> fetch(const std::string &base,
                                    std::optional<std::string> known = {}) {
    return fetch(base, std::move(known), roots);
  }
};

TEST(DataPackServer, FetchesSavesAndLoadsWhatThePackToolServes) {
  const auto sample = kSource / "tests/fixtures/pack/sample";
  PackServer server(sample);
  ASSERT_NE(server.port(), 0);
  Served s;
  auto fetched = s.fetch(server.base());
  ASSERT_TRUE(fetched) << fetched.error().text();
  ASSERT_TRUE(fetched.value());
  const Pack &pack = *fetched.value();
  EXPECT_EQ(pack.manifest, readText(sample / "manifest.json"));
  EXPECT_EQ(pack.signature, readText(sample / "manifest.sig"));
  ASSERT_EQ(pack.files.size(), 3u);
  EXPECT_EQ(pack.files.at("builds.json"), readText(sample / "builds.json"));
  EXPECT_EQ(server.requests().size(), 5u);

  test::TempFolder folder;
  ASSERT_TRUE(saveDataPack(folder.path(), pack, s.key));
  EXPECT_EQ(loadDataPack(folder.path(), s.key), pack);

  // The page already has this pack: only the manifest and its signature travel.
  auto known =
      s.fetch(server.base(), Result<Manifest>(parseManifest(pack.manifest)).value().builtAt);
  ASSERT_TRUE(known) << known.error().text();
  EXPECT_FALSE(known.value());
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 7u);
  EXPECT_EQ(requests[5].substr(0, 24), "GET /data/manifest.json ");
  EXPECT_EQ(requests[6].substr(0, 23), "GET /data/manifest.sig ");
}

TEST(DataPackServer, SizeLimitMissingFilesAndTrust) {
  test::TempFolder folder;
  const std::string manifest =
      R"({"schema":1,"builtAt":"b","files":{"big.json":{},"bigger.json":{},"gone.json":{}}})";
  auto publish = [&](const std::string &m) {
    std::ofstream(folder.path() / "manifest.json", std::ios::binary) << m;
    std::ofstream(folder.path() / "manifest.sig", std::ios::binary) << testSignature(m);
  };
  std::ofstream(folder.path() / "big.json", std::ios::binary) << std::string(kMaxFileBytes, ' ');
  std::ofstream(folder.path() / "bigger.json", std::ios::binary)
      << std::string(kMaxFileBytes + 1, ' ');
  PackServer server(folder.path());
  ASSERT_NE(server.port(), 0);
  Served s;

  publish(R"({"builtAt":"b","files":{"big.json":{}}})");
  auto exact = s.fetch(server.base());
  ASSERT_TRUE(exact) << exact.error().text();
  EXPECT_EQ(exact.value()->files.at("big.json").size(), kMaxFileBytes);

  publish(R"({"builtAt":"b","files":{"big.json":{},"bigger.json":{}}})");
  auto larger = s.fetch(server.base());
  ASSERT_FALSE(larger);
  EXPECT_EQ(larger.error().text(), server.base() + "/bigger.json: too large");

  publish(manifest);
  std::filesystem::remove(folder.path() / "bigger.json");
  auto missing = s.fetch(server.base());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().text(), server.base() + "/bigger.json: HTTP 404");

  // Without the test root (as in the release build) the server's certificate is refused.
  auto untrusted = s.fetch(server.base(), std::nullopt, {});
  ASSERT_FALSE(untrusted);
  EXPECT_EQ(untrusted.error().text().rfind(server.base() + "/manifest.json: ", 0), 0u)
      << untrusted.error().text();
  // The test certificate names 127.0.0.1, not another host name.
  auto wrongName = s.fetch("https://localhost.invalid:" + std::to_string(server.port()) + "/data");
  EXPECT_FALSE(wrongName);

  // A manifest changed after signing: refused before any payload is fetched.
  publish(manifest);
  std::ofstream(folder.path() / "manifest.json", std::ios::binary) << manifest << " ";
  auto forged = s.fetch(server.base());
  ASSERT_FALSE(forged);
  EXPECT_EQ(forged.error().text(), kSignatureError);
}

// A failure status whose body is past the limit is reported by its status, not its size.
TEST(DataPackServer, AFailureWithALargeBodyReportsItsStatus) {
  test::FakeLeagueClient::Options options;
  options.requireAuthorization = false; // a data server asks for no password
  test::FakeLeagueClient server(options);
  const std::string big(kMaxFileBytes + 1, 'x');
  server.answer("GET", "/data/manifest.json", test::FakeAnswer{404, big, "text/plain"});
  server.answer("GET", "/data/manifest.sig", test::FakeAnswer{200, big, "text/plain"});
  const std::string base = "https://127.0.0.1:" + std::to_string(server.port()) + "/data";
  auto fetcher = makeDataServerFetcher({std::string(test::testRootPem())});
  ASSERT_TRUE(fetcher);
  auto missing = test::runSync((*fetcher)(base + "/manifest.json"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().text(), base + "/manifest.json: HTTP 404");
  auto large = test::runSync((*fetcher)(base + "/manifest.sig"));
  ASSERT_FALSE(large);
  EXPECT_EQ(large.error().text(), base + "/manifest.sig: too large");
}

} // namespace
} // namespace dravine::datapack
