#!/usr/bin/env bash
# The key, configuration and host tests as a Windows program (x86_64 build of stage 30) under
# wine64, with the Chinese system code page: the module loaded as a DLL, the file save through
# MoveFileExW, TinyXML cross-built from Debian's source.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KF_BUILD_WIN64:-$root/build/win-x86_64}
export KF_WINE_DIR=$build/wine

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" >/dev/null
cmake --build "$build" -j 2 --target kf_hostwintests >/dev/null

source "$root/scripts/win/wine-env.sh"
trap kf_wine_stop EXIT
kf_wine_start

# Wine's output goes to a file: services of a persistent server would hold a pipe open.
log=$build/kf_hostwintests.log
status=0
(cd "$build" && "$KF_WINE64" kf_hostwintests.exe --gtest_brief=1 >"$log" 2>&1 </dev/null) || status=$?
grep -v 'syswow64\\rundll32.exe' "$log" | tail -n 30
exit "$status"
