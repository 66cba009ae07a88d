#include "widgets/description_values.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include "widgets/exceptions.h"

namespace widgets {

namespace {

[[noreturn]] void Bad(const std::string& what) { throw EDescriptionError(what); }

template <class E, size_t N>
E ReadName(const toml::node& value, const std::array<std::pair<const char*, E>, N>& names, const char* kind) {
    const std::string name = ReadString(value);
    for (const auto& [text, item] : names) {
        if (name == text) {
            return item;
        }
    }
    Bad("unknown " + std::string(kind) + " \"" + name + "\"");
}

}  // namespace

int ReadInt(const toml::node& value) {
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
    static constexpr std::array<std::pair<const char*, uint32_t>, 4> kNamed{{
        {"clWhite", 0xFFFFFF},
        {"clPurple", 0x800080},
        {"clBlack", 0x000000},
        {"clDefault", 0x000000},
    }};
    const std::string text = ReadString(value);
    if (text.size() == 7 && text[0] == '#') {
        uint32_t rgb = 0;
        const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), rgb, 16);
        if (error == std::errc() && end == text.data() + text.size()) {
            return rgb;
        }
    }
    return ReadName(value, kNamed, "colour");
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
    static constexpr std::array<std::pair<const char*, TAnchorKind>, 4> kKinds{{
        {"akLeft", akLeft},
        {"akTop", akTop},
        {"akRight", akRight},
        {"akBottom", akBottom},
    }};
    const toml::array* list = value.as_array();
    if (!list) {
        Bad("a list of anchors was expected");
    }
    TAnchors anchors = 0;
    for (const toml::node& item : *list) {
        anchors |= ReadName(item, kKinds, "anchor");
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
        int* side = key == "Left"    ? &spacing.Left
                    : key == "Top"   ? &spacing.Top
                    : key == "Right" ? &spacing.Right
                    : key == "Bottom" ? &spacing.Bottom
                                      : nullptr;
        if (!side) {
            Bad("unknown border spacing side " + std::string(key.str()));
        }
        *side = ReadInt(item);
    }
    return spacing;
}

TAlign ReadAlign(const toml::node& value) {
    static constexpr std::array<std::pair<const char*, TAlign>, 2> k{{{"alNone", TAlign::alNone},
                                                                      {"alClient", TAlign::alClient}}};
    return ReadName(value, k, "alignment");
}

TCursor ReadCursor(const toml::node& value) {
    static constexpr std::array<std::pair<const char*, TCursor>, 3> k{{{"crDefault", TCursor::crDefault},
                                                                       {"crHandPoint", TCursor::crHandPoint},
                                                                       {"crIBeam", TCursor::crIBeam}}};
    return ReadName(value, k, "cursor");
}

TBorderStyle ReadBorderStyle(const toml::node& value) {
    static constexpr std::array<std::pair<const char*, TBorderStyle>, 3> k{
        {{"bsNone", TBorderStyle::bsNone}, {"bsSingle", TBorderStyle::bsSingle}, {"bsSizeable", TBorderStyle::bsSizeable}}};
    return ReadName(value, k, "border style");
}

TWindowState ReadWindowState(const toml::node& value) {
    static constexpr std::array<std::pair<const char*, TWindowState>, 3> k{{{"wsNormal", TWindowState::wsNormal},
                                                                            {"wsMaximized", TWindowState::wsMaximized},
                                                                            {"wsFullScreen", TWindowState::wsFullScreen}}};
    return ReadName(value, k, "window state");
}

TPosition ReadPosition(const toml::node& value) {
    static constexpr std::array<std::pair<const char*, TPosition>, 3> k{
        {{"poDesigned", TPosition::poDesigned},
         {"poScreenCenter", TPosition::poScreenCenter},
         {"poMainFormCenter", TPosition::poMainFormCenter}}};
    return ReadName(value, k, "window position");
}

TAlignment ReadAlignment(const toml::node& value) {
    static constexpr std::array<std::pair<const char*, TAlignment>, 3> k{
        {{"taLeftJustify", TAlignment::taLeftJustify},
         {"taCenter", TAlignment::taCenter},
         {"taRightJustify", TAlignment::taRightJustify}}};
    return ReadName(value, k, "text alignment");
}

TTextLayout ReadTextLayout(const toml::node& value) {
    static constexpr std::array<std::pair<const char*, TTextLayout>, 3> k{
        {{"tlTop", TTextLayout::tlTop}, {"tlCenter", TTextLayout::tlCenter}, {"tlBottom", TTextLayout::tlBottom}}};
    return ReadName(value, k, "text layout");
}

TAnchorSideReference ReadAnchorSideReference(const std::string& name) {
    if (name == "asrTop" || name == "asrLeft") {
        return TAnchorSideReference::asrTop;
    }
    if (name == "asrBottom" || name == "asrRight") {
        return TAnchorSideReference::asrBottom;
    }
    if (name == "asrCenter") {
        return TAnchorSideReference::asrCenter;
    }
    Bad("unknown anchor side \"" + name + "\"");
}

}  // namespace widgets
