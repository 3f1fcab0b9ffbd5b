#!/usr/bin/env bash
# Builds the Windows program's libraries from Debian's own sources with the mingw-w64 posix
# compiler, each into a folder of its version under the cache, and writes deps.cmake, which the
# toolchain file reads. A version whose folder is complete is not built again.
set -euo pipefail
root=${DRAVINE_WINDOWS_DEPS:-$HOME/.cache/dravine/windows}
jobs=${JOBS:-2}
host=x86_64-w64-mingw32
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$root/src"

# The versions the Linux build uses, so both programs carry the same fixes. When the mirror no
# longer holds that version's source, the newest it does hold stands in.
version() { dpkg-query -W -f='${Version}' "$1"; }
others() { # source-package installed-version: the other versions the mirror lists, newest first
  apt-cache showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -u -r --version-sort |
    grep -vxF -- "$2" || true
}
# Downloads and unpacks the source (with Debian's patches). A version the mirror lacked is not
# asked for again the same day.
fetch() { # package version
  local work=$root/src/$1-$2 missing=$root/src/$1-$2.missing
  [ -z "$(find "$missing" -mmin -1440 2>/dev/null)" ] || return 1
  rm -rf "$work" && mkdir -p "$work"
  if (cd "$work" && apt-get source -qq "$1=$2" >/dev/null 2>&1); then return 0; fi
  rm -rf "$work" && touch "$missing"
  return 1
}
built() { [ -e "$root/$1-$2/.complete" ]; }
# The version to use: built already, or fetched now to be built.
choose() { # package installed-version
  local v
  if built "$1" "$2" || fetch "$1" "$2"; then echo "$2"; return; fi
  echo "the mirror has no source of $1 $2; the newest it has stands in" >&2
  for v in $(others "$1" "$2"); do built "$1" "$v" && { echo "$v"; return; }; done
  for v in $(others "$1" "$2"); do fetch "$1" "$v" && { echo "$v"; return; }; done
  echo "no source of $1 to build" >&2
  return 1
}
tree() { find "$root/src/$1-$2" -mindepth 1 -maxdepth 1 -type d | head -n 1; }
# A library's build speaks only when it fails: the compilers' warnings about its code fill pages.
quietly() { # log command...
  local log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    return 1
  fi
}

# Each step only after the last one worked: set -e does not reach into a tested command.
build_openssl() { # source folder
  (cd "$1" &&
    ./Configure mingw64 no-shared no-tests --cross-compile-prefix=$host- CC=gcc-posix \
      --prefix="$openssl" --libdir=lib --openssldir="$openssl/ssl" &&
    make -s -j "$jobs" build_libs && make -s install_dev)
}
build_sodium() { # source folder
  # Debian's source is the project's repository, without the generated configure script.
  (cd "$1" && autoreconf -fi &&
    ./configure -q --host=$host CC=$host-gcc-posix --prefix="$sodium" --disable-shared \
      --enable-static --disable-dependency-tracking &&
    make -s -j "$jobs" && make -s install)
}
build_gtest() {
  cmake -S /usr/src/googletest -B "$root/src/googletest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$here/../../cmake/mingw-w64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$gtest" -DBUILD_GMOCK=ON &&
    cmake --build "$root/src/googletest" -j "$jobs" && cmake --install "$root/src/googletest"
}

openssl_version=$(choose openssl "$(version libssl-dev)")
sodium_version=$(choose libsodium "$(version libsodium-dev)")
gtest_version=$(version libgtest-dev)
openssl=$root/openssl-$openssl_version
sodium=$root/libsodium-$sodium_version
gtest=$root/googletest-$gtest_version

if [ ! -e "$openssl/.complete" ]; then
  echo "building OpenSSL $openssl_version for Windows"
  rm -rf "$openssl"
  quietly "$root/src/openssl.log" build_openssl "$(tree openssl "$openssl_version")"
  rm -rf "$root/src/openssl-$openssl_version"
  touch "$openssl/.complete"
fi

if [ ! -e "$sodium/.complete" ]; then
  echo "building libsodium $sodium_version for Windows"
  rm -rf "$sodium"
  quietly "$root/src/libsodium.log" build_sodium "$(tree libsodium "$sodium_version")"
  rm -rf "$root/src/libsodium-$sodium_version"
  touch "$sodium/.complete"
fi

if [ ! -e "$gtest/.complete" ]; then
  echo "building GoogleTest $gtest_version for Windows"
  rm -rf "$gtest" "$root/src/googletest"
  quietly "$root/src/googletest.log" build_gtest
  rm -rf "$root/src/googletest"
  touch "$gtest/.complete"
fi

# Boost and nlohmann/json are header-only: Debian's, linked in one at a time so nothing else of
# /usr/include reaches the Windows build.
mkdir -p "$root/headers"
ln -sfn /usr/include/boost "$root/headers/boost"
ln -sfn /usr/include/nlohmann "$root/headers/nlohmann"

webview2=$(DRAVINE_WINDOWS_DEPS=$root "$here/fetch-webview2.sh")

cat >"$root/deps.cmake.new" <<EOF
set(DRAVINE_WINDOWS_OPENSSL "$openssl")
set(DRAVINE_WINDOWS_SODIUM "$sodium")
set(DRAVINE_WINDOWS_GTEST "$gtest")
set(DRAVINE_WINDOWS_HEADERS "$root/headers")
set(DRAVINE_WINDOWS_WEBVIEW2 "$webview2")
EOF
mv "$root/deps.cmake.new" "$root/deps.cmake"
