// Which certificates a connection trusts.
#pragma once
#include <string>
#include <vector>

namespace dravine::net {

enum class TlsMode {
  // Exactly the given roots; the chain is verified, the host name is not (local services
  // present certificates issued to no particular name).
  Local,
  // The system's roots plus the given ones; the host name is checked and sent as SNI.
  Public,
};

struct TlsSettings {
  TlsMode mode = TlsMode::Public;
  std::vector<std::string> rootPems; // PEM text; one text may hold several certificates
};

} // namespace dravine::net
