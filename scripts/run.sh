#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game.
# The window is not in yet: this plays a level headless through the scenario runner, with the
# autoplayer pressing the belts, and prints what the game does (one JSON line per event).
# Progress is kept in build/sortwell-prefs.db, so each run plays the next level (a later launch
# opens on the menu; the runner presses Play at 1 s). Extra arguments go to the runner, e.g.
#   scripts/run.sh --set LEVEL=5 --until 40
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
echo "run: no window yet; playing a level headless with the autoplayer (build/bin/sortwell-sim --autoplay)" >&2
exec build/bin/sortwell-sim --prefs build/sortwell-prefs.db --autoplay --click 1:PlayButton --until 30 "$@"
