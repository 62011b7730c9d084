#!/usr/bin/env bash
# The desktop frame and memory benchmark: the game window under Xvfb at 540x960, 960 fixed
# frames with --stats, interleaved with --empty runs (clear and present only, the floor), for
# ROUNDS rounds. Prints each run's figures, then min / median over the rounds of:
#   - main-thread CPU per frame (median) of the largest shipped level played with a press every
#     0.7 s from 6.5 s on (once the loading screen has gone), as a multiple of the --empty
#     floor of the same round;
#   - the longest frame (wall) after the first drawn frame, largest level;
#   - peak resident memory above the --empty floor, on level 1 and on the largest level;
#   - start to first drawn frame, level 1;
#   - the headless runner's peak resident memory playing the largest level;
#   - the machine's load (one-minute average) as each round began: on a shared machine, figures
#     from rounds above about 1.5 are noisy.
# Usage: scripts/bench-frames.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
rounds="${2:-3}"
game="$build/bin/sortwell"
sim="$build/bin/sortwell-sim"
for exe in "$game" "$sim"; do
  [ -x "$exe" ] || { echo "bench-frames: $exe is missing; build it first" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The largest shipped level (most cups on its belts) and its belt count, as the runner builds it.
levels="$(grep -o '"trayLines"' content/levels.json | wc -l)"
largest=0
belts=0
most=-1
for ((level = 0; level < levels; level++)); do
  board="$("$sim" --set "LEVEL=$level" --until 0.1 | tail -1 | grep -o '"belts":\[.*\],"slots"')"
  cups="$(grep -o '"[A-Za-z]*"' <<<"$board" | grep -vc '"belts"\|"slots"' || true)"
  if ((cups > most)); then
    most=$cups
    largest=$level
    belts="$(grep -o '\[\[\|\],\[' <<<"${board%,\"slots\"}" | wc -l)"
  fi
done

# A saved store that starts on the largest level as a first launch (straight into the game).
"$sim" --prefs "$work/largest.sqlite" --set "LEVEL=$largest" --until 0 >/dev/null

# The window starts on the loading screen, which takes every press until it has faded out
# (about 5.5 s of game time), so the scripted presses begin after it.
presses=()
i=0
for t in $(awk 'BEGIN { for (t = 6.5; t < 16.0; t += 0.7) printf "%.1f ", t }'); do
  presses+=(--press "$t:belt=$((i % belts))")
  i=$((i + 1))
done

run_game() { # name, then the game's arguments
  local name="$1"
  shift
  rm -f "$work/run.sqlite"
  [ "$name" = largest ] && cp "$work/largest.sqlite" "$work/run.sqlite"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --window 540x960 --frames 960 --stats \
    --prefs "$work/run.sqlite" "$@" 2>/dev/null | grep '"frames"' | tail -1
}

field() { # json line, path as a grep pattern ending just before the number
  grep -o "$2[-0-9.e+]*" <<<"$1" | head -1 | sed "s/.*://"
}

results="$work/results"
: >"$results"
echo "largest shipped level: LEVEL=$largest ($belts belts); $rounds rounds"
for ((round = 1; round <= rounds; round++)); do
  load="$(cut -d' ' -f1 /proc/loadavg)"
  empty="$(run_game empty --empty)"
  level1="$(run_game level1 --click 6:CloseTutorialButton --press 6.5:belt=0 --press 8.5:belt=0)"
  big="$(run_game largest "${presses[@]}")"
  empty2="$(run_game empty --empty)"
  headless="$( { /usr/bin/time -f "%M" "$sim" --set "LEVEL=$largest" --autoplay --until 16 >/dev/null; } 2>&1 | tail -1)"

  floorCpu="$(awk -v a="$(field "$empty" '"mainCpu":{"median":')" -v b="$(field "$empty2" '"mainCpu":{"median":')" \
    'BEGIN { print (a < b ? a : b) }')"
  floorPeak="$(awk -v a="$(field "$empty" '"peakResidentMB":')" -v b="$(field "$empty2" '"peakResidentMB":')" \
    'BEGIN { print (a < b ? a : b) }')"
  bigCpu="$(field "$big" '"mainCpu":{"median":')"
  {
    echo "cpuRatio $(awk -v b="$bigCpu" -v f="$floorCpu" 'BEGIN { printf "%.2f", b / f }')"
    echo "floorCpuMs $floorCpu"
    echo "largestCpuMs $bigCpu"
    echo "worstAfterFirstMs $(field "$big" '"worstAfterFirst":{"wallMs":')"
    echo "level1WorstAfterFirstMs $(field "$level1" '"worstAfterFirst":{"wallMs":')"
    echo "level1AboveFloorMB $(awk -v p="$(field "$level1" '"peakResidentMB":')" -v f="$floorPeak" \
      'BEGIN { printf "%.1f", p - f }')"
    echo "largestAboveFloorMB $(awk -v p="$(field "$big" '"peakResidentMB":')" -v f="$floorPeak" \
      'BEGIN { printf "%.1f", p - f }')"
    echo "floorPeakMB $floorPeak"
    echo "firstFrameMs $(field "$level1" '"firstFrameMs":')"
    echo "headlessPeakMB $(awk -v k="$headless" 'BEGIN { printf "%.1f", k / 1024 }')"
    echo "load $load"
  } >>"$results"
  echo "round $round (load $load):"
  echo "  empty   $empty"
  echo "  level1  $level1"
  echo "  largest $big"
  echo "  empty   $empty2"
  echo "  headless peak resident: ${headless} kB"
done

echo "figure                     min      median   (over $rounds rounds)"
for key in cpuRatio floorCpuMs largestCpuMs worstAfterFirstMs level1WorstAfterFirstMs level1AboveFloorMB \
  largestAboveFloorMB floorPeakMB firstFrameMs headlessPeakMB load; do
  awk -v k="$key" '$1 == k { print $2 }' "$results" | sort -g | awk -v k="$key" '
    { v[NR] = $1 }
    END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%-26s %-8.2f %-8.2f\n", k, v[1], m }'
done
