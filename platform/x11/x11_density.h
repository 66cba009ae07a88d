// The density an X11 desktop asks programs to draw at: Xft.dpi of the X
// resources on the root window, which GNOME, Plasma, XFCE and xrdb set from
// the scaling chosen in the display settings (96 at 100 %, 192 at 200 %).
// It is the user's setting, not the monitor's physical size, which X servers
// report wrongly or not at all.
#pragma once

#include <X11/Xlib.h>

namespace platform {

// Xft.dpi of the resources on the first screen's root window of `display`,
// as they are now, rounded to whole pixels per inch; 0 when it is not set or
// not a positive number.
int x11_xft_dpi(Display* display);

}  // namespace platform
