#!/usr/bin/env bash
# The formatting of the tracked C/C++ sources, the native build with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the native test suite.
set -euo pipefail
source "$(dirname "$0")/../lib/build.sh"

# Every tracked C/C++ source in the style of the repository's .clang-format.
command -v clang-format >/dev/null || { echo "clang-format is missing (scripts/setup.sh)"; exit 1; }
sources=$(git -C "$KF_ROOT" ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
unformatted=$(cd "$KF_ROOT" && tr '\n' '\0' <<<"$sources" | xargs -0 clang-format --dry-run 2>&1 \
  | sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [[ -n $unformatted ]]; then
  echo "not in the repository's clang-format style (fix with clang-format -i):"
  sed 's/^/  /' <<<"$unformatted"
  exit 1
fi

kf_build "$KF_BUILD_NATIVE"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The whole suite in one process: under ctest each test is a process of its own, and the
# sanitizers' start-up for each makes the run about four times as long. ctest -R picks single
# tests (see the README).
"$KF_BUILD_NATIVE/kf_tests" --gtest_brief=1
# The XML reader and the UTF-8 widening again at each narrower vector level a build can take
# (KF_SIMD caps the level; the run above took the widest this processor has).
for level in scalar sse2 ssse3 avx2; do
  echo "KF_SIMD=$level"
  KF_SIMD=$level "$KF_BUILD_NATIVE/kf_tests" --gtest_brief=1 \
    --gtest_filter='Xml*:LoadFileTest.*:Utf8Widening.*:SimdLevel.*'
done
