#!/usr/bin/env bash
# keyforge dialog FILE outside Windows: runs the Windows build of the tool under wine64, which
# shows the settings dialog on this display. The Wine prefix is the project's (Chinese fonts,
# Chinese code page), kept in ~/.cache/keyforge unless WINEPREFIX names one already set up.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
file=$1
tool=${KEYFORGE_WINDOWS_TOOL:-$root/build/win-x86_64/keyforge.exe}
if [[ ! -f $tool ]]; then
  echo "keyforge: no Windows build of the tool at $tool (bash scripts/stages/30-windows-build.sh)" >&2
  exit 2
fi
if [[ -z ${DISPLAY:-} ]]; then
  echo "keyforge: the dialog needs a display (DISPLAY is not set)" >&2
  exit 2
fi
if [[ -z ${WINEPREFIX:-} ]]; then
  export KF_WINE_DIR=${XDG_CACHE_HOME:-$HOME/.cache}/keyforge/wine
  source "$root/scripts/win/wine-env.sh"
  kf_wine_locale
  kf_wine_make_template
  export WINEPREFIX=$KF_WINE_DIR/prefix-template
fi
export WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all} WINELOADER=/usr/lib/wine/wine64
# Wine sees the Linux file system as drive Z:.
exec /usr/lib/wine/wine64 "$tool" dialog "Z:$file"
