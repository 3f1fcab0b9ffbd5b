#!/usr/bin/env bash
# Installs what Dravine needs on Debian 12, by purpose; each set holds the one before it:
#   run    building the page and the host, and running them (`make run`)
#   check  the quick loop besides: the C++ formatter (`make check`)
#   test   every test besides: sanitizers' compiler, display and screen readers, browser, the
#          Windows cross-build, its installer and Wine, benchmarks (`make test`; the default)
# Idempotent.
set -euo pipefail
purpose=${1:-test}
run_packages=(
  build-essential cmake ninja-build ccache pkg-config
  libboost1.81-dev libssl-dev libsodium-dev nlohmann-json3-dev libgtest-dev libgmock-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libx11-dev
  imagemagick nodejs npm
  fonts-dejavu-core fonts-noto-ui-core fonts-noto-cjk
)
check_packages=(clang-format)
test_packages=(
  clang-16 libclang-rt-16-dev libbenchmark-dev
  xvfb xauth openbox xcompmgr xdotool x11-utils
  tesseract-ocr tesseract-ocr-eng locales
  python3 chromium
  g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev autoconf automake libtool nsis osslsigncode
)
case "$purpose" in
run) packages=("${run_packages[@]}") ;;
check) packages=("${run_packages[@]}" "${check_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${check_packages[@]}" "${test_packages[@]}") ;;
*) echo "usage: $0 [run|check|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Debian's nodejs is older than the one some machines carry: keep a newer node if present.
if command -v node >/dev/null && command -v npm >/dev/null; then
  missing=("${missing[@]/nodejs}"); missing=("${missing[@]/npm}")
fi
read -r -a missing <<<"${missing[*]:-}"
sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
updated=false
update() { $updated || { $sudo apt-get update -qq; updated=true; }; }
if ((${#missing[@]})); then
  update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# OpenSSL from Debian's security suite: older builds miss fixes to the ASN.1 parsing of the
# certificates we check. Quick when the lists are fresh and the installed release is current.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
if ! grep -rqs -- "${codename}-security" /etc/apt/sources.list /etc/apt/sources.list.d; then
  printf '%s\n' "Types: deb" "URIs: http://deb.debian.org/debian-security" \
    "Suites: ${codename}-security" "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
    $sudo tee /etc/apt/sources.list.d/debian-security.sources >/dev/null
  update
fi
# Source packages, for the Windows build's libraries (tools/windows/build-deps.sh).
if [ "$purpose" = test ] && ! grep -rqsE -- "^(Types:.*deb-src|deb-src )" /etc/apt/sources.list /etc/apt/sources.list.d; then
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" \
    "Suites: ${codename} ${codename}-updates" "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" "" \
    "Types: deb-src" "URIs: http://deb.debian.org/debian-security" \
    "Suites: ${codename}-security" "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
    $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  updated=false; update
fi
lists=(/var/lib/apt/lists/*_dists_"${codename}"-security_InRelease)
if [ ! -e "${lists[0]}" ] || [ -n "$(find "${lists[@]}" -mmin +1440)" ]; then update; fi
candidate() { apt-cache policy "$1" | awk '/Candidate:/ { print $2 }'; }
installed() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null; }
if [ "$(installed libssl3)" != "$(candidate libssl3)" ] ||
  [ "$(installed libssl-dev)" != "$(candidate libssl-dev)" ]; then
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --only-upgrade libssl3 libssl-dev
fi
