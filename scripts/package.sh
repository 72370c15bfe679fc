#!/usr/bin/env bash
# package.sh [OUT_DIR]: builds the Debian package seqdock_VERSION_ARCH.deb from this source
# folder into OUT_DIR (default: the source folder), in its own build folder build-package/
# (SEQDOCK_PACKAGE_BUILD_DIR), with Debian's hardening flags; then checks it with lintian.
# SEQDOCK_JOBS caps the build's parallel jobs. Install with: sudo apt install ./seqdock_VERSION_ARCH.deb
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$src}" && cd "${1:-$src}" && pwd)"
build="${SEQDOCK_PACKAGE_BUILD_DIR:-$src/build-package}"
for tool in cmake cpack dpkg-buildflags dpkg-shlibdeps fakeroot; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run bash scripts/setup.sh" >&2; exit 1; }
done

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSEQDOCK_BUILD_TESTS=OFF -DSEQDOCK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"${SEQDOCK_JOBS:-$(nproc)}"
# fakeroot: the files in the package belong to root whoever builds it.
(cd "$build" && fakeroot cpack -B "$build/deb" >/dev/null)
deb="$(ls -t "$build"/deb/seqdock_*.deb | head -n 1)"
cp "$deb" "$out/"
deb="$out/$(basename "$deb")"
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb"
fi
echo "$deb"
