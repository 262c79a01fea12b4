#!/usr/bin/env bash
# Cross builds of the module and the Windows test programs for both Windows targets; checks the
# i686 DLL's export and imports.
set -euo pipefail
source "$(dirname "$0")/../lib/build.sh"
kf_build "$KF_BUILD_WIN64"
kf_build "$KF_BUILD_WIN32"
dll=$KF_BUILD_WIN32/src/host/KeyforgeHelper.dll
kf_require "$dll" "the i686 build"
exports=$(i686-w64-mingw32-objdump -p "$dll")
sed -n '/Ordinal\/Name Pointer/,/^$/p' <<<"$exports" | grep -qE '^\s+\[\s*[0-9]+\] GetKeyforgeHelperPtr$' \
  || { echo "GetKeyforgeHelperPtr is not exported undecorated"; exit 1; }
imports=$(grep 'DLL Name:' <<<"$exports" | awk '{print tolower($3)}')
echo "i686 KeyforgeHelper.dll imports: $(echo $imports)"
for lib in $imports; do
  case $lib in
    kernel32.dll|user32.dll|gdi32.dll|imm32.dll|comctl32.dll|msvcrt.dll|advapi32.dll|shell32.dll|ole32.dll|api-ms-win-*) ;;
    *) echo "unexpected import $lib"; exit 1 ;;
  esac
done
