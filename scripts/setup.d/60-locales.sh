#!/usr/bin/env bash
# A GBK locale, so the tests can check that the system code page follows the locale (936).
set -euo pipefail
locale -a 2>/dev/null | grep -qix 'zh_CN.gbk' && exit 0
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
if ! "${sudo_cmd[@]}" localedef -i zh_CN -f GBK zh_CN.GBK; then
  echo "setup: the zh_CN.GBK locale could not be generated (localedef, from the locales package)"
  exit 1
fi
echo "setup: zh_CN.GBK locale generated"
