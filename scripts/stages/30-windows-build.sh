#!/usr/bin/env bash
# Cross builds of the module for both Windows targets; checks the i686 DLL's export and imports.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
for arch in x86_64 i686; do
  build=$root/build/win-$arch
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" >/dev/null
  cmake --build "$build" -j "$(nproc)"
done
dll=$root/build/win-i686/src/host/KeyforgeHelper.dll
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
