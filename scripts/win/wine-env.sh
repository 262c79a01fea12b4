# Headless Wine for the Windows tests; sourced by the test stage. Everything lives under
# $KF_WINE_DIR (a folder of the build tree):
#   locale/           a zh_CN.UTF-8 locale, so Wine runs with the Chinese code page 936
#   prefix-template/  a prefix with Chinese font settings, made once (about 16 s)
#   prefix/           a fresh copy of the template for each run (under 1 s)
# kf_wine_start starts a private Xvfb and a persistent wineserver; kf_wine_stop ends exactly
# those two (the stage calls it from an EXIT trap).

: "${KF_WINE_DIR:?KF_WINE_DIR must name a folder of the build tree}"
KF_WINE64=/usr/lib/wine/wine64
KF_WINESERVER=/usr/lib/wine/wineserver64

export WINEARCH=win64 WINEDEBUG=-all WINELOADER=$KF_WINE64 WINEDLLOVERRIDES="mscoree,mshtml="
kf_xvfb_pid=
kf_wineserver_started=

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
  env -u DISPLAY "$KF_WINE64" reg add "$@" /f >>"$KF_WINE_DIR/setup.log" 2>&1
}

kf_wine_make_template() {
  local template=$KF_WINE_DIR/prefix-template
  local stamp
  stamp="$("$KF_WINE64" --version 2>/dev/null) $(sha1sum <"${BASH_SOURCE[0]}" | cut -c1-12)"
  [[ -f $template/.kf-stamp && $(cat "$template/.kf-stamp") == "$stamp" ]] && return 0
  rm -rf "$template"
  echo "wine: making the prefix template"
  (
    export WINEPREFIX=$template
    env -u DISPLAY "$KF_WINE64" wineboot -i >"$KF_WINE_DIR/setup.log" 2>&1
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
  mkdir -p "$KF_WINE_DIR"
  kf_wine_locale || return 1
  kf_wine_make_template || return 1
  export WINEPREFIX=$KF_WINE_DIR/prefix
  rm -rf "$WINEPREFIX"
  cp -a "$KF_WINE_DIR/prefix-template" "$WINEPREFIX"

  local fdfile=$KF_WINE_DIR/xvfb.display
  rm -f "$fdfile"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fdfile" >"$KF_WINE_DIR/xvfb.log" 2>&1 &
  kf_xvfb_pid=$!
  local i
  for ((i = 0; i < 100; i++)); do
    [[ -s $fdfile ]] && break
    sleep 0.1
  done
  [[ -s $fdfile ]] || { echo "wine: Xvfb did not start"; return 1; }
  export DISPLAY=:$(head -n1 "$fdfile")

  "$KF_WINESERVER" -p && kf_wineserver_started=1
  "$KF_WINE64" wineboot </dev/null >>"$KF_WINE_DIR/run.log" 2>&1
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

# What the Windows test stages share. They set KF_ROOT (the repository) and KF_BUILD_WIN64 (the
# x86_64 build tree) before sourcing this file.

# kf_win64_build TARGET...: stage 30 builds the x86_64 tree; build again in case a stage runs
# alone.
kf_win64_build() {
  cmake -S "$KF_ROOT" -B "$KF_BUILD_WIN64" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$KF_ROOT/cmake/mingw-x86_64.cmake" >/dev/null
  cmake --build "$KF_BUILD_WIN64" -j 2 --target "$@" >/dev/null
}

# kf_wine_run_tests EXE: runs a test program of the x86_64 tree under wine64 and returns its
# exit status. Its output goes to <EXE>.log (a persistent server's services would hold a pipe
# open); after KF_TEST_SECONDS (180) it is stopped, so a hung dialog cannot hold CI. It takes the
# screenshots the program asks for: the program writes <dir>/<name>.ready, holding a crop
# geometry or nothing for the whole screen, and waits for <name>.done.
kf_wine_run_tests() {
  local exe=$1 shots=$KF_BUILD_WIN64/screenshots log=$KF_BUILD_WIN64/${1%.exe}.log
  local limit=${KF_TEST_SECONDS:-180} ready name crop status=0
  mkdir -p "$shots"
  rm -f "$shots"/*.ready "$shots"/*.done
  export KF_SCREENSHOT_DIR=Z:$shots  # the program sees the Linux file system as drive Z:
  (cd "$KF_BUILD_WIN64" && exec "$KF_WINE64" "$exe" --gtest_brief=1 >"$log" 2>&1 </dev/null) &
  local pid=$! deadline=$((SECONDS + limit))
  while kill -0 "$pid" 2>/dev/null; do
    if ((SECONDS > deadline)); then
      echo "$exe still running after $limit s: stopped"
      kill "$pid"
      break
    fi
    for ready in "$shots"/*.ready; do
      [[ -e $ready ]] || continue
      name=${ready%.ready}
      [[ -e $name.done ]] && continue
      crop=$(tr -d '\r\n' <"$ready")
      if [[ -n $crop ]]; then
        import -window root -crop "$crop" +repage "$name.png"
      else
        import -window root "$name.png"
      fi
      touch "$name.done"
    done
    sleep 0.1
  done
  wait "$pid" || status=$?
  grep -v -e '^Running main' -e 'syswow64.rundll32' "$log" | tail -n 40
  return "$status"
}
