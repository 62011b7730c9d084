#!/usr/bin/env bash
# Soak run in the sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer, clang): N random
# well-formed levels, each played with random presses and with the autoplayer, the board
# invariant checked every frame, every run required to end in a win or a loss.
#   scripts/soak.sh [N] [FIRST_SEED]     (defaults: 20 levels from seed 1)
set -euo pipefail
cd "$(dirname "$0")/.."
levels="${1:-20}"
first="${2:-1}"
scripts/setup.sh build-asan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DSORTWELL_SANITIZE=ON -DSORTWELL_FUZZ=ON -DSORTWELL_BENCHMARKS=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build-asan/bin/sortwell-soak "$levels" "$first"
