// Trust for the League Client and the game: their own root, compiled in.
#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "net/http_client.h"

namespace dravine::tls {

// The self-signed root of the game's engineering certificate authority (PEM text).
std::string_view builtInRootPem();
// What the release build trusts: the built-in root alone.
std::vector<std::string> releaseTrustedRoots();
// The test root of our simulators in a development build; nothing in the release build.
std::vector<std::string> developmentRoots();
// What this build trusts: the release roots, and in a development build also the test root
// that our simulators' certificates are issued under.
std::vector<std::string> productTrustedRoots();

// An HTTPS client for the game's local services: exactly the given roots, chain verified,
// host name not checked; connect time-out 1 s, the given total time-out. Roots that do not
// parse are a defect of the build: the program stops.
net::HttpClient makeLocalHttpClient(int timeoutSeconds,
                                    const std::vector<std::string> &roots = productTrustedRoots());
// The same with a time-out finer than a second (tests of time-outs).
net::HttpClient makeLocalHttpClient(std::chrono::milliseconds timeout,
                                    const std::vector<std::string> &roots);

} // namespace dravine::tls
