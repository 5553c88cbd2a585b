# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run a test under a server of its own: a
# scratch folder ($scratch) and the server, both gone when the script ends.
#   serve READY COMMAND [ARGUMENTS...]
# starts the server, its output in $scratch/server.log, and returns once
# the shell command READY succeeds.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/server.XXXXXX")
server=
finish() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$scratch"
}
trap finish EXIT
serve() {
    ready=$1
    shift
    "$@" >"$scratch/server.log" 2>&1 &
    server=$!
    tries=0
    until eval "$ready"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 200 ] || ! kill -0 "$server" 2>/dev/null; then
            cat "$scratch/server.log" >&2
            echo "did not start: $*" >&2
            exit 1
        fi
        sleep 0.05
    done
}
