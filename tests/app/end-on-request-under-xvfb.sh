#!/usr/bin/env bash
# The program asked to end from outside (SIGTERM, as at a logout or a shutdown) under a real X server:
# idle on its first page it closes at once, also when it found a database that does not answer;
# during a run the run stops at its next step boundary,
# the stop goes into the event log and the window closes, the backup kept for the restore offered at
# the next start.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'pkill -KILL -f "$work/" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

lay_out() {
    eval "$("$bin/make-installation" "$work/$1" --stamp 8.0.0)"
    cp "$bin/zuruzod8e" "$bin/wizard-tour" "$bin/zuruzod-validate" "$work/$1/Program/"
}
last_entry() {
    tr -d '\r' <"$work/$1/Data/Версия/800/Info/"Register*.log | grep . | tail -n 1
}

# SIGTERM to the program of an installation, which must have ended 10 s later; then the xvfb-run
# that started it ($runner) is waited for.
terminate() {
    local pid
    pid=$(pgrep -f "^$work/$1/Program/zuruzod8e" | head -n 1) || fail "the program of '$1' is not running"
    kill -TERM "$pid"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    ! kill -0 "$pid" 2>/dev/null || fail "the window of '$1' did not end within 10 s of SIGTERM"
    wait "$runner" || true
}

# Idle: the window waits on its first page.
lay_out idle
timeout -s KILL 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/idle/Program/zuruzod8e" >"$work/idle.out" 2>&1 &
runner=$!
for _ in $(seq 600); do
    grep -qF "*005" "$work/idle/Data/Версия/800/Info/"Register*.log 2>/dev/null && break
    sleep 0.1
done
sleep 2
terminate idle
[[ "$(last_entry idle)" == *"*009 Закрытие программы zuruzod 8e" ]] || fail "the idle window's last entry is '$(last_entry idle)'"
echo "the idle window ended on SIGTERM"

# A database on which Firebird would wait for good (its first pointer page overwritten): the window
# names it after the time it gives such a database and waits, and ends on SIGTERM as well.
lay_out silent
pellix="$work/silent/Data/Kalver800/Pellix.fdb"
page_size=$(od -An -tu2 -j16 -N2 "$pellix" | tr -d ' ')
pages=$(($(stat -c %s "$pellix") / page_size))
for ((page = 1; page < pages; page++)); do
    if [ "$(od -An -tu1 -j$((page * page_size)) -N1 "$pellix" | tr -d ' ')" = 4 ]; then
        head -c 200 /dev/zero | tr '\0' '\377' |
            dd of="$pellix" bs=1 seek=$((page * page_size + 24)) conv=notrunc status=none
        break
    fi
done
cp "$pellix" "$work/damaged.fdb"
ZURUZOD_ANSWER_SECONDS=3 timeout -s KILL 120 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$work/silent/Program/zuruzod8e" >"$work/silent.out" 2>&1 &
runner=$!
for _ in $(seq 300); do
    grep -qF "не отвечает" "$work/silent/Data/Версия/800/Info/"Register*.log 2>/dev/null && break
    sleep 0.1
done
grep -qF "$pellix: не отвечает" "$work/silent/Data/Версия/800/Info/"Register*.log ||
    fail "the database that does not answer is not named in the event log"
sleep 1
terminate silent
cmp -s "$pellix" "$work/damaged.fdb" || fail "the database that does not answer was written to"
echo "the window named the database that does not answer and ended on SIGTERM"

# During a run: the tour goes through the pages and asks for the end while 8.00.02 installs.
lay_out running
status=0
output=$(timeout -s KILL 240 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$work/running/Program/wizard-tour" --end-during-run "$work/pictures" 2>&1) || status=$?
echo "$output"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
for line in "end asked during the run" "Установка прервана по запросу" "the window closed"; do
    grep -qF "$line" <<<"$output" || fail "no line '$line'"
done
grep -qF "Установлен Service Pack 00.07" <<<"$output" && fail "the run went on to its end"
log=$(tr -d '\r' <"$work/running/Data/Версия/800/Info/"Register*.log)
grep -qF "*499 zuruzod 8e: установка прервана по запросу" <<<"$log" || fail "no stop in the event log"
[[ "$(last_entry running)" == *"*009 Закрытие программы zuruzod 8e" ]] || fail "the last entry is '$(last_entry running)'"
[ -f "$work/running/Data/zuruzod-upgrade-run.txt" ] || fail "the run's marker is gone: no restore would be offered"
echo "3 passed, 0 failed"
