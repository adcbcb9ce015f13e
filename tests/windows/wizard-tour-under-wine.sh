#!/usr/bin/env bash
# The window for Windows, wizard-tour.exe, under Wine in a real X server (Xvfb), on an installation whose
# keys Wine's reg command wrote: it starts through the whole start-up chain (single copy by window title,
# installation key, event log, locations) to its clear message that no Firebird client is there, naming
# the installation's Firebird folder, and takes its pictures. No Firebird for Windows can be installed here.
#
#   wizard-tour-under-wine.sh FOLDER-OF-THE-EXE QT-FOR-WINDOWS|none PICTURE-FOLDER
# Skipped, saying so, when the build had no Qt for Windows (exit status 77).
set -euo pipefail
bin=$1
qt=$2
pictures=$3
if [ "$qt" = none ] || [ ! -f "$bin/wizard-tour.exe" ]; then
    echo "SKIPPED: wizard-tour.exe was not built, as Qt for Windows is not in the cache;"
    echo "scripts/build-windows.sh --window builds it once (about half an hour on two cores)."
    exit 77
fi
export WINEDEBUG=-all LC_ALL=C.UTF-8
work=$(mktemp -d)
key='HKLM\SOFTWARE\Vesk\Калвер\8.00'
restore() {
    wine reg delete 'HKLM\SOFTWARE\Vesk' /f >/dev/null 2>&1 || true
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap restore EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}

mkdir -p "$work/Program/platforms" "$work/Данные/Kalver800" "$work/Firebird"
cp "$bin/wizard-tour.exe" "$bin/zuruzod-validate.exe" "$work/Program/"
for library in Qt6Core Qt6Gui Qt6Widgets Qt6Test; do
    cp "$qt/bin/$library.dll" "$work/Program/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$work/Program/platforms/"
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
cp "$runtime/libstdc++-6.dll" "$runtime/libgcc_s_seh-1.dll" /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll \
    "$work/Program/"
program=$(winepath -w "$work/Program/")
data=$(winepath -w "$work/Данные/")
printf '[Server]\r\nDirectoryFirebird=%s\r\n' "$(winepath -w "$work/Firebird/")" >"$work/Program/kv.ini"
for database in Base Config Orders Sorvin Price Pellix Grelto System; do
    printf 'not yet a database' >"$work/Данные/Kalver800/$database.fdb"
done
wine reg add "$key" /v DirProgram /d "$program" /f >/dev/null
wine reg add "$key" /v DirBase /d "$data" /f >/dev/null
wine reg add "$key" /v typeInstall /d h /f >/dev/null
wine reg add "$key" /v NumberFirm /t REG_DWORD /d 12 /f >/dev/null
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11 /f >/dev/null

rm -rf "$pictures"
status=0
output=$(cd "$work/Program" && timeout -s KILL 180 xvfb-run -a -s "-screen 0 1280x1024x24" \
    wine wizard-tour.exe "$(winepath -w "$pictures")" 2>&1) || status=$?
echo "$output" | tr -d '\r'
[ "$status" -ne 137 ] || fail "the window did not end within three minutes"
ls "$pictures/"*.png >/dev/null 2>&1 || fail "the window took no picture"
grep -qF "box: Не найден клиент Firebird (fbclient.dll)" <<<"$output" || fail "no box says that the Firebird client is missing"
grep -qF "it is not in the installation's Firebird folder $(winepath -w "$work/Firebird/")" <<<"$output" ||
    fail "the box does not name the installation's Firebird folder"
log=$(tr -d '\r' <"$work/Данные/Версия/800/Info/"Register*.log 2>/dev/null) || fail "no event log was written"
grep -qF "*000 Запуск программы" <<<"$log" || fail "the start is not in the event log"
echo "wizard-tour.exe ran under Wine and took its pictures in $pictures:"
ls "$pictures"
