#!/usr/bin/env bash
# TinyXML source for the Windows builds: Debian's source package (the same release as the
# libtinyxml-dev that the Linux build links), unpacked with its Debian patches into
# $KF_CACHE/tinyxml/source. The cross builds compile it with the mingw compilers. The source
# package comes through an apt state of the project's own (deb-src entries made from the
# system's entries, with their keys); the system's apt configuration is not touched.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/lib/cache.sh"
source "$here/lib/apt-archive.sh"

# Earlier versions of this step wrote deb-src entries without the system's Signed-By into the
# system's sources, which makes apt refuse every source: a file of ours, removed.
old=/etc/apt/sources.list.d/keyforge-src.list
if [[ -e $old ]]; then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" rm -f "$old"
  echo "setup: removed $old (left by an earlier setup; it breaks apt)"
fi

cache=$(kf_cache_folder tinyxml)
stamp="kf-tinyxml 2"
if kf_cache_ready "$cache" "$stamp" && [[ -f $cache/source/tinyxml.cpp ]]; then
  exit 0
fi
# Whatever an interrupted or older run left is made again.
rm -rf "${cache:?}"/*

kf_apt_write_sources "$cache/apt/sources" deb-src
apt=$(kf_apt_private "$cache/apt" "$cache/apt/sources")
# shellcheck disable=SC2086  # $apt holds several options
apt-get $apt update -qq
kf_apt_download_folder "$cache/download"
# shellcheck disable=SC2086
(cd "$cache/download" && apt-get $apt source --download-only -qq tinyxml >/dev/null)
kf_apt_downloaded "$cache/download"
dsc=$(find "$cache/download" -name 'tinyxml_*.dsc' | sort -V | tail -n 1)
[[ -n $dsc ]] || { echo "setup: apt-get source downloaded no tinyxml .dsc"; exit 1; }
if ! dpkg-source --no-copy -x "$dsc" "$cache/source" >"$cache/dpkg-source.log" 2>&1; then
  cat "$cache/dpkg-source.log"
  echo "setup: dpkg-source could not unpack $dsc"
  exit 1
fi
[[ -f $cache/source/tinyxml.cpp ]] || { echo "setup: no tinyxml.cpp in $dsc"; exit 1; }
rm -rf "$cache/apt"
echo "$stamp" >"$cache/ready"
echo "setup: TinyXML source in $cache/source"
