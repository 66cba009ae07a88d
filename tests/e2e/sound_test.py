"""The bug sound: copied into the temporary folder at start-up, heard while the pointer is on a bug.

SDL's disk audio driver stands in for the sound card: it writes everything
the program plays to a file, in real time, as raw signed 16-bit stereo at
44100 Hz (what the program asks for), with silence as zeros.
"""

import sys
import tempfile
from pathlib import Path

import board
from harness import check, main, wait_for

BYTES_PER_SECOND = 44100 * 2 * 2
FRAME = 4
# The bug sound lasts 0.846 s, audible almost to its last sample.
SOUND_SECONDS = 0.846
MEADOW = (150, 560)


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

    def played_from(self, first):
        """Once a whole sound's length has been recorded past `first`: the
        seconds of sound heard from there, and where the sound ended."""
        self.wait_to_grow(first + int((SOUND_SECONDS + 0.5) * BYTES_PER_SECOND))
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
            played, _ = recording.played_from(first)
            check(abs(played - SOUND_SECONDS) < 0.05,
                  f"resting on a bug played {played:.3f} s of sound, expected the whole {SOUND_SECONDS} s once")

            # Leave bug 4 as soon as it is heard: the sound stops, far short of its length.
            before = hover(session, game.layout, recording, 4)
            first, _ = wait_for(lambda: recording.sound_after(before), 3.0, "the sound of bug 4", interval=0.01)
            session.move(*MEADOW)
            played, last = recording.played_from(first)
            check(played < SOUND_SECONDS - 0.25,
                  f"after the pointer left the bug the sound went on: {played:.3f} s of the "
                  f"{SOUND_SECONDS} s played")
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


if __name__ == "__main__":
    sys.exit(main({
        "sound_copied_and_played": copied_and_played,
        "sound_temp_in_cyrillic_with_spaces": folder_named_in_cyrillic_with_spaces,
        "sound_tmpdir_without_temp_and_tmp": tmpdir_when_temp_and_tmp_unset,
    }, board.add_arguments))
