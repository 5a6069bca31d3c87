#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the current X display.
# Arguments are passed to the program (e.g. --open-main-window).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
  echo "Tavrinox needs an X11 display: start it from an X11 desktop session (DISPLAY is not set)." >&2
  exit 1
fi
bash "$root/scripts/install-deps.sh"
build="$root/build"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
fi
cmake --build "$build" --target tavrinox --parallel "$(nproc)"
if ! xdpyinfo >/dev/null 2>&1; then
  echo "Tavrinox needs an X11 display it can open; $DISPLAY does not answer." >&2
  exit 1
fi
exec "$build/app/tavrinox" "$@"
