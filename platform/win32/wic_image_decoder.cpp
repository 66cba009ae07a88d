// See wic_image_decoder.h: the formats, the limits and the COM set-up.
#include "platform/win32/wic_image_decoder.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/win32/picture_header.h"

namespace platform {

namespace {

using Microsoft::WRL::ComPtr;

void check(HRESULT hr, const char* step) {
    if (FAILED(hr)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
        throw std::runtime_error(std::string("cannot decode the picture: ") + step + " failed (" + code + ")");
    }
}

// One factory for the whole run; made, with COM, on first use.
IWICImagingFactory& factory() {
    static IWICImagingFactory* const instance = [] {
        // S_FALSE (COM already started on this thread) is a success too, and
        // so is a thread already in the other apartment model: WIC works in both.
        const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        if (started != RPC_E_CHANGED_MODE) {
            check(started, "starting COM");
        }
        IWICImagingFactory* made = nullptr;
        check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&made)),
              "making the imaging factory");
        return made;
    }();
    return *instance;
}

constexpr UINT max_side = 1u << 15;

// The first frame of a picture, with the stream and decoder it reads through.
struct Frame {
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
};

Frame open_first_frame(std::span<const uint8_t> encoded) {
    // The same two formats as the Linux decoder, so that a picture that
    // works on one system works on the other; WIC itself would take BMP,
    // GIF and TIFF too.
    if (!is_png_or_jpeg(encoded)) {
        throw std::runtime_error("image is neither PNG nor JPEG (" + std::to_string(encoded.size()) + " bytes)");
    }
    if (encoded.size() > std::numeric_limits<DWORD>::max()) {
        throw std::runtime_error("cannot decode the picture: too large");
    }
    IWICImagingFactory& wic = factory();
    Frame f;
    check(wic.CreateStream(&f.stream), "making a stream");
    // WIC only reads from the buffer; its signature merely lacks the const.
    check(f.stream->InitializeFromMemory(const_cast<BYTE*>(encoded.data()), static_cast<DWORD>(encoded.size())),
          "reading from memory");
    check(wic.CreateDecoderFromStream(f.stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &f.decoder),
          "recognising the format");
    check(f.decoder->GetFrame(0, &f.frame), "reading the first frame");
    return f;
}

}  // namespace

Bitmap decode_with_wic(std::span<const uint8_t> encoded) {
    IWICImagingFactory& wic = factory();
    const Frame f = open_first_frame(encoded);
    // Premultiplied BGRA is the contract's 0xAARRGGBB on a little-endian machine.
    ComPtr<IWICFormatConverter> converter;
    check(wic.CreateFormatConverter(&converter), "making a converter");
    check(converter->Initialize(f.frame.Get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                WICBitmapPaletteTypeCustom),
          "converting to premultiplied BGRA");
    UINT width = 0, height = 0;
    check(converter->GetSize(&width, &height), "reading the size");
    const uint64_t bytes = uint64_t{width} * height * sizeof(uint32_t);
    if (width == 0 || height == 0 || width > max_side || height > max_side ||
        bytes > std::numeric_limits<UINT>::max()) {
        throw std::runtime_error("cannot decode the picture: unsupported size " + std::to_string(width) + " x " +
                                 std::to_string(height));
    }
    Bitmap bitmap(static_cast<int32_t>(width), static_cast<int32_t>(height), Bitmap::Unset{});
    const UINT stride = width * sizeof(uint32_t);
    check(
        converter->CopyPixels(nullptr, stride, static_cast<UINT>(bytes), reinterpret_cast<BYTE*>(bitmap.pixels.data())),
        "decoding the pixels");
    return bitmap;
}

}  // namespace platform
