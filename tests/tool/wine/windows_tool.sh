# The Windows tool on what the system gives it: names and texts that the system code page cannot
# spell must reach it as the characters typed, the files it opens or writes by name must be the
# ones named, binary output must leave it byte for byte, and a console must show its UTF-8 text. Sourced by a stage that has started
# Wine (kf_wine_use, kf_wine_start) on the x86_64 build; kf_windows_tool_tests returns non-zero
# when a case fails.

# kf_tool_in LOCALE ARGS...: keyforge.exe under a Wine process of that Unix locale (its system
# code page: zh_CN.UTF-8 936, en_US.UTF-8 1252); the exit code in $kf_code, output in files.
kf_tool_in() {
  local locale=$1
  shift
  kf_code=0
  (cd "$KF_WINE_TREE" && LC_ALL=$locale exec "${KF_WINE[@]}" keyforge.exe "$@" \
    >"$kf_names/out" 2>"$kf_names/err" </dev/null) || kf_code=$?
}

# kf_expect WHAT CODE [TEXT]: the last run ended with CODE and its output holds TEXT.
kf_expect() {
  local what=$1 code=$2 text=${3:-}
  if [[ $kf_code -eq $code ]] && { [[ -z $text ]] || grep -qF -- "$text" "$kf_names/out" "$kf_names/err"; }; then
    echo "ok: $what"
  else
    echo "FAILED: $what (exit $kf_code, expected $code${text:+ and \"$text\"})"
    sed 's/^/  | /' "$kf_names/err" | head -n 5
    kf_failed=1
  fi
}

kf_windows_tool_tests() {
  kf_names=$KF_WINE_TREE/windows-tool
  kf_failed=0
  rm -rf "$kf_names"
  mkdir -p "$kf_names/玩家目录"
  # A folder and file name of the Chinese code page, a JSON name and a chat text beyond it.
  local config=$kf_names/玩家目录/键位.xml json=$kf_names/玩家目录/方案😀.json
  local plain=$kf_names/plain.xml chat='你好😀'
  cp "$KF_ROOT/examples/player-letters.xml" "$config"
  cp "$KF_ROOT/examples/player-letters.xml" "$plain"
  local locale=$KF_WINE_DIR/locale
  [[ -d $locale/en_US.UTF-8 ]] || localedef -i en_US -f UTF-8 "$locale/en_US.UTF-8" 2>/dev/null || true

  kf_tool_in zh_CN.UTF-8 show "Z:$config"
  kf_expect "show a file in a Chinese folder (code page 936)" 0 "集合！"
  kf_tool_in zh_CN.UTF-8 set "Z:$config" --scheme 1 chat 2 "$chat"
  kf_expect "set a chat text beyond code page 936" 0
  kf_tool_in zh_CN.UTF-8 export "Z:$config" --scheme 1 -o "Z:$json"
  kf_expect "export -o to a name beyond code page 936" 0
  if [[ -f $json ]] && grep -qF "$chat" "$json"; then
    echo "ok: the export is in the file named, with the chat text as typed"
  else
    echo "FAILED: no $json with \"$chat\" in it: $(ls "$kf_names/玩家目录" | tr '\n' ' ')"
    kf_failed=1
  fi
  kf_tool_in zh_CN.UTF-8 import "Z:$config" --scheme 0 "Z:$json"
  kf_expect "import from that name" 0
  kf_tool_in zh_CN.UTF-8 show "Z:$config"
  if [[ $kf_code -eq 0 && $(grep -cF "$chat" "$kf_names/out") -eq 2 ]]; then
    echo "ok: show writes the chat text of both schemes as UTF-8"
  else
    echo "FAILED: show does not give \"$chat\" for schemes 0 and 1 (exit $kf_code)"
    kf_failed=1
  fi

  # A Western system code page: the texts still arrive whole; a file name that this code page
  # cannot spell is refused as the module would refuse it, not opened as another file.
  kf_tool_in en_US.UTF-8 set "Z:$plain" chat 3 "$chat"
  kf_expect "set a Chinese chat text (code page 1252)" 0
  kf_tool_in en_US.UTF-8 show "Z:$plain"
  kf_expect "show gives it back" 0 "$chat"
  kf_tool_in en_US.UTF-8 show "Z:$config"
  kf_expect "a Chinese file name is refused for what it is (code page 1252)" 2 "system code page"

  # The raw key table holds the messages as they are: a line feed in one stays one byte.
  local feed=$kf_names/line-feed.xml
  sed 's|<Chat id="0">[^<]*</Chat>|<Chat id="0">a\&#10;b</Chat>|' "$KF_ROOT/examples/player-letters.xml" >"$feed"
  kf_tool_in zh_CN.UTF-8 table "Z:$feed" --raw
  local size
  size=$(stat -c %s "$kf_names/out")
  if [[ $kf_code -eq 0 && $size -eq 1150 ]]; then
    echo "ok: table --raw writes the 1150 bytes as they are"
  else
    echo "FAILED: table --raw wrote $size bytes (exit $kf_code), not the 1150 of the table"
    kf_failed=1
  fi

  # Changes through every path to one file take one lock and land in that file: racing sets,
  # half of them through a symbolic link from another folder (the save replaced the link by a
  # file, and the file it pointed to was moved aside and deleted). The link stays a link.
  local race=$kf_names/race
  mkdir -p "$race/real" "$race/other"
  cp "$KF_ROOT/examples/player-letters.xml" "$race/real/keys.xml"
  ln -s ../real/keys.xml "$race/other/link.xml"
  local i target pids=()
  for i in 0 1 2 3 4 5 6 7; do
    target=$race/real/keys.xml
    ((i % 2)) && target=$race/other/link.xml
    (cd "$KF_WINE_TREE" && LC_ALL=zh_CN.UTF-8 "${KF_WINE[@]}" keyforge.exe set "Z:$target" \
      chat "$i" "race$i" >/dev/null 2>"$race/err$i" </dev/null
    echo "$i $?" >>"$race/codes") &
    pids+=($!)
  done
  # Only the sets: the Wine server and Xvfb are children of this shell too.
  wait "${pids[@]}"
  # No update is lost: a set that says it saved has its change in the file, and one that did
  # not says why. Under Wine a set now and then meets another's save half done and is refused
  # (exit 1 "run the command again", or exit 2 with the system's error: seen in about one run in
  # eight); none is ever lost.
  local landed=0 refused=0 lost=0
  for i in 0 1 2 3 4 5 6 7; do
    if grep -qx "$i 0" "$race/codes"; then
      if grep -qF ">race$i<" "$race/real/keys.xml"; then
        landed=$((landed + 1))
      else
        lost=$((lost + 1))
      fi
    elif grep -qx "$i [12]" "$race/codes" && grep -q "^keyforge: " "$race/err$i"; then
      refused=$((refused + 1))
      sed 's/^/  refused | /' "$race/err$i" | head -n 2
    else
      lost=$((lost + 1))
    fi
  done
  if [[ $lost -eq 0 && $landed -ge 1 && -L $race/other/link.xml ]]; then
    echo "ok: 8 racing sets through the file and a link from another folder: $landed landed," \
      "$refused refused with the cause, none lost"
  else
    echo "FAILED: racing sets: $landed landed, $refused refused, $lost lost or failed silently;" \
      "exit codes: $(sort -n "$race/codes" | tr '\n' ' ')"
    cat "$race"/err* | sed 's/^/  | /' | head -n 5
    kf_failed=1
  fi

  # -o never names the key file being read, whatever the spelling (a hard link, another case).
  ln "$race/real/keys.xml" "$race/other/hard.json"
  local before
  before=$(md5sum <"$race/real/keys.xml")
  for target in "$race/other/hard.json" "$race/real/KEYS.XML" "$race/other/link.xml"; do
    kf_tool_in zh_CN.UTF-8 export "Z:$race/real/keys.xml" --scheme 0 -o "Z:$target"
    kf_expect "export -o $(basename "$target") (the key file) is refused" 2 "is the key file being read"
  done
  if [[ $(md5sum <"$race/real/keys.xml") != "$before" ]]; then
    echo "FAILED: the key file was written by export -o"
    kf_failed=1
  fi

  # On a console (a terminal that script(1) gives Wine): the Chinese texts as characters, not
  # their UTF-8 bytes one by one; the terminal's escape sequences and carriage returns removed.
  local shown=$kf_names/console
  (cd "$KF_WINE_TREE" && LC_ALL=zh_CN.UTF-8 timeout 60 script -qec \
    "$(printf '%q ' "${KF_WINE[@]}" keyforge.exe show "Z:$plain")" /dev/null \
    </dev/null >"$shown.raw" 2>&1) || true
  sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$shown.raw" | tr -d '\r' >"$shown"
  if grep -qF '第一套方案' "$shown" && grep -qF "0: \"集合！\"" "$shown"; then
    echo "ok: show on a console writes the Chinese texts as characters"
  else
    echo "FAILED: show on a console: $(grep -m1 -i 'current scheme' "$shown")"
    kf_failed=1
  fi
  return "$kf_failed"
}
