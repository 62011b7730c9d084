#!/usr/bin/env bash
# The scenario runner built for wasm, run under node, must write the very trace the desktop
# runner writes for the same scenario: same frames, same presses, same board, same sounds.
#   compare-traces.sh NATIVE_SIM NODE WASM_SIM_JS
set -euo pipefail
native="$1" node="$2" wasm="$3"
if [ ! -x "$native" ]; then
  echo "compare-traces: the desktop runner $native is not built (scripts/setup.sh builds it)" >&2
  exit 1
fi
scenarios=(
  "--autoplay --until 40"
  "--set LEVEL=5 --autoplay --until 60"
  "--set LEVEL=2 --tap 1.2:belt=0 --tap 2.4:belt=1 --tap 3.6:belt=0 --until 9"
  "--scene Demo --until 3"
)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
for scenario in "${scenarios[@]}"; do
  # shellcheck disable=SC2086
  "$native" $scenario >"$work/native" 2>"$work/native.err" || { echo "desktop runner failed: $scenario"; cat "$work/native.err"; failed=1; continue; }
  # shellcheck disable=SC2086
  "$node" "$wasm" $scenario >"$work/wasm" 2>"$work/wasm.err" || { echo "wasm runner failed: $scenario"; cat "$work/wasm.err"; failed=1; continue; }
  lines=$(wc -l <"$work/native")
  if cmp -s "$work/native" "$work/wasm"; then
    echo "same trace ($lines lines): $scenario"
  else
    echo "traces differ: $scenario"
    diff "$work/native" "$work/wasm" | head -20
    failed=1
  fi
done
exit "$failed"
