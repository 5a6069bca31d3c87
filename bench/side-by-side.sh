#!/usr/bin/env bash
# Tavrinox beside Flameshot at 1920x1080 and at 3840x2160, each in a fresh X11 test session.
# Needs a build (build/bench/SideBySideBench) and flameshot (Debian: apt-get install flameshot);
# without flameshot it says so and stops.
#   bench/side-by-side.sh [rounds] [build folder]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rounds=${1:-3}
build=${2:-$here/../build}
if ! command -v flameshot >/dev/null 2>&1; then
    echo "side-by-side: flameshot is not installed (Debian: apt-get install flameshot); nothing to compare"
    exit 0
fi
status=0
for geometry in 1920x1080x24 3840x2160x24; do
    "$here/../scripts/with-x11-session.sh" --geometry "$geometry" -- "$build/bench/SideBySideBench" "$rounds" \
        2> >(grep -v -e '^flameshot: info' -e '^QStandardPaths' >&2) || status=1
done
exit $status
