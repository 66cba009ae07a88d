// The density of the X11 desktop SDL shows its windows on (see
// platform/x11/x11_density.h).
#pragma once

namespace platform {

// Xft.dpi of the resources of the X server SDL shows its windows on, rounded
// to whole pixels per inch; 0 when it is not set or not a positive number,
// or SDL runs on another video driver.
int x11_desktop_dpi();

}  // namespace platform
