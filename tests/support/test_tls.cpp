#include "test_tls.h"

#include "test_tls/ca.inc"
#include "test_tls/other_ca.inc"
#include "test_tls/other_server.inc"
#include "test_tls/other_server_key.inc"
#include "test_tls/server.inc"
#include "test_tls/server_key.inc"

namespace dravine::test {

std::string_view testRootPem() { return kTestRootPem; }
std::string_view testServerCertPem() { return kTestServerCertPem; }
std::string_view testServerKeyPem() { return kTestServerKeyPem; }
std::string_view otherRootPem() { return kOtherRootPem; }
std::string_view otherServerCertPem() { return kOtherServerCertPem; }
std::string_view otherServerKeyPem() { return kOtherServerKeyPem; }

} // namespace dravine::test
