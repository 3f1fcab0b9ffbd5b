#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "fake_league_client.h"
#include "lcu/requests.h"
#include "test_helpers.h"
#include "test_tls.h"
#include "tls/trust.h"

namespace dravine::lcu {
namespace {

using test::runSync;

std::string sha256Fingerprint(std::string_view pem) {
  BIO *bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509 *cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (!cert) return "not PEM";
  unsigned char digest[32];
  unsigned int size = 0;
  X509_digest(cert, EVP_sha256(), digest, &size);
  X509_free(cert);
  std::string text;
  char hex[4];
  for (unsigned i = 0; i < size; ++i) {
    std::snprintf(hex, sizeof hex, i ? ":%02X" : "%02X", digest[i]);
    text += hex;
  }
  return text;
}

TEST(Trust, TheBuiltInRootIsTheGamesRootAndTheReleaseBuildTrustsOnlyIt) {
  EXPECT_EQ(sha256Fingerprint(tls::builtInRootPem()),
            "CA:8C:9D:32:5B:4C:DC:46:4C:6C:94:A5:85:C8:5E:91:EC:23:D4:0B:A5:BF:3A:E2:82:2B:95:1A:"
            "4A:50:4E:A3");
  EXPECT_EQ(tls::releaseTrustedRoots(),
            std::vector<std::string>{std::string(tls::builtInRootPem())});
  // The tests run against the release build; a development build adds our test root alone.
  std::vector<std::string> expected = tls::releaseTrustedRoots();
  if (!tls::developmentRoots().empty()) expected.emplace_back(test::testRootPem());
  EXPECT_EQ(tls::productTrustedRoots(), expected);
}

TEST(Trust, TheReleaseTrustRefusesTheSimulatorsCertificate) {
  test::FakeLeagueClient fake;
  LcuClient released{{fake.port(), fake.password()},
                     tls::makeLocalHttpClient(5, tls::releaseTrustedRoots())};
  Result<Json> answer = runSync(lcuGet(released, "/lol-gameflow/v1/gameflow-phase"));
  EXPECT_EQ(answer.error().kind, ErrorKind::Tls);
  EXPECT_EQ(answer.error().text(),
            "/lol-gameflow/v1/gameflow-phase: TLS handshake with 127.0.0.1:" +
                std::to_string(fake.port()) +
                ": certificate verify failed (SSL routines): unable to get local issuer "
                "certificate");
  EXPECT_TRUE(fake.requests().empty());
}

// The local mode checks the chain but not the name; the public mode checks both.
TEST(Trust, LocalModeIgnoresTheHostNamePublicModeChecksIt) {
  test::FakeLeagueClient::Options options;
  options.certificatePem = test::otherServerCertPem(); // issued to "elsewhere.invalid" only
  options.keyPem = test::otherServerKeyPem();
  test::FakeLeagueClient elsewhere(options);
  elsewhere.answerJson("/x", 1);
  test::FakeLeagueClient loopback;
  loopback.answerJson("/x", 2);

  auto fetch = [](net::TlsMode mode, std::string_view root, std::uint16_t port,
                  const std::string &password) {
    net::HttpClientOptions options;
    options.tls = net::TlsSettings{mode, {std::string(root)}};
    auto client = net::makeHttpClient(options);
    return runSync(
        client.value().request(net::HttpRequest{"GET",
                                                "https://127.0.0.1:" + std::to_string(port) + "/x",
                                                {{"Authorization", authorizationValue(password)}},
                                                std::nullopt}));
  };
  auto local =
      fetch(net::TlsMode::Local, test::otherRootPem(), elsewhere.port(), elsewhere.password());
  ASSERT_TRUE(local) << local.error().text();
  EXPECT_EQ(local.value().body, "1");

  auto misnamed =
      fetch(net::TlsMode::Public, test::otherRootPem(), elsewhere.port(), elsewhere.password());
  ASSERT_FALSE(misnamed);
  EXPECT_EQ(misnamed.error().kind, ErrorKind::Tls);
  EXPECT_EQ(misnamed.error().chain.back(), "IP address mismatch");

  auto named =
      fetch(net::TlsMode::Public, test::testRootPem(), loopback.port(), loopback.password());
  ASSERT_TRUE(named) << named.error().text();
  EXPECT_EQ(named.value().body, "2");

  auto foreign =
      fetch(net::TlsMode::Local, test::testRootPem(), elsewhere.port(), elsewhere.password());
  ASSERT_FALSE(foreign);
  EXPECT_EQ(foreign.error().chain.back(), "unable to get local issuer certificate");
}

} // namespace
} // namespace dravine::lcu
