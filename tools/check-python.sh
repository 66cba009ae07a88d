#!/usr/bin/env bash
# Checks every Python file of the project with pyflakes: no name imported or
# assigned and never used, none used and never defined, no import that
# shadows another; names each file and line where it finds one.
#   tools/check-python.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# The files git knows and those not yet added, but none it ignores (build/).
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.py')
pyflakes3 "${files[@]}"
