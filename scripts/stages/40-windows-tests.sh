#!/usr/bin/env bash
# The Windows test program kf_wintests.exe (x86_64 build) under wine64 on a private Xvfb, with
# screenshots of the settings dialog saved to <x86_64 build>/screenshots/; and the shipped
# resource library (i686 build) holds resources and nothing else.
set -euo pipefail
here=$(dirname "$0")
source "$here/../lib/build.sh"
source "$here/../win/wine-env.sh"
source "$here/../win/run-tests.sh"
kf_build "$KF_BUILD_WIN64" kf_wintests
kf_build "$KF_BUILD_WIN32" KeyforgeHelperRC

rc_dll=$KF_BUILD_WIN32/lang/KeyforgeHelperRC.dll
kf_require "$rc_dll" "the i686 build"
headers=$(i686-w64-mingw32-objdump -p -h "$rc_dll")
grep -q 'PE32$\|(PE32)' <<<"$headers" && grep -q ' \.rsrc ' <<<"$headers" \
  && ! grep -q 'DLL Name:' <<<"$headers" \
  || { echo "lang/KeyforgeHelperRC.dll (i686) is not a resource-only PE32 DLL"; exit 1; }

kf_wine_session "$KF_BUILD_WIN64"

status=0
kf_wine_run_tests kf_wintests.exe || status=$?
for shot in "$KF_BUILD_WIN64"/screenshots/settings-dialog*.png; do
  [[ -e $shot ]] && echo "screenshot: $shot"
done
exit "$status"
