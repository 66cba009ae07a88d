# Sourced, not run: what the legs that work in a Debian root of another
# release share. A root is made once by debootstrap from this machine's own
# mirror and kept under build/roots/ while it is complete; the processes
# started in it and the file systems mounted under it are found and ended
# from their folder, also those a run killed by SIGKILL left behind.
# Needs root (debootstrap, chroot, mount) and the Debian mirror; installs
# debootstrap when it is missing.
# shellcheck shell=bash
set -euo pipefail

# The main archive this machine installs from (not its security archive):
# roots are made from the same mirror, the only one a CI machine may reach.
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

# The debootstrap script of a suite. A suite newer than this machine's
# debootstrap knows (testing, as forky is while Debian 12 is stable) is
# made the way sid is.
debootstrap_script_of() {
  local scripts=/usr/share/debootstrap/scripts
  if [ -e "$scripts/$1" ]; then
    echo "$scripts/$1"
  else
    echo "$scripts/sid"
  fi
}

# apt's options for a suite's root, one a line. The mirror serves testing
# as a dated snapshot whose Release file has expired; a stable release's
# lists carry no end date, so there apt checks as it always does.
apt_options_of() {
  if [ "$(debootstrap_script_of "$1")" = /usr/share/debootstrap/scripts/sid ]; then
    echo "-oAcquire::Check-Valid-Until=false"
  fi
}

# Every process whose root is the folder $1 was started in it by one of
# these legs (or by a run of one killed before it could clean up).
processes_in_root() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$1" ] && echo "${p#/proc/}"
  done
  return 0
}

# stop_processes_in_root DIR: SIGTERM, then SIGKILL ten seconds later, each by its process id.
stop_processes_in_root() {
  local pids
  mapfile -t pids < <(processes_in_root "$1")
  [ ${#pids[@]} -eq 0 ] && return 0
  kill -TERM "${pids[@]}" 2>/dev/null || true
  for _ in $(seq 50); do
    mapfile -t pids < <(processes_in_root "$1")
    [ ${#pids[@]} -eq 0 ] && return 0
    sleep 0.2
  done
  kill -KILL "${pids[@]}" 2>/dev/null || true
  sleep 0.5
}

# mounts_under DIR: the mount points at and below DIR, deepest first.
mounts_under() {
  awk -v top="$1" '$5 == top || index($5, top "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

# unmount_all_under_root DIR: every mount below DIR (and DIR itself, when
# it is one), deepest first, so /dev's goes after those mounted inside it.
unmount_all_under_root() {
  local m
  mounts_under "$1" | while read -r m; do
    umount "$m" 2>/dev/null || umount --lazy "$m"
  done
}

# remove_root DIR: removes the folder, never through a mount: a bind mount
# of /tmp or /dev on the same disk is one file system to rm.
remove_root() {
  if [ -n "$(mounts_under "$1")" ]; then
    echo "refusing to remove $1: something is still mounted in it" >&2
    return 1
  fi
  rm -rf --one-file-system "$1"
}

# make_root SUITE DIR FRESH: a minimal root of SUITE in DIR, made unless a
# complete one is there already (FRESH true: made again anyway). DIR.complete
# is written once debootstrap has finished: a root without it is half made.
make_root() {
  local suite="$1" dir="$2" fresh="$3"
  if $fresh || [ ! -e "$dir.complete" ]; then
    rm -f "$dir.complete"
    remove_root "$dir"
    if ! command -v debootstrap >/dev/null; then
      DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        -o DPkg::Lock::Timeout=600 debootstrap
    fi
    mkdir -p "$(dirname "$dir")"
    debootstrap --variant=minbase "$suite" "$dir" "$(mirror_of_this_machine)" "$(debootstrap_script_of "$suite")"
    # Packages install as in an image, not on a running system: their
    # services (dbus and the like) are not started inside the root.
    printf '#!/bin/sh\nexit 101\n' >"$dir/usr/sbin/policy-rc.d"
    chmod 755 "$dir/usr/sbin/policy-rc.d"
    touch "$dir.complete"
  fi
  grep -qx "VERSION_CODENAME=$suite" "$dir/etc/os-release" || { echo "$dir is not a $suite root" >&2; return 1; }
}
