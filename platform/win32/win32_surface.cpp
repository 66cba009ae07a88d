// See win32_surface.h: what the surface holds, its limits and dependencies.
#include "platform/win32/win32_surface.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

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

std::vector<RECT> DibSurface::update(const Bitmap& frame, std::span<const Rect> dirty) {
    std::vector<RECT> changed;
    if (frame.width <= 0 || frame.height <= 0) {
        return changed;
    }
    const Rect whole{0, 0, frame.width, frame.height};
    if (frame.width != width_ || frame.height != height_) {
        resize(frame.width, frame.height);
        dirty = std::span<const Rect>(&whole, 1);
    }
    // The pixels are about to be written behind GDI's back; let it finish
    // whatever it still has queued on this bitmap first.
    GdiFlush();
    for (const Rect& d : dirty) {
        const int32_t x0 = std::max(d.x, 0), y0 = std::max(d.y, 0);
        const int32_t x1 = std::min(d.right(), width_), y1 = std::min(d.bottom(), height_);
        if (x0 >= x1 || y0 >= y1) {
            continue;
        }
        const size_t bytes = static_cast<size_t>(x1 - x0) * sizeof(uint32_t);
        for (int32_t y = y0; y < y1; ++y) {
            std::memcpy(pixels_ + static_cast<size_t>(y) * static_cast<size_t>(width_) + x0, frame.row(y) + x0, bytes);
        }
        changed.push_back({x0, y0, x1, y1});
    }
    return changed;
}

bool DibSurface::draw(HDC dc, const RECT& area) const {
    const LONG x1 = std::min<LONG>(area.right, width_), y1 = std::min<LONG>(area.bottom, height_);
    if (dc_ && area.left < x1 && area.top < y1) {
        BitBlt(dc, area.left, area.top, x1 - area.left, y1 - area.top, dc_, area.left, area.top, SRCCOPY);
    }
    return dc_ && area.right <= width_ && area.bottom <= height_;
}

}  // namespace platform
