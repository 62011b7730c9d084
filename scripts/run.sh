#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game.
# The board and its window are not in yet: this runs the engine's headless demo scene.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
echo "run: the game is not built yet; running the engine's headless demo scene"
exec build/bin/DemoSceneExample "$@"
