#!/usr/bin/env bash
# The main job: installs what is missing, builds the module and the keyforge tool, and shows an
# example key configuration with it. Extra arguments are passed to keyforge instead
# (e.g. scripts/run.sh check examples/keypad-presets.xml).
set -euo pipefail
source "$(dirname "$0")/lib/build.sh"
bash "$KF_ROOT/scripts/setup.sh"
kf_build "$KF_BUILD_TOOL" keyforge >/dev/null
if (($#)); then
  exec "$KF_BUILD_TOOL/keyforge" "$@"
fi
exec "$KF_BUILD_TOOL/keyforge" show "$KF_ROOT/examples/player-letters.xml"
