#!/usr/bin/env bash
# Makes one statement of a run on a 7.12 installation fail as on a full disk, then goes on without
# restoring (upgrade-headless run --resume; a plain run when the failure came before any change,
# which leaves nothing to go on from), and checks what that leaves: the run ends installed and every
# database equals the uninterrupted run's (db-dump, the journal's rows and times and generated GUIDs
# aside). A run that reports success despite its failed statement must equal it as well: a failure
# that the program lets go must change nothing.
#
#   bench/fail-every-statement.sh [--bin FOLDER] [--stride S] [--at K,M,...] [--spread] [--jobs J]
#
# --bin: where make-installation, upgrade-headless and db-dump are (default build/bin);
# --stride: try every S-th statement of the run (default 1: every one); --at: only these statements;
# each such try starts from a fresh installation and fails the K-th statement the run executes.
# --spread: a spread picked from the statement map of the uninterrupted run, in a few chained
# sequences: the middle statement of every database part of every pack, the last statement of each
# pack's parts, and the last statement of each pack's journal walk, and the first and the last of the
# backup. A sequence fails the points of one pack (each database part at once) and goes on, failing
# the points of the next pack, and so on to the end of the chain; a point that a run did not reach
# (its pack ended before it) is tried again in a later sequence.
# --jobs: J installations tried side by side (default 1).
# Prints one line per try, then "tried T, held H, failed F"; exits 1 when one failed.
set -euo pipefail
cd "$(dirname "$0")/.."

bin=build/bin
stride=1
at=""
spread=0
jobs=1
while [ $# -gt 0 ]; do
    case "$1" in
    --bin | --stride | --at | --jobs) [ $# -ge 2 ] || { echo "$1 takes a value" >&2; exit 2; } ;;
    esac
    case "$1" in
    --bin) bin=$2; shift 2 ;;
    --stride) stride=$2; shift 2 ;;
    --at) at=$2; shift 2 ;;
    --spread) spread=1; shift ;;
    --jobs) jobs=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
for count in "$stride" "$jobs"; do
    [[ "$count" =~ ^[1-9][0-9]*$ ]] || { echo "--stride and --jobs take a whole number from 1 up, not '$count'" >&2; exit 2; }
done
[[ "$at" =~ ^([1-9][0-9]*(,|$))*$ ]] || { echo "--at takes statement numbers from 1 up, separated by commas, not '$at'" >&2; exit 2; }
bin=$(cd "$bin" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed_run=1

lay_out() {
    mkdir -p "$1/runtime"
    chmod 700 "$1/runtime"
    "$bin/make-installation" "$1/inst" --release 7.12 >"$1/env"
    cp -a "$1/inst" "$1/pristine"
}

fresh() {
    rm -rf "$1/inst"
    cp -a "$1/pristine" "$1/inst"
}

headless() {
    local worker=$1
    shift
    (
        # shellcheck disable=SC1091
        . "$worker/env"
        export XDG_RUNTIME_DIR="$worker/runtime"
        "$bin/upgrade-headless" "$@"
    ) </dev/null >>"$worker/run.log" 2>&1
}

dump_all() {
    for database in "$1/inst/Data/Kalver800/"*.fdb; do
        echo "== ${database##*/}"
        "$bin/db-dump" --journal-aside "$database"
    done
}

# Goes on after a failed run: from its marker when it left one, else (nothing was changed) anew.
go_on() {
    local worker=$1
    shift
    if [ -f "$worker/inst/Data/zuruzod-upgrade-run.txt" ]; then
        headless "$worker" run --resume "$@"
    else
        headless "$worker" run "$@"
    fi
}

# The check after a run that ended installed: every database as the uninterrupted run left it.
same_as_reference() {
    dump_all "$1" >"$1/dump"
    diff -q "$work/reference" "$1/dump" >/dev/null
}

for w in $(seq 1 "$jobs"); do
    lay_out "$work/w$w"
done

# The uninterrupted run writes the statement map: "N<TAB>PLACE<TAB>DATABASE<TAB>K<TAB>first line".
fresh "$work/w1"
status=0
ZURUZOD_STATEMENT_MAP="$work/map" headless "$work/w1" || status=$?
[ "$status" -eq 0 ] || { echo "the uninterrupted run did not finish ($status)"; cat "$work/w1/run.log"; exit 2; }
dump_all "$work/w1" >"$work/reference"

what_of() {
    awk -F'\t' -v n="$1" '$1 == n { print $2 ", " $3 " #" $4 ": " $5; found = 1 } END { if (!found) print "past the run" }' "$work/map"
}

# One statement K from a fresh installation: one line, held or FAILED.
try_statement() {
    local worker=$1 k=$2 status=0 outcome ok=0
    fresh "$worker"
    ZURUZOD_FAIL_WRITE=$k headless "$worker" || status=$?
    if [ "$status" -eq 0 ]; then
        outcome="let go"
        same_as_reference "$worker" && ok=1
    elif [ "$status" -eq "$failed_run" ]; then
        status=0
        go_on "$worker" || status=$?
        outcome="went on ($status)"
        [ "$status" -eq 0 ] && same_as_reference "$worker" && ok=1
    else
        outcome="the failing run ended with $status"
    fi
    if [ "$ok" -eq 1 ]; then
        echo "statement $k ($(what_of "$k")): $outcome, held"
    else
        echo "statement $k ($(what_of "$k")): $outcome, FAILED"
    fi
}

# The spread's points, "KIND<TAB>UNIT<TAB>PLACE|DATABASE|K" in the order of the run. UNIT is the
# pack the point belongs to (its journal walk counts with it) or the backup, so that one run fails
# the points of one unit only. KIND says which points may fail in one run: the middle statements of
# a pack's database parts all at once (a part's statements do not depend on another part's
# failure); the last statement of a pack's parts, and the last of its journal walk, each in a run of
# its own (a pack that failed writes other rows in its journal walk).
spread_points() {
    awk -F'\t' '
        function unit_of(place) { u = place; sub(/^journal /, "pack ", u); return u }
        {
            key = $2 "|" $3
            if (!(key in count)) { order[++keys] = key; place[key] = $2 }
            count[key] = $4
            if (!($2 in firstOfPlace)) { firstOfPlace[$2] = key "|" $4 }
            lastOfPlace[$2] = key "|" $4
        }
        END {
            for (i = 1; i <= keys; ++i) {
                key = order[i]
                if (place[key] ~ /^pack /) {
                    print "middle\t" unit_of(place[key]) "\t" key "|" int((count[key] + 1) / 2)
                }
            }
            for (p in lastOfPlace) {
                if (p ~ /^pack /) print "last\t" unit_of(p) "\t" lastOfPlace[p]
                if (p ~ /^journal /) print "journal\t" unit_of(p) "\t" lastOfPlace[p]
            }
            if ("backup" in firstOfPlace) {
                print "last\tbackup\t" firstOfPlace["backup"]
                print "journal\tbackup\t" lastOfPlace["backup"]
            }
        }' "$work/map" | sort -t$'\t' -k1,1 -k2,2 -s
}

# One sequence: the points of each unit in one failing run, the units in the order of the chain,
# then a last run that goes on to the end. Prints a line per point: tried (the run failed at it,
# went on, and the sequence ended equal to the uninterrupted run), or not reached.
try_sequence() {
    local worker=$1 points=$2 status=0 fired
    fresh "$worker"
    : >"$worker/fired"
    local first=1
    while IFS=$'\t' read -r unit list; do
        status=0
        rm -f "$worker/map"
        if [ "$first" -eq 1 ]; then
            ZURUZOD_FAIL_STATEMENT="$list" ZURUZOD_STATEMENT_MAP="$worker/map" headless "$worker" || status=$?
            first=0
        else
            ZURUZOD_FAIL_STATEMENT="$list" ZURUZOD_STATEMENT_MAP="$worker/map" go_on "$worker" || status=$?
        fi
        awk -F'\t' '$6 == "failed" { print $2 "|" $3 "|" $4 }' "$worker/map" >>"$worker/fired" 2>/dev/null || true
        if [ "$status" -ne 0 ] && [ "$status" -ne "$failed_run" ]; then
            echo "sequence: the run failing $unit ended with $status, FAILED"
            return
        fi
    done <"$points"
    status=0
    go_on "$worker" || status=$?
    local ok=0
    [ "$status" -eq 0 ] && same_as_reference "$worker" && ok=1
    if [ "$status" -eq 0 ] && [ "$ok" -eq 0 ]; then
        diff "$work/reference" "$worker/dump" | head -5 | sed 's/^/  differs: /' || true
    fi
    while IFS=$'\t' read -r unit list; do
        tr ';' '\n' <<<"$list" | while read -r point; do
            if ! grep -qxF "$point" "$worker/fired"; then
                echo "point $point: not reached"
            elif [ "$ok" -eq 1 ]; then
                echo "point $point: failed, went on, held"
            else
                echo "point $point: failed, went on, FAILED (last run $status)"
            fi
        done
    done <"$points"
}

if [ "$spread" -eq 1 ]; then
    spread_points >"$work/points"
    # A sequence for each kind of point, dealt to the workers; rounds go on with the points that a
    # run did not reach, until each was reached once.
    round=0
    cp "$work/points" "$work/left"
    : >"$work/lines"
    while [ -s "$work/left" ] && [ "$round" -lt 6 ]; do
        round=$((round + 1))
        kinds=$(cut -f1 "$work/left" | sort -u)
        s=0
        for kind in $kinds; do
            s=$((s + 1))
            awk -F'\t' -v kind="$kind" '$1 == kind {
                    list[$2] = list[$2] (list[$2] ? ";" : "") $3
                    if (!($2 in seen)) { seen[$2] = 1; order[++n] = $2 }
                }
                END { for (i = 1; i <= n; ++i) print order[i] "\t" list[order[i]] }' "$work/left" >"$work/sequence$round.$s"
        done
        for w in $(seq 1 "$jobs"); do
            (
                for q in $(seq 1 "$s"); do
                    [ $(((q - 1) % jobs)) -eq $((w - 1)) ] || continue
                    try_sequence "$work/w$w" "$work/sequence$round.$q"
                done >"$work/w$w/round$round"
            ) &
        done
        wait
        cat "$work"/w*/"round$round" | tee -a "$work/lines" | grep -v "not reached" || true
        cat "$work"/w*/"round$round" | sed -n 's/^point \(.*\): not reached$/\1/p' >"$work/unreached"
        awk -F'\t' 'NR == FNR { unreached[$0] = 1; next } ($3 in unreached)' "$work/unreached" "$work/points" >"$work/left"
    done
    while read -r point; do
        echo "point $point: never reached, FAILED"
    done < <(cut -f3 "$work/left") | tee -a "$work/lines"
    grep -v "not reached" "$work/lines" >"$work/tried" || true
else
    if [ -n "$at" ]; then
        tr ',' '\n' <<<"$at" >"$work/statements"
    else
        seq 1 "$stride" "$(wc -l <"$work/map")" >"$work/statements"
    fi
    for w in $(seq 1 "$jobs"); do
        (
            awk -v jobs="$jobs" -v w="$w" '(NR - 1) % jobs == w - 1' "$work/statements" | while read -r k; do
                try_statement "$work/w$w" "$k" | tee -a "$work/w$w/lines"
            done
        ) &
    done
    wait
    cat "$work"/w*/lines >"$work/tried" 2>/dev/null || true
    missing=$(($(wc -l <"$work/statements") - $(wc -l <"$work/tried")))
    [ "$missing" -eq 0 ] || echo "$missing statements left without an answer, FAILED" | tee -a "$work/tried"
fi

tried=$(grep -c -v "left without an answer" "$work/tried" || true)
held=$(grep -c ", held$" "$work/tried" || true)
failed=$(grep -c "FAILED" "$work/tried" || true)
echo "tried $tried, held $held, failed $failed"
[ "$failed" -eq 0 ] && [ "$held" -gt 0 ]
