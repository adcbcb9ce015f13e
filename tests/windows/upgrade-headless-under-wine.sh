#!/usr/bin/env bash
# upgrade-headless.exe under Wine on an installation laid out as the suite's installer leaves one: the
# program folder with kv.ini, the data folder with the version-8 set, and the registry keys written by
# Wine's own reg command, the 7.00 keys under WOW6432Node. --help and --version answer; status reads the
# registry and kv.ini and ends with the one clear message that no Firebird client is there, naming the
# installation's Firebird folder. (No Firebird for Windows can be installed here.)
#
#   upgrade-headless-under-wine.sh FOLDER-OF-THE-EXE
set -euo pipefail
bin=$1
export WINEDEBUG=-all LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

mkdir -p "$work/Program" "$work/Данные/Kalver800" "$work/Данные/Kalver700/Base" "$work/Firebird"
cp "$bin/upgrade-headless.exe" "$bin/zuruzod-validate.exe" "$work/Program/"
program=$(winepath -w "$work/Program/")
data=$(winepath -w "$work/Данные/")
firebird=$(winepath -w "$work/Firebird/")
printf '[Server]\r\nDirectoryFirebird=%s\r\n' "$firebird" >"$work/Program/kv.ini"
for database in Base Config Orders Sorvin Price Pellix Grelto System; do
    printf 'not yet a database' >"$work/Данные/Kalver800/$database.fdb"
done

key='HKLM\SOFTWARE\Vesk\Калвер\8.00'
key700='HKLM\SOFTWARE\WOW6432Node\Vesk\Калвер\7.00'
wine reg add "$key" /v DirProgram /d "$program" /f >/dev/null
wine reg add "$key" /v DirBase /d "$data" /f >/dev/null
wine reg add "$key" /v typeInstall /d h /f >/dev/null
wine reg add "$key" /v NumberFirm /t REG_DWORD /d 12 /f >/dev/null
wine reg add "$key700" /v DirBase /d "$data" /f >/dev/null
wine reg add "$key700" /v DirProgram /d "$program" /f >/dev/null
trap 'wine reg delete "HKLM\SOFTWARE\Vesk" /f >/dev/null 2>&1; wine reg delete "HKLM\SOFTWARE\WOW6432Node\Vesk" /f >/dev/null 2>&1; rm -rf "$work"' EXIT

headless() {
    (cd "$work/Program" && wine upgrade-headless.exe "$@")
}

help=$(headless --help) || fail "--help exits with $?"
grep -q '^Usage: upgrade-headless' <<<"$help" || fail "--help prints no usage: $help"
version=$(headless --version) || fail "--version exits with $?"
[ "$(tr -d '\r' <<<"$version")" = "upgrade-headless 8.0.7.24" ] || fail "--version says: $version"

set +e
status_output=$(headless status 2>"$work/status.err")
status=$?
set -e
error=$(tr -d '\r' <"$work/status.err")
[ $status -eq 2 ] || fail "status exits with $status, not 2 (cannot read the installation)"
expected="upgrade-headless: no Firebird client: fbclient.dll cannot be loaded; it is not in the installation's \
Firebird folder $firebird (DirectoryFirebird of ${program}kv.ini), nor found by the system's search for DLLs."
[ "$error" = "$expected" ] || fail "status says on its error output:
$error
instead of:
$expected"
[ -z "$status_output" ] || fail "status printed a report without a client: $status_output"

if [ $failures -ne 0 ]; then
    exit 1
fi
echo "upgrade-headless.exe answers --help and --version, and status ends at the missing Firebird client."
