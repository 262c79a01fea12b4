#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly on a copy of its seed
# corpus (fuzz/corpus/<name>). FUZZ_SECONDS sets the time per target (default 20). An input that
# makes a target fail is kept in <fuzz build>/artifacts/ and its path printed.
set -euo pipefail
source "$(dirname "$0")/../lib/build.sh"
build=$KF_BUILD_FUZZ
root=$KF_ROOT
seconds=${FUZZ_SECONDS:-20}
kf_build "$build" kf_fuzzers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts=$build/artifacts
mkdir -p "$artifacts"
# fuzz NAME [LEVEL]: runs fuzz_NAME for $seconds on its corpus in $work (at the vector level
# LEVEL, else the widest this processor has); a failure keeps its input and log in $artifacts.
fuzz() {
  local name=$1 level=${2:-} tag=$1
  [[ -n $level ]] && tag=$name-$level
  echo "fuzz_$name${level:+ (KF_SIMD=$level)}: ${seconds} s"
  (cd "$work" && KF_SIMD=$level "$build/fuzz/fuzz_$name" -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix="$artifacts/$tag-" "$work/$name" >"$work/$tag.log" 2>&1) || {
    tail -40 "$work/$tag.log"
    cp "$work/$tag.log" "$artifacts/$tag.log"
    echo "fuzz_$name failed${level:+ (KF_SIMD=$level)}; the input and the log are kept:"
    ls -d "$artifacts/$tag"-* "$artifacts/$tag.log" 2>/dev/null
    exit 1
  }
  grep -E "stat::number_of_executed_units|Done" "$work/$tag.log" | tail -2
}

for fuzzer in "$build"/fuzz/fuzz_*; do
  name=$(basename "$fuzzer")
  name=${name#fuzz_}
  mkdir -p "$work/$name"
  kf_require "$root/fuzz/corpus/$name" "the seed corpus of fuzz_$name"
  cp -r "$root/fuzz/corpus/$name/." "$work/$name/"
  # The key file target starts from the example key files as well.
  [[ $name == key_file ]] && cp "$root"/examples/*.xml "$work/$name/"
  fuzz "$name"
done
# Parsing and loading take the vector level KF_SIMD caps (the runs above, the widest this
# processor has): once more at each narrower level, on the corpora grown above. fuzz_widen holds
# every level to the scalar one itself.
for level in scalar sse2 ssse3 avx2; do
  for name in parse load_file; do
    fuzz "$name" "$level"
  done
done
