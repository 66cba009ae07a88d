"""Tools run to their end, and a process started in a session of its own ended with everything it started."""

import os
import signal
import subprocess
from pathlib import Path

from tests.harness.checks import CheckFailed, HarnessError
from tests.harness.waiting import DEFAULT_TIMEOUT, wait_for


def run_tool(args, env, timeout=DEFAULT_TIMEOUT):
    try:
        done = subprocess.run(args, env=env, capture_output=True, timeout=timeout)
    except FileNotFoundError as error:
        raise HarnessError(f"{args[0]} is not installed (tools/install-deps.sh installs it)") from error
    if done.returncode != 0:
        raise HarnessError(f"{' '.join(map(str, args))} failed with {done.returncode}: "
                           f"{done.stderr.decode(errors='replace').strip()}")
    return done.stdout


def group_members(group):
    """The living processes of a process group; one that has ended and waits to be reaped is gone."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            state, _parent, member_of = Path(f"/proc/{entry}/stat").read_text().rsplit(")", 1)[1].split()[:3]
        except (OSError, ValueError):
            continue
        if state != "Z" and int(member_of) == group:
            members.append(int(entry))
    return members


def end_process_group(process, grace=3.0):
    """Stops a process started in its own session, with everything it started.

    The whole group, not its leader alone: a leader that goes at once when
    asked (runuser, dbus-run-session) may leave behind one that would not.
    """
    def ended():
        return process.poll() is not None and not group_members(process.pid)
    for sig in (signal.SIGTERM, signal.SIGKILL):
        if ended():
            return
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            pass
        try:
            wait_for(ended, grace, f"process group {process.pid} to end")
            return
        except CheckFailed:
            continue
