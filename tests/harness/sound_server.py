"""Sound servers of a case's own, each with one sink, a null sink whose monitor is recorded.

Linux desktops carry every program's sound through a sound server:
PulseAudio, or (Debian 13, Fedora, Ubuntu) PipeWire with WirePlumber, its
session manager, which links the streams to the sink, and pipewire-pulse,
which serves PulseAudio's protocol beside PipeWire's own. SDL reaches either
through its PulseAudio driver, and PipeWire also through its own driver.

Every server here runs in a temporary folder of its own (its XDG_RUNTIME_DIR
and HOME), so that cases never meet, or, given an account's login session
(harness.user_account), as that account in its runtime folder and home, as
a desktop's login starts it, so that the account's programs find it where
they look by default. It plays into a null sink: no sound
card, yet the sink mixes and paces the streams as a real one does, at
44100 Hz, the game's rate, so that nothing is resampled. `parecord`
records the sink's monitor from the start, so the recording's byte offsets
are its clock: silence comes as zeros, and a sound played at the server's
own format arrives sample for sample.
Needs pulseaudio and pulseaudio-utils, and pipewire, pipewire-bin,
wireplumber and pipewire-pulse (tools/install-deps.sh desktops).
"""

import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
from pathlib import Path

from tests.harness.checks import HarnessError
from tests.harness.program import Program
from tests.harness.user_account import UserAccount
from tests.harness.waiting import DEFAULT_TIMEOUT, wait_for

SINK = "krampliki_speakers"
RATE, CHANNELS, SAMPLE_BYTES = 44100, 2, 2
BYTES_PER_SECOND = RATE * CHANNELS * SAMPLE_BYTES


class SoundServer:
    """What every server here shares: its folder, its start and crash, the recording of its sink.

    A subclass starts its processes in _start_server (each through _launch,
    the recorder's reach in _env), the server's own first, and returns
    once the server answers PulseAudio's protocol with the sink in place.
    """

    name = None

    def __init__(self, session, start_now=True, login=None):
        """`start_now` False: the server starts only when start() is called.

        `login`: a UserAccount with its login session, whose server this is.
        """
        if login is not None and login.runtime is None:
            raise HarnessError(f"{login.name} has no runtime folder for a sound server: a session su leaves")
        self.start_now = start_now
        self.session = session
        self.login = login
        self._folder = None
        self._programs = []
        self._server_programs = 0  # the first of _programs, the server's own; the recorder follows

    @property
    def folder(self):
        return Path(self._folder)

    @property
    def runtime(self):
        return self.login.runtime if self.login else self.folder / "runtime"

    @property
    def home(self):
        return self.login.home if self.login else self.folder / "home"

    @property
    def recording(self):
        return self.folder / "sink.raw"

    @property
    def pulse_socket(self):
        return self.runtime / "pulse" / "native"

    def client_env(self):
        """What a program needs in its environment to play on this server."""
        return {"XDG_RUNTIME_DIR": str(self.runtime), "PULSE_SERVER": f"unix:{self.pulse_socket}"}

    def _env(self):
        env = self.session.env(self.client_env())
        env["HOME"] = str(self.home)
        return self.login.env(env) if self.login else env

    def __enter__(self):
        self._folder = tempfile.mkdtemp(prefix=f"krampliki-{self.name}-")
        try:
            if self.login:
                # The recording and the logs: written by the account's programs.
                os.chown(self._folder, self.login.uid, self.login.gid)
            else:
                for folder in (self.runtime, self.home):
                    folder.mkdir(mode=0o700)
            self._prepare()
            if self.start_now:
                self.start()
        except BaseException:
            self.__exit__()
            raise
        return self

    def _prepare(self):
        """What the server needs before its first start, beside its folders."""

    def _release(self):
        """Undoes _prepare, the server stopped."""

    def __exit__(self, *exc):
        try:
            self.stop()
            self._release()
        finally:
            if self._folder is not None:
                shutil.rmtree(self._folder, ignore_errors=True)
                self._folder = None

    def start(self):
        """Starts the server and its recorder, the recording begun anew."""
        try:
            self._start_server()
            self._server_programs = len(self._programs)
            self._record()
        except BaseException:
            self.stop()
            raise

    def stop(self):
        """Ends the server and its recorder, each killed by its process id if it does not end when asked."""
        for program in reversed(self._programs):
            program.stop()
        self._programs = []

    def crash(self):
        """Ends the server as a crash does, every process of it killed at once by its id; its recorder goes too."""
        server = self._programs[:self._server_programs]
        for program in server:
            os.kill(program.pid, signal.SIGKILL)
        for program in server:
            program.wait_exit()
        self.stop()

    def _launch(self, command, name, env=None):
        try:
            program = Program(command, env or self._env(), self.folder, self.session.out_dir / f"{name}.log")
        except FileNotFoundError as error:
            raise HarnessError(f"{command[0]} is not installed (tools/install-deps.sh desktops installs it)") \
                from error
        self._programs.append(program)
        return program

    def _wait_answering(self, programs):
        """Until pactl gets an answer with the sink in place; fails at once when one of `programs` ends."""
        def answering():
            for program in programs:
                if not program.running():
                    raise HarnessError(f"{program.command[-1]} ended as it started:\n{program.output()[-2000:]}")
            sinks = self._pactl("list", "short", "sinks", check=False)
            return sinks is not None and SINK in sinks.split()
        wait_for(answering, DEFAULT_TIMEOUT, f"{self.name} to answer with its sink")

    def _record(self):
        # A recording of an earlier start would pass for this one's until
        # parecord truncates it, and its offsets would be wrong.
        self.recording.unlink(missing_ok=True)
        recorder = self._launch(self._as_server(
            ["parecord", "-d", f"{SINK}.monitor", "--raw", "--format=s16le", f"--rate={RATE}",
             f"--channels={CHANNELS}", "--latency-msec=10", str(self.recording)]), "parecord")
        wait_for(lambda: recorder.running() and self.recording_size() > 0, DEFAULT_TIMEOUT,
                 "parecord to record the sink")

    def _as_server(self, command):
        """`command` run as the server runs."""
        return self.login.command(command) if self.login else command

    def _pactl(self, *args, check=True):
        done = subprocess.run(self._as_server(["pactl", *args]), env=self._env(), capture_output=True, text=True,
                              timeout=DEFAULT_TIMEOUT)
        if done.returncode != 0:
            if check:
                raise HarnessError(f"pactl {' '.join(args)} failed: {done.stderr.strip()}")
            return None
        return done.stdout

    def _listed(self, kind):
        return json.loads(self._pactl("-f", "json", "list", kind) or "[]")

    @staticmethod
    def _of_process(entry, pid):
        return entry.get("properties", {}).get("application.process.id") == str(pid)

    def names_of(self, pid):
        """The names of the process's connections that hold a playback stream, as mixers list them.

        From pactl's text: its JSON gives "(null)" for a name that is not ASCII.
        A connection without a stream (SDL's PipeWire driver keeps one to
        watch for devices) shows in no mixer, so it is not asked.
        """
        playing = {str(entry.get("client")) for entry in self._listed("sink-inputs")
                   if str(entry.get("client")) in {str(index) for index in self.connections_of(pid)}
                   or self._of_process(entry, pid)}
        names, client, properties = [], None, {}
        for line in (self._pactl("list", "clients") + "\nClient #end").splitlines():
            if line.startswith("Client #"):
                if client in playing:
                    names.append(properties.get("application.name"))
                client, properties = line[len("Client #"):].strip(), {}
            elif " = " in line:
                key, value = line.strip().split(" = ", 1)
                properties[key] = value.strip('"')
        return names

    def streams_of(self, pid):
        """The playback streams (sink inputs) the process `pid` holds open on the server."""
        # pipewire-pulse names the process of a stream of PipeWire's own
        # protocol only on the stream's connection.
        connections = {str(index) for index in self.connections_of(pid)}
        return [entry["index"] for entry in self._listed("sink-inputs")
                if self._of_process(entry, pid) or str(entry.get("client")) in connections]

    def connections_of(self, pid):
        """The process's connections to the server."""
        return [entry["index"] for entry in self._listed("clients") if self._of_process(entry, pid)]

    # the recording

    def recording_size(self):
        return self.recording.stat().st_size if self.recording.exists() else 0

    def recorded(self, offset=0):
        """What the sink has played from byte `offset` of the recording on."""
        with open(self.recording, "rb") as f:
            f.seek(offset)
            return f.read()


class PulseAudioServer(SoundServer):
    """PulseAudio itself, with none of the machine's configuration: only the null sink and the socket."""

    name = "pulseaudio"

    def _start_server(self):
        # -n: none of the machine's own configuration, only the modules named here.
        server = self._launch(self._as_server(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--log-target=stderr",
             f"--load=module-null-sink sink_name={SINK} rate={RATE} channels={CHANNELS}",
             "--load=module-native-protocol-unix auth-anonymous=1"]), "pulseaudio")
        self._wait_answering([server])


# The sink, from a file of the user's configuration as a desktop's would
# be, and the graph clocked at the game's rate, which PipeWire would
# otherwise resample to its 48000 Hz.
PIPEWIRE_CONFIG = f"""\
context.properties = {{ default.clock.rate = {RATE} }}
context.objects = [
  {{ factory = adapter
     args = {{ factory.name = support.null-audio-sink node.name = {SINK} media.class = Audio/Sink
              audio.rate = {RATE} audio.position = [ FL FR ] monitor.channel-volumes = true
              object.linger = true }} }}
]
"""


class PipeWireServer(SoundServer):
    """PipeWire 0.3 as a desktop's login starts it: pipewire, then WirePlumber and pipewire-pulse.

    They run as an ordinary account, in a session bus of their own that
    outlives a crash of the three, as the login's does. The game, whoever
    runs it, finds them by the sockets client_env names: PipeWire's own for
    SDL's PipeWire driver, pipewire-pulse's for its PulseAudio driver.
    """

    name = "pipewire"
    # The account the sound servers run as when the harness is root.
    ACCOUNT = "krampliki-sound"

    def __init__(self, session, start_now=True, login=None):
        super().__init__(session, start_now, login)
        self._account = login
        self._bus = None

    @property
    def pipewire_socket(self):
        return self.runtime / "pipewire-0"

    def client_env(self):
        return {**super().client_env(), "PIPEWIRE_REMOTE": str(self.pipewire_socket)}

    def _env(self):
        # Only what a login gives: none of the harness's own variables.
        return {"HOME": str(self.home), "USER": self._user(), "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                "XDG_RUNTIME_DIR": str(self.runtime), "DBUS_SESSION_BUS_ADDRESS": f"unix:path={self._bus_socket}",
                "PULSE_SERVER": f"unix:{self.pulse_socket}"}

    @property
    def _config(self):
        return self.home / ".config" / "pipewire" / "pipewire.conf.d" / "krampliki-sink.conf"

    def _user(self):
        return self._account.name if self._account else os.environ.get("USER", "root")

    @property
    def _bus_socket(self):
        return self.runtime / "bus"

    def _prepare(self):
        self._config.parent.mkdir(parents=True, exist_ok=True)
        self._config.write_text(PIPEWIRE_CONFIG)
        if self.login:
            # The login's own bus serves them.
            for path in [self._config, *self._config.parents]:
                if path == self.home:
                    break
                os.chown(path, self.login.uid, self.login.gid)
            return
        if os.geteuid() == 0:
            self._account = UserAccount(self.ACCOUNT, self.session.out_dir, login=False).__enter__()
            for path in [self.folder, *self.folder.rglob("*")]:
                os.chown(path, self._account.uid, self._account.gid)
        self._bus = Program(self._as_server(["dbus-daemon", "--session", f"--address=unix:path={self._bus_socket}",
                                             "--nofork", "--nopidfile"]),
                            self._env(), self.folder, self.session.out_dir / "pipewire-bus.log")
        wait_for(lambda: self._bus_socket.exists() or not self._bus.running(), DEFAULT_TIMEOUT, "the session bus")
        if not self._bus.running():
            raise HarnessError(f"the session bus ended as it started:\n{self._bus.output()}")

    def _release(self):
        if self.login:
            self._config.unlink(missing_ok=True)
            return
        try:
            if self._bus is not None:
                self._bus.stop()
                self._bus = None
        finally:
            if self._account is not None:
                self._account.__exit__(None, None, None)
                self._account = None

    def _as_server(self, command):
        return self._account.command(command) if self._account else command

    def _start_server(self):
        pipewire = self._launch(self._as_server(["pipewire"]), "pipewire")
        # A socket a killed server left behind is there before the new one listens.
        wait_for(lambda: self._listening(pipewire), DEFAULT_TIMEOUT, "pipewire to listen")
        helpers = [self._launch(self._as_server([name]), name) for name in ("wireplumber", "pipewire-pulse")]
        self._wait_answering([pipewire, *helpers])

    def _listening(self, pipewire):
        if not pipewire.running():
            raise HarnessError(f"pipewire ended as it started:\n{pipewire.output()[-2000:]}")
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
            try:
                probe.connect(str(self.pipewire_socket))
            except OSError:
                return False
        return True
