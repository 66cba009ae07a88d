#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Linux program's
# unit, behaviour, asset and end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset linux
cmake --build --preset linux
ctest --preset linux
