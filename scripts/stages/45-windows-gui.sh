#!/usr/bin/env bash
# The settings dialog on real windows: kf_guitests.exe (x86_64 build of stage 30) under wine64
# on a private Xvfb, with real key and mouse input. The screenshots it asks for are saved to
# build/win-x86_64/screenshots/ (basic-page, advanced-page, restore-confirmation).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KF_BUILD_WIN64:-$root/build/win-x86_64}
export KF_WINE_DIR=$build/wine

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" >/dev/null
cmake --build "$build" -j 2 --target kf_guitests >/dev/null

source "$root/scripts/win/wine-env.sh"
trap kf_wine_stop EXIT
kf_wine_start

shots=$build/screenshots
mkdir -p "$shots"
rm -f "$shots"/*.ready "$shots"/*.done
export KF_SCREENSHOT_DIR="Z:$shots"
log=$build/kf_guitests.log
cd "$build"
"$KF_WINE64" kf_guitests.exe --gtest_brief=1 >"$log" 2>&1 </dev/null &
tests_pid=$!
# A test writes <name>.ready with the window's geometry and waits for <name>.done.
while kill -0 "$tests_pid" 2>/dev/null; do
  for ready in "$shots"/*.ready; do
    [[ -e $ready ]] || continue
    name=${ready%.ready}
    [[ -e $name.done ]] && continue
    import -window root -crop "$(tr -d '\r\n' <"$ready")" +repage "$name.png"
    touch "$name.done"
  done
  sleep 0.1
done
status=0
wait "$tests_pid" || status=$?
grep -v -e '^Running main' -e 'syswow64.rundll32' "$log" | tail -n 40

# keyforge dialog from the Linux tool (stage 10 builds it): it runs the Windows tool under
# wine64; a person (xdotool, with real input) types Ctrl+Alt+Q into the first skill box and
# presses OK, and keyforge show then tells the new key.
native=$root/build/native/keyforge
# The native tool is a sanitizer build; the C library's locale set-up under Wine's zh_CN locale
# keeps a few bytes that the leak checker would report.
export ASAN_OPTIONS=detect_leaks=0
if [[ -x $native ]]; then
  cmake --build "$build" -j 2 --target keyforge >/dev/null
  file=$build/gui-keyforge-dialog.xml
  rm -f "$file"
  "$native" dialog "$file" >"$build/keyforge-dialog.log" 2>&1 </dev/null &
  tool_pid=$!
  if wid=$(timeout 30 xdotool search --sync --onlyvisible --name 'Vela平台魔兽改键设置' | head -n1); then
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    # Window-relative points of the first skill box and of OK (see basic-page.png).
    xdotool mousemove --sync $((X + 97)) $((Y + 128)) click 1
    xdotool key --delay 80 ctrl+alt+q
    xdotool mousemove --sync $((X + 610)) $((Y + 454)) click 1
  fi
  tool_status=0
  wait "$tool_pid" || tool_status=$?
  cat "$build/keyforge-dialog.log"
  if [[ $tool_status -ne 0 ]] || ! "$native" show "$file" | grep -q '0: CTRL + Alt + Q'; then
    echo "keyforge dialog: the key typed in the dialog was not saved (exit $tool_status)"
    status=1
  else
    echo "keyforge dialog: saved, keyforge show tells hero skill 0: CTRL + Alt + Q"
  fi
fi
for png in "$shots"/{basic-page,advanced-page,restore-confirmation}.png; do
  [[ -e $png ]] && echo "screenshot: $png ($(identify -format '%wx%h' "$png"))"
done
exit "$status"
