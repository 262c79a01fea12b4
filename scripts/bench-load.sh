#!/usr/bin/env bash
# Benchmark of file loading: LoadFile + Parse of a config-like UTF-8 file against pugixml,
# TinyXML-2, expat and libxml2 (optimised build in build/bench). An argument names another file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" >/dev/null
build=${KF_BUILD_BENCH:-$root/build/bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKF_BENCH=ON -DKF_TESTS=OFF >/dev/null
cmake --build "$build" --target kf_bench_load -j 2
"$build/bench/kf_bench_load" "$@"
