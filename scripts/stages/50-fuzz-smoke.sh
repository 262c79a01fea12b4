#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly on a copy of its seed
# corpus (fuzz/corpus/<name>). FUZZ_SECONDS sets the time per target (default 20).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KF_BUILD_FUZZ:-$root/build/fuzz}
seconds=${FUZZ_SECONDS:-20}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKF_FUZZ=ON -DKF_TESTS=OFF >/dev/null
cmake --build "$build" --target kf_fuzzers -j 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for fuzzer in "$build"/fuzz/fuzz_*; do
  name=$(basename "$fuzzer")
  name=${name#fuzz_}
  mkdir -p "$work/$name"
  cp -r "$root/fuzz/corpus/$name/." "$work/$name/" 2>/dev/null || true
  # The key file target starts from the example key files as well.
  [[ $name == key_file ]] && cp "$root"/examples/*.xml "$work/$name/"
  echo "fuzz_$name: ${seconds} s"
  (cd "$work" && "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$work/" "$work/$name" >"$work/$name.log" 2>&1) || {
    tail -40 "$work/$name.log"
    echo "fuzz_$name failed"
    exit 1
  }
  grep -E "stat::number_of_executed_units|Done" "$work/$name.log" | tail -2
done
