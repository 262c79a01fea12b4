#!/usr/bin/env bash
# A GBK locale, so the tests can check that the system code page follows the locale (936).
set -euo pipefail
locale -a 2>/dev/null | grep -qix 'zh_CN.gbk' && exit 0
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" localedef -i zh_CN -f GBK zh_CN.GBK 2>/dev/null || echo "setup: zh_CN.GBK locale not generated"
exit 0
