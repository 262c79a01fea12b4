#!/usr/bin/env bash
# Benchmark of file loading: LoadFile + Parse of a config-like UTF-8 file against pugixml,
# TinyXML-2, expat and libxml2 (optimised build in build/bench). Arguments: another file ("-" for
# the generated one) and the number of rounds.
set -euo pipefail
source "$(dirname "$0")/lib/build.sh"
bash "$KF_ROOT/scripts/setup.sh" >/dev/null
kf_build "$KF_BUILD_BENCH" kf_bench_load
"$KF_BUILD_BENCH/bench/kf_bench_load" "$@"
