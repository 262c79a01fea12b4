#!/usr/bin/env bash
# The formatting of the tracked C/C++ sources, the native build with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the native test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

# Every tracked C/C++ source in the style of the repository's .clang-format.
command -v clang-format >/dev/null || { echo "clang-format is missing (scripts/setup.sh)"; exit 1; }
sources=$(git -C "$root" ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
unformatted=$(cd "$root" && tr '\n' '\0' <<<"$sources" | xargs -0 clang-format --dry-run 2>&1 \
  | sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [[ -n $unformatted ]]; then
  echo "not in the repository's clang-format style (fix with clang-format -i):"
  sed 's/^/  /' <<<"$unformatted"
  exit 1
fi
build=${KF_BUILD_NATIVE:-$root/build/native}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKF_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure
