#!/usr/bin/env bash
# The 32-bit DLLs that ship, tested: every Windows test program built for i686 (platform, key,
# configuration and host, GUI and dialog tests) and the host built with the MSVC C++ ABI
# (kf_msvchost.exe), under the 32-bit Wine emulated by qemu-i386 (scripts/setup.d/30-i686-wine.sh)
# on a private Xvfb. Screenshots of the i686 DLL's dialogs go to <i686 build>/screenshots/.
set -euo pipefail
here=$(dirname "$0")
source "$here/../lib/build.sh"
source "$here/../win/wine-env.sh"
source "$here/../win/run-tests.sh"
programs=(kf_wintests kf_hostwintests kf_guitests kf_msvchost)
kf_build "$KF_BUILD_WIN32" "${programs[@]}"
kf_wine_session "$KF_BUILD_WIN32"

# Emulated code runs several times slower than wine64: longer limits, and the GUI tests' pauses
# and waits four times as long.
export KF_TEST_SECONDS=${KF_TEST_SECONDS:-600} KF_GUI_TIME_SCALE=${KF_GUI_TIME_SCALE:-4}
failed=()
for program in "${programs[@]}"; do
  start=$SECONDS
  echo "--- $program.exe (i686)"
  if kf_wine_run_tests "$program.exe"; then
    echo "--- $program.exe passed ($((SECONDS - start)) s)"
  else
    echo "--- $program.exe FAILED ($((SECONDS - start)) s)"
    failed+=("$program")
  fi
done
# The vector level the i686 widening and XML reader took on this (emulated) processor.
grep -h -e '^vector level in use' -e '^XML scanner and parser' "$KF_BUILD_WIN32/kf_wintests.log" || true
# The dialog's layout at 125 %, 150 % and 200 % display scale.
if ! kf_wine_run_at_dpis kf_guitests.exe 'DisplayScale*'; then
  failed+=("kf_guitests at 120/144/192 DPI")
fi
for png in "$KF_BUILD_WIN32"/screenshots/*.png; do
  [[ -e $png ]] && echo "screenshot: $png ($(identify -format '%wx%h' "$png"))"
done
((${#failed[@]} == 0)) || { echo "failed: ${failed[*]}"; exit 1; }
