"""The bug sound: copied into the temporary folder at start-up, heard while the pointer is on a bug.

Two ways to hear it. SDL's disk audio driver writes everything the program
plays to a file, in real time, as raw signed 16-bit stereo at 44100 Hz (what
the program asks for), with silence as zeros. And a real sound server, the
way a desktop plays it, the server's sink recorded
(tests/harness/sound_server.py): PulseAudio of the case's own, or PipeWire
with WirePlumber and pipewire-pulse as an ordinary user's login starts
them, the program on the driver SDL picks itself (PulseAudio's protocol,
which pipewire-pulse serves) or on SDL's PipeWire driver, which SDL 3 picks
first.
"""

import array
import sys
import time
from contextlib import contextmanager
import tempfile
from pathlib import Path

from tests.e2e import board
from tests.harness.cases import main
from tests.harness.checks import CheckFailed, HarnessError, check
from tests.harness.sound_server import (BYTES_PER_SECOND as SERVER_BYTES_PER_SECOND, CHANNELS, RATE,
                                        SAMPLE_BYTES, PipeWireServer, PulseAudioServer)
from tests.harness.waiting import wait_for

BYTES_PER_SECOND = 44100 * 2 * 2
FRAME = 4
MEADOW = (150, 560)
# How long the game keeps its audio device open after a sound has ended.
DEVICE_KEPT_SECONDS = 2.0


class Recording:
    """The disk audio driver's output file, read as it grows."""

    def __init__(self, path):
        self.path = Path(path)

    def size(self):
        return self.path.stat().st_size if self.path.exists() else 0

    def sound_after(self, offset):
        """(first, last) byte offsets of sound written after `offset`, or None while it is all silence."""
        data = self.path.read_bytes()[offset:] if self.path.exists() else b""
        start = len(data) - len(data.lstrip(b"\0"))
        if start == len(data):
            return None
        end = len(data.rstrip(b"\0"))
        return offset + start - start % FRAME, offset + end

    def played_from(self, first, seconds):
        """Once a whole sound of `seconds` has been recorded past `first`: the
        seconds of sound heard from there, and where the sound ended."""
        self.wait_to_grow(first + int((seconds + 0.5) * BYTES_PER_SECOND))
        start, last = self.sound_after(first)
        return (last - start) / BYTES_PER_SECOND, last

    def wait_to_grow(self, to_size, timeout=5.0):
        wait_for(lambda: self.size() >= to_size, timeout, f"{self.path.name} to reach {to_size} bytes")


def wait_for_copy(folder, expected, timeout=5.0):
    """Waits until "guk.wav" in `folder` holds exactly the bytes of the game's sound."""
    target = Path(folder) / "guk.wav"
    wait_for(lambda: target.is_file() and target.read_bytes() == expected, timeout,
             f"{target} to hold exactly the {len(expected)} bytes of assets/guk.wav")


def hover(session, layout, recording, bug):
    """Moves the pointer from the meadow onto bug `bug`; returns the recording's size just before."""
    session.move(*MEADOW)
    before = recording.size()
    session.move(*layout.grip(bug))
    return before


def copied_and_played(case):
    """The copy is exact; resting on a bug plays the sound once, whole; leaving a bug cuts it short."""
    expected = (case.options.assets / "guk.wav").read_bytes()
    # The bug sound is audible almost to its last sample: its length is what a rest on a bug plays.
    seconds = SoundFile(case.options.assets / "guk.wav").seconds
    with tempfile.TemporaryDirectory(prefix="krampliki-e2e-") as scratch, case.session(1366, 768) as session:
        temp = Path(scratch) / "temp"
        temp.mkdir()
        recording = Recording(Path(scratch) / "audio.raw")
        env = board.game_env(temp, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=str(recording.path))
        with board.Game(session, case, env=env) as game:
            game.wait_for_scene()
            wait_for_copy(temp, expected)

            # Rest on bug 2 well past the sound's end: all of it plays, once.
            before = hover(session, game.layout, recording, 2)
            first, _ = wait_for(lambda: recording.sound_after(before), 3.0, "the sound of bug 2")
            played, _ = recording.played_from(first, seconds)
            check(abs(played - seconds) < 0.05,
                  f"resting on a bug played {played:.3f} s of sound, expected the whole {seconds:.3f} s once")

            # Leave bug 4 as soon as it is heard: the sound stops, far short of its length.
            before = hover(session, game.layout, recording, 4)
            first, _ = wait_for(lambda: recording.sound_after(before), 3.0, "the sound of bug 4", interval=0.01)
            session.move(*MEADOW)
            played, last = recording.played_from(first, seconds)
            check(played < seconds - 0.25,
                  f"after the pointer left the bug the sound went on: {played:.3f} s of the "
                  f"{seconds:.3f} s played")
            silent = (recording.size() - last) / BYTES_PER_SECOND
            check(silent >= 0.5, f"only {silent:.3f} s of silence after the sound stopped")


def folder_named_in_cyrillic_with_spaces(case):
    """A temporary folder whose path holds Cyrillic letters and spaces gets the file, and it plays from there."""
    expected = (case.options.assets / "guk.wav").read_bytes()
    with tempfile.TemporaryDirectory(prefix="krampliki-e2e-") as scratch, case.session(1366, 768) as session:
        temp = Path(scratch) / "Временные файлы" / "жуки и цветы"
        temp.mkdir(parents=True)
        recording = Recording(Path(scratch) / "audio.raw")
        env = board.game_env(temp, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=str(recording.path))
        with board.Game(session, case, env=env) as game:
            game.wait_for_scene()
            wait_for_copy(temp, expected)
            before = hover(session, game.layout, recording, 1)
            wait_for(lambda: recording.sound_after(before), 3.0, "the sound played from that folder")


def tmpdir_when_temp_and_tmp_unset(case):
    """With neither TEMP nor TMP set, the file goes to TMPDIR, not to the working folder."""
    expected = (case.options.assets / "guk.wav").read_bytes()
    with tempfile.TemporaryDirectory(prefix="krampliki-e2e-") as scratch, case.session(1366, 768) as session:
        tmpdir = Path(scratch) / "tmpdir"
        tmpdir.mkdir()
        env = {"TMPDIR": str(tmpdir), "SDL_AUDIODRIVER": "dummy"}
        with board.Game(session, case, env=env, unset=("TEMP", "TMP")) as game:
            game.wait_for_scene()
            wait_for_copy(tmpdir, expected)
            stray = game.temp_dir / "guk.wav"
            check(not stray.exists(), f"the sound was also written to the working folder: {stray}")


class SoundFile:
    """The samples of a WAVE file, and the marks by which they are found in a recording.

    A server playing one stream at its own format passes the samples through
    unchanged, so the sound can be looked for byte for byte. The file opens
    with a few milliseconds of near silence that the server may smooth; it
    is looked for from where it grows loud.
    """

    LOUD = 64
    MARK_BYTES = 256

    def __init__(self, path):
        data = Path(path).read_bytes()
        chunks, at = {}, 12
        while at + 8 <= len(data):
            size = int.from_bytes(data[at + 4:at + 8], "little")
            chunks[data[at:at + 4]] = data[at + 8:at + 8 + size]
            at += 8 + size + size % 2
        fmt = chunks.get(b"fmt ", b"")
        if (len(fmt) < 16 or int.from_bytes(fmt[2:4], "little") != CHANNELS
                or int.from_bytes(fmt[4:8], "little") != RATE or int.from_bytes(fmt[14:16], "little") != 16):
            raise HarnessError(f"{path} is not 16-bit {CHANNELS}-channel {RATE} Hz PCM, as the sound server plays")
        samples = array.array("h", chunks[b"data"])
        loud = [i for i, value in enumerate(samples) if abs(value) >= self.LOUD]
        frame = CHANNELS * SAMPLE_BYTES
        first = loud[0] * SAMPLE_BYTES // frame * frame
        last = (loud[-1] * SAMPLE_BYTES // frame + 1) * frame
        self.seconds = len(samples) * SAMPLE_BYTES / SERVER_BYTES_PER_SECOND
        self.heard = bytes(chunks[b"data"][first:])   # from where it grows loud to its very end
        self.opening = self.heard[:self.MARK_BYTES]
        self.closing = bytes(chunks[b"data"][last - self.MARK_BYTES:last])

    @staticmethod
    def places(data, mark):
        found, at = [], data.find(mark)
        while at >= 0:
            found.append(at)
            at = data.find(mark, at + 1)
        return found


@contextmanager
def game_on_a_sound_server(case, server_running=True, screen=None, server_kind=PulseAudioServer, driver=None):
    """The game with its sound going to a sound server of its own, running now or started later by the case.

    Yields the session, the server and the game once the scene shows and
    the sound file has been copied. `screen` is the session's screen
    (see harness.Session), by default an Xvfb. `server_kind` is a server
    of harness.sound_server; `driver` the audio driver SDL is told to use,
    by default the one it picks itself.

    With the case's account (--as-user), the server is that account's, in
    its login session, and the game, as that account, finds it and its own
    temporary folder where a desktop's programs do, named by no variable.
    """
    expected = (case.options.assets / "guk.wav").read_bytes()
    with tempfile.TemporaryDirectory(prefix="krampliki-e2e-") as scratch, \
            case.session(1366, 768, screen=screen) as session, \
            server_kind(session, start_now=server_running, login=case.account) as server:
        temp = Path(scratch) / "temp"
        temp.mkdir()
        env = {} if case.account else {"TEMP": str(temp), **server.client_env()}
        if driver:
            env["SDL_AUDIODRIVER"] = driver
        with board.Game(session, case, env=env, unset=() if driver else ("SDL_AUDIODRIVER",)) as game:
            game.wait_for_scene()
            wait_for_copy(game.sound_file.parent if case.account else temp, expected)
            yield session, server, game


def sound_opening_after(server, sound, before, what):
    """The recording's offset where the sound opens past byte `before`, once the sink has played it."""
    return before + wait_for(lambda: server.recorded(before).find(sound.opening) + 1, 3.0, what, interval=0.01) - 1


def point_and_hear(session, server, sound, layout, bug):
    """Puts the pointer on `bug` from the meadow; the recording's offset where its sound opens."""
    session.move(*MEADOW)
    before = server.recording_size()
    session.move(*layout.grip(bug))
    return sound_opening_after(server, sound, before, f"the sound of bug {bug} at the sink")


def recorded_from(server, offset, seconds):
    """What the sink has played from `offset` on, once `seconds` of it are recorded."""
    wanted = offset + int(seconds * SERVER_BYTES_PER_SECOND)
    wait_for(lambda: server.recording_size() >= wanted, 5.0, "the sink to play on")
    return server.recorded(offset)


def through_a_sound_server(server_kind, driver=None):
    """The sound heard through a server of `server_kind` (harness.sound_server), SDL on `driver`."""
    def run(case):
        """A bug plays the whole sound once, leaving cuts it, pointing again starts it over, and two
        seconds after the last sound the game holds nothing open on the server."""
        sound = SoundFile(case.options.assets / "guk.wav")
        sound_bytes = len(sound.heard)
        bug1, bug2, bug4 = 1, 2, 4
        with game_on_a_sound_server(case, server_kind=server_kind, driver=driver) as (session, server, game):
            pid = game.program.pid
            layout = game.layout

            def point_at(bug):
                return point_and_hear(session, server, sound, layout, bug)

            def recorded_past(offset, seconds):
                return recorded_from(server, offset, seconds)

            # Resting on bug 2: the whole sound, once, through a stream of the game's.
            opened = point_at(bug2)
            check(server.streams_of(pid), f"the sound is heard, yet the server lists no stream of process {pid}")
            # A mixer lists the game by its own name, not SDL's.
            names = server.names_of(pid)
            check(names and all(name == "Крамплики" for name in names), f"the sound server lists the game as {names}")
            heard = recorded_past(opened, sound.seconds + 0.5)
            check(heard.startswith(sound.heard), "resting on bug 2 did not play the whole sound, sample for sample")
            check(len(SoundFile.places(heard, sound.opening)) == 1, "resting on bug 2 played the sound more than once")

            # Leaving bug 4 as soon as it is heard cuts the sound short.
            opened = point_at(bug4)
            session.move(*MEADOW)
            heard = recorded_past(opened, sound.seconds + 0.5)
            played = len(heard.rstrip(b"\0")) / SERVER_BYTES_PER_SECOND
            check(sound.closing not in heard and played < sound.seconds - 0.25,
                  f"after the pointer left bug 4 the sound went on: {played:.3f} s of {sound.seconds:.3f} s played")

            # Pointing at it again plays it from the start, whole.
            opened = point_at(bug4)
            check(recorded_past(opened, sound.seconds + 0.2).startswith(sound.heard),
                  "pointing at bug 4 again did not play the whole sound from its start")

            # Straight from bug 1 onto bug 2, its neighbour: the first sound is
            # cut and the second starts from its beginning.
            opened = point_at(bug1)
            session.move(*layout.grip(bug2))
            heard = recorded_past(opened, sound.seconds + 0.8)
            openings = SoundFile.places(heard, sound.opening)
            check(len(openings) == 2 and openings[1] < sound_bytes and heard[openings[1]:].startswith(sound.heard)
                  and len(SoundFile.places(heard, sound.closing)) == 1,
                  f"moving from bug 1 onto bug 2 did not cut the sound and play it anew: it opens at "
                  f"{[round(o / SERVER_BYTES_PER_SECOND, 3) for o in openings]} s, and ends "
                  f"{len(SoundFile.places(heard, sound.closing))} times")
            ended = opened + openings[1] + sound_bytes

            # Two seconds of quiet later the game holds no stream, nor its connection.
            recorded_past(ended, 2.0)
            try:
                wait_for(lambda: not server.streams_of(pid) and not server.connections_of(pid), 1.0,
                         "the game to let go of the sound server")
            except CheckFailed:
                raise CheckFailed(f"two seconds after the last sound the game still holds streams "
                                  f"{server.streams_of(pid)} and connections {server.connections_of(pid)}") from None
    return run


def heard_to_its_end(server, sound, opened, what):
    """The sound opening at `opened` plays to its end."""
    # From its opening to its close: a server just started may let the
    # very first stream stutter once, which no program can help.
    heard = recorded_from(server, opened, sound.seconds + 0.5)
    check(heard.startswith(sound.opening) and sound.closing in heard, f"{what} did not play the sound to its end")


def server_back(start_with_server, server_kind=PulseAudioServer, driver=None, back_at_once=False):
    """The sound server ends while a bug sounds and comes back on the same socket after two pointings
    without it (with `back_at_once`, first also at once, with no pointing between); or it comes only
    after the game has started. The next pointing is heard whole, and failing tries add nothing to
    standard error.

    Only PipeWire comes back at once here: PulseAudio's null sink records
    nothing for its first two seconds."""
    def run(case):
        sound = SoundFile(case.options.assets / "guk.wav")
        with game_on_a_sound_server(case, server_running=start_with_server, server_kind=server_kind,
                                    driver=driver) as (session, server, game):
            layout = game.layout
            if back_at_once:
                point_and_hear(session, server, sound, layout, 2)
                heard_at = time.monotonic()
                server.crash()  # while bug 2 sounds
                # Back before the game would have let its device go: the
                # device it still holds belongs to the server that died.
                server.start()
                back_after = time.monotonic() - heard_at
                if back_after > DEVICE_KEPT_SECONDS:
                    raise HarnessError(f"the server took {back_after:.1f} s to come back: the game may have "
                                       f"let go of its device by then, and the case would prove nothing")
                opened = point_and_hear(session, server, sound, layout, 5)
                heard_to_its_end(server, sound, opened, f"with the server back {back_after:.1f} s after the "
                                                        f"crash, pointing at bug 5")
                server.crash()  # while bug 5 sounds
            elif start_with_server:
                point_and_hear(session, server, sound, layout, 2)
                server.crash()  # while bug 2 sounds

            def point_with_no_server(bug):
                # Nothing to hear, and the game goes on.
                session.move(*MEADOW)
                session.move(*layout.grip(bug))
                game.expect_running(0.5)

            point_with_no_server(3)  # the first try: its failure may be told once
            complaints = game.program.output()
            point_with_no_server(4)
            check(game.program.output() == complaints,
                  f"a second try without a server wrote more on standard error:\n"
                  f"{game.program.output()[len(complaints):]}")
            server.start()
            opened = point_and_hear(session, server, sound, layout, 1)
            heard_to_its_end(server, sound, opened, "with the server back, pointing at bug 1")
    return run


if __name__ == "__main__":
    sys.exit(main({
        "sound_copied_and_played": copied_and_played,
        "sound_temp_in_cyrillic_with_spaces": folder_named_in_cyrillic_with_spaces,
        "sound_tmpdir_without_temp_and_tmp": tmpdir_when_temp_and_tmp_unset,
        "sound_through_a_sound_server": through_a_sound_server(PulseAudioServer),
        "sound_after_the_server_restarts": server_back(True),
        "sound_from_a_server_started_later": server_back(False),
        "sound_through_pipewire": through_a_sound_server(PipeWireServer),
        "sound_through_pipewire_native": through_a_sound_server(PipeWireServer, "pipewire"),
        "sound_after_pipewire_restarts": server_back(True, PipeWireServer, back_at_once=True),
        "sound_after_pipewire_restarts_native": server_back(True, PipeWireServer, "pipewire", back_at_once=True),
        "sound_from_pipewire_started_later_native": server_back(False, PipeWireServer, "pipewire"),
    }, board.add_arguments))
