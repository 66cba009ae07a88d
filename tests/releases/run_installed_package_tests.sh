#!/usr/bin/env bash
# The Debian package installed, played and removed on Debian 12 (bookworm),
# 13 (trixie) and testing (forky), the three side by side: for each, a
# minimal root made by debootstrap from this machine's mirror, the package
# installed into a copy of it with apt-get alone (`apt-get install
# ./krampliki_VERSION_amd64.deb`, which brings whatever its Depends and
# their Recommends name), then the end-to-end cases labelled desktop run
# from here against the program installed in the root, on this machine's
# X servers, window managers and compositors; then `apt-get remove`, after
# which none of the package's files may be left in the root.
#
# Each release keeps under build/roots/: <suite>-minbase, the root as
# debootstrap made it (made again only when incomplete, or with --fresh);
# <suite>-archives, the packages apt downloaded, so a rerun downloads only
# what the mirror changed; and <suite>-package, the copy the package went
# into (an overlay over the minimal root, else a copy of it), kept after a
# failure for a look, removed after a pass. Each release's log, lists of
# files and screenshots go to build/releases/<suite>/.
#
# Each release runs in a mount namespace of its own: what it mounts (the
# overlay, /dev, /proc, /sys, and this machine's /tmp, where the X servers'
# sockets and the cases' folders are, and /run/user) is seen by nothing
# else on the machine and goes with it; every process in that namespace is
# ended by its process id when the release ends, however it ends (a run
# killed whole with SIGKILL: at the next run, by the mark its processes
# carry in their environment).
# Needs root (debootstrap, chroot, mount, unshare), the Debian mirror, the
# package from `cmake --workflow --preset deb`, and the development build
# (build/linux) with the end-to-end cases and their tools; the desktops as
# tools/install-deps.sh desktops installs them. Exit status 0 when every
# release passed.
#   tests/releases/run_installed_package_tests.sh [--fresh] [--deb FILE] [--build-dir DIR]
#       [--label LABEL]... [--keep] [SUITE...]        (default: bookworm trixie forky)
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=tests/releases/roots.sh
. "$repo/tests/releases/roots.sh"
script="$repo/tests/releases/run_installed_package_tests.sh"
files_check="$repo/tests/releases/package_files.py"
started=$SECONDS

usage() {
  echo "usage: $0 [--fresh] [--deb FILE] [--build-dir DIR] [--label LABEL]... [--keep] [SUITE...]" >&2
  exit 2
}

fresh=false
keep=false
deb=""
build_dir="$repo/build/linux"
labels=()
suites=()
inside=""
while [ $# -gt 0 ]; do
  case "$1" in
    --fresh) fresh=true ;;
    --keep) keep=true ;;
    --deb) [ $# -ge 2 ] || usage; deb="$2"; shift ;;
    --build-dir) [ $# -ge 2 ] || usage; build_dir="$2"; shift ;;
    --label) [ $# -ge 2 ] || usage; labels+=("$2"); shift ;;
    # The part of one release that runs inside its own mount namespace.
    --in-namespace) [ $# -ge 2 ] || usage; inside="$2"; shift ;;
    -*) usage ;;
    *) suites+=("$1") ;;
  esac
  shift
done
[ ${#labels[@]} -gt 0 ] || labels=(desktop)
[ ${#suites[@]} -gt 0 ] || suites=(bookworm trixie forky)
[ "$(id -u)" -eq 0 ] || { echo "$0: debootstrap, chroot and mount need root" >&2; exit 2; }

# The folders of one release.
pristine_of() { echo "$repo/build/roots/$1-minbase"; }
package_root_of() { echo "$repo/build/roots/$1-package"; }
archives_of() { echo "$repo/build/roots/$1-archives"; }
out_of() { echo "$repo/build/releases/$1"; }
# The package as this run found it: copied once, so that a build of the
# package meanwhile changes nothing for the releases still running.
run_deb="$repo/build/releases/package/krampliki_amd64.deb"

# Every process in the mount namespace $1 (an id as /proc/PID/ns/mnt reads);
# with $2, only those whose environment carries the run's mark $2.
processes_in_namespace() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/ns/mnt" 2>/dev/null)" = "$1" ] || continue
    if [ -n "${2:-}" ] && ! tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "KRAMPLIKI_RELEASE_RUN=$2"; then
      continue
    fi
    echo "${p#/proc/}"
  done
  return 0
}

# end_namespace ID [MARK]: its processes (those with the mark, if given)
# ended by their ids, SIGTERM first, then SIGKILL.
end_namespace() {
  local pids
  mapfile -t pids < <(processes_in_namespace "$@")
  [ ${#pids[@]} -eq 0 ] && return 0
  kill -TERM "${pids[@]}" 2>/dev/null || true
  sleep 2
  mapfile -t pids < <(processes_in_namespace "$@")
  [ ${#pids[@]} -eq 0 ] || kill -KILL "${pids[@]}" 2>/dev/null || true
}

# --- one release, inside its mount namespace ------------------------------------

in_namespace() {
  local suite="$1"
  local pristine work archives out root
  pristine="$(pristine_of "$suite")"
  work="$(package_root_of "$suite")"
  archives="$(archives_of "$suite")"
  out="$(out_of "$suite")"
  root="$work/root"
  local namespace cases=""
  namespace="$(readlink /proc/self/ns/mnt)"
  # For the script outside, should this release not end by itself, and for
  # the next run, should all of this one be killed: the namespace, and the
  # mark every process started from here inherits (a namespace's id may be
  # another's once this one is gone).
  KRAMPLIKI_RELEASE_RUN="$suite-$$-$(date +%s%N)"
  export KRAMPLIKI_RELEASE_RUN
  echo "$namespace $KRAMPLIKI_RELEASE_RUN" >"$out/namespace"
  mapfile -t apt_options < <(apt_options_of "$suite")

  phase() { echo "=== $suite, $1 (at $((SECONDS - started)) s)"; }
  # in_root COMMAND...: run in the root with only the environment a root
  # shell of it would have.
  in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
  }
  apt_in_root() { in_root apt-get "${apt_options[@]}" -y -q "$@"; }

  # shellcheck disable=SC2317  # run by the trap
  release_ends() {
    local status=$? pids
    set +e
    # The cases first, whose own clean-up ends the servers they started.
    if [ -n "$cases" ] && kill -0 -- "-$cases" 2>/dev/null; then
      kill -TERM -- "-$cases" 2>/dev/null
      for _ in $(seq 100); do kill -0 -- "-$cases" 2>/dev/null || break; sleep 0.2; done
      kill -KILL -- "-$cases" 2>/dev/null
    fi
    stop_processes_in_root "$root"
    # Whatever else is left in the namespace is this release's: all of it
    # was started from here.
    mapfile -t pids < <(processes_in_namespace "$namespace" | grep -vx -e "$$" -e "$BASHPID")
    if [ ${#pids[@]} -gt 0 ]; then
      kill -TERM "${pids[@]}" 2>/dev/null
      sleep 2
      mapfile -t pids < <(processes_in_namespace "$namespace" | grep -vx -e "$$" -e "$BASHPID")
      [ ${#pids[@]} -eq 0 ] || kill -KILL "${pids[@]}" 2>/dev/null
    fi
    unmount_all_under_root "$work"
    if [ "$status" -eq 0 ] && ! $keep; then
      remove_root "$work"
    fi
    echo "=== $suite: $((SECONDS - started)) s, exit status $status"
    exit "$status"
  }
  trap release_ends EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM

  # Another run of the same release waits for this one.
  exec 9>"$pristine.lock"
  flock 9

  if $fresh || [ ! -e "$pristine.complete" ]; then
    phase "making the minimal root"
  else
    phase "reusing the minimal root ${pristine#"$repo"/}"
  fi
  make_root "$suite" "$pristine" "$fresh"

  phase "the package's root"
  # Left by a run killed before its clean-up: in another namespace, so
  # mounted no longer, but perhaps with processes still in it.
  stop_processes_in_root "$root"
  unmount_all_under_root "$work"
  remove_root "$work"
  mkdir -p "$work/upper" "$work/work" "$root"
  if mount -t overlay overlay -o "lowerdir=$pristine,upperdir=$work/upper,workdir=$work/work" "$root" 2>/dev/null; then
    echo "an overlay over ${pristine#"$repo"/}"
  else
    # An overlay's upper folder cannot lie on every file system (not on
    # another overlay, as in some containers): a copy serves as well.
    echo "a copy of ${pristine#"$repo"/} (no overlay here)"
    cp -a --reflink=auto "$pristine/." "$root/"
  fi
  mkdir -p "$archives/partial"
  mount --bind "$archives" "$root/var/cache/apt/archives"
  mount --rbind /dev "$root/dev"
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  # The X servers' sockets, the cases' own folders (TEMP, a compositor's
  # runtime folder with its Wayland socket and X authority) and the game's
  # own folder under /tmp are this machine's; so is /run/user.
  mount --bind /tmp "$root/tmp"
  if [ -d /run/user ]; then
    mkdir -p "$root/run/user"
    mount --bind /run/user "$root/run/user"
  fi
  cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

  phase "apt-get install ./$deb_name"
  cp "$run_deb" "$root/root/$deb_name"
  apt_in_root update
  /usr/bin/python3 -B "$files_check" snapshot "$root" "$out/files-before.txt"
  in_root sh -c 'cd /root && exec apt-get "$@"' apt-get "${apt_options[@]}" -y -q install "./$deb_name"
  rm -f "$root/root/$deb_name"
  # Only what the mirror still serves stays in the cache.
  apt_in_root autoclean >/dev/null
  in_root dpkg-query -L krampliki >"$out/files-of-the-package.txt"
  # shellcheck disable=SC2016  # dpkg-query's own fields
  in_root dpkg-query -W -f '${Package} ${Version}\n' krampliki libsdl2-2.0-0 libsdl3-0 2>/dev/null || true
  # shellcheck disable=SC2016  # dpkg-query's own fields
  echo "$(in_root dpkg-query -W -f '${Package}\n' | wc -l) packages installed in the root"
  [ -x "$root/usr/games/krampliki" ] || { echo "the package installed no /usr/games/krampliki" >&2; exit 1; }

  local label status=0
  for label in "${labels[@]}"; do
    phase "the end-to-end cases labelled $label"
    # In a process group of its own, so that the clean-up can end the
    # runner and the case it is in.
    set -m
    /usr/bin/python3 -B "$repo/tests/e2e/run_cases_with.py" --build-dir "$build_dir" --label "$label" \
      --program /usr/games/krampliki --launcher chroot --launcher "$root" --out "$out/e2e" &
    cases=$!
    set +m
    wait "$cases" || status=1
    cases=""
  done

  phase "apt-get remove krampliki"
  stop_processes_in_root "$root"
  apt_in_root remove krampliki
  /usr/bin/python3 -B "$files_check" removed "$root" "$out/files-before.txt" "$out/files-of-the-package.txt" || status=1
  exit "$status"
}

if [ -n "$inside" ]; then
  deb_name="$(cat "$(out_of "$inside")/deb-name")"
  in_namespace "$inside"
fi

# --- the releases side by side --------------------------------------------------

if [ -z "$deb" ]; then
  packages=("$repo"/build/deb/krampliki_*_amd64.deb)
  deb="${packages[0]}"
fi
[ -f "$deb" ] || { echo "$0: no package $deb: cmake --workflow --preset deb builds it" >&2; exit 2; }
[ -f "$build_dir/CTestTestfile.cmake" ] ||
  { echo "$0: no development build in $build_dir: cmake --preset linux && cmake --build --preset linux" >&2; exit 2; }
for suite in "${suites[@]}"; do
  case "$suite" in
    *[!a-z0-9]* | "") echo "$0: $suite is not a Debian release's name" >&2; exit 2 ;;
  esac
done
mkdir -p "$(dirname "$run_deb")"
cp "$deb" "$run_deb"

declare -A pid_of=()
# shellcheck disable=SC2317  # run by the trap
releases_end() {
  local status=$? suite namespace
  set +e
  [ ${#pid_of[@]} -eq 0 ] || echo "=== stopped with ${!pid_of[*]} still running (exit status $status)"
  for suite in "${!pid_of[@]}"; do
    kill -TERM "${pid_of[$suite]}" 2>/dev/null
  done
  for suite in "${!pid_of[@]}"; do
    for _ in $(seq 150); do kill -0 "${pid_of[$suite]}" 2>/dev/null || break; sleep 0.2; done
    # A release that could not end itself: its processes by their ids.
    read -r namespace _ <"$(out_of "$suite")/namespace" 2>/dev/null || namespace=""
    if [ -n "$namespace" ] && [ "$namespace" != "$(readlink /proc/self/ns/mnt)" ]; then
      end_namespace "$namespace"
    fi
  done
  exit "$status"
}
trap releases_end EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

echo "=== the package $(basename "$deb") on ${suites[*]}, side by side; logs in build/releases/<suite>/log"
for suite in "${suites[@]}"; do
  out="$(out_of "$suite")"
  # What a run killed whole (SIGKILL to every process of this script) left
  # running: the cases' servers, in a namespace seen by nothing else.
  if read -r namespace mark <"$out/namespace" 2>/dev/null && [ -n "${mark:-}" ]; then
    end_namespace "$namespace" "$mark"
  fi
  rm -rf "$out"
  mkdir -p "$out"
  # The name apt is given, as a parent's download keeps it.
  basename "$deb" >"$out/deb-name"
  args=()
  $fresh && args+=(--fresh)
  $keep && args+=(--keep)
  for label in "${labels[@]}"; do args+=(--label "$label"); done
  # Its own process group: a Ctrl-C reaches this script alone, which ends
  # each release in order.
  set -m
  unshare --mount --propagation private -- bash "$script" --in-namespace "$suite" --build-dir "$build_dir" \
    "${args[@]}" >"$out/log" 2>&1 &
  pid_of[$suite]=$!
  set +m
done

failed=()
for suite in "${suites[@]}"; do
  if wait "${pid_of[$suite]}"; then
    result=passed
  else
    result="FAILED with $?"
    failed+=("$suite")
  fi
  unset "pid_of[$suite]"
  echo "=== $suite $result"
  grep -E '^=== ' "$(out_of "$suite")/log" | sed 's/^/    /'
done
for suite in "${failed[@]}"; do
  echo "=== $suite: what failed (build/releases/$suite/log)"
  grep -E 'FAILED|^E:|error' "$(out_of "$suite")/log" | head -n 60 || true
  echo "--- the last lines of its log"
  tail -n 40 "$(out_of "$suite")/log"
done
echo "=== ${#suites[@]} releases in $((SECONDS - started)) s; ${#failed[@]} failed${failed[*]:+: ${failed[*]}}"
[ ${#failed[@]} -eq 0 ]
