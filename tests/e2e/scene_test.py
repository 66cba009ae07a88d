"""The whole scene, full screen, where the layout puts it, at two common screen sizes."""

import sys

from tests.e2e import board
from tests.harness.cases import main
from tests.harness.geometry import Box


def caption(screen):
    """The purple task caption is drawn centred in its box, within rows 8 to 47."""
    width = screen.layout.width
    label = Box(176, 8, width - 368, 40)
    # Look across the whole top, so that text drawn outside the label's box is caught too.
    text = screen.image.extent(Box(0, 0, width, label.bottom + 20), board.LABEL_PURPLE)
    if text is None or text.width < 200:
        return f"no purple caption text near the top (found {text})"
    if text.left < label.left or text.right > label.right or text.top < label.top or text.bottom > label.bottom:
        return f"the caption text spans {text}, outside the label's box {label}"
    middle = text.left + text.width / 2
    wanted = label.left + label.width / 2
    if abs(middle - wanted) > 6:
        return f"the caption text is centred at x {middle}, expected {wanted}"
    return True


def whole_scene(screen):
    return board.all_of(screen.bugs_home(), screen.markers_shown(), screen.exit_picture(), screen.flower(),
                        caption(screen))


def scene_case(width, height):
    def run(case):
        with case.session(width, height) as session, board.Game(session, case) as game:
            game.wait_for_scene()
            game.wait_until(whole_scene, "whole-scene")
            # The same game on the headless back-end composes the very same pixels.
            game.wait_until_exactly("scene", "scene-exactly")
    return run


if __name__ == "__main__":
    sys.exit(main({
        "scene_1366x768": scene_case(1366, 768),
        "scene_1920x1080": scene_case(1920, 1080),
    }, board.add_arguments))
