#include "widgets/graphics/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Utf8Case {
    const char* text;
    std::u32string expected;
};

const Utf8Case kCases[] = {
    {"Bug", U"Bug"},
    {"Жук!", U"Жук!"},
    {"€\U0001F41E", U"€\U0001F41E"},
    {"a\x80z", U"az"},            // stray continuation byte
    {"a\xD0", U"a"},              // truncated at the end
    {"a\xE2\x82z", U"az"},        // truncated in the middle
    {"\xC0\xAFz", U"z"},          // overlong '/'
    {"\xE0\x80\xAFz", U"z"},      // overlong in three bytes
    {"\xED\xA0\x80z", U"z"},      // surrogate half
    {"\xF4\x90\x80\x80z", U"z"},  // beyond U+10FFFF
    {"\xFFЖ", U"Ж"},              // byte that never starts a sequence
};

TEST(Utf8, DecodesAndSkipsMalformedBytes) {
    for (const Utf8Case& c : kCases) {
        std::u32string got;
        widgets::for_each_code_point(c.text, [&](char32_t cp) { got += cp; });
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

}  // namespace
