#!/usr/bin/env bash
# Benchmarks (not part of the tests): optimised build, then each benchmark program in turn.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KF_BUILD_BENCH:-$root/build/bench}
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKF_BENCH=ON -DKF_TESTS=OFF \
  >/dev/null
cmake --build "$build" --target kf_bench_xml -j 2
"$build/bench/kf_bench_xml"
