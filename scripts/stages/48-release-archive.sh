#!/usr/bin/env bash
# The release's win32 archive as the host's team gets it: scripts/release.sh win32 builds it,
# it is unpacked into an empty folder, and from there, under the 32-bit Wine (emulated by
# qemu-i386), the example host's --check and the host built with the MSVC C++ ABI
# (kf_msvchost.exe, copied beside the archive's DLL as a host program sits) run every operation.
# That the module loads there shows that the archive holds every file it needs (a compiler
# runtime DLL left out would fail the load); the imports of every DLL and program in it are
# checked to be system DLLs. The same folder without lang\ must fail to load the module.
set -euo pipefail
here=$(dirname "$0")
source "$here/../lib/build.sh"
source "$here/../win/wine-env.sh"

stage_start=$SECONDS
version=$(sed -n 's/^project(KeyforgeHelper VERSION \([0-9][0-9.]*\).*/\1/p' "$KF_ROOT/CMakeLists.txt")
dist=$KF_BUILD_WIN32/release-dist
KF_DIST=$dist bash "$KF_ROOT/scripts/release.sh" win32
kf_build "$KF_BUILD_WIN32" kf_msvchost
archive=$dist/KeyforgeHelper-$version-win32.zip
kf_require "$archive" "scripts/release.sh win32"
kf_require "$KF_BUILD_WIN32/kf_msvchost.exe" "the i686 build with KF_WINDOWS_TESTS"

check=$KF_BUILD_WIN32/release-check
rm -rf "$check"
mkdir -p "$check"
unzip -q "$archive" -d "$check"
folder=$check/KeyforgeHelper-$version-win32
echo "unpacked $(find "$folder" -type f | wc -l) files into $folder"

failed=()
# Imports: Windows' own DLLs only.
system_dlls=" kernel32.dll user32.dll gdi32.dll imm32.dll comctl32.dll msvcrt.dll shell32.dll version.dll advapi32.dll "
while IFS= read -r binary; do
  imports=$(i686-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
  for dll in $imports; do
    if [[ $system_dlls != *" $dll "* ]]; then
      echo "${binary#"$folder"/} imports $dll, which is not a system DLL"
      failed+=("imports")
    fi
  done
  echo "imports of ${binary#"$folder"/}: ${imports//$'\n'/ }"
done < <(find "$folder" -type f \( -name '*.dll' -o -name '*.exe' \) | sort)

cp "$KF_BUILD_WIN32/kf_msvchost.exe" "$folder/"
kf_wine_session "$KF_BUILD_WIN32"

# wine_run LOG LIMIT EXE ARGS...: runs a program of the unpacked folder from that folder, with a
# deadline; its output goes to LOG (not a pipe: the wineserver's services would hold it open).
wine_run() {
  local log=$1 limit=$2
  shift 2
  (cd "$folder" && timeout --kill-after=10 "$limit" "${KF_WINE[@]}" "$@" >"$log" 2>&1 </dev/null)
}

echo "--- KeyforgeExampleHost.exe --check examples\\player-letters.xml"
log=$check/example-host.log
if wine_run "$log" 300 KeyforgeExampleHost.exe --check 'examples\player-letters.xml'; then
  grep -v 'syswow64.rundll32' "$log" | grep -v '^        ' || true
  if ! grep -q "file version $version.0" "$log"; then
    echo "the module's version resource does not read $version.0"
    failed+=("version")
  fi
else
  echo "KeyforgeExampleHost.exe --check failed ($?):"
  tail -n 40 "$log"
  failed+=("example host")
fi

echo "--- kf_msvchost.exe on the archive's KeyforgeHelper.dll"
log=$check/msvc-host.log
if wine_run "$log" 600 kf_msvchost.exe "Z:$folder/KeyforgeHelper.dll" \
  "Z:$folder/examples/player-letters.xml"; then
  tail -n 1 "$log"
else
  echo "kf_msvchost.exe failed ($?):"
  grep -v '^ok ' "$log" | tail -n 40
  failed+=("msvc host")
fi

# Without lang\ the module must refuse to load: what the host sees when a file is left out.
echo "--- the same folder without lang\\"
mv "$folder/lang" "$check/lang-aside"
log=$check/example-host-no-lang.log
status=0
wine_run "$log" 300 KeyforgeExampleHost.exe --check 'examples\player-letters.xml' || status=$?
mv "$check/lang-aside" "$folder/lang"
if ((status == 2)) && grep -q "cannot use the module" "$log"; then
  grep "cannot use the module" "$log"
else
  echo "without lang\\ the example host gave exit code $status:"
  tail -n 20 "$log"
  failed+=("missing lang")
fi

((${#failed[@]} == 0)) || { echo "release archive: FAILED (${failed[*]})"; exit 1; }
echo "release archive: $archive works unpacked under the 32-bit Wine ($((SECONDS - stage_start)) s)"
