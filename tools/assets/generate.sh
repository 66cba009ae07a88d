#!/usr/bin/env bash
# Regenerates every file in assets/ from assets/src/ and tools/assets/.
#   tools/assets/generate.sh            everything
#   tools/assets/generate.sh flower     only the named steps (the list in main() of generate.py;
#                                       a name not listed there is refused)
# Needs the "assets" extra of tools/install-deps.sh. Debian's own python3 is
# used on purpose: it is the one that has python3-numpy.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exec /usr/bin/python3 "$here/generate.py" "$@"
