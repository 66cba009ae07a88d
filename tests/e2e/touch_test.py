"""A finger plays as the mouse does, and every finger counts: whole rounds, a resting hand, two hands, a
parent's mouse meanwhile, the dialog and the exit picture, double taps, thin legs, the sound.

The game runs on Xorg with a real touch screen (tests/harness/touch_screen.py): the
server's touch events reach SDL as a touch monitor's or the Raspberry Pi's
7-inch display's do, and SDL makes its finger and mouse events of them.
Each bug is taken where it shows most on the screenshot, as a child's
finger finds it.
"""

import sys
import time

from tests.e2e import board
from tests.e2e.board import FINISH_BUTTON, PLAY_AGAIN_BUTTON, Screen, all_of
from tests.e2e.sound_test import SoundFile, game_on_a_sound_server, recorded_from, sound_opening_after
from tests.harness.cases import main
from tests.harness.checks import CheckFailed, check
from tests.harness.geometry import Box
from tests.harness.touch_screen import TouchScreen
from tests.harness.x_input import XTestInput

# Touch monitors, a netbook's screen, the Raspberry Pi's 7-inch display.
ROUND_SIZES = ((1366, 768), (1024, 600), (800, 480))
# At 1366 x 768: the first finger holds a bug up on the meadow left of the
# flower and moves it a little, clear of the markers; the second comes down
# below, clear of every control.
HOLD = (150, 200)
ELSEWHERE = (260, 300)
PALM = (150, 560)
# A hand resting on the meadow at 1366 x 768, left of the flower and below
# where the dialog shows.
RESTING_HAND = ((60, 640), (105, 610), (150, 615), (195, 640))
# A place on the meadow each screen carries a bug to, clear of the flower's
# markers.
MEADOW_SPOT = {(800, 480): (80, 200), (1024, 600): (110, 250)}


def touch_session(case, width, height):
    return case.session(width, height, screen=TouchScreen(width, height, case.out_dir / "xorg.log"))


def grip_seen(game, bug):
    """Where a finger takes bug `bug` at home, found on a screenshot (see Screen.bug_grip)."""
    image = game.session.screenshot()
    point = Screen(image, game.layout, game.pictures).bug_grip(bug)
    if point is None:
        path = game.session.save(image, f"bug{bug}-not-seen")
        raise CheckFailed(f"no part of bug {bug} shows at its home {game.layout.home_box(bug)} (screenshot {path})")
    return point


class FingerGame(board.Game):
    """The game played by finger: the session's pointer is the first finger."""

    def grip(self, bug):
        return grip_seen(self, bug)


def round_by_finger(width, height):
    """Every bug taken where it shows, dragged onto its slot and let go; "Закончить" tapped ends the game."""
    def run(case):
        with touch_session(case, width, height) as session, FingerGame(session, case) as game:
            game.wait_for_scene()
            game.wait_for_tables()
            game.play_round()
            game.press_dialog_button(FINISH_BUTTON)
            game.expect_exit(0)
    return run


def carried_at(screen, bug, point):
    """True, or why not: bug `bug` is still carried, hanging from `point`, the markers shown."""
    hanging = Box(point[0] - board.BUG_WIDTH // 2, point[1] - board.BUG_HEIGHT // 2,
                  board.BUG_WIDTH, board.BUG_HEIGHT).grown(16)
    return all_of(screen.bug_hanging_at(bug, point), screen.bug_gone(bug, screen.layout.home(bug)),
                  screen.markers_shown(clear_of=hanging))


def second_finger_meanwhile(case):
    """A second finger down and up on the meadow during a carry: the bug stays with the first, nothing drops."""
    bug = 3
    with touch_session(case, 1366, 768) as session, FingerGame(session, case) as game:
        game.wait_for_scene()
        game.wait_for_tables()
        game.hold_over(bug, HOLD, "carried-by-the-first-finger")
        fingers = session.input

        # The first finger moves after each step of the second, so the game
        # has seen that step when the bug is seen to follow.
        fingers.finger_down(1, *PALM)
        session.move(*ELSEWHERE)
        game.wait_until(lambda screen: carried_at(screen, bug, ELSEWHERE), "second-finger-down")
        fingers.finger_move(1, PALM[0] + 30, PALM[1] - 10)
        fingers.finger_up(1)
        session.move(*HOLD)
        game.wait_until(lambda screen: carried_at(screen, bug, HOLD), "second-finger-up")

        # The first finger goes on to the slot and lets go there.
        slot = game.layout.slot_centre(bug)
        for step in range(1, 9):
            session.move(HOLD[0] + (slot[0] - HOLD[0]) * step // 8, HOLD[1] + (slot[1] - HOLD[1]) * step // 8)
        session.release()
        game.wait_until(lambda screen: all_of(screen.bug_at(bug, game.layout.slot_place(bug)), screen.markers_hidden()),
                        "dropped-by-the-first-finger")
        game.expect_pointer_free("after the carry")


def dialog_and_exit_picture_by_finger(case):
    """"Играть еще раз" tapped starts a new round; the exit picture tapped ends the game with exit code 0."""
    with touch_session(case, 1366, 768) as session, FingerGame(session, case) as game:
        game.wait_for_scene()
        game.wait_for_tables()
        game.play_round()
        game.press_dialog_button(PLAY_AGAIN_BUTTON)
        game.wait_until(lambda s: all_of(s.no_dialog(), s.bugs_home(), s.markers_hidden()), "new-round")
        game.expect_pointer_free("after the dialog closed")
        exit_box = game.layout.exit_box
        session.input.tap(exit_box.left + exit_box.width // 2, exit_box.top + exit_box.height // 2)
        game.expect_exit(0)


def sound_when_a_finger_presses_a_bug(case):
    """A finger coming down on a bug plays the bug sound, whole, at the sound server's sink."""
    sound = SoundFile(case.options.assets / "guk.wav")
    bug = 2
    with game_on_a_sound_server(case, screen=TouchScreen(1366, 768, case.out_dir / "xorg.log")) as \
            (session, server, game):
        grip = grip_seen(game, bug)
        before = server.recording_size()
        session.input.finger_down(0, *grip)
        opened = sound_opening_after(server, sound, before, f"the sound of bug {bug} at the sink")
        check(recorded_from(server, opened, sound.seconds + 0.5).startswith(sound.heard),
              f"a finger resting on bug {bug} did not play the whole sound, sample for sample")
        session.input.finger_up(0)


def glide(fingers, finger, start, end, steps=10, pause=0.03):
    """Moves a finger already down from `start` to `end` in even steps, as a hand moves."""
    for step in range(1, steps + 1):
        fingers.finger_move(finger, start[0] + (end[0] - start[0]) * step // steps,
                            start[1] + (end[1] - start[1]) * step // steps)
        time.sleep(pause)


def at_home(game, *bugs):
    return lambda screen: all_of(*(screen.bug_at(bug, game.layout.home(bug)) for bug in bugs))


def on_its_slot(game, bug):
    return lambda screen: all_of(screen.bug_at(bug, game.layout.slot_place(bug)), screen.markers_hidden())


def palm_while_a_round_is_played(case):
    """A hand of four fingers rests on the meadow while a fifth plays a whole round and taps "Играть еще раз"."""
    with touch_session(case, 1366, 768) as session, FingerGame(session, case) as game:
        game.wait_for_scene()
        game.wait_for_tables()
        hand = session.input
        for finger, spot in enumerate(RESTING_HAND, start=1):
            hand.finger_down(finger, *spot)
        game.play_round()
        game.press_dialog_button(PLAY_AGAIN_BUTTON)
        game.wait_until(lambda s: all_of(s.no_dialog(), s.bugs_home(), s.markers_hidden()), "new-round-under-the-hand")
        for finger in range(1, len(RESTING_HAND) + 1):
            hand.finger_up(finger)
        game.expect_running()


def two_fingers_5_ms_apart(case):
    """Two fingers down 5 ms apart on bugs 3 and 4: the first carries; after its lift the second's next press does."""
    first, second = 3, 4
    with touch_session(case, 1366, 768) as session, FingerGame(session, case) as game:
        game.wait_for_scene()
        game.wait_for_tables()
        fingers = session.input
        first_grip, second_grip = grip_seen(game, first), grip_seen(game, second)
        fingers.finger_down(1, *first_grip)
        time.sleep(0.005)
        fingers.finger_down(2, *second_grip)
        glide(fingers, 2, second_grip, ELSEWHERE)
        glide(fingers, 1, first_grip, HOLD)
        game.wait_until(lambda screen: all_of(carried_at(screen, first, HOLD), at_home(game, second)(screen)),
                        "the-first-finger-carries")
        glide(fingers, 1, HOLD, game.layout.slot_centre(first))
        fingers.finger_up(1)
        game.wait_until(lambda screen: all_of(on_its_slot(game, first)(screen), at_home(game, second)(screen)),
                        "the-first-finger-dropped")
        fingers.finger_up(2)
        again = grip_seen(game, second)
        fingers.finger_down(2, *again)
        glide(fingers, 2, again, game.layout.slot_centre(second))
        fingers.finger_up(2)
        game.wait_until(on_its_slot(game, second), "the-second-finger's-next-press-carried")
        game.expect_pointer_free("after both carries")


def carry_with_the_mouse_meanwhile(case):
    """A parent's mouse moves and clicks on the meadow and on another bug during a finger's carry: the bug stays with
    the finger, which lets it go on its slot."""
    bug = 2
    with touch_session(case, 1366, 768) as session, FingerGame(session, case) as game:
        game.wait_for_scene()
        game.wait_for_tables()
        game.hold_over(bug, HOLD, "carried-by-a-finger")
        mouse = XTestInput(session)
        for point in (ELSEWHERE, grip_seen(game, 5), game.layout.slot_centre(bug)):
            mouse.move(*point)
            mouse.press(1)
            mouse.release(1)
        mouse.move(*PALM)
        # The finger moves on: the bug follows it, not the mouse.
        session.move(HOLD[0] + 40, HOLD[1] + 20)
        game.wait_until(lambda screen: carried_at(screen, bug, (HOLD[0] + 40, HOLD[1] + 20)), "still-the-finger's")
        slot = game.layout.slot_centre(bug)
        glide(session.input, 0, (HOLD[0] + 40, HOLD[1] + 20), slot)
        session.release()
        game.wait_until(on_its_slot(game, bug), "dropped-on-its-slot-by-the-finger")


def fingers_during_a_mouse_carry(case):
    """A finger lands, moves and lifts while a parent's mouse carries a bug: the bug is not dropped, and goes onto its
    slot where the mouse lets go.

    X moves its one pointer to a first finger, so the bug may jump to where the finger lands; then it stays there
    while the finger moves, and follows the mouse again.
    """
    bug = 2
    with touch_session(case, 1366, 768) as session, FingerGame(session, case) as game:
        game.wait_for_scene()
        game.wait_for_tables()
        mouse = XTestInput(session)
        grip = grip_seen(game, bug)
        mouse.move(*grip)
        mouse.press(1)
        for step in range(1, 9):
            mouse.move(grip[0] + (HOLD[0] - grip[0]) * step // 8, grip[1] + (HOLD[1] - grip[1]) * step // 8)
            time.sleep(0.03)
        fingers = session.input
        fingers.finger_down(1, *PALM)
        glide(fingers, 1, PALM, (PALM[0] + 300, PALM[1] + 60))
        fingers.finger_up(1)
        game.wait_until(lambda screen: all_of(screen.bug_gone(bug, game.layout.home(bug)), screen.markers_shown()),
                        "still-carried-by-the-mouse")
        slot = game.layout.slot_centre(bug)
        for step in range(1, 9):
            mouse.move(PALM[0] + (slot[0] - PALM[0]) * step // 8, PALM[1] + (slot[1] - PALM[1]) * step // 8)
            time.sleep(0.03)
        mouse.release(1)
        game.wait_until(on_its_slot(game, bug), "dropped-on-its-slot-by-the-mouse")
        game.expect_pointer_free("after the mouse's carry")


def second_tap_on_a_bug_heard(case):
    """Two taps on the same bug, one after the other: each plays the bug sound at the sound server's sink."""
    sound = SoundFile(case.options.assets / "guk.wav")
    bug = 2
    with game_on_a_sound_server(case, screen=TouchScreen(1366, 768, case.out_dir / "xorg.log")) as \
            (session, server, game):
        grip = grip_seen(game, bug)
        for tap in (1, 2):
            before = server.recording_size()
            session.input.tap(*grip, finger=tap)
            opened = sound_opening_after(server, sound, before, f"the sound of tap {tap} on bug {bug} at the sink")
            check(recorded_from(server, opened, sound.seconds + 0.2).startswith(sound.heard),
                  f"tap {tap} on bug {bug} did not play the whole sound, sample for sample")


def leg_crossings(width, height):
    """A press where a neighbour's leg crosses the middle of a bug's body takes that bug (each point measured in
    tests/support/worked_places.toml)."""
    def run(case):
        spot = MEADOW_SPOT[(width, height)]
        with touch_session(case, width, height) as session, FingerGame(session, case) as game:
            game.wait_for_scene()
            game.wait_for_tables()
            fingers = session.input
            for bug, point in board.leg_crossings(width, height):
                others = [other for other in board.BUGS if other != bug]
                fingers.finger_down(1, *point)
                glide(fingers, 1, point, spot)
                game.wait_until(lambda screen: all_of(screen.bug_gone(bug, game.layout.home(bug)),
                                                      at_home(game, *others)(screen)),
                                f"bug{bug}-taken-across-a-leg")
                fingers.finger_up(1)
                game.wait_until(lambda screen: all_of(screen.bugs_home(), screen.markers_hidden()), f"bug{bug}-home")
    return run


def over_the_exit_picture(layout):
    """The middle of where "Играть еще раз" lies over the exit picture."""
    dialog = layout.dialog_box
    button = Box(dialog.left + PLAY_AGAIN_BUTTON.left, dialog.top + PLAY_AGAIN_BUTTON.top,
                 PLAY_AGAIN_BUTTON.width, PLAY_AGAIN_BUTTON.height)
    exit_box = layout.exit_box
    left, top = max(button.left, exit_box.left), max(button.top, exit_box.top)
    right, bottom = min(button.right, exit_box.right), min(button.bottom, exit_box.bottom)
    check(left < right and top < bottom, f"the button {button} does not lie over the exit picture {exit_box}")
    return (left + right) // 2, (top + bottom) // 2


def double_tap_on_play_again(by_mouse):
    """At 800 x 480 a double tap (or a mouse double click) on "Играть еще раз", which lies over the exit picture,
    leaves a new round on the screen."""
    def run(case):
        with touch_session(case, 800, 480) as session, FingerGame(session, case) as game:
            game.wait_for_scene()
            game.wait_for_tables()
            game.play_round()
            point = over_the_exit_picture(game.layout)
            if by_mouse:
                mouse = XTestInput(session)
                mouse.move(*point)
                for _ in range(2):
                    mouse.press(1)
                    mouse.release(1)
            else:
                session.input.tap(*point, finger=1, hold=0.04)
                time.sleep(0.1)
                session.input.tap(*point, finger=2, hold=0.04)
            game.wait_until(lambda s: all_of(s.no_dialog(), s.bugs_home(), s.markers_hidden()), "new-round")
            game.expect_running(1.5)
    return run


if __name__ == "__main__":
    sys.exit(main({
        **{f"touch_round_{width}x{height}": round_by_finger(width, height) for width, height in ROUND_SIZES},
        "touch_second_finger_meanwhile": second_finger_meanwhile,
        "touch_dialog_and_exit_picture": dialog_and_exit_picture_by_finger,
        "touch_sound_on_press": sound_when_a_finger_presses_a_bug,
        "touch_resting_hand_round": palm_while_a_round_is_played,
        "touch_two_fingers_5_ms_apart": two_fingers_5_ms_apart,
        "touch_carry_with_the_mouse_meanwhile": carry_with_the_mouse_meanwhile,
        "touch_fingers_during_a_mouse_carry": fingers_during_a_mouse_carry,
        "touch_second_tap_heard": second_tap_on_a_bug_heard,
        **{f"touch_leg_crossings_{width}x{height}": leg_crossings(width, height) for width, height in MEADOW_SPOT},
        "touch_double_tap_play_again_800x480": double_tap_on_play_again(by_mouse=False),
        "touch_double_click_play_again_800x480": double_tap_on_play_again(by_mouse=True),
    }, board.add_arguments))
