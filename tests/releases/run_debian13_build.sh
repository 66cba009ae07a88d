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

# The main archive this machine installs from (not its security archive):
# the root is made from the same mirror, the only one a CI machine may reach.
mirror_of_this_machine() {
  local sources=/etc/apt/sources.list.d/debian.sources uri=""
  if [ -r "$sources" ]; then
    uri="$(awk -v RS= '!/Suites:[^\n]*-security/ && match($0, /URIs:[ \t]*[^ \t\n]+/) {
             print substr($0, RSTART, RLENGTH); exit }' "$sources" | sed 's/^URIs:[ \t]*//')"
  fi
  if [ -z "$uri" ] && [ -r /etc/apt/sources.list ]; then
    uri="$(awk '$1 == "deb" && !/security/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' \
             /etc/apt/sources.list)"
  fi
  echo "${uri:-http://deb.debian.org/debian}"
}

# Every process whose root is ours was started in it by this script (or by
# a run of it that was killed before it could clean up).
processes_in_root() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$dir" ] && echo "${p#/proc/}"
  done
  return 0
}

stop_processes_in_root() {
  local pids
  mapfile -t pids < <(processes_in_root)
  [ ${#pids[@]} -eq 0 ] && return 0
  kill -TERM "${pids[@]}" 2>/dev/null || true
  for _ in $(seq 50); do
    mapfile -t pids < <(processes_in_root)
    [ ${#pids[@]} -eq 0 ] && return 0
    sleep 0.2
  done
  kill -KILL "${pids[@]}" 2>/dev/null || true
  sleep 0.5
}

# Deepest first, so /dev's bind mount goes after anything mounted below it.
unmount_all_under_root() {
  local m
  awk -v top="$dir/" 'index($5, top) == 1 { print $5 }' /proc/self/mountinfo | sort -r | while read -r m; do
    umount "$m" 2>/dev/null || umount --lazy "$m"
  done
}

cleanup() {
  local status=$?
  set +e
  stop_processes_in_root
  unmount_all_under_root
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
stop_processes_in_root
unmount_all_under_root

if $fresh || [ ! -e "$complete" ]; then
  phase "making the root"
  rm -f "$complete"
  rm -rf --one-file-system "$dir"
  if ! command -v debootstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
      -o DPkg::Lock::Timeout=600 debootstrap
  fi
  mkdir -p "$(dirname "$dir")"
  debootstrap --variant=minbase "$suite" "$dir" "$(mirror_of_this_machine)"
  # Packages install as in an image, not on a running system: their
  # services (dbus and the like) are not started inside the root.
  printf '#!/bin/sh\nexit 101\n' >"$dir/usr/sbin/policy-rc.d"
  chmod 755 "$dir/usr/sbin/policy-rc.d"
  touch "$complete"
else
  phase "reusing the root in ${dir#"$repo"/}"
fi
grep -qx "VERSION_CODENAME=$suite" "$dir/etc/os-release" || { echo "$dir is not a $suite root" >&2; exit 1; }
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
