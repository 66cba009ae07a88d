#!/usr/bin/env bash
# Checks that every C and C++ source is laid out as .clang-format says, and
# names each file and line that is not; with --fix, lays them out so.
#   tools/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
    clang-format -i "${files[@]}"
else
    clang-format --dry-run --Werror "${files[@]}"
fi
