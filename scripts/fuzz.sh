#!/usr/bin/env bash
# Fuzzes the level loader and load-then-play with libFuzzer, under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), each for SECONDS (default 60), starting from the seed corpus
# in tests/fuzz/corpus/. New inputs it finds are kept in build-asan/corpus-<target>/ (the seeds
# in the tree are never changed); a crash leaves its input in build-asan/ and fails the script.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
# The sanitizer build of scripts/test.sh --sanitize, which also builds the fuzz targets.
build_dir=build-asan
scripts/setup.sh "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DSORTWELL_SANITIZE=ON -DSORTWELL_FUZZ=ON -DSORTWELL_BENCHMARKS=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# target, longest input (level files stay small; the loader also sees large ones)
targets=("level-loader 200000" "level-play 20000")
status=0
for entry in "${targets[@]}"; do
  read -r target max_len <<<"$entry"
  corpus="$build_dir/corpus-$target"
  mkdir -p "$corpus"
  log="$build_dir/fuzz-$target.log"
  echo "fuzz: $target for ${seconds}s"
  if (cd "$build_dir" && "./bin/fuzz-$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 \
        -rss_limit_mb=2560 -print_final_stats=1 "corpus-$target" ../tests/fuzz/corpus) >"$log" 2>&1; then
    runs=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | tail -1 || true)
    echo "fuzz: $target: ${runs:-finished}, corpus $(ls "$corpus" | wc -l) inputs"
  else
    echo "fuzz: $target FAILED; see $log" >&2
    tail -n 40 "$log" >&2
    status=1
  fi
done
exit "$status"
