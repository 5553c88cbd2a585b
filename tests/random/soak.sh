#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Random pupils beyond the test command: many sessions on every back end
# whose tree is built, each judged step by step against the recording back
# end, within a time budget per back end. Prints, per back end, sessions,
# steps, steps per second and the differences found (shrunk).
#
#   tests/random/soak.sh [SECONDS] [FIRST_SEED] [BACK_END...]
#
# With BACK_ENDs (recording, qt, chromium, ..., win32, win64) only those.
#
# Trees used where built: build/release (recording, Qt), build/web (the
# page in Chromium, Firefox and WebKit, in the designed layout and at a
# phone's size), build/win32 and build/win64 (under Wine, their prefixes started).
# Under Wine input goes to the window in front: each process plays in a
# prefix with an X server of its own, TALVEX_SOAK_WINE_COPIES of them an
# architecture (default 1; the others are copies, build/ARCH/wine-soak-N),
# both architectures at once, each copy its own seeds.
set -uo pipefail
cd "$(dirname "$0")/../.."
budget=${1:-300}
first=${2:-100000}
shift $(($# < 2 ? $# : 2))
only=("$@")
wanted() { [ ${#only[@]} -eq 0 ] || [[ " ${only[*]} " == *" $1 "* ]]; }
judge=tests/random/judge.py
status=0
soak() { # NAME JOBS ROUND REFERENCE [BACKEND]
    local name=$1 jobs=$2 round=$3 reference=$4 backend=${5:-}
    wanted "$name" || return 0
    echo "== $name ($budget s, seeds from $first)"
    python3 "$judge" --reference "$reference" ${backend:+--backend "$name=$backend"} \
        --seeds "$first:1000000" --steps 80 --jobs "$jobs" --budget "$budget" --round "$round" --shrink-seconds 300 ||
        { status=1; return 1; }
}
if [ -x build/release/tests/random_pupils_recorded ]; then
    soak recording 4 2000 build/release/tests/random_pupils_recorded
    QT_QPA_PLATFORM=offscreen soak qt 4 200 build/release/tests/random_pupils_recorded build/release/tests/random_pupils
fi
if [ -f build/web/tests/random_pupils_recorded.js ]; then
    export TALVEX_NODE_DIR=$PWD/build/web/node
    page=build/web/js-exceptions/tests/random_pupils.html
    for engine in chromium:4 firefox:4 webkit:2 chromium-phone:4 firefox-phone:4 webkit-phone:2; do
        soak "${engine%:*}" "${engine#*:}" 10 "node --no-experimental-fetch build/web/tests/random_pupils_recorded.js" \
            "node tests/driver/web/run_scenarios.mjs $page ${engine%:*}"
    done
fi
copies=${TALVEX_SOAK_WINE_COPIES:-1}
case $copies in ''|*[!0-9]*|0) echo "soak.sh: TALVEX_SOAK_WINE_COPIES must be a positive number" >&2; exit 2 ;; esac
playing=() logs=() started=()
for arch in win32 win64; do
    [ -f "build/$arch/tests/random_pupils.exe" ] && wanted "$arch" || continue
    for copy in $(seq 1 "$copies"); do
        dir=build/$arch/wine
        if [ "$copy" -gt 1 ]; then
            dir=build/$arch/wine-soak-$copy
            [ -e "$dir/ready" ] || cmake/wine-prefix.sh "$arch" "build/$arch/wine" copy-to "$dir"
        fi
        cmake/wine-prefix.sh "$arch" "$dir" start >/dev/null
        run="cmake/wine-run.sh $arch $dir"
        first=$((first + (copy - 1) * 100000)) soak "$arch" 1 10 "$run build/$arch/tests/random_pupils_recorded.exe" \
            "$run build/$arch/tests/random_pupils.exe" >"$dir/soak.log" 2>&1 &
        playing+=($!) logs+=("$dir/soak.log") started+=("$arch $dir")
    done
done
for i in "${!playing[@]}"; do
    wait "${playing[$i]}" || status=1
    cat "${logs[$i]}"
    [[ ${started[$i]} == *wine-soak-* ]] && cmake/wine-prefix.sh ${started[$i]} stop
done
exit $status
