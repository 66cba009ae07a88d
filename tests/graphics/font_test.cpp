/*
 * Measures and renders text with two real fonts and checks that the two results agree with each
 * other and with the rules for height, colour, kerning and bad input. The fixture loads the fonts
 * once into static members, and its tests only query them, so they can run in any order. The last
 * test stands apart and builds its own fonts from bytes that must be refused.
 */
#include "widgets/graphics/font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "pixels.h"

using namespace pixels;

namespace {

std::vector<uint8_t> read_font(const char* name) {
    const std::string path = std::string(KRAMPLIKI_SOURCE_DIR) + "/assets/fonts/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    // Stream buffer iterators read raw bytes, where formatted extraction would skip those that
    // look like whitespace.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fonts are loaded once for all tests; the bytes outlive the fonts.
class FontTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        regular_data_ = read_font("PTSans-Regular.ttf");
        bold_data_ = read_font("PTSans-Bold.ttf");
        // The constructor is given a view of bytes, so both vectors are filled before either font
        // is built from them.
        regular_ = new widgets::Font(regular_data_);
        bold_ = new widgets::Font(bold_data_);
    }
    static void TearDownTestSuite() {
        delete regular_;
        delete bold_;
    }
    static inline std::vector<uint8_t> regular_data_, bold_data_;
    static inline widgets::Font* regular_ = nullptr;
    static inline widgets::Font* bold_ = nullptr;
};

const char* const kCaptions[] = {"Рассади всех жуков на свой лепесток.", "Играть еще раз", "Закончить"};

int covered(const platform::Bitmap& b) {
    int n = 0;
    // A comparison adds 0 or 1, so a faint edge pixel counts as much as a solid one.
    for (uint32_t p : b.pixels)
        n += alpha(p) != 0;
    return n;
}

TEST_F(FontTest, CyrillicCaptionsRenderAsWideAsMeasured) {
    for (const char* caption : kCaptions)
        for (int height : {14, 25, -25}) {
            const platform::Bitmap line = bold_->render_line(caption, height, 0xFFFFFF);
            EXPECT_EQ(line.width, bold_->line_width(caption, height)) << caption << " at " << height;
            // Letters take a good share of the line, not a stray pixel.
            EXPECT_GT(covered(line), line.width * line.height / 10) << caption << " at " << height;
        }
}

TEST_F(FontTest, PositiveHeightIsTheCell) {
    for (int height : {9, 12, 25, 40, 73}) {
        EXPECT_EQ(regular_->render_line("Жук", height, 0).height, height);
        EXPECT_EQ(bold_->render_line("Жук", height, 0).height, height);
    }
}

// A negative height names the letters' em size; the cell adds the leading.
TEST_F(FontTest, NegativeHeightIsTheCharacterHeight) {
    const platform::Bitmap by_char = regular_->render_line("Жук", -25, 0);
    const platform::Bitmap by_cell = regular_->render_line("Жук", 25, 0);
    EXPECT_GT(by_char.height, 25);
    // At -25 the letters alone take 25, while at 25 the leading has to fit in as well, so the same
    // word comes out narrower.
    EXPECT_GT(by_char.width, by_cell.width);
}

// Coverage becomes alpha and the colour is premultiplied by it.
TEST_F(FontTest, ColourIsPremultipliedByCoverage) {
    const platform::Bitmap line = regular_->render_line("Закончить", 30, 0xFF8000);
    int partial = 0;
    for (uint32_t p : line.pixels) {
        const uint32_t a = alpha(p);
        partial += a > 0 && a < 255;
        EXPECT_EQ(red(p), a);
        // 128 is the green of 0xFF8000, and adding 127 rounds the division to nearest: at coverage
        // 3, (384 + 127) / 255 gives 2, where plain truncation would give 1.
        EXPECT_EQ(green(p), (128 * a + 127) / 255);
        EXPECT_EQ(blue(p), 0u);
    }
    // Without partly covered pixels the checks above would see only alpha 0 and 255, where
    // rounding plays no part.
    EXPECT_GT(partial, 0) << "edges are antialiased";
}

TEST_F(FontTest, BoldIsWiderThanRegular) {
    for (const char* caption : kCaptions)
        EXPECT_GT(bold_->line_width(caption, 25), regular_->line_width(caption, 25)) << caption;
}

TEST_F(FontTest, WidthGrowsWithHeight) {
    EXPECT_LT(regular_->line_width("Играть", 12), regular_->line_width("Играть", 24));
}

// Kerning pulls a pair closer than the two letters set apart.
TEST_F(FontTest, KerningTightensPairs) {
    EXPECT_LT(regular_->line_width("AV", 100), regular_->line_width("A", 100) + regular_->line_width("V", 100));
}

TEST_F(FontTest, UnknownAndMalformedCharactersAreSkipped) {
    const int32_t plain = regular_->line_width("Жук", 20);
    // In the last string a lead byte is followed by another letter's lead byte: only the stray one
    // may be dropped, or the width would lose a letter.
    const char* const noisy[] = {"Ж\U0001F41Eук", "Жук\xFF", "\x80Жук", "Ж\xD0ук"};
    for (const char* text : noisy) {
        EXPECT_EQ(regular_->line_width(text, 20), plain) << text;
        EXPECT_EQ(regular_->render_line(text, 20, 0).width, plain) << text;
    }
    const platform::Bitmap nothing = regular_->render_line("\U0001F41E", 20, 0);
    EXPECT_EQ(nothing.width, 0);
    // A line with nothing to draw still keeps its cell height.
    EXPECT_EQ(nothing.height, 20);
    EXPECT_EQ(regular_->render_line("", 20, 0).width, 0);
}

TEST(Font, RejectsDataThatIsNotAFont) {
    // Parentheses make 64 equal bytes; braces would make a vector of two.
    const std::vector<uint8_t> junk(64, 0x5A);
    EXPECT_THROW(widgets::Font{junk}, std::runtime_error);
    EXPECT_THROW(widgets::Font{std::span<const uint8_t>()}, std::runtime_error);
}

}  // namespace
