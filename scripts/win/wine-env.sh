# Headless Wine for the Windows programs of either Windows build; sourced. kf_wine_use TREE
# picks the Wine of the build in TREE: wine64 for the x86_64 build; for the i686 build the
# 32-bit Wine, unpacked by scripts/setup.d/30-i686-wine.sh and run under qemu-i386 (these
# machines' kernels refuse 32-bit code). Everything else lives under TREE/wine (or another
# folder):
#   locale/           a zh_CN.UTF-8 locale, so Wine runs with the Chinese code page 936
#   prefix-template/  a prefix with Chinese font settings, made once (about 16 s)
#   prefix/           a fresh copy of the template for each run (under 1 s)
# kf_wine_start starts a private Xvfb (a 1024x768 screen, or KF_XVFB_SCREEN) and a persistent
# wineserver; kf_wine_stop ends exactly those two (callers run it from an EXIT trap).
# kf_wine_set_dpi DPI sets the display scale of the programs started afterwards. KF_WINE (an
# array) is the command that runs a Windows program: "${KF_WINE[@]}" prog.exe ARGS.

KF_WINESERVER=/usr/lib/wine/wineserver64
kf_xvfb_pid=
kf_wineserver_started=

# kf_wine_use TREE [DIR]: the Wine of the build in TREE, with its locale and prefixes in DIR
# (TREE/wine by default).
kf_wine_use() {
  local tree=$1
  # With KF_WINE_SECONDS set (every stage sets it: scripts/lib/build.sh), each Windows program
  # started through KF_WINE ends by then at the latest, whatever it waits for.
  local kf_wine_deadline=()
  [[ -n ${KF_WINE_SECONDS:-} ]] && kf_wine_deadline=(timeout -k 10 "$KF_WINE_SECONDS")
  export KF_WINE_TREE=$tree KF_WINE_DIR=${2:-$tree/wine}
  # The wineserver is the native one for both: it speaks the same protocol (same Wine version).
  # No debugger for a crash (winedbg disabled): the program ends at once with its exception
  # ("Unhandled page fault ...") instead of waiting in a crash dialog until a deadline.
  export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
  export WINESERVER=$KF_WINESERVER
  if grep -q '^CMAKE_TOOLCHAIN_FILE.*mingw-i686' "$tree/CMakeCache.txt" 2>/dev/null; then
    local cache=${KF_CACHE:?the cache root (scripts/lib/cache.sh)}/i686-wine
    if [[ ! -f $cache/ready ]]; then
      echo "missing the 32-bit Wine in $cache (made by scripts/setup.sh)" >&2
      return 1
    fi
    # Wine itself starts each further process through the emulator (its wine-preloader there).
    KF_WINE=("${kf_wine_deadline[@]}" "$cache/qemu/usr/bin/qemu-i386" -L "$cache/root"
      "$cache/root/usr/lib/wine/wine")
    KF_WINE_STAMP=$(cat "$cache/ready")
    export WINEARCH=win32
    unset WINELOADER
  else
    KF_WINE=("${kf_wine_deadline[@]}" /usr/lib/wine/wine64)
    KF_WINE_STAMP=
    export WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64
  fi
}

# Wine takes its code page and font choices from the locale; the prefix must be made and used
# under the same one.
kf_wine_locale() {
  local dir=$KF_WINE_DIR/locale
  if [[ ! -d $dir/zh_CN.UTF-8 ]]; then
    mkdir -p "$dir"
    localedef -i zh_CN -f UTF-8 "$dir/zh_CN.UTF-8" 2>/dev/null || [[ -d $dir/zh_CN.UTF-8 ]]
  fi
  export LOCPATH=$dir
  # This shell cannot switch to a locale outside the system's folder; Wine can.
  { export LC_ALL=zh_CN.UTF-8; } 2>/dev/null
  unset LANG LANGUAGE
}

kf_wine_reg() {
  env -u DISPLAY "${KF_WINE[@]}" reg add "$@" /f >>"$KF_WINE_DIR/setup.log" 2>&1
}

kf_wine_make_template() {
  local template=$KF_WINE_DIR/prefix-template
  local stamp
  stamp="$("${KF_WINE[@]}" --version 2>/dev/null) $WINEARCH $KF_WINE_STAMP $(sha1sum <"${BASH_SOURCE[0]}" | cut -c1-12)"
  [[ -f $template/.kf-stamp && $(cat "$template/.kf-stamp") == "$stamp" ]] && return 0
  rm -rf "$template"
  echo "wine: making the $WINEARCH prefix template"
  (
    export WINEPREFIX=$template
    env -u DISPLAY "${KF_WINE[@]}" wineboot -i >"$KF_WINE_DIR/setup.log" 2>&1
    # Debian's Wine does not put its own fonts into new prefixes.
    ln -sf /usr/share/wine/fonts/*.ttf "$template/drive_c/windows/Fonts/"
    local nt='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
    kf_wine_reg "$nt\\FontSubstitutes" /v "MS Shell Dlg" /t REG_SZ /d "WenQuanYi Micro Hei"
    kf_wine_reg "$nt\\FontSubstitutes" /v "MS Shell Dlg 2" /t REG_SZ /d "WenQuanYi Micro Hei"
    kf_wine_reg "$nt\\FontLink\\SystemLink" /v Tahoma /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei'
    kf_wine_reg 'HKCU\Software\Wine\Fonts\Replacements' /v SimSun /t REG_SZ /d "WenQuanYi Micro Hei"
    # The links of the settings dialog ask for the face by its Chinese name.
    kf_wine_reg 'HKCU\Software\Wine\Fonts\Replacements' /v 宋体 /t REG_SZ /d "WenQuanYi Micro Hei"
    # No window manager on Xvfb: Wine draws the frames itself. Test windows are seldom the
    # active ones; dark inactive captions keep their titles readable on screenshots.
    kf_wine_reg 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
    kf_wine_reg 'HKCU\Control Panel\Colors' /v InactiveTitle /t REG_SZ /d "0 0 128"
    kf_wine_reg 'HKCU\Control Panel\Colors' /v GradientInactiveTitle /t REG_SZ /d "0 0 128"
    kf_wine_reg 'HKCU\Control Panel\Colors' /v InactiveTitleText /t REG_SZ /d "255 255 255"
    "$KF_WINESERVER" -w
  ) || return 1
  echo "$stamp" >"$template/.kf-stamp"
}

# Starts Xvfb on a free display and a persistent wineserver on a fresh copy of the template.
kf_wine_start() {
  : "${KF_WINE_DIR:?kf_wine_use TREE comes first}"
  mkdir -p "$KF_WINE_DIR"
  kf_wine_locale || return 1
  kf_wine_make_template || return 1
  export WINEPREFIX=$KF_WINE_DIR/prefix
  rm -rf "$WINEPREFIX"
  cp -a "$KF_WINE_DIR/prefix-template" "$WINEPREFIX"

  local fdfile=$KF_WINE_DIR/xvfb.display
  rm -f "$fdfile"
  Xvfb -displayfd 3 -screen 0 "${KF_XVFB_SCREEN:-1024x768x24}" -nolisten tcp 3>"$fdfile" >"$KF_WINE_DIR/xvfb.log" 2>&1 &
  kf_xvfb_pid=$!
  local i
  for ((i = 0; i < 100; i++)); do
    [[ -s $fdfile ]] && break
    sleep 0.1
  done
  [[ -s $fdfile ]] || { echo "wine: Xvfb did not start"; return 1; }
  export DISPLAY=:$(head -n1 "$fdfile")

  "$KF_WINESERVER" -p && kf_wineserver_started=1
  "${KF_WINE[@]}" wineboot </dev/null >>"$KF_WINE_DIR/run.log" 2>&1
}

# The display's DPI for programs started from now on (96 in a new prefix; 120, 144, 192 are the
# 125 %, 150 % and 200 % displays).
kf_wine_set_dpi() {
  "${KF_WINE[@]}" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    >>"$KF_WINE_DIR/run.log" 2>&1
}

# kf_wine_session TREE: the Wine of the build in TREE started for a stage (kf_wine_use,
# kf_wine_start), and ended when the stage's shell exits or is interrupted.
kf_wine_session() {
  kf_wine_use "$1" || return 1
  trap kf_wine_stop EXIT
  trap 'exit 130' INT TERM
  local start=$SECONDS
  kf_wine_start || return 1
  echo "Wine ($WINEARCH) started in $((SECONDS - start)) s"
}

kf_wine_stop() {
  if [[ -n $kf_wineserver_started ]]; then
    "$KF_WINESERVER" -k 2>/dev/null
    "$KF_WINESERVER" -w 2>/dev/null
    kf_wineserver_started=
  fi
  if [[ -n $kf_xvfb_pid ]]; then
    kill "$kf_xvfb_pid" 2>/dev/null
    wait "$kf_xvfb_pid" 2>/dev/null
    kf_xvfb_pid=
  fi
}
