#!/usr/bin/env bash
# keyforge dialog FILE outside Windows: runs the Windows build of the tool under wine64, which
# shows the settings dialog on this display. The build puts this script and the Wine environment
# (wine-env.sh) into the folder keyforge-wine/ beside the Linux tool, which runs it from there.
# The Windows tool is KEYFORGE_WINDOWS_TOOL, else keyforge.exe beside the Linux tool, else the
# one of the x86_64 build beside the Linux tool's build folder (build/win-x86_64). The Wine
# prefix is the project's (Chinese fonts, Chinese code page), kept in ~/.cache/keyforge unless
# WINEPREFIX names one already set up.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
file=$1
tool=${KEYFORGE_WINDOWS_TOOL:-}
if [[ -z $tool ]]; then
  for tool in "$here/../keyforge.exe" "$here/../../win-x86_64/keyforge.exe"; do
    [[ -f $tool ]] && break
  done
fi
if [[ ! -f $tool ]]; then
  echo "keyforge: no Windows build of the tool at $tool (bash scripts/stages/30-windows-build.sh," \
    "or set KEYFORGE_WINDOWS_TOOL)" >&2
  exit 2
fi
if [[ -z ${DISPLAY:-} ]]; then
  echo "keyforge: the dialog needs a display (DISPLAY is not set)" >&2
  exit 2
fi
source "$here/wine-env.sh"
if [[ -z ${WINEPREFIX:-} ]]; then
  kf_wine_use "$(dirname "$tool")" "${XDG_CACHE_HOME:-$HOME/.cache}/keyforge/wine"
  kf_wine_locale
  kf_wine_make_template
  export WINEPREFIX=$KF_WINE_DIR/prefix-template
else
  kf_wine_use "$(dirname "$tool")"
fi
# Wine sees the Linux file system as drive Z:.
exec "${KF_WINE[@]}" "$tool" dialog "Z:$file"
