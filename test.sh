#!/usr/bin/env bash
# Fresh Debian 12: installs what is missing, builds and runs every test.
set -euo pipefail
ZENTU_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$ZENTU_ROOT/scripts/setup.sh"

zentu_install_packages
zentu_build "$ZENTU_ROOT/build"
ctest --test-dir "$ZENTU_ROOT/build" --output-on-failure --timeout 600
