#!/usr/bin/env bash
# TinyXML source for the Windows builds: Debian's source package (the same release as the
# libtinyxml-dev that the Linux build links), unpacked with its Debian patches into a cache
# folder outside the repository. The cross builds compile it with the mingw compilers.
set -euo pipefail
cache=${KF_TINYXML_CACHE:-/var/cache/keyforge/tinyxml}
[[ -f "$cache/source/tinyxml.cpp" ]] && exit 0

sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)

# deb-src entries for the same archives and suites as the system's deb entries (their keys are
# the ones apt already trusts).
if [[ -z "$(apt-cache showsrc tinyxml 2>/dev/null)" ]]; then
  source "$(dirname "$0")/../lib/apt-archive.sh"
  kf_apt_lines deb-src | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/keyforge-src.list >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
fi

"${sudo_cmd[@]}" mkdir -p "$cache/download"
"${sudo_cmd[@]}" chmod a+rwx "$cache" "$cache/download"
(cd "$cache/download" && apt-get source --download-only -qq tinyxml >/dev/null)
dsc=$(ls "$cache"/download/tinyxml_*.dsc | sort -V | tail -n 1)
rm -rf "$cache/source.tmp"
dpkg-source -x "$dsc" "$cache/source.tmp" >/dev/null 2>&1
mv "$cache/source.tmp" "$cache/source"
echo "setup: TinyXML source in $cache/source"
