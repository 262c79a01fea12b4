#!/usr/bin/env bash
# scripts/release.sh [win32] [win64] [deb]: the release, built from this checkout into dist/
# (another folder: KF_DIST=DIR), all three parts when none is named:
#   KeyforgeHelper-<version>-win32.zip   the shipped i686 build, laid out as the host program's
#   KeyforgeHelper-<version>-win64.zip   folder: KeyforgeHelper.dll, lang/KeyforgeHelperRC.dll,
#                                        the example host (exe and source), include/, docs/
#                                        (the integration page, the key file), example key files
#   keyforge_<version>_amd64.deb         the Linux tool with the module and the resource file it
#                                        loads, in /usr/lib/keyforge, and /usr/bin/keyforge
#   SHA256SUMS                           of the files above that dist/ holds
# The version is the one of CMakeLists.txt's project(). The builds go to build/release/ (fresh
# every run) with KF_REPRODUCIBLE on; archive entries are sorted and carry the commit's time, so
# two runs on the same commit, in any folders, give the same bytes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
source scripts/lib/cache.sh
export LC_ALL=C TZ=UTC
umask 022

parts=("$@")
((${#parts[@]})) || parts=(win32 win64 deb)
for part in "${parts[@]}"; do
  case $part in
    win32 | win64 | deb) ;;
    *) echo "usage: $0 [win32] [win64] [deb]" >&2; exit 2 ;;
  esac
done

version=$(sed -n 's/^project(KeyforgeHelper VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
[[ -n $version ]] || { echo "no version in CMakeLists.txt's project()" >&2; exit 1; }
grep -q "version $version" README.md ||
  { echo "README.md does not name version $version (it says which version it describes)" >&2; exit 1; }
if git rev-parse --git-dir >/dev/null 2>&1; then
  export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
  [[ -z $(git status --porcelain --untracked-files=no) ]] ||
    echo "release: warning: the checkout has changes; the files name the commit as modified" >&2
else
  : "${SOURCE_DATE_EPOCH:?outside a git checkout, set SOURCE_DATE_EPOCH (the time of the sources)}"
fi

dist=${KF_DIST:-$root/dist}
builds=$root/build/release
stage=$builds/stage
mkdir -p "$dist"
rm -rf "$stage"
mkdir -p "$stage"
echo "release $version ($(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T') UTC) into $dist"

# release_build NAME TARGETS [cmake options]: a fresh optimised build in build/release/NAME.
release_build() {
  local name=$1 targets=$2
  shift 2
  rm -rf "${builds:?}/$name"
  cmake -S "$root" -B "$builds/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKF_TESTS=OFF \
    -DKF_REPRODUCIBLE=ON "-DKF_CACHE=$KF_CACHE" "$@" >"$builds/$name.log"
  # shellcheck disable=SC2086
  cmake --build "$builds/$name" -j 2 --target $targets >>"$builds/$name.log" ||
    { tail -n 30 "$builds/$name.log"; return 1; }
}

# Every entry of a tree: the commit's time, and the same permissions whatever the umask was.
normalise_tree() {
  find "$1" -type d -exec chmod 755 {} +
  find "$1" -type f -exec chmod 644 {} +
  find "$1" -type f \( -name '*.exe' -o -name '*.dll' -o -path '*/usr/lib/keyforge/keyforge' \) \
    -exec chmod 755 {} +
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# The key configuration file's description: its section of the README.
key_file_page() {
  local page
  page=$(awk '/^### The key configuration file$/ {on = 1; next} on && /^## / {exit} on' README.md)
  [[ -n $page ]] || { echo "README.md has no section \"### The key configuration file\"" >&2; return 1; }
  printf '# The key configuration file (KeyforgeHelper %s)\n%s\n' "$version" "$page"
}

# windows_zip PART TOOLCHAIN: the archive of one Windows build.
windows_zip() {
  local part=$1 toolchain=$2 name=KeyforgeHelper-$version-$1
  local build=$builds/$part dir=$stage/$name
  echo "release: $part build"
  release_build "$part" "KeyforgeHelper KeyforgeHelperRC KeyforgeExampleHost" \
    "-DCMAKE_TOOLCHAIN_FILE=$root/cmake/$toolchain"
  mkdir -p "$dir/lang" "$dir/include" "$dir/docs" "$dir/examples/host"
  cp "$build/src/host/KeyforgeHelper.dll" "$build/KeyforgeExampleHost.exe" "$dir/"
  cp "$build/lang/KeyforgeHelperRC.dll" "$dir/lang/"
  cp include/KeyforgeHelper.h include/KeyforgeKeyTable.h "$dir/include/"
  cp docs/host-integration.md "$dir/docs/"
  key_file_page >"$dir/docs/key-file.md"
  cp examples/*.xml "$dir/examples/"
  cp examples/host/*.cpp examples/host/*.h examples/host/README.md "$dir/examples/host/"
  normalise_tree "$dir"
  rm -f "$dist/$name.zip"
  (cd "$stage" && find "$name" -mindepth 1 | sort | zip -q -X -D -@ "$dist/$name.zip")
  echo "release: $dist/$name.zip"
}

# The Linux tool as a Debian package. The tool finds the module and the resource file beside
# itself (through /proc/self/exe, so also when called through the link in /usr/bin).
tool_deb() {
  local build=$builds/linux name=keyforge_${version}_amd64
  local dir=$stage/$name lib=$stage/$name/usr/lib/keyforge
  echo "release: Linux tool build"
  release_build linux "keyforge KeyforgeHelper kf_resource_library"
  mkdir -p "$lib/lang" "$dir/usr/bin" "$dir/usr/share/doc/keyforge/examples" "$dir/DEBIAN"
  install -s -m 755 "$build/keyforge" "$lib/keyforge"
  install -m 644 "$build/src/host/KeyforgeHelper.so" "$lib/"
  strip --strip-unneeded "$lib/KeyforgeHelper.so"
  install -m 644 "$build/lang/KeyforgeHelperRC.res" "$lib/lang/"
  ln -s ../lib/keyforge/keyforge "$dir/usr/bin/keyforge"
  cp README.md "$dir/usr/share/doc/keyforge/"
  cp examples/*.xml "$dir/usr/share/doc/keyforge/examples/"

  # The dependencies the binaries' libraries give (dpkg-shlibdeps reads debian/control).
  local depends
  mkdir -p "$stage/shlibdeps/debian"
  printf 'Source: keyforge\n\nPackage: keyforge\nArchitecture: amd64\n' >"$stage/shlibdeps/debian/control"
  depends=$(cd "$stage/shlibdeps" &&
    dpkg-shlibdeps -O "$lib/keyforge" "$lib/KeyforgeHelper.so" 2>/dev/null |
    sed -n 's/^shlibs:Depends=//p')
  [[ -n $depends ]] || { echo "dpkg-shlibdeps found no dependencies" >&2; return 1; }
  # Installed-Size as dpkg counts it: each file's size in KiB, rounded up.
  local size
  size=$(find "$dir" -path "$dir/DEBIAN" -prune -o -type f -printf '%s\n' |
    awk '{kib += int(($1 + 1023) / 1024)} END {print kib}')
  cat >"$dir/DEBIAN/control" <<EOF
Package: keyforge
Version: $version
Architecture: amd64
Maintainer: KeyforgeHelper developers <keyforge@localhost>
Installed-Size: $size
Depends: $depends
Section: utils
Priority: optional
Description: inspect and edit KeyforgeHelper key configuration files
 The command-line tool of the KeyforgeHelper hotkey settings module: shows, checks and edits
 users' key configuration files with the module's own rules, prints the runtime key table the
 module hands its host, and draws keyboard pictures of a scheme.
EOF
  normalise_tree "$dir"
  rm -f "$dist/$name.deb"
  dpkg-deb --root-owner-group -Zxz --build "$dir" "$dist/$name.deb" >/dev/null
  echo "release: $dist/$name.deb (Depends: $depends)"
}

for part in "${parts[@]}"; do
  case $part in
    win32) windows_zip win32 mingw-i686.cmake ;;
    win64) windows_zip win64 mingw-x86_64.cmake ;;
    deb) tool_deb ;;
  esac
done

# The version the DLLs carry is the tool's.
if [[ -d $builds/linux && -d $builds/win32 ]]; then
  tool_version=$("$builds/linux/keyforge" --version | awk '{print $2}')
  for dll in src/host/KeyforgeHelper.dll lang/KeyforgeHelperRC.dll KeyforgeExampleHost.exe; do
    resource=$(i686-w64-mingw32-windres -i "$builds/win32/$dll" -O rc 2>/dev/null |
      sed -n 's/.*VALUE "FileVersion", "\([^"]*\)".*/\1/p')
    [[ $resource == "$tool_version" ]] ||
      { echo "release: $dll has version \"$resource\", keyforge --version says $tool_version" >&2; exit 1; }
  done
  echo "release: version $tool_version in the DLLs' version resources and keyforge --version"
fi

shopt -s nullglob
cd "$dist"
sums=(KeyforgeHelper-"$version"-*.zip keyforge_"$version"_*.deb)
sha256sum -- "${sums[@]}" >SHA256SUMS
cat SHA256SUMS
