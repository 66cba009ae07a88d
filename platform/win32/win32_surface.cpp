// See win32_surface.h: what the surface holds, its limits and dependencies.
#include "platform/win32/win32_surface.h"

#include <algorithm>
#include <stdexcept>

#include "platform/present_rects.h"

namespace platform {

DibSurface::~DibSurface() { release(); }

void DibSurface::release() {
    if (dc_) {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    if (bitmap_) {
        DeleteObject(bitmap_);
    }
    dc_ = nullptr;
    bitmap_ = nullptr;
    previous_ = nullptr;
    pixels_ = nullptr;
    width_ = height_ = 0;
}

void DibSurface::resize(int32_t width, int32_t height) {
    release();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: the first row is the top one, as in a Bitmap
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc_ = bitmap_ ? CreateCompatibleDC(nullptr) : nullptr;
    if (!dc_) {
        release();
        throw std::runtime_error("cannot make a drawing surface of " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels");
    }
    previous_ = SelectObject(dc_, bitmap_);
    pixels_ = static_cast<uint32_t*>(bits);
    width_ = width;
    height_ = height;
}

FrameBuffer DibSurface::acquire(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    const bool fresh = width != width_ || height != height_;
    if (fresh) {
        resize(width, height);
    }
    // The pixels are about to be written behind GDI's back; let it finish
    // whatever it still has queued on this bitmap first.
    GdiFlush();
    return {{pixels_, width_, height_, width_}, fresh};
}

void DibSurface::present(HDC dc, std::span<const Rect> dirty) const {
    for (const Rect& r : clip_to_frame(dirty, {width_, height_})) {
        BitBlt(dc, r.x, r.y, r.w, r.h, dc_, r.x, r.y, SRCCOPY);
    }
}

bool DibSurface::draw(HDC dc, const RECT& area) const {
    const LONG x1 = std::min<LONG>(area.right, width_), y1 = std::min<LONG>(area.bottom, height_);
    if (dc_ && area.left < x1 && area.top < y1) {
        BitBlt(dc, area.left, area.top, x1 - area.left, y1 - area.top, dc_, area.left, area.top, SRCCOPY);
    }
    return dc_ && area.right <= width_ && area.bottom <= height_;
}

}  // namespace platform
