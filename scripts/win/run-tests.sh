#!/usr/bin/env bash
# Runs Windows test programs under Wine on a private Xvfb (scripts/win/wine-env.sh), with the
# screenshots they ask for. Run alone, it starts and ends its own Wine around one program:
#   bash scripts/win/run-tests.sh TREE EXE [ARGS...]
#   e.g. bash scripts/win/run-tests.sh build/win-x86_64 kf_wintests.exe --gtest_filter='Dialog*'
# (TREE is a Windows build folder; its build decides between wine64 and the 32-bit Wine.)
# Sourced by a stage that has started Wine (kf_wine_use, kf_wine_start), it gives
# kf_wine_run_tests EXE [ARGS...].

# kf_wine_run_tests EXE [ARGS...]: runs a program at the top of the build folder of kf_wine_use
# and returns its exit status. Its output goes to <EXE>.log there (a persistent server's
# services would hold a pipe open); after KF_TEST_SECONDS (180) it is stopped, so a hung dialog
# cannot hold CI. It takes the screenshots the program asks for into <TREE>/screenshots: the
# program writes <dir>/<name>.ready, holding a crop geometry or nothing for the whole screen,
# and waits for <name>.done.
kf_wine_run_tests() {
  local exe=$1 tree=$KF_WINE_TREE
  shift
  local shots=$tree/screenshots log=$tree/${exe%.exe}.log
  local limit=${KF_TEST_SECONDS:-180} ready name crop status=0
  mkdir -p "$shots"
  rm -f "$shots"/*.ready "$shots"/*.done
  export KF_SCREENSHOT_DIR=Z:$shots  # the program sees the Linux file system as drive Z:
  (cd "$tree" && exec "${KF_WINE[@]}" "$exe" --gtest_brief=1 "$@" >"$log" 2>&1 </dev/null) &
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

# kf_wine_run_at_dpis EXE FILTER: the tests of FILTER again at 120, 144 and 192 DPI, on a fresh
# Wine with a 2560x1600 screen (the dialog at 200 % is 1498 x 996); screenshots end in -<dpi>.
# Returns the first failing status.
kf_wine_run_at_dpis() {
  local exe=$1 filter=$2 dpi status=0
  kf_wine_stop
  KF_XVFB_SCREEN=2560x1600x24 kf_wine_start || return 1
  for dpi in 120 144 192; do
    echo "--- $exe at $dpi DPI: $filter"
    kf_wine_set_dpi "$dpi"
    KF_EXPECT_DPI=$dpi kf_wine_run_tests "$exe" --gtest_filter="$filter" || {
      echo "--- $exe FAILED at $dpi DPI"
      ((status)) || status=1
    }
  done
  return "$status"
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  set -euo pipefail
  if (($# < 2)); then
    echo "usage: $0 TREE EXE [ARGS...]" >&2
    exit 2
  fi
  tree=$(cd "$1" && pwd)
  shift
  [[ -f $tree/$1 ]] || { echo "missing $tree/$1 (cmake --build $tree --target ${1%.exe})" >&2; exit 1; }
  source "$(dirname "$0")/../lib/build.sh"
  source "$(dirname "$0")/wine-env.sh"
  kf_wine_session "$tree"
  kf_wine_run_tests "$@"
fi
