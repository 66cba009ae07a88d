"""The end-of-round dialog at the density the X11 desktop asks for: Xft.dpi of its X resources.

GNOME, Plasma and XFCE set Xft.dpi from the scaling chosen in the display
settings (144 at 150 %, 192 at 200 %), as xrdb does here on a bare X
server; a desktop that sets nothing gets the design's size. Xvfb's idea of
the monitor's physical size never counts. In each case a round ends in the
dialog at the size the worked table gives for that density, centred, and
the screen is pixel for pixel what the headless back-end shows at that
density; the main window is the same at every density.
"""

import sys

from tests.e2e import board
from tests.harness.cases import main
from tests.harness.processes import run_tool


def dialog_at(xft_dpi):
    def run(case):
        with case.session(1920, 1080) as session:
            if xft_dpi is not None:
                resources = case.out_dir / "resources"
                resources.write_text(f"Xft.dpi:\t{xft_dpi}\n")
                run_tool(["xrdb", "-nocpp", "-merge", str(resources)], session.env())
            with board.Game(session, case, dpi=xft_dpi or board.DESIGN_DPI) as game:
                game.play_round_seen_exactly_then_finish()
    return run


if __name__ == "__main__":
    sys.exit(main({
        "density_without_xft_dpi": dialog_at(None),
        "density_xft_dpi_144": dialog_at(144),
        "density_xft_dpi_192": dialog_at(192),
    }, board.add_arguments))
