#!/usr/bin/env bash
# Runs the tests of the build for Windows (scripts/build-windows.sh) under Wine: the platform tests,
# upgrade-headless.exe on a registry written by wine reg add, and the window under Xvfb when Qt for
# Windows was built. One Wine server serves them all, so that each program starts quickly.
set -euo pipefail
cd "$(dirname "$0")/.."
export WINEPREFIX=$PWD/build-windows/wine WINEDEBUG=-all
# The prefix is the tests' own: their registry cases may replace the suite's keys there.
export ZURUZOD_TESTS_MAY_CLEAR_REGISTRY=1
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# Wine's own services start with its first program and stay as long as the server: started here, they
# hold no test's output open, which ctest would wait on.
wine cmd /c exit </dev/null >/dev/null 2>&1
ctest --test-dir build-windows/build --output-on-failure
if [ ! -f build-windows/build/bin/wizard-tour.exe ]; then
    echo "The window's test under Wine and Xvfb was skipped: Qt for Windows is not in the cache"
    echo "(scripts/build-windows.sh --window builds it once, about half an hour on two cores)."
fi
