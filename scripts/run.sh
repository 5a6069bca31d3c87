#!/usr/bin/env bash
# Builds and starts the application.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
if [ ! -x "$root/build/app/tavrinox" ]; then
  echo "The application program is not part of the build yet; the libraries and tests were built." >&2
  exit 1
fi
exec "$root/build/app/tavrinox" "$@"
