#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Random pupils beyond the test command: many sessions on every back end
# whose tree is built, each judged step by step against the recording back
# end, within a time budget per back end. Prints, per back end, sessions,
# steps, steps per second and the differences found (shrunk).
#
#   tests/random/soak.sh [SECONDS] [FIRST_SEED]
#
# Trees used where built: build/release (recording, Qt), build/web (the
# page in Chromium, Firefox and WebKit, in the designed layout and at a
# phone's size), build/win32 and build/win64 (under Wine, their prefixes started).
set -uo pipefail
cd "$(dirname "$0")/../.."
budget=${1:-300}
first=${2:-100000}
judge=tests/random/judge.py
status=0
soak() { # NAME JOBS ROUND REFERENCE [BACKEND]
    local name=$1 jobs=$2 round=$3 reference=$4 backend=${5:-}
    echo "== $name ($budget s)"
    python3 "$judge" --reference "$reference" ${backend:+--backend "$name=$backend"} \
        --seeds "$first:1000000" --steps 80 --jobs "$jobs" --budget "$budget" --round "$round" --shrink-seconds 300 || status=1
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
for arch in win32 win64; do
    [ -f "build/$arch/tests/random_pupils.exe" ] || continue
    cmake/wine-prefix.sh "$arch" "build/$arch/wine" start >/dev/null
    soak "$arch" 1 10 "cmake/wine-run.sh $arch build/$arch/wine build/$arch/tests/random_pupils_recorded.exe" \
        "cmake/wine-run.sh $arch build/$arch/wine build/$arch/tests/random_pupils.exe"
done
exit $status
