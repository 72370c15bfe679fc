#!/usr/bin/env bash
# Installs every Debian package Seqdock needs and builds the application folder in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core fonts-wqy-microhei
  ncbi-blast+ hmmer hmmer-examples emboss-test
  libgumbo-dev libgmime-3.0-dev desktop-file-utils
  chromium chromium-driver
  seqtk seqkit libbenchmark-dev
  clang libclang-rt-14-dev
  emboss slurm-wlm munge libdeflate-dev zlib1g-dev xvfb libxcb1-dev
  libbz2-dev liblzma-dev libzstd-dev python3-biopython bzip2 xz-utils zstd
  mafft clustalo muscle kalign fasttree iqtree qt6-qpa-plugins xdg-utils
  dpkg-dev fakeroot lintian appstream man-db python3-biopython qt6-svg-dev
  quicktree
)
# Node.js runs the browser tests; a machine may have it from elsewhere than Debian.
command -v npm >/dev/null || packages+=(nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# playwright-core for the browser tests, pinned by the lock file, into tests/browser/node_modules.
browser=tests/browser
if [ ! -f "$browser/node_modules/.package-lock.json" ] ||
   [ "$browser/package-lock.json" -nt "$browser/node_modules/.package-lock.json" ]; then
  npm ci --prefix "$browser" --no-audit --no-fund --loglevel=error
fi

build="${SEQDOCK_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
