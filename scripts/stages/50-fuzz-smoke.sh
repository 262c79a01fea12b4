#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly on a copy of its seed
# corpus (fuzz/corpus/<name>). FUZZ_SECONDS sets the time per target (default 20).
set -euo pipefail
source "$(dirname "$0")/../lib/build.sh"
build=$KF_BUILD_FUZZ
root=$KF_ROOT
seconds=${FUZZ_SECONDS:-20}
kf_build "$build" kf_fuzzers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for fuzzer in "$build"/fuzz/fuzz_*; do
  name=$(basename "$fuzzer")
  name=${name#fuzz_}
  mkdir -p "$work/$name"
  kf_require "$root/fuzz/corpus/$name" "the seed corpus of fuzz_$name"
  cp -r "$root/fuzz/corpus/$name/." "$work/$name/"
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
# Parsing and loading take the vector level KF_SIMD caps (the runs above, the widest this
# processor has): once more at each narrower level, on the corpora grown above. fuzz_widen holds
# every level to the scalar one itself.
for level in scalar sse2 ssse3 avx2; do
  for name in parse load_file; do
    echo "fuzz_$name (KF_SIMD=$level): ${seconds} s"
    (cd "$work" && KF_SIMD=$level "$build/fuzz/fuzz_$name" -max_total_time="$seconds" \
      -print_final_stats=1 -artifact_prefix="$work/" "$work/$name" >"$work/$name.log" 2>&1) || {
      tail -40 "$work/$name.log"
      echo "fuzz_$name failed (KF_SIMD=$level)"
      exit 1
    }
    grep -E "stat::number_of_executed_units|Done" "$work/$name.log" | tail -2
  done
done
