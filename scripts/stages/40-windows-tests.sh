#!/usr/bin/env bash
# The Windows test program (x86_64 build of stage 30) under wine64 on a private Xvfb, with
# screenshots of the settings dialog saved to build/win-x86_64/screenshots/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export KF_ROOT=$root KF_BUILD_WIN64=${KF_BUILD_WIN64:-$root/build/win-x86_64}
export KF_WINE_DIR=$KF_BUILD_WIN64/wine
source "$root/scripts/win/wine-env.sh"
kf_win64_build kf_wintests

# The shipped resource library (i686, built by stage 30) holds resources and nothing else.
rc_dll=$root/build/win-i686/lang/KeyforgeHelperRC.dll
if [[ -e $rc_dll ]]; then
  headers=$(i686-w64-mingw32-objdump -p -h "$rc_dll")
  grep -q 'PE32$\|(PE32)' <<<"$headers" && grep -q ' \.rsrc ' <<<"$headers" \
    && ! grep -q 'DLL Name:' <<<"$headers" \
    || { echo "lang/KeyforgeHelperRC.dll (i686) is not a resource-only PE32 DLL"; exit 1; }
fi

trap kf_wine_stop EXIT
trap 'exit 130' INT TERM
kf_wine_start

status=0
kf_wine_run_tests kf_wintests.exe || status=$?
for shot in "$KF_BUILD_WIN64"/screenshots/settings-dialog*.png; do
  [[ -e $shot ]] && echo "screenshot: $shot"
done
exit "$status"
