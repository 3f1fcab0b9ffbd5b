// winsock2.h before windows.h (through wincrypt.h), which would bring the older winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>
// wincrypt.h names macros OpenSSL's headers also use: it comes before them, then they go.
#include <wincrypt.h>
#undef X509_NAME
#undef X509_EXTENSIONS
#undef PKCS7_SIGNER_INFO
#undef OCSP_REQUEST
#undef OCSP_RESPONSE

#include <openssl/x509.h>

#include "net/system.h"

namespace dravine::net::detail {

// OpenSSL knows nothing of the Windows certificate store: every root the user's machine trusts
// is copied into the context's store once, when the context is made.
Result<void> addSystemRoots(SSL_CTX *context) {
  HCERTSTORE roots = CertOpenSystemStoreW(0, L"ROOT");
  if (!roots) return fail(ErrorKind::InvalidRequest, {"system root certificates", "no store"});
  X509_STORE *store = SSL_CTX_get_cert_store(context);
  int added = 0;
  for (PCCERT_CONTEXT cert = CertEnumCertificatesInStore(roots, nullptr); cert;
       cert = CertEnumCertificatesInStore(roots, cert)) {
    if (cert->dwCertEncodingType != X509_ASN_ENCODING) continue;
    const unsigned char *der = cert->pbCertEncoded;
    if (X509 *x509 = d2i_X509(nullptr, &der, static_cast<long>(cert->cbCertEncoded))) {
      if (X509_STORE_add_cert(store, x509) == 1) ++added;
      X509_free(x509);
    }
  }
  CertCloseStore(roots, 0);
  if (added == 0)
    return fail(ErrorKind::InvalidRequest, {"system root certificates", "the store is empty"});
  return {};
}

std::optional<bool> connectAtOnce(const boost::asio::ip::tcp::endpoint &endpoint) {
  SOCKET s = ::socket(endpoint.protocol().family(), SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return std::nullopt;
  u_long nonBlocking = 1;
  std::optional<bool> outcome;
  if (::ioctlsocket(s, FIONBIO, &nonBlocking) == 0) {
    if (::connect(s, endpoint.data(), static_cast<int>(endpoint.size())) == 0) {
      outcome = true;
    } else if (::WSAGetLastError() != WSAEWOULDBLOCK) {
      outcome = false;
    } else {
      // Windows tries a refused connection again for a while: only a made one is known at once.
      fd_set writable, failed;
      FD_ZERO(&writable);
      FD_ZERO(&failed);
      FD_SET(s, &writable);
      FD_SET(s, &failed);
      timeval now{0, 0};
      if (::select(0, nullptr, &writable, &failed, &now) > 0) outcome = FD_ISSET(s, &writable) != 0;
    }
  }
  ::closesocket(s);
  return outcome;
}

} // namespace dravine::net::detail
