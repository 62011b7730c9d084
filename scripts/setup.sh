#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then configures and
# builds. Usage: scripts/setup.sh [BUILD_DIR] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake g++ clang pkg-config
  libsdl2-dev libgles-dev libegl-dev libglm-dev nlohmann-json3-dev libstb-dev libcli11-dev
  libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core time
)

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
updated=0
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    if [ "$updated" = 0 ]; then "${as_root[@]}" apt-get update -qq; updated=1; fi
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

install_missing "${packages[@]}"
# The sanitizer and fuzzer runtime must be the one of the clang that is installed, whichever
# version the distribution ships.
clang_major="$(clang -dumpversion | cut -d. -f1)"
install_missing "libclang-rt-${clang_major}-dev"

build_dir="${1:-build}"
shift || true
jobs="$(nproc 2>/dev/null || echo 2)"
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${SORTWELL_WERROR:-0}" = "1" ]; then cmake_args+=(-DSORTWELL_WERROR=ON); fi
cmake -S . -B "$build_dir" "${cmake_args[@]}" "$@" >/dev/null
cmake --build "$build_dir" -j"$jobs"
