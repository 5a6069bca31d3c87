#!/usr/bin/env bash
# The whole test command: installs packages, builds, runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
cd "$root/build"
# No second try: a test that fails sometimes is a fault of the program or of the test.
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
