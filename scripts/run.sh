#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game in a window (build/bin/sortwell).
# Saved progress lives in the user's data folder, so a later launch opens on the menu.
# Extra arguments go to the game, e.g. `scripts/run.sh --window 720x1280`.
# Without a display (a server, CI) it says so and plays a level headless instead, through the
# scenario runner with the autoplayer, printing what the game does as JSON lines; given
# arguments, which are the window's, it runs the window on a virtual screen (xvfb-run) with
# them, e.g. `scripts/run.sh --window 720x1280 --screenshot shot.png --after 6`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/sortwell "$@"
fi
if [ "$#" -gt 0 ]; then
  echo "run: no display; running the window with your arguments on a virtual screen (xvfb-run), where nobody sees it: --screenshot FILE --after S keeps a picture, --frames N ends it." >&2
  # Room for the tallest phone window the game takes.
  exec xvfb-run -a -s "-screen 0 2200x3400x24" build/bin/sortwell "$@"
fi
echo "run: no display; playing a level headless with the autoplayer (build/bin/sortwell-sim --autoplay)." >&2
echo "run: for the window on a machine without a screen: xvfb-run -a build/bin/sortwell" >&2
exec build/bin/sortwell-sim --prefs build/sortwell-prefs.db --autoplay --click 1:PlayButton --until 30
