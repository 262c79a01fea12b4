#!/usr/bin/env bash
# The settings dialog on real windows: kf_guitests.exe (x86_64 build of stage 30) under wine64
# on a private Xvfb, with real key and mouse input. The screenshots it asks for are saved to
# build/win-x86_64/screenshots/ (basic-page, advanced-page, restore-confirmation, key-refused,
# key-box-tooltip, key-refused-in-dialog, chat-message-edit).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export KF_ROOT=$root KF_BUILD_WIN64=${KF_BUILD_WIN64:-$root/build/win-x86_64}
export KF_WINE_DIR=$KF_BUILD_WIN64/wine
build=$KF_BUILD_WIN64
source "$root/scripts/win/wine-env.sh"
kf_win64_build kf_guitests
trap kf_wine_stop EXIT
kf_wine_start

shots=$build/screenshots
status=0
kf_wine_run_tests kf_guitests.exe || status=$?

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
for png in "$shots"/{basic-page,advanced-page,restore-confirmation,key-refused,key-box-tooltip,key-refused-in-dialog,chat-message-edit}.png; do
  [[ -e $png ]] && echo "screenshot: $png ($(identify -format '%wx%h' "$png"))"
done
exit "$status"
