// The density an X11 desktop asks programs to draw at: Xft.dpi of the X
// resources on the root window, which GNOME, Plasma, XFCE and xrdb set from
// the scaling chosen in the display settings (96 at 100 %, 192 at 200 %).
// It is the user's setting, not the monitor's physical size, which X servers
// report wrongly or not at all.
#pragma once

namespace platform {

// Xft.dpi of the resources of the X server SDL shows its windows on, rounded
// to whole pixels per inch; 0 when it is not set or not a positive number,
// or SDL runs on another video driver.
int x11_desktop_dpi();

}  // namespace platform
