// Basic types shared by every part of the widget layer, named as the game
// code expects to see them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/platform.h"

namespace widgets {

using platform::Point;
using platform::Rect;
using platform::Size;

inline Rect Intersect(Rect a, Rect b) {
    const int32_t x0 = a.x > b.x ? a.x : b.x;
    const int32_t y0 = a.y > b.y ? a.y : b.y;
    const int32_t x1 = a.right() < b.right() ? a.right() : b.right();
    const int32_t y1 = a.bottom() < b.bottom() ? a.bottom() : b.bottom();
    if (x1 <= x0 || y1 <= y0) {
        return {};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// True when all of `inner` lies inside `outer`.
inline bool Contains(Rect outer, Rect inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

// The smallest rectangle holding both; an empty one adds nothing.
inline Rect Union(Rect a, Rect b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    const int32_t x0 = a.x < b.x ? a.x : b.x;
    const int32_t y0 = a.y < b.y ? a.y : b.y;
    const int32_t x1 = a.right() > b.right() ? a.right() : b.right();
    const int32_t y1 = a.bottom() > b.bottom() ? a.bottom() : b.bottom();
    return {x0, y0, x1 - x0, y1 - y0};
}

class TObject {
public:
    virtual ~TObject() = default;
};

// The names a window description gives the values of an enumeration, kept
// beside it: `kind` says in an error what the values are, `names` lists
// each name with its value (two names may stand for one value).
template <class T>
struct EnumName {
    const char* name;
    T value;
};
template <class E>
struct EnumNames;

enum class TAlign : uint8_t { alNone, alClient };
template <>
struct EnumNames<TAlign> {
    static constexpr const char* kind = "alignment";
    static constexpr EnumName<TAlign> names[] = {{"alNone", TAlign::alNone}, {"alClient", TAlign::alClient}};
};

enum TAnchorKind : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = uint8_t;  // a set of TAnchorKind bits
template <>
struct EnumNames<TAnchorKind> {
    static constexpr const char* kind = "anchor";
    static constexpr EnumName<TAnchorKind> names[] = {
        {"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}};
};

// Which side of the sibling an anchored side lies at. As in most toolkits
// "top" also names the left side and "bottom" the right side.
enum class TAnchorSideReference : uint8_t { asrTop, asrBottom, asrCenter };
template <>
struct EnumNames<TAnchorSideReference> {
    static constexpr const char* kind = "anchor side";
    static constexpr EnumName<TAnchorSideReference> names[] = {{"asrTop", TAnchorSideReference::asrTop},
                                                               {"asrLeft", TAnchorSideReference::asrTop},
                                                               {"asrBottom", TAnchorSideReference::asrBottom},
                                                               {"asrRight", TAnchorSideReference::asrBottom},
                                                               {"asrCenter", TAnchorSideReference::asrCenter}};
};

enum class TCursor : uint8_t { crDefault, crHandPoint, crIBeam };
template <>
struct EnumNames<TCursor> {
    static constexpr const char* kind = "cursor";
    static constexpr EnumName<TCursor> names[] = {
        {"crDefault", TCursor::crDefault}, {"crHandPoint", TCursor::crHandPoint}, {"crIBeam", TCursor::crIBeam}};
};

enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

enum TShiftStateBit : uint8_t { ssShift = 1, ssAlt = 2, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using TShiftState = uint8_t;

enum class TBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable };
template <>
struct EnumNames<TBorderStyle> {
    static constexpr const char* kind = "border style";
    static constexpr EnumName<TBorderStyle> names[] = {{"bsNone", TBorderStyle::bsNone},
                                                       {"bsSingle", TBorderStyle::bsSingle},
                                                       {"bsSizeable", TBorderStyle::bsSizeable}};
};

enum class TWindowState : uint8_t { wsNormal, wsMaximized, wsFullScreen };
template <>
struct EnumNames<TWindowState> {
    static constexpr const char* kind = "window state";
    static constexpr EnumName<TWindowState> names[] = {{"wsNormal", TWindowState::wsNormal},
                                                       {"wsMaximized", TWindowState::wsMaximized},
                                                       {"wsFullScreen", TWindowState::wsFullScreen}};
};

enum class TPosition : uint8_t { poDesigned, poScreenCenter, poMainFormCenter };
template <>
struct EnumNames<TPosition> {
    static constexpr const char* kind = "window position";
    static constexpr EnumName<TPosition> names[] = {{"poDesigned", TPosition::poDesigned},
                                                    {"poScreenCenter", TPosition::poScreenCenter},
                                                    {"poMainFormCenter", TPosition::poMainFormCenter}};
};

enum class TAlignment : uint8_t { taLeftJustify, taCenter, taRightJustify };
template <>
struct EnumNames<TAlignment> {
    static constexpr const char* kind = "text alignment";
    static constexpr EnumName<TAlignment> names[] = {{"taLeftJustify", TAlignment::taLeftJustify},
                                                     {"taCenter", TAlignment::taCenter},
                                                     {"taRightJustify", TAlignment::taRightJustify}};
};

enum class TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };
template <>
struct EnumNames<TTextLayout> {
    static constexpr const char* kind = "text layout";
    static constexpr EnumName<TTextLayout> names[] = {
        {"tlTop", TTextLayout::tlTop}, {"tlCenter", TTextLayout::tlCenter}, {"tlBottom", TTextLayout::tlBottom}};
};

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOK = 1;
constexpr TModalResult mrCancel = 2;

struct TFont {
    int Height = 0;  // > 0 cell height, < 0 character height, 0 the default
    bool Bold = false;
    uint32_t Color = 0;  // 0xRRGGBB
};

struct TBorderSpacing {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// The share of its designed size and border spacing that the layout gives a
// control: 1/1 keeps the design.
struct TLayoutScale {
    int Numerator = 1;
    int Denominator = 1;
};

class TControl;

struct TAnchorSide {
    // The sibling the side is tied to; null ties it to the window itself.
    TControl* Control = nullptr;
    TAnchorSideReference Side = TAnchorSideReference::asrTop;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
// A move tells the keys held in Shift, not the buttons.
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

}  // namespace widgets
