// A window's damage read as mutter's X11 compositor reads it, for the tests
// of the SDL back-end on the private X server.
//
// The compositor asks for the damage as a bounding box: the server reports
// new damage only where it grows the box reported since the compositor
// last cleared the damage, and the compositor clears all of it when it
// paints, whatever came in since the report. Xlib stays inside the .cpp.
#pragma once

#include <memory>
#include <vector>

#include "platform/platform.h"

namespace platform::test {

class DamageWatch {
public:
    // Watches the X window through a connection of its own.
    explicit DamageWatch(unsigned long x_window);
    ~DamageWatch();
    DamageWatch(const DamageWatch&) = delete;
    DamageWatch& operator=(const DamageWatch&) = delete;

    // The boxes reported since the last call that the server has sent by now.
    std::vector<Rect> reports();
    // Clears the damage, as the compositor does when it paints.
    void clear();

private:
    struct Connection;
    std::unique_ptr<Connection> x_;
};

}  // namespace platform::test
