#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh             gcc build in build/
#   scripts/test.sh --sanitize  clang build with AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/
#                               (with the fuzz targets, whose seed corpus runs as a test)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc 2>/dev/null || echo 2)"
if [ "${1:-}" = "--sanitize" ]; then
  scripts/setup.sh build-asan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
    -DSORTWELL_SANITIZE=ON -DSORTWELL_FUZZ=ON -DSORTWELL_BENCHMARKS=OFF
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ctest --test-dir build-asan --output-on-failure -j"$jobs"
else
  scripts/setup.sh build
  # The renderer tests draw into a real GL ES context; on a machine without a screen they get a
  # private X server (Mesa's software renderer) instead of skipping.
  display=()
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    display=(xvfb-run -a -s "-screen 0 1280x1024x24")
  fi
  "${display[@]}" ctest --test-dir build --output-on-failure -j"$jobs"
fi
