// A window's frame buffer: a top-down 32-bit DIB section that the widget
// layer composes into directly (premultiplied 0xAARRGGBB is the DIB's BGRA
// in memory, and an opaque window shows it unblended), so that GDI puts any
// part of it on the screen with no copy of ours in between: the changed
// rectangles when the program presents, the damaged part when Windows asks
// for a repaint.
// Limits: one surface per window, the size of its client area.
// Dependencies: gdi32.
#pragma once

#include <windows.h>

#include <span>

#include "platform/platform.h"

namespace platform {

class DibSurface {
public:
    DibSurface() = default;
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    // The pixels to compose into, at `width` x `height`; another size makes
    // a new surface, handed out fresh. Throws std::runtime_error when GDI
    // cannot make the surface.
    FrameBuffer acquire(int32_t width, int32_t height);
    // Draws the `dirty` rectangles, clipped to the surface, onto `dc`.
    void present(HDC dc, std::span<const Rect> dirty) const;
    // Draws `area` (client coordinates) onto `dc` from the surface; returns
    // false when the surface does not hold all of it (nothing composed yet,
    // or a window larger than the last frame).
    bool draw(HDC dc, const RECT& area) const;

private:
    void resize(int32_t width, int32_t height);
    void release();

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;  // what `dc_` held before `bitmap_`
    uint32_t* pixels_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace platform
