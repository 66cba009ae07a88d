// Dependencies: Xlib and its resource manager.
#include "platform/x11/x11_density.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace platform {

namespace {

// The resources as the root window holds them now. Xlib's own copy
// (XResourceManagerString) is the one found when the connection opened.
std::optional<std::string> root_resources(Display* display) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom resource_manager = XInternAtom(display, "RESOURCE_MANAGER", False);
    std::optional<std::string> text;
    // The length counts 32-bit units, so 1 << 20 reads up to 4 MiB. An unset property still
    // returns Success, but with null data and format 0, and so gives nullopt.
    if (XGetWindowProperty(display, RootWindow(display, 0), resource_manager, 0, 1 << 20, False, XA_STRING, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 8) {
        text.emplace(reinterpret_cast<const char*>(data), count);
    }
    // Outside the branch above, since data of another format is refused but still has to be freed.
    if (data) {
        XFree(data);
    }
    return text;
}

}  // namespace

int x11_xft_dpi(Display* display) {
    const std::optional<std::string> resources = root_resources(display);
    if (!resources) {
        return 0;
    }
    XrmInitialize();
    const XrmDatabase database = XrmGetStringDatabase(resources->c_str());
    if (!database) {
        return 0;
    }
    char* type = nullptr;
    XrmValue value{};
    int dpi = 0;
    // The lookup takes a name and a class and follows the resource manager's matching, so a loose
    // entry such as "*dpi: 120" counts as well.
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        char* end = nullptr;
        const double number = std::strtod(value.addr, &end);
        // An unmoved end means no number was read; the range also refuses NaN and infinity and
        // keeps the int conversion in bounds. "95.6" gives 96, while "0.3" rounds to 0, the same
        // as unset.
        if (end != value.addr && number > 0 && number < 10000) {
            dpi = static_cast<int>(std::lround(number));
        }
    }
    // Only now, since value.addr points into the database's own memory.
    XrmDestroyDatabase(database);
    return dpi;
}

}  // namespace platform
