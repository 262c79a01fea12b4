#!/usr/bin/env bash
# The key, configuration and host tests as a Windows program (x86_64 build) under wine64, with
# the Chinese system code page: the module loaded as a DLL, the file save through ReplaceFileW,
# TinyXML cross-built from Debian's source. Then the keyforge tool of the same build: file names
# and texts beyond the system code page, raw output, a console (tests/tool/wine/windows_tool.sh).
set -euo pipefail
here=$(dirname "$0")
source "$here/../lib/build.sh"
source "$here/../win/wine-env.sh"
source "$here/../win/run-tests.sh"
source "$here/../../tests/tool/wine/windows_tool.sh"
kf_build "$KF_BUILD_WIN64" kf_hostwintests keyforge
kf_wine_session "$KF_BUILD_WIN64"
status=0
kf_wine_run_tests kf_hostwintests.exe || status=$?
kf_windows_tool_tests || status=1
exit "$status"
