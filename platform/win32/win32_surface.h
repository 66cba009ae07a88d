// The copy of a window's last presented frame, kept in a top-down 32-bit
// DIB section so that GDI can put any part of it on the screen: the changed
// rectangles when the program presents, the damaged part when Windows asks
// for a repaint.
// Limits: one surface per window, the size of the last frame; pixels are
// copied as they are (premultiplied 0xAARRGGBB is the DIB's BGRA in memory,
// and an opaque window shows it unblended).
// Dependencies: gdi32.
#pragma once

#include <windows.h>

#include <span>
#include <vector>

#include "platform/platform.h"

namespace platform {

class DibSurface {
public:
    DibSurface() = default;
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    // Copies the `dirty` rectangles of `frame` in, clipped to the frame, and
    // returns what changed. A frame of another size replaces the surface, so
    // then all of it is copied and returned. Throws std::runtime_error when
    // GDI cannot make the surface.
    std::vector<RECT> update(const Bitmap& frame, std::span<const Rect> dirty);
    // Draws `area` (client coordinates) onto `dc` from the surface; returns
    // false when the surface does not hold all of it (nothing presented yet,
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
