#!/usr/bin/env bash
# The browser version: installs what is missing, builds the site into build-web/site/, and can
# serve it or test it.
#   scripts/web.sh                         build (wasm engine, game, content and their tests; the site)
#   scripts/web.sh --test                  build, then the wasm suites under node and the browser tests
#   scripts/web.sh --serve [PORT] [--host ADDR]
#                                          build, then serve the site on 127.0.0.1:PORT (8080); --host
#                                          0.0.0.0 (or this machine's address) lets a phone on the same
#                                          network open it
set -euo pipefail
cd "$(dirname "$0")/.."

mode=build
port=8080
host=127.0.0.1
while (($#)); do
  case "$1" in
    --test) mode=test ;;
    --serve)
      mode=serve
      if [[ "${2:-}" =~ ^[0-9]+$ ]]; then port="$2"; shift; fi ;;
    --host)
      [ -n "${2:-}" ] || { echo "web: --host needs an address" >&2; exit 2; }
      host="$2"; shift ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web: unknown option $1 (see scripts/web.sh --help)" >&2; exit 2 ;;
  esac
  shift
done

# Debian's packages only: the compiler (with its own node modules), GoogleTest's sources, the
# font tools, and Chromium for the browser tests. Node and npm are taken from the system when it
# already has them.
packages=(emscripten googletest fonttools chromium python3)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "web: installing ${missing[*]}"
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The compiler's JavaScript optimiser needs Debian's node modules, which a node from elsewhere
# does not look in.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

jobs="${SORTWELL_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake_args=(-DCMAKE_BUILD_TYPE=MinSizeRel -DSORTWELL_BENCHMARKS=OFF)
if [ "${SORTWELL_WERROR:-0}" = "1" ]; then cmake_args+=(-DSORTWELL_WERROR=ON); fi
emcmake cmake -S . -B build-web "${cmake_args[@]}" >/dev/null
cmake --build build-web -j"$jobs"
echo "web: site in build-web/site/ ($(du -sh build-web/site | cut -f1))"

case "$mode" in
  test)
    # The browser tests' driver, pinned in tests/web/package-lock.json.
    if [ ! -d tests/web/node_modules/playwright-core ] || [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
      (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    fi
    ctest --test-dir build-web --output-on-failure -j"$jobs" -L 'wasm|web'
    ;;
  serve)
    echo "web: serving http://$host:$port/ (Ctrl+C stops)"
    exec python3 web/tools/serve.py --directory build-web/site --bind "$host" --port "$port"
    ;;
esac
