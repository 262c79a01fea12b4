#!/usr/bin/env bash
# The key, configuration and host tests as a Windows program (x86_64 build of stage 30) under
# wine64, with the Chinese system code page: the module loaded as a DLL, the file save through
# ReplaceFileW, TinyXML cross-built from Debian's source.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export KF_ROOT=$root KF_BUILD_WIN64=${KF_BUILD_WIN64:-$root/build/win-x86_64}
export KF_WINE_DIR=$KF_BUILD_WIN64/wine
source "$root/scripts/win/wine-env.sh"
kf_win64_build kf_hostwintests
trap kf_wine_stop EXIT
kf_wine_start

status=0
kf_wine_run_tests kf_hostwintests.exe || status=$?
exit "$status"
