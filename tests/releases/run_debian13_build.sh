#!/usr/bin/env bash
# Builds the committed project on Debian 13 (trixie) and runs its fast suite
# (every test not labelled e2e), the way a fresh trixie machine does with the
# README's own commands: a minimal trixie root made by debootstrap from this
# machine's Debian mirror, a fresh clone of this repository's HEAD in it,
# and inside it tools/install-deps.sh, the linux preset's configure and
# build, and ctest. The root is kept in build/roots/trixie and reused while
# it is complete (the packages install-deps put there stay, so a rerun
# installs only what was added since); --fresh makes it again.
# Needs root (debootstrap, chroot, mount), git, and the Debian mirror;
# installs debootstrap when it is missing. Every mount and every process
# of the root ends with the script, also when it fails or is killed.
#   tests/releases/run_debian13_build.sh [--fresh]
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=tests/releases/roots.sh
. "$repo/tests/releases/roots.sh"
started=$SECONDS
suite=trixie
dir="$repo/build/roots/$suite"
# Written once debootstrap has finished: a root without it is half made.
complete="$dir.complete"
jobs="$(nproc)"

fresh=false
case "${1:-}" in
  --fresh) fresh=true ;;
  "") ;;
  *) echo "usage: $0 [--fresh]" >&2; exit 2 ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "$0: debootstrap and chroot need root" >&2; exit 2; }

cleanup() {
  local status=$?
  set +e
  stop_processes_in_root "$dir"
  unmount_all_under_root "$dir"
  echo "=== debian 13 leg: $((SECONDS - started)) s with $jobs cores, exit status $status"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# phase NAME: prints how long the leg has run when each step begins.
phase() { echo "=== debian 13, $1 (at $((SECONDS - started)) s)"; }

# A run killed by SIGKILL leaves its mounts and processes behind: end them
# before the root is used or removed (rm must never reach the host's /dev).
stop_processes_in_root "$dir"
unmount_all_under_root "$dir"

if $fresh || [ ! -e "$complete" ]; then
  phase "making the root"
else
  phase "reusing the root in ${dir#"$repo"/}"
fi
make_root "$suite" "$dir" "$fresh"
# The names the mirror has may have moved since the root was made.
cp -L /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true

phase "cloning HEAD ($(git -C "$repo" rev-parse --short HEAD))"
rm -rf --one-file-system "$dir/root/krampliki"
git clone --quiet --no-hardlinks "$repo" "$dir/root/krampliki"

mount --bind /dev "$dir/dev"
mount -t proc proc "$dir/proc"

# Job control gives the chroot its own process group, so it gets the
# signals the suite's tests send with the default actions (an asynchronous
# command of a shell without it ignores SIGINT), and `wait` returns at once
# when this script is told to stop, where a foreground command would not.
set -m
# shellcheck disable=SC2016  # the inner script expands its own variables
chroot "$dir" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -c '
    set -euo pipefail
    cd /root/krampliki
    phase() { echo "=== debian 13, $1 (at $(($(date +%s) - $0)) s)"; }
    phase "tools/install-deps.sh"
    tools/install-deps.sh
    phase "configure and build ($(g++ -dumpfullversion), SDL $(pkg-config --modversion sdl2))"
    cmake --preset linux && cmake --build --preset linux
    phase "the fast suite, ctest -LE e2e -j $1"
    ctest --preset linux -LE e2e -j "$1"
  ' "$(($(date +%s) - (SECONDS - started)))" "$jobs" &
wait $!
