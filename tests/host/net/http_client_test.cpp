#include <gtest/gtest.h>

#include "fake_league_client.h"
#include "lcu/discovery.h"
#include "net/http_client.h"
#include "test_helpers.h"
#include "test_tls.h"

namespace dravine::net {
namespace {

using lcu::authorizationValue;
using test::FakeAnswer;
using test::runSync;

std::vector<std::string> testRoots() { return {std::string(test::testRootPem())}; }

TEST(HttpClient, ABodyPastTheLimitIsRefusedAsTooLarge) {
  test::FakeLeagueClient fake;
  fake.answer("GET", "/big", FakeAnswer{200, std::string(4096, 'a'), "text/plain"});
  fake.answer("GET", "/fits", FakeAnswer{200, std::string(1024, 'a'), "text/plain"});
  fake.answer("GET", "/gone", FakeAnswer{404, std::string(4096, 'a'), "text/plain"});
  HttpClientOptions options;
  options.tls = TlsSettings{TlsMode::Local, testRoots()};
  options.maxBodyBytes = 1024;
  HttpClient client = makeHttpClient(options).value();
  auto request = [&](const std::string &path) {
    return runSync(
        client.request(HttpRequest{"GET",
                                   "https://127.0.0.1:" + std::to_string(fake.port()) + path,
                                   {{"Authorization", authorizationValue(fake.password())}},
                                   std::nullopt}));
  };
  auto big = request("/big");
  ASSERT_FALSE(big);
  EXPECT_EQ(big.error().kind, ErrorKind::TooLarge);
  EXPECT_EQ(big.error().text(), "read response from 127.0.0.1:" + std::to_string(fake.port()) +
                                    ": body larger than 1024 bytes");
  auto fits = request("/fits");
  ASSERT_TRUE(fits);
  EXPECT_EQ(fits.value().status, 200u);
  EXPECT_EQ(fits.value().reason, "OK");
  EXPECT_EQ(fits.value().body.size(), 1024u);
  // A failure status is what matters: it comes back, without the body past the limit.
  auto gone = request("/gone");
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->status, 404u);
  EXPECT_EQ(gone->body, "");
}

TEST(HttpClient, UnusableRequestsAndSettingsAreErrorsNotExceptions) {
  EXPECT_FALSE(makeHttpClient({TlsSettings{TlsMode::Local, {"not a certificate"}}}));
  EXPECT_FALSE(makeHttpClient({TlsSettings{TlsMode::Local, {}}}));
  HttpClientOptions options;
  options.tls = TlsSettings{TlsMode::Local, testRoots()};
  HttpClient client = makeHttpClient(options).value();
  for (const auto &[method, url] : std::vector<std::pair<std::string, std::string>>{
           {"GET", "http://127.0.0.1:1/"}, {"GET", "https://"}, {"BREW", "https://127.0.0.1:1/"}}) {
    auto answer = runSync(client.request(HttpRequest{method, url, {}, std::nullopt}));
    ASSERT_FALSE(answer) << url;
    EXPECT_EQ(answer.error().kind, ErrorKind::InvalidRequest) << url;
  }
}

// The TLS context is made at the first connection: a root that only looks like PEM is found
// there, and every later request on the client gets the same error.
TEST(HttpClient, ARootThatOnlyLooksLikePemFailsEachRequestNotTheClient) {
  test::FakeLeagueClient fake;
  fake.answer("GET", "/", FakeAnswer{200, "{}", "application/json"});
  HttpClientOptions options;
  options.tls = TlsSettings{TlsMode::Local,
                            {"-----BEGIN CERTIFICATE-----\nbm90IGEgY2VydA==\n"
                             "-----END CERTIFICATE-----\n"}};
  Result<HttpClient> client = makeHttpClient(options);
  ASSERT_TRUE(client);
  const std::string url = "https://127.0.0.1:" + std::to_string(fake.port()) + "/";
  for (int i = 0; i < 2; ++i) {
    auto answer = runSync(client->request(HttpRequest{"GET", url, {}, std::nullopt}));
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().kind, ErrorKind::InvalidRequest);
    EXPECT_EQ(answer.error().text(), "a trusted root certificate is not valid PEM");
  }
}

} // namespace
} // namespace dravine::net
