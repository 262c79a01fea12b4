#!/usr/bin/env bash
# Runs every test of the project: installs what is missing, then runs each stage of
# scripts/stages in order (native tests under the sanitizers, Windows tests under wine64,
# the 32-bit build, fuzz smoke runs) and ends with one summary line.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" || { echo "setup failed"; exit 1; }

passed=0
failed=0
for stage in "$root"/scripts/stages/*.sh; do
  name=$(basename "$stage" .sh)
  echo "=== stage $name"
  start=$SECONDS
  if bash "$stage"; then
    passed=$((passed + 1))
    echo "=== stage $name passed ($((SECONDS - start)) s)"
  else
    failed=$((failed + 1))
    echo "=== stage $name FAILED ($((SECONDS - start)) s)"
  fi
done
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
