#!/usr/bin/env bash
# Native build with AddressSanitizer and UndefinedBehaviorSanitizer, and the native test suite.
set -euo pipefail
source "$(dirname "$0")/../lib/build.sh"
kf_build "$KF_BUILD_NATIVE"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The whole suite in one process: under ctest each test is a process of its own, and the
# sanitizers' start-up for each makes the run about four times as long. ctest -R picks single
# tests (see the README).
"$KF_BUILD_NATIVE/kf_tests" --gtest_brief=1
