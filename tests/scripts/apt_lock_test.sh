#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/setup.sh's apt_get while another apt holds its lock: it waits for
# the lock and says so once, and gives up after apt_lock_wait seconds
# naming what holds it. apt runs on private lists, cache and dpkg status
# (no sources, a package already installed), so nothing is installed, no
# root is needed, and the machine's own apt is never locked.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/dpkg"
cp /var/lib/dpkg/status "$work/dpkg/status"
touch "$work/lists/lock" "$work/dpkg/lock-frontend"
installed=bash  # always installed
private=(-o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o "Dir::State::status=$work/dpkg/status"
    -o "Dir::Etc::sourcelist=$work/no-sources" -o "Dir::Etc::sourceparts=$work/no-sources.d")
mkdir -p "$work/no-sources.d"
: >"$work/no-sources"

# Holds LOCK as apt does (fcntl) for SECONDS, writing "released" when it lets go.
hold() {
    rm -f "$work/held" "$work/released"
    python3 -c '
import fcntl, sys, time
lock = open(sys.argv[1], "w")
fcntl.lockf(lock, fcntl.LOCK_EX)
open(sys.argv[3] + "/held", "w").close()
time.sleep(float(sys.argv[2]))
open(sys.argv[3] + "/released", "w").close()' "$1" "$2" "$work" &
    while [ ! -e "$work/held" ]; do sleep 0.1; done
}
# Runs apt_get with the lock wait given; its messages go to $work/said.
apt_get_waiting() {
    local wait=$1
    shift
    (. "$src/scripts/setup.sh"; sudo=(); apt_log=$work/apt.log apt_lock_wait=$wait; apt_get "${private[@]}" "$@") 2>"$work/said"
}
failures=0
fail() { echo "FAIL: $*"; sed 's/^/  said: /' "$work/said"; failures=$((failures + 1)); }

#    lock                  held  wait  command               outcome
cases="lists/lock          3     60    update                waits
       dpkg/lock-frontend  3     60    install               waits
       lists/lock          30    2     update                gives-up
       dpkg/lock-frontend  30    2     install               gives-up
       -                   0     60    update                at-once
       -                   0     60    install               at-once"
while read -r lock held wait command outcome; do
    name="apt-get $command, ${lock/#-/no lock} held ${held} s, waiting at most ${wait} s"
    before=$failures
    [ "$lock" = - ] || hold "$work/$lock" "$held"
    args=("$command")
    [ "$command" = install ] && args+=(-y "$installed")
    status=0
    apt_get_waiting "$wait" "${args[@]}" || status=$?
    busy=$(grep -c 'apt is busy' "$work/said" || true)
    case $outcome in
        waits)
            [ $status -eq 0 ] || fail "$name: ended with $status"
            [ -e "$work/released" ] || fail "$name: returned before the lock was let go"
            [ "$busy" -eq 1 ] || fail "$name: said it waits $busy times, not once"
            grep -q "apt is busy (.*$work/$lock.*held by process" "$work/said" || fail "$name: did not name the lock and its holder"
            ;;
        gives-up)
            [ $status -ne 0 ] || fail "$name: succeeded while the lock was held"
            [ ! -e "$work/released" ] || fail "$name: waited past its limit"
            grep -q 'another apt still holds its lock' "$work/said" || fail "$name: did not say why it gave up"
            ;;
        at-once)
            [ $status -eq 0 ] || fail "$name: ended with $status"
            [ "$busy" -eq 0 ] || fail "$name: said it waits with no lock held"
            ;;
    esac
    kill $(jobs -p) 2>/dev/null || true
    wait 2>/dev/null || true
    [ $failures -ne $before ] || echo "ok: $name"
done <<<"$cases"
[ $failures -eq 0 ]
