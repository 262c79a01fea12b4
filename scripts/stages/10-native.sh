#!/usr/bin/env bash
# Native build with AddressSanitizer and UndefinedBehaviorSanitizer, and the native test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KF_BUILD_NATIVE:-$root/build/native}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKF_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure
