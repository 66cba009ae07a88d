/*
 * Checks nodes of a window description for the exact kind a property needs and converts them, or
 * leaves by EDescriptionError. The compound readers walk a table or list and pass its items to the
 * simple ones, so a wrong item inside a font fails just as a wrong plain value does. Nothing is
 * kept between calls, and a reader that throws returns no half-filled value.
 */
#include "widgets/description_values.h"

#include <charconv>
#include <cstdint>

#include "widgets/exceptions.h"
#include "widgets/property_value.h"

namespace widgets {

namespace {

// Never returning is what lets the readers dereference a value or pointer straight after their
// check.
[[noreturn]] void Bad(const std::string& what) { throw EDescriptionError(what); }

}  // namespace

int ReadInt(const toml::node& value) {
    // value_exact makes no conversion, so 3.0 or true is refused. The range is checked in 64 bits
    // before the cast: 3000000000 is an error and does not wrap to a negative int.
    const auto v = value.value_exact<int64_t>();
    if (!v || *v < INT32_MIN || *v > INT32_MAX) {
        Bad("a whole number was expected");
    }
    return static_cast<int>(*v);
}

bool ReadBool(const toml::node& value) {
    const auto v = value.value_exact<bool>();
    if (!v) {
        Bad("true or false was expected");
    }
    return *v;
}

std::string ReadString(const toml::node& value) {
    const auto v = value.value_exact<std::string>();
    if (!v) {
        Bad("a text was expected");
    }
    return *v;
}

uint32_t ReadColor(const toml::node& value) {
    static constexpr EnumName<uint32_t> named[] = {
        {"clWhite", 0xFFFFFF},
        {"clPurple", 0x800080},
        {"clBlack", 0x000000},
        {"clDefault", 0x000000},
    };
    const std::string text = ReadString(value);
    // "#800080" has 7 characters and its six digits parse to 0x800080. Parsing must reach the end
    // of the text: "#80G080" stops at the G and goes on to the name lookup.
    if (text.size() == 7 && text[0] == '#') {
        uint32_t rgb = 0;
        const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), rgb, 16);
        if (error == std::errc() && end == text.data() + text.size()) {
            return rgb;
        }
    }
    return NamedValue(text, named, "colour");
}

TFont ReadFont(const toml::node& value) {
    const toml::table* table = value.as_table();
    if (!table) {
        Bad("a font table was expected");
    }
    TFont font;
    for (const auto& [key, item] : *table) {
        if (key == "Height") {
            font.Height = ReadInt(item);
        } else if (key == "Color") {
            font.Color = ReadColor(item);
        } else if (key == "Style") {
            const toml::array* styles = item.as_array();
            if (!styles) {
                Bad("a list of font styles was expected");
            }
            for (const toml::node& style : *styles) {
                if (ReadString(style) != "fsBold") {
                    Bad("unknown font style \"" + ReadString(style) + "\"");
                }
                font.Bold = true;
            }
        } else {
            Bad("unknown font property " + std::string(key.str()));
        }
    }
    return font;
}

TAnchors ReadAnchors(const toml::node& value) {
    const toml::array* list = value.as_array();
    if (!list) {
        Bad("a list of anchors was expected");
    }
    TAnchors anchors = 0;
    for (const toml::node& item : *list) {
        // Values are joined with OR, so order and repeats make no difference and an empty list
        // gives 0.
        anchors |= NamedValue(ReadString(item), EnumNames<TAnchorKind>::names, EnumNames<TAnchorKind>::kind);
    }
    return anchors;
}

TBorderSpacing ReadBorderSpacing(const toml::node& value) {
    const toml::table* table = value.as_table();
    if (!table) {
        Bad("a border spacing table was expected");
    }
    TBorderSpacing spacing;
    for (const auto& [key, item] : *table) {
        // The key is matched before its value is read, so an unknown side is reported by name
        // whatever it holds. Sides left out keep the defaults of TBorderSpacing.
        int* side = key == "Left"     ? &spacing.Left
                    : key == "Top"    ? &spacing.Top
                    : key == "Right"  ? &spacing.Right
                    : key == "Bottom" ? &spacing.Bottom
                                      : nullptr;
        if (!side) {
            Bad("unknown border spacing side " + std::string(key.str()));
        }
        *side = ReadInt(item);
    }
    return spacing;
}

TAnchorSideReference ReadAnchorSideReference(const std::string& name) {
    return NamedValue(name, EnumNames<TAnchorSideReference>::names, EnumNames<TAnchorSideReference>::kind);
}

}  // namespace widgets
