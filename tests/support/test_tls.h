// The committed test certificates (tests/fixtures/tls), compiled in.
#pragma once
#include <string_view>

namespace dravine::test {

std::string_view testRootPem();       // the development build trusts it too
std::string_view testServerCertPem(); // 127.0.0.1 under the test root
std::string_view testServerKeyPem();
std::string_view otherRootPem();       // unrelated to the test root
std::string_view otherServerCertPem(); // "elsewhere.invalid" under the other root
std::string_view otherServerKeyPem();

} // namespace dravine::test
