#!/usr/bin/env bash
# The settings dialog on real windows: kf_guitests.exe (x86_64 build of stage 30) under wine64
# on a private Xvfb, with real key and mouse input. The screenshots it asks for are saved to
# <x86_64 build>/screenshots/ (basic-page, advanced-page, restore-confirmation, key-refused,
# key-box-tooltip, key-refused-in-dialog, chat-message-edit). Then the Linux tool's dialog
# command (native build) runs the Windows tool (x86_64 build) the same way.
set -euo pipefail
here=$(dirname "$0")
source "$here/../lib/build.sh"
source "$here/../win/wine-env.sh"
source "$here/../win/run-tests.sh"
build=$KF_BUILD_WIN64
native=$KF_BUILD_NATIVE/keyforge
kf_build "$build" kf_guitests keyforge
kf_build "$KF_BUILD_NATIVE" keyforge
kf_require "$native" "the native build"
kf_wine_session "$build"

shots=$build/screenshots
status=0
kf_wine_run_tests kf_guitests.exe || status=$?

# keyforge dialog from the Linux tool: it runs the Windows tool under wine64; a person
# (xdotool, with real input) types Ctrl+Alt+Q into the first skill box and presses OK, and
# keyforge show then tells the new key.
export KEYFORGE_WINDOWS_TOOL=$build/keyforge.exe
# The native tool is a sanitizer build; the C library's locale set-up under Wine's zh_CN locale
# keeps a few bytes that the leak checker would report.
export ASAN_OPTIONS=detect_leaks=0
file=$build/gui-keyforge-dialog.xml
rm -f "$file"
timeout -k 10 120 "$native" dialog "$file" >"$build/keyforge-dialog.log" 2>&1 </dev/null &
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
# The dialog at 125 %, 150 % and 200 % display scale (screenshots *-120, -144, -192).
kf_wine_run_at_dpis kf_guitests.exe \
  'DisplayScale*:SettingsPagesTest.FilledConfigurationOnBothPages:SettingsPagesTest.ChatMessageEditedInPlace:EditableListBox*' ||
  status=1
for png in "$shots"/{basic-page,advanced-page,restore-confirmation,key-refused,key-box-tooltip,key-refused-in-dialog,chat-message-edit}*.png; do
  [[ -e $png ]] && echo "screenshot: $png ($(identify -format '%wx%h' "$png"))"
done
exit "$status"
