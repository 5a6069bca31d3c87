#!/usr/bin/env bash
# The whole test command: installs packages, builds, runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
cd "$root/build"
# The X11 sessions share the machine with hundreds of unit tests; a test that failed is run once
# more, and the output of both runs stays in the log.
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 --repeat until-pass:2
