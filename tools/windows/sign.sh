#!/usr/bin/env bash
# Signs a Windows program in place with Authenticode when the maker gives a certificate, and
# leaves it alone otherwise. The build calls it for dravine.exe, the installer and the
# uninstaller; a maker can also call it on a file of their own.
#   SIGN_CERT           the certificate with its private key, a PKCS#12 file (.pfx / .p12)
#   SIGN_PASSWORD_FILE  a file holding the certificate's password, when it has one (read by
#                       osslsigncode itself, so the password is in no command line or log)
#   SIGN_TIMESTAMP_URL  a timestamp server (RFC 3161), so the signature outlives the certificate
# osslsigncode (Debian's package) does the signing; a certificate given without it stops the build.
set -euo pipefail
file=${1:?file to sign}
[ -n "${SIGN_CERT:-}" ] || exit 0
if ! command -v osslsigncode >/dev/null; then
  echo "sign.sh: SIGN_CERT is set but osslsigncode is not installed" >&2
  exit 1
fi
args=(sign -pkcs12 "$SIGN_CERT" -n Dravine -h sha256)
[ -z "${SIGN_PASSWORD_FILE:-}" ] || args+=(-readpass "$SIGN_PASSWORD_FILE")
[ -z "${SIGN_TIMESTAMP_URL:-}" ] || args+=(-ts "$SIGN_TIMESTAMP_URL")
signed=$file.signed
rm -f "$signed"
if ! osslsigncode "${args[@]}" -in "$file" -out "$signed" >"$signed.log" 2>&1; then
  cat "$signed.log" >&2
  rm -f "$signed" "$signed.log"
  echo "sign.sh: $file could not be signed" >&2
  exit 1
fi
rm -f "$signed.log"
mv -f "$signed" "$file"
echo "signed $file"
