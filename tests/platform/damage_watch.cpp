// See damage_watch.h for how the damage is read.
#include "damage_watch.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) break its headers.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

namespace platform::test {

// A damage of 0 means that none was created, which the destructor checks before it destroys one.
struct DamageWatch::Connection {
    Display* display = nullptr;
    Damage damage = 0;
    int event_base = 0;
};

DamageWatch::DamageWatch(unsigned long x_window) : x_(std::make_unique<Connection>()) {
    x_->display = XOpenDisplay(nullptr);
    int error_base = 0;
    if (!x_->display || !XDamageQueryExtension(x_->display, &x_->event_base, &error_base)) {
        ADD_FAILURE() << "no connection to the X server with its DAMAGE extension";
        return;
    }
    x_->damage = XDamageCreate(x_->display, x_window, XDamageReportBoundingBox);
    // Waits until the server has handled the request, so that whatever is drawn once the
    // constructor has returned is watched.
    XSync(x_->display, False);
}

DamageWatch::~DamageWatch() {
    if (x_->display) {
        if (x_->damage) {
            XDamageDestroy(x_->display, x_->damage);
        }
        XCloseDisplay(x_->display);
    }
}

std::vector<Rect> DamageWatch::reports() {
    std::vector<Rect> boxes;
    if (!x_->display) {
        return boxes;
    }
    // The round trip brings in the events the server had already sent, so the loop can empty the
    // queue without blocking.
    XSync(x_->display, False);
    while (XPending(x_->display) > 0) {
        XEvent event;
        XNextEvent(x_->display, &event);
        // The server assigns the extension's event numbers at run time, hence the base.
        if (event.type == x_->event_base + XDamageNotify) {
            const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
            boxes.push_back({notify.area.x, notify.area.y, notify.area.width, notify.area.height});
        }
    }
    return boxes;
}

void DamageWatch::clear() {
    if (x_->display) {
        // The two zeros are None for both regions: all the damage is subtracted and no copy of it
        // is kept.
        XDamageSubtract(x_->display, x_->damage, 0, 0);
        XSync(x_->display, False);
    }
}

}  // namespace platform::test
