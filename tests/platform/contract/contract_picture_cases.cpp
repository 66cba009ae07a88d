// The program's resources, and its pictures: sizes read, pixels decoded
// premultiplied and row by row, JPEGs at a reduced size where the back-end
// decodes them so, and data that is no picture refused.
#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/platform/contract/contract_cases.h"
#include "tests/platform/contract/contract_pictures.h"

namespace platform::contract {

namespace {

// Takes the rows as a decoder hands them over, and what it did on the way.
class RecordingSink final : public RowSink {
public:
    void begin(Size size) override {
        ++begins;
        picture = Bitmap(size.w, size.h);
    }
    uint32_t* next_row() override {
        asked_before_begin = asked_before_begin || begins == 0;
        // Rows beyond the picture are counted, and written nowhere that matters.
        return rows < picture.height ? picture.row(rows) : spare_row(picture.width);
    }
    void row_written() override { ++rows; }

    int begins = 0;
    int rows = 0;
    bool asked_before_begin = false;
    Bitmap picture;

private:
    uint32_t* spare_row(int32_t width) {
        spare_.assign(static_cast<size_t>(std::max(width, 1)), 0);
        return spare_.data();
    }
    std::vector<uint32_t> spare_;
};

void check_rows_handed_over(Checks& checks, const RecordingSink& sink) {
    checks.row("sizes given before the rows", std::to_string(sink.begins), "1");
    checks.row("a row asked for before the size", yes_no(sink.asked_before_begin), "no");
    checks.row("rows handed over", std::to_string(sink.rows), std::to_string(sink.picture.height));
}

bool near(uint32_t got, uint32_t wanted, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>(got >> shift & 0xFF), b = static_cast<int>(wanted >> shift & 0xFF);
        if (std::abs(a - b) > tolerance) {
            return false;
        }
    }
    return true;
}

// A row for a pixel that may differ by `tolerance` in each channel.
void pixel_row(Checks& checks, const std::string& what, uint32_t got, uint32_t wanted, int tolerance) {
    checks.row(what, near(got, wanted, tolerance) ? hex(wanted) : hex(got), hex(wanted));
}

std::string outcome_of(auto&& call) {
    try {
        call();
        return "no exception";
    } catch (const std::runtime_error&) {
        return "std::runtime_error";
    } catch (const std::exception& e) {
        return std::string("another exception: ") + e.what();
    }
}

// The PNG: opaque primaries, and colours half and wholly transparent.
constexpr int png_width = 3, png_height = 2;
const Rgba png_pixels[] = {
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 0}, {255, 255, 255, 128}, {200, 100, 50, 128},
};
// The same premultiplied: each channel times alpha / 255, rounded.
const uint32_t png_premultiplied[] = {
    0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00000000, 0x80808080, 0x80643219,
};
// Decoders may round the products their own way.
constexpr int premultiplied_tolerance = 1;

// The JPEG: 2 x 2 blocks of 8 x 8 pixels.
constexpr int jpeg_blocks = 2;
const uint8_t jpeg_levels[] = {40, 100, 160, 220};
// A flat block comes back as it went in, give or take the rounding of a
// decoder's transform.
constexpr int jpeg_tolerance = 2;

std::vector<uint8_t> test_png() { return png_rgba(png_width, png_height, png_pixels); }
std::vector<uint8_t> test_jpeg() { return flat_block_jpeg(jpeg_blocks, jpeg_blocks, jpeg_levels); }

void ResourcesAreFoundByNameAndAMissingOneIsEmpty(Rig& rig, Checks& checks) {
    Platform& system = rig.system();
    // The bug's sound: a WAVE file, which says its own length.
    const std::span<const uint8_t> sound = system.find_resource("GUK");
    const bool wave = sound.size() >= 12 && std::equal(sound.begin(), sound.begin() + 4, "RIFF") &&
                      std::equal(sound.begin() + 8, sound.begin() + 12, "WAVE");
    checks.row("GUK is a WAVE file", yes_no(wave), "yes");
    if (wave) {
        const uint32_t riff_length = sound[4] | sound[5] << 8 | sound[6] << 16 | static_cast<uint32_t>(sound[7]) << 24;
        checks.row("bytes of GUK", std::to_string(sound.size()), std::to_string(riff_length + 8u));
    }
    checks.row("bytes of a resource nobody made", std::to_string(system.find_resource("NO_SUCH_RESOURCE").size()), "0");
}

// A JPEG up to its coded data: every segment before it, the scan's header
// included.
std::vector<uint8_t> before_coded_data(const std::vector<uint8_t>& jpeg) {
    const uint8_t start_of_scan[] = {0xFF, 0xDA};
    const auto scan = std::search(jpeg.begin(), jpeg.end(), std::begin(start_of_scan), std::end(start_of_scan));
    const size_t length = static_cast<size_t>(scan[2] << 8 | scan[3]);
    return {jpeg.begin(), scan + 2 + static_cast<ptrdiff_t>(length)};
}

void ImageSizeIsReadFromTheHeaderAndRefusedForOtherData(Rig& rig, Checks& checks) {
    Platform& system = rig.system();
    const std::vector<uint8_t> png = test_png();
    const std::vector<uint8_t> jpeg = test_jpeg();
    const std::string png_size = describe(Size{png_width, png_height});
    const std::string jpeg_size = describe(Size{jpeg_blocks * 8, jpeg_blocks * 8});
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string size;
    } read[] = {
        {"the PNG", png, png_size},
        {"the JPEG", jpeg, jpeg_size},
        // The size needs nothing of the pixels.
        {"the PNG's signature and header chunk", {png.begin(), png.begin() + 33}, png_size},
        {"the JPEG before its coded data", before_coded_data(jpeg), jpeg_size},
    };
    for (const auto& r : read) {
        std::string size;
        const std::string outcome = outcome_of([&] { size = describe(system.image_size(r.bytes)); });
        checks.row(std::string("the size of ") + r.what, outcome == "no exception" ? size : outcome, r.size);
    }
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } refused[] = {
        {"nothing", {}},
        {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0}},
        {"the PNG's signature alone", {png.begin(), png.begin() + 8}},
        {"the JPEG's first marker alone", {jpeg.begin(), jpeg.begin() + 2}},
    };
    for (const auto& r : refused) {
        checks.row(std::string("the size of ") + r.what, outcome_of([&] { system.image_size(r.bytes); }),
                   "std::runtime_error");
        RecordingSink sink;
        checks.row(std::string("decoding ") + r.what, outcome_of([&] { system.decode_image_rows(r.bytes, {}, sink); }),
                   "std::runtime_error");
    }
}

void TheProgramsPicturesDecodeAtTheSizeTheirHeadersGive(Rig& rig, Checks& checks) {
    Platform& system = rig.system();
    const std::string names = KRAMPLIKI_PICTURE_RESOURCES;
    for (size_t begin = 0, end = 0; begin < names.size(); begin = end + 1) {
        end = std::min(names.find(',', begin), names.size());
        const std::string name = names.substr(begin, end - begin);
        const std::span<const uint8_t> picture = system.find_resource(name);
        std::string header_size;
        RecordingSink sink;
        const std::string outcome = outcome_of([&] {
            header_size = describe(system.image_size(picture));
            system.decode_image_rows(picture, {}, sink);
        });
        checks.row(name + " read and decoded", outcome, "no exception");
        checks.row(name + ": the decoded size", describe(Size{sink.picture.width, sink.picture.height}), header_size);
    }
}

void APngDecodesPremultipliedAtItsFullSize(Rig& rig, Checks& checks) {
    // A PNG has no reduced sizes: asked for smaller, it still comes whole.
    for (const Size at_least : {Size{0, 0}, Size{1, 1}}) {
        RecordingSink sink;
        rig.system().decode_image_rows(test_png(), at_least, sink);
        const std::string asked = " (asked for at least " + describe(at_least) + ")";
        checks.row("the decoded size" + asked, describe(Size{sink.picture.width, sink.picture.height}),
                   describe(Size{png_width, png_height}));
        check_rows_handed_over(checks, sink);
        if (sink.picture.width != png_width || sink.picture.height != png_height) {
            continue;
        }
        for (int i = 0; i < png_width * png_height; ++i) {
            const int x = i % png_width, y = i / png_width;
            pixel_row(checks, "pixel " + std::to_string(x) + "," + std::to_string(y) + asked, sink.picture.at(x, y),
                      png_premultiplied[i], premultiplied_tolerance);
        }
    }
}

void AJpegDecodesWholeOrAtTheReducedSizeAskedFor(Rig& rig, Checks& checks) {
    const bool reduces = rig.differences().reduces_jpegs;
    const int side = jpeg_blocks * 8;
    const struct {
        Size at_least;
        int reduced_side;  // where the back-end decodes JPEGs at reduced sizes
    } cases[] = {
        {{0, 0}, side},    // the full size asked for
        {{2, 2}, 2},       // an eighth
        {{3, 1}, 4},       // a quarter covers 3 wide; an eighth would not
        {{9, 8}, side},    // more than half
        {{40, 40}, side},  // more than there is
    };
    for (const auto& c : cases) {
        const std::string asked = " (asked for at least " + describe(c.at_least) + ")";
        RecordingSink sink;
        rig.system().decode_image_rows(test_jpeg(), c.at_least, sink);
        const int wanted = reduces ? c.reduced_side : side;
        checks.row("the decoded size" + asked, describe(Size{sink.picture.width, sink.picture.height}),
                   describe(Size{wanted, wanted}));
        check_rows_handed_over(checks, sink);
        if (sink.picture.width != wanted || sink.picture.height != wanted) {
            continue;
        }
        // The middle of each block's part of the picture, opaque grey.
        const int block = wanted / jpeg_blocks;
        for (int i = 0; i < jpeg_blocks * jpeg_blocks; ++i) {
            const int x = (i % jpeg_blocks) * block + block / 2, y = (i / jpeg_blocks) * block + block / 2;
            const uint32_t level = jpeg_levels[i];
            pixel_row(checks, "block " + std::to_string(i) + asked, sink.picture.at(x, y),
                      0xFF000000u | level << 16 | level << 8 | level, jpeg_tolerance);
        }
    }
}

const ContractCase cases[] = {
    {"ResourcesAreFoundByNameAndAMissingOneIsEmpty", ResourcesAreFoundByNameAndAMissingOneIsEmpty},
    {"ImageSizeIsReadFromTheHeaderAndRefusedForOtherData", ImageSizeIsReadFromTheHeaderAndRefusedForOtherData},
    {"TheProgramsPicturesDecodeAtTheSizeTheirHeadersGive", TheProgramsPicturesDecodeAtTheSizeTheirHeadersGive},
    {"APngDecodesPremultipliedAtItsFullSize", APngDecodesPremultipliedAtItsFullSize},
    {"AJpegDecodesWholeOrAtTheReducedSizeAskedFor", AJpegDecodesWholeOrAtTheReducedSizeAskedFor},
};

}  // namespace

std::span<const ContractCase> picture_cases() { return cases; }

}  // namespace platform::contract
