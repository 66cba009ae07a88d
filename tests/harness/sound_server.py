"""A PulseAudio sound server of a case's own, its one sink a null sink whose monitor is recorded.

Linux desktops carry every program's sound through PulseAudio (or PipeWire
speaking its protocol). Here the server runs in a folder of the case's own
(its XDG_RUNTIME_DIR and HOME), so that cases never meet, and plays into a
null sink: no sound card, yet the sink mixes and paces the streams as a
real one does. `parecord` records the sink's monitor from the start, so the
recording's byte offsets are its clock: silence comes as zeros, and a
sound played at the server's own format arrives sample for sample.
Needs pulseaudio and pulseaudio-utils (tools/install-deps.sh desktops).
"""

import json
import os
import signal
import subprocess
from pathlib import Path

from tests.harness.checks import HarnessError
from tests.harness.program import Program
from tests.harness.waiting import DEFAULT_TIMEOUT, wait_for

SINK = "krampliki_speakers"
RATE, CHANNELS, SAMPLE_BYTES = 44100, 2, 2
BYTES_PER_SECOND = RATE * CHANNELS * SAMPLE_BYTES


class SoundServer:
    def __init__(self, folder, session, start_now=True):
        """`start_now` False: the server starts only when start() is called."""
        self.start_now = start_now
        self.folder = Path(folder)
        self.session = session
        self.runtime = self.folder / "runtime"
        self.socket = self.runtime / "pulse" / "native"
        self.recording = self.folder / "sink.raw"
        self._programs = []

    def client_env(self):
        """What a program needs in its environment to play on this server."""
        return {"XDG_RUNTIME_DIR": str(self.runtime), "PULSE_SERVER": f"unix:{self.socket}"}

    def _env(self):
        env = self.session.env(self.client_env())
        env["HOME"] = str(self.folder / "home")
        return env

    def __enter__(self):
        for folder in (self.runtime, self.folder / "home"):
            folder.mkdir(parents=True, mode=0o700, exist_ok=True)
        if self.start_now:
            self.start()
        return self

    def start(self):
        """Starts the server and its recorder, the recording begun anew."""
        try:
            self._start()
        except BaseException:
            self.stop()
            raise

    def stop(self):
        """Ends the server as a crash would, killed by its process id, and its recorder."""
        for program in reversed(self._programs):
            program.stop()
        self._programs = []

    def _launch(self, command, name):
        try:
            program = Program(command, self._env(), self.folder, self.session.out_dir / f"{name}.log")
        except FileNotFoundError as error:
            raise HarnessError(f"{command[0]} is not installed (tools/install-deps.sh desktops installs it)") \
                from error
        self._programs.append(program)
        return program

    def _start(self):
        # -n: none of the machine's own configuration, only the modules named here.
        server = self._launch(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--log-target=stderr",
                               f"--load=module-null-sink sink_name={SINK} rate={RATE} channels={CHANNELS}",
                               "--load=module-native-protocol-unix auth-anonymous=1"], "pulseaudio")

        def answering():
            if not server.running():
                raise HarnessError(f"pulseaudio ended as it started:\n{server.output()[-2000:]}")
            return self._pactl("info", check=False) is not None
        wait_for(answering, DEFAULT_TIMEOUT, "the sound server to answer")
        # A recording of an earlier start would pass for this one's until
        # parecord truncates it, and its offsets would be wrong.
        self.recording.unlink(missing_ok=True)
        recorder = self._launch(["parecord", "-d", f"{SINK}.monitor", "--raw", "--format=s16le", f"--rate={RATE}",
                                 f"--channels={CHANNELS}", "--latency-msec=10", str(self.recording)], "parecord")
        wait_for(lambda: recorder.running() and self.recording_size() > 0, DEFAULT_TIMEOUT,
                 "parecord to record the sink")

    def __exit__(self, *exc):
        self.stop()

    def crash(self):
        """Ends the server as a crash does, killed by its process id; its recorder goes with it."""
        server = self._programs[0]
        os.kill(server.pid, signal.SIGKILL)
        server.wait_exit()
        self.stop()

    def _pactl(self, *args, check=True):
        done = subprocess.run(["pactl", *args], env=self._env(), capture_output=True, text=True,
                              timeout=DEFAULT_TIMEOUT)
        if done.returncode != 0:
            if check:
                raise HarnessError(f"pactl {' '.join(args)} failed: {done.stderr.strip()}")
            return None
        return done.stdout

    def _of_process(self, kind, pid):
        listed = json.loads(self._pactl("-f", "json", "list", kind) or "[]")
        return [entry["index"] for entry in listed
                if entry.get("properties", {}).get("application.process.id") == str(pid)]

    def names_of(self, pid):
        """The names the process's connections gave themselves, as mixers list them.

        From pactl's text: its JSON gives "(null)" for a name that is not ASCII.
        """
        names, properties = [], {}
        for line in (self._pactl("list", "clients") + "\nClient #end").splitlines():
            if line.startswith("Client #"):
                if properties.get("application.process.id") == str(pid):
                    names.append(properties.get("application.name"))
                properties = {}
            elif " = " in line:
                key, value = line.strip().split(" = ", 1)
                properties[key] = value.strip('"')
        return names

    def streams_of(self, pid):
        """The playback streams (sink inputs) the process `pid` holds open on the server."""
        return self._of_process("sink-inputs", pid)

    def connections_of(self, pid):
        """The process's connections to the server."""
        return self._of_process("clients", pid)

    # the recording

    def recording_size(self):
        return self.recording.stat().st_size if self.recording.exists() else 0

    def recorded(self, offset=0):
        """What the sink has played from byte `offset` of the recording on."""
        with open(self.recording, "rb") as f:
            f.seek(offset)
            return f.read()
