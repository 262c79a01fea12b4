#!/usr/bin/env bash
# The main job: installs what is missing, builds the module and the keyforge tool, and shows an
# example key configuration with it. Extra arguments are passed to keyforge instead
# (e.g. scripts/run.sh check examples/keypad-presets.xml).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build=${KF_BUILD_TOOL:-$root/build/tool}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKF_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target keyforge >/dev/null
if (($#)); then
  exec "$build/keyforge" "$@"
fi
exec "$build/keyforge" show "$root/examples/player-letters.xml"
