#!/usr/bin/env bash
# Benchmarks (not part of the tests): optimised build, then each benchmark program in turn.
set -euo pipefail
source "$(dirname "$0")/lib/build.sh"
bash "$KF_ROOT/scripts/setup.sh"
kf_build "$KF_BUILD_BENCH" kf_bench_xml
"$KF_BUILD_BENCH/bench/kf_bench_xml"
