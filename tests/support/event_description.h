// Every field of a translated event that the program reads, in one line, so
// that a row of a back-end's translation table that goes wrong says what
// came out. Shared by the tables of the SDL and the Win32 back-ends.
#pragma once

#include <optional>
#include <sstream>
#include <string>

#include "platform/platform.h"

namespace platform {

inline std::string Describe(const std::optional<Event>& ev) {
    if (!ev) {
        return "nothing";
    }
    static const char* const types[] = {"MouseMove", "MouseDown",    "MouseUp", "MouseLeftWindow", "KeyDown",
                                        "KeyUp",     "CloseRequest", "Resized", "Moved",           "Exposed"};
    static const char* const buttons[] = {"left", "right", "middle"};
    static const char* const keys[] = {"Enter", "Space", "Tab", "Escape", "F4", "other"};
    std::ostringstream out;
    out << types[static_cast<int>(ev->type)] << " window " << ev->window;
    switch (ev->type) {
    case Event::Type::MouseMove:
    case Event::Type::Moved: out << " at " << ev->pos.x << "," << ev->pos.y; break;
    case Event::Type::MouseDown:
    case Event::Type::MouseUp:
        out << " at " << ev->pos.x << "," << ev->pos.y << " " << buttons[static_cast<int>(ev->button)] << " clicks "
            << int{ev->clicks};
        break;
    case Event::Type::KeyDown:
    case Event::Type::KeyUp:
        out << " " << keys[static_cast<int>(ev->key)] << (ev->shift ? " shift" : "") << (ev->alt ? " alt" : "");
        break;
    case Event::Type::Resized: out << " to " << ev->size.w << "x" << ev->size.h; break;
    default: break;
    }
    if (ev->pointer.is_finger()) {
        out << " finger " << ev->pointer.finger;
    }
    return out.str();
}

}  // namespace platform
