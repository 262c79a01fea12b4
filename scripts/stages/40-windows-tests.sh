#!/usr/bin/env bash
# The Windows test program (x86_64 build of stage 30) under wine64 on a private Xvfb, with
# screenshots of the settings dialog saved to build/win-x86_64/screenshots/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KF_BUILD_WIN64:-$root/build/win-x86_64}
export KF_WINE_DIR=$build/wine

# Stage 30 builds it; build again in case this stage runs alone.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" >/dev/null
cmake --build "$build" -j 2 --target kf_wintests >/dev/null

# The shipped resource library (i686, built by stage 30) holds resources and nothing else.
rc_dll=$root/build/win-i686/lang/KeyforgeHelperRC.dll
if [[ -e $rc_dll ]]; then
  headers=$(i686-w64-mingw32-objdump -p -h "$rc_dll")
  grep -q 'PE32$\|(PE32)' <<<"$headers" && grep -q ' \.rsrc ' <<<"$headers" \
    && ! grep -q 'DLL Name:' <<<"$headers" \
    || { echo "lang/KeyforgeHelperRC.dll (i686) is not a resource-only PE32 DLL"; exit 1; }
fi

source "$root/scripts/win/wine-env.sh"
trap kf_wine_stop EXIT
trap 'exit 130' INT TERM
kf_wine_start

shots=$build/screenshots
mkdir -p "$shots"
rm -f "$shots"/*.ready "$shots"/*.done "$shots"/*.png
# The test program sees the Linux file system as drive Z:.
export KF_SCREENSHOT_DIR=Z:$shots
# Wine's output goes to files: services of a persistent server would hold a pipe open.
log=$build/kf_wintests.log
cd "$build"
"$KF_WINE64" kf_wintests.exe --gtest_brief=1 >"$log" 2>&1 </dev/null &
tests_pid=$!
deadline=$((SECONDS + 180))  # a hung dialog must not hold CI
while kill -0 "$tests_pid" 2>/dev/null; do
  if ((SECONDS > deadline)); then
    echo "kf_wintests.exe still running after 180 s: stopped"
    kill "$tests_pid"
    break
  fi
  for ready in "$shots"/*.ready; do
    [[ -e $ready && ! -e ${ready%.ready}.done ]] || continue
    import -window root "${ready%.ready}.png"
    touch "${ready%.ready}.done"
  done
  sleep 0.1
done
status=0
wait "$tests_pid" || status=$?
grep -v -e '^Running main' -e 'syswow64.rundll32' "$log" | tail -n 40
for shot in "$shots"/*.png; do [[ -e $shot ]] && echo "screenshot: $shot"; done
exit "$status"
