// See x11_present.h for why frames go to the X server this way.
// Dependencies: Xlib.
#include "platform/x11/x11_present.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/present_rects.h"
#include "platform/x11/x11_window.h"

namespace platform {

struct X11Frame::Connection {
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    XImage* image = nullptr;  // over frame_'s pixels, which it does not own
};

namespace {

// The frame's pixels are 32-bit words 0xAARRGGBB in the machine's order
// (little-endian); the server takes them as they are when its visual has
// these masks and it stores depth 24 or 32 in 32 bits per pixel.
bool takes_frame_pixels(Display* display, const XWindowAttributes& attributes) {
    const Visual* visual = attributes.visual;
    if (!visual || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) {
        return false;
    }
    if (attributes.depth != 24 && attributes.depth != 32) {
        return false;
    }
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool thirty_two_bits = false;
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == attributes.depth) {
            thirty_two_bits = formats[i].bits_per_pixel == 32;
        }
    }
    XFree(formats);
    return thirty_two_bits;
}

struct EarlierExpose {
    Window window;
    unsigned long before;  // the serial of a request
};

// An Expose of the window the server made before it took request `before`.
Bool is_earlier_expose(Display*, XEvent* event, XPointer match) {
    const auto* m = reinterpret_cast<const EarlierExpose*>(match);
    return event->type == Expose && event->xexpose.window == m->window && event->xexpose.serial < m->before;
}

}  // namespace

std::unique_ptr<X11Frame> X11Frame::open(const X11Window& window) {
    auto x = std::make_unique<Connection>();
    x->display = window.display;
    x->window = window.window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x->display, x->window, &attributes) || !takes_frame_pixels(x->display, attributes)) {
        return nullptr;
    }
    x->visual = attributes.visual;
    x->depth = attributes.depth;
    x->gc = XCreateGC(x->display, x->window, 0, nullptr);
    if (!x->gc) {
        return nullptr;
    }
    return std::unique_ptr<X11Frame>(new X11Frame(std::move(x)));
}

X11Frame::X11Frame(std::unique_ptr<Connection> connection) : x_(std::move(connection)) {}

X11Frame::~X11Frame() {
    drop_image();
    XFreeGC(x_->display, x_->gc);
}

void X11Frame::drop_image() {
    if (x_->image) {
        x_->image->data = nullptr;  // the pixels are frame_'s
        XDestroyImage(x_->image);
        x_->image = nullptr;
    }
}

FrameBuffer X11Frame::acquire(Size size) {
    if (size.w <= 0 || size.h <= 0) {
        return {};
    }
    const bool fresh = !x_->image || frame_.width != size.w || frame_.height != size.h;
    if (fresh) {
        drop_image();
        frame_ = Bitmap(size.w, size.h, Bitmap::Unset{});
        x_->image = XCreateImage(x_->display, x_->visual, static_cast<unsigned>(x_->depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(frame_.pixels.data()), static_cast<unsigned>(size.w),
                                 static_cast<unsigned>(size.h), 32, size.w * 4);
        if (!x_->image) {
            frame_ = Bitmap();
            return {};
        }
        // The words are stored little-endian; Xlib swaps them for a server
        // that wants them the other way round.
        x_->image->byte_order = LSBFirst;
    }
    return {frame_.canvas(), fresh};
}

void X11Frame::present(std::span<const Rect> dirty) {
    if (!x_->image) {
        return;
    }
    const unsigned long first_put = NextRequest(x_->display);
    bool whole = false;
    // Xlib cuts a rectangle too large for one request into several itself.
    for (const Rect& r : clip_to_frame(dirty, {frame_.width, frame_.height})) {
        XPutImage(x_->display, x_->window, x_->gc, x_->image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                  static_cast<unsigned>(r.h));
        whole = whole || (r.w == frame_.width && r.h == frame_.height);
    }
    XFlush(x_->display);
    if (whole) {
        // What the server had lost of the window before it took this frame,
        // the frame has put back: the Expose it sent at the mapping would
        // only have the same frame sent again. An Expose made after the
        // frame was taken stays and is answered.
        EarlierExpose match{x_->window, first_put};
        XEvent expose;
        while (XCheckIfEvent(x_->display, &expose, is_earlier_expose, reinterpret_cast<XPointer>(&match))) {
        }
    }
}

}  // namespace platform
