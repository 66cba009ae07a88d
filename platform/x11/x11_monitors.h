// The monitors of an X screen as RandR lists them (see x11_screen.h), in a
// header of their own that needs no Xlib.
#pragma once

#include "platform/platform.h"

namespace platform {

struct X11Monitors {
    Rect primary;  // the primary monitor, else the first, in screen coordinates
    int count;
};

}  // namespace platform
