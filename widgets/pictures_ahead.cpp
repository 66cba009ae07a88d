#include "widgets/pictures_ahead.h"

#include <atomic>
#include <map>

#include "widgets/graphics/premade_picture.h"

namespace widgets {

namespace {

struct MadeAhead {
    platform::Size size;  // read by every box that asks, so never moved
    platform::Bitmap picture;
    // Several boxes show the same picture: the first to ask takes the copy,
    // the others copy the stored pixels themselves.
    std::atomic<bool> taken{false};
};

// By the address of the stored bytes. Filled before program_main, and left
// alone after but for `taken` and the taker's move.
std::map<const uint8_t*, MadeAhead>& made_ahead() {
    static std::map<const uint8_t*, MadeAhead> made;
    return made;
}

}  // namespace

void make_premade_pictures_ahead(std::span<const platform::NamedResource> resources) {
    for (const platform::NamedResource& resource : resources) {
        const std::optional<platform::Size> size = premade_size(resource.name);
        std::optional<platform::Bitmap> picture = size ? decode_premade_picture(resource.bytes, *size) : std::nullopt;
        if (picture) {
            MadeAhead& made = made_ahead()[resource.bytes.data()];
            made.size = *size;
            made.picture = std::move(*picture);
        }
    }
}

std::optional<platform::Bitmap> premade_picture(std::span<const uint8_t> bytes, platform::Size size) {
    const auto it = made_ahead().find(bytes.data());
    if (it != made_ahead().end()) {
        MadeAhead& made = it->second;
        if (made.size.w == size.w && made.size.h == size.h && !made.taken.exchange(true)) {
            return std::move(made.picture);
        }
    }
    return decode_premade_picture(bytes, size);
}

void drop_premade_pictures_ahead() { made_ahead().clear(); }

}  // namespace widgets
