"""The harness ends a rig's whole process group, also what a leader that went at once leaves behind.

Each case makes a small group: a leader and a member it started that would
outlive it, as sway outlived runuser in one run.
"""

import os
import signal
import subprocess
import unittest

from tests.harness.processes import end_process_group, group_members
from tests.harness.waiting import wait_for


class EndProcessGroupTest(unittest.TestCase):
    def start_group(self, script):
        leader = subprocess.Popen(["sh", "-c", script], start_new_session=True)
        self.addCleanup(self.kill_what_is_left, leader)
        return leader

    @staticmethod
    def kill_what_is_left(leader):
        for member in group_members(leader.pid):
            os.kill(member, signal.SIGKILL)
        leader.poll()

    def test_a_member_deaf_to_sigterm_goes_with_its_leader(self):
        # The leader goes at the first SIGTERM; the member ignores it.
        leader = self.start_group("(trap '' TERM; exec sleep 60) & exec sleep 60")
        wait_for(lambda: len(group_members(leader.pid)) == 2, what="the member to start")
        end_process_group(leader, grace=1.0)
        self.assertEqual(group_members(leader.pid), [])

    def test_a_member_left_by_a_leader_already_ended_goes(self):
        leader = self.start_group("sleep 60 &")
        leader.wait(10)
        wait_for(lambda: group_members(leader.pid), what="the member to start")
        end_process_group(leader, grace=1.0)
        self.assertEqual(group_members(leader.pid), [])


if __name__ == "__main__":
    unittest.main()
