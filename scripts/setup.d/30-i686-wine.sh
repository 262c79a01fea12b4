#!/usr/bin/env bash
# The 32-bit Wine that runs the i686 test programs. These machines' kernels refuse 32-bit code, so
# Wine's i386 build runs under qemu's user-mode emulator. Both are unpacked, never installed, into
# $KF_CACHE/i686-wine (adding the i386 architecture to the system would upgrade
# shared libraries):
#   qemu/usr/bin/qemu-i386   from the qemu-user package of the release's backports suite (8.1 or
#                            newer: older ones mishandle MAP_FIXED_NOREPLACE and each Wine process
#                            takes a minute to start)
#   root/                    wine32:i386 and what it needs, with what their install scripts do
# The archive and its suites are the machine's own apt configuration. Quick when done already.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/lib/cache.sh"
source "$here/lib/apt-archive.sh"
cache=$(kf_cache_folder i686-wine)
stamp="kf-i686-wine 5"
kf_cache_ready "$cache" "$stamp" && exit 0

echo "setup: unpacking qemu-i386 and the 32-bit Wine into $cache"
rm -rf "${cache:?}"/*

# unpack DIR PACKAGE...: downloads the packages with the apt options in $apt and unpacks each
# into DIR.
unpack() {
  local dir=$1 deb
  shift
  rm -rf "$cache/debs"
  kf_apt_download_folder "$cache/debs"
  mkdir -p "$dir"
  # shellcheck disable=SC2086  # $apt holds several options
  (cd "$cache/debs" && apt-get $apt download -qq "$@" >/dev/null)
  kf_apt_downloaded "$cache/debs"
  for deb in "$cache"/debs/*.deb; do
    dpkg-deb -x "$deb" "$dir"
  done
}

# qemu-i386 from backports.
kf_apt_write_sources "$cache/apt-backports/sources" deb -backports
apt=$(kf_apt_private "$cache/apt-backports" "$cache/apt-backports/sources")
# shellcheck disable=SC2086
apt-get $apt update -qq
rm -rf "$cache/qemu"
unpack "$cache/qemu" qemu-user
qemu=$cache/qemu/usr/bin/qemu-i386
version=$("$qemu" --version | sed -n 's/.*version \([0-9]*\)\.\([0-9]*\).*/\1 \2/p')
read -r major minor <<<"$version"
if ((major < 8 || (major == 8 && minor < 1))); then
  echo "setup: qemu-i386 $major.$minor is older than 8.1"
  exit 1
fi

# wine32:i386 and its dependencies, as apt would install them on a system without any package.
apt="$(kf_apt_private "$cache/apt-i386" -) -o APT::Architecture=amd64"
apt+=" -o APT::Architectures::=amd64 -o APT::Architectures::=i386"
# shellcheck disable=SC2086
apt-get $apt update -qq
# shellcheck disable=SC2086
mapfile -t packages < <(apt-get $apt install -s -qq --no-install-recommends wine32:i386 \
  | awk '$1 == "Inst" { print $2 }')
((${#packages[@]})) || { echo "setup: apt finds no wine32:i386"; exit 1; }
root=$cache/root
rm -rf "$root"
unpack "$root" "${packages[@]}"

# What the packages' install scripts would do. Wine's builtin zlib1.dll is the mingw one with
# Wine's builtin marker at offset 64: the text and zeros, 32 bytes in all.
builtin=$root/usr/lib/i386-linux-gnu/wine/i386-windows
cp "$root/usr/i686-w64-mingw32/lib/zlib1.dll" "$builtin/zlib1.dll"
{ printf 'Wine builtin DLL'; head -c 16 /dev/zero; } \
  | dd of="$builtin/zlib1.dll" bs=1 seek=64 conv=notrunc status=none
# The i386 loader's library cache of the private root (else it takes the host's /lib32).
mkdir -p "$root/etc"
echo 'include /etc/ld.so.conf.d/*.conf' >"$root/etc/ld.so.conf"
ldconfig -r "$root"
# The emulator looks up every path in the root first: the root's fonts (DejaVu only) would hide
# the system's, the Chinese font among them. Its own font configuration takes the system's and
# keeps the 32-bit font caches in the cache folder, not in the system's.
rm -rf "$root/usr/share/fonts" "$root/etc/fonts"
mkdir -p "$root/etc/fonts" "$cache/fontconfig"
cat >"$root/etc/fonts/fonts.conf" <<FONTS
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <cachedir>$cache/fontconfig</cachedir>
</fontconfig>
FONTS
# Wine starts each new 32-bit process through <bindir>/wine-preloader, which the kernel would
# refuse: the emulator takes its place.
cat >"$root/usr/lib/wine/wine-preloader" <<PRELOADER
#!/bin/sh
exec "$qemu" -L "$root" "\$@"
PRELOADER
chmod +x "$root/usr/lib/wine/wine-preloader"
rm -rf "$cache/debs" "$cache/apt-backports" "$cache/apt-i386"
# The packages' own world-writable folders (tmp/) have no use here: nothing in the cache may be
# written by other users.
chmod -R go-w "$cache"
echo "$stamp" >"$cache/ready"
echo "setup: $(du -sh "$root" | cut -f1) of 32-bit Wine in $root, $("$qemu" --version | head -n1)"
