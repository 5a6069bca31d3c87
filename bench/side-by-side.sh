#!/usr/bin/env bash
# Tavrinox beside Flameshot at 1920x1080 and at 3840x2160, each in a fresh X11 test session, first
# on the machine as it is, then again beside 8 busy loops (one per core of the machine this was
# written on), as on a desktop busy with a build.
# Needs a build (build/bench/SideBySideBench) and flameshot (Debian: apt-get install flameshot);
# without flameshot it says so and stops.
#   bench/side-by-side.sh [rounds] [build folder] [--no-long-idle]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rounds=${1:-3}
build=${2:-$here/../build}
shift $(( $# < 2 ? $# : 2 ))
if ! command -v flameshot >/dev/null 2>&1; then
    echo "side-by-side: flameshot is not installed (Debian: apt-get install flameshot); nothing to compare"
    exit 0
fi
busy=()
stop_busy() {
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
    busy=()
}
trap stop_busy EXIT
status=0
for load in "as it is" "beside 8 busy loops"; do
    if [ "$load" != "as it is" ]; then
        for _ in 1 2 3 4 5 6 7 8; do
            ( while :; do :; done ) &
            busy+=($!)
        done
    fi
    echo "side-by-side: the machine $load"
    for geometry in 1920x1080x24 3840x2160x24; do
        "$here/../scripts/with-x11-session.sh" --geometry "$geometry" -- "$build/bench/SideBySideBench" "$rounds" "$@" \
            2> >(grep -v -e '^flameshot: info' -e '^QStandardPaths' >&2) || status=1
    done
done
stop_busy
exit $status
