// Windows: where they show, the frame buffer they are composed into, and
// what a present puts on the screen.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/contract/contract_cases.h"

namespace platform::contract {

namespace {

// Drives a back-end through the Platform interface and reports each finding as a row of got and
// wanted text. The cases that show windows create them, show them, drain the events so that the
// system has caught up, and only then ask for bounds, frame buffers or pixels. The present case
// also reads the screen back through the rig, because a frame buffer alone does not tell what was
// shown. The pixel helpers answer with the first offending place or "none", so that a failed row
// names where it went wrong.
void fill(const Canvas& canvas, uint32_t colour) {
    for (int32_t y = 0; y < canvas.height; ++y) {
        std::fill_n(canvas.row(y), canvas.width, colour);
    }
}

// The first pixel of `canvas` that is not `colour`, or "none".
std::string first_other_pixel(const Canvas& canvas, uint32_t colour) {
    for (int32_t y = 0; y < canvas.height; ++y) {
        for (int32_t x = 0; x < canvas.width; ++x) {
            if (canvas.at(x, y) != colour) {
                return std::to_string(x) + "," + std::to_string(y) + " is " + hex(canvas.at(x, y));
            }
        }
    }
    return "none";
}

// The first pixel shown otherwise than `wanted` says, or "none".
std::string first_misshown_pixel(const std::vector<uint32_t>& shown, Size size,
                                 uint32_t (*wanted)(int32_t x, int32_t y)) {
    // The count is checked before anything is indexed: a rig may return fewer colours than asked
    // for, as when its window is smaller, and the loop would then read past the end. For 40 by 30
    // it must be 1200.
    if (shown.size() != static_cast<size_t>(size.w) * static_cast<size_t>(size.h)) {
        return std::to_string(shown.size()) + " pixels read";
    }
    for (int32_t y = 0; y < size.h; ++y) {
        for (int32_t x = 0; x < size.w; ++x) {
            // Rows follow each other without padding: in a window 40 wide, the pixel 5,2 is number
            // 2 * 40 + 5 = 85.
            const uint32_t got = shown[static_cast<size_t>(y * size.w + x)];
            if (got != wanted(x, y)) {
                return std::to_string(x) + "," + std::to_string(y) + " shows " + hex(got) + ", not " +
                       hex(wanted(x, y));
            }
        }
    }
    return "none";
}

void AFullScreenWindowCoversItsMonitor(Rig& rig, Checks& checks) {
    Platform& system = rig.system();
    // Asked for smaller than the screen: shown full screen, the size asked
    // for does not count.
    const WindowId window = system.create_window({"Весь экран", {320, 200}, true, true});
    system.show_fullscreen(window);
    drain_events(system);
    const Size screen = system.screen_size();
    // Every rig has one monitor, at the screen's origin.
    checks.row("the window's bounds", describe(system.window_bounds(window)), describe(Rect{0, 0, screen.w, screen.h}));
    // Asked for only after the window is shown: the buffer has to have the screen's size by then,
    // not the 320 by 200 of the creation.
    const FrameBuffer frame = system.frame_buffer(window);
    checks.row("the frame buffer's size", describe(Size{frame.canvas.width, frame.canvas.height}), describe(screen));
    checks.row("the first frame buffer is fresh", yes_no(frame.fresh), "yes");
    system.destroy_window(window);
}

void AWindowShownAboveAnotherIsAtItsBounds(Rig& rig, Checks& checks) {
    Platform& system = rig.system();
    const WindowId owner = system.create_window({"Владелец", {320, 200}, true, true});
    system.show_fullscreen(owner);
    const WindowId above = system.create_window({"Сверху", {100, 60}, true, false});
    // The size differs on purpose from the 100 by 60 the window is created with, so a back-end
    // that keeps the created size fails both rows below.
    const Rect bounds{48, 32, 200, 120};
    system.show_above(above, owner, bounds);
    drain_events(system);
    checks.row("the window's bounds", describe(system.window_bounds(above)), describe(bounds));
    const FrameBuffer frame = system.frame_buffer(above);
    checks.row("the frame buffer's size", describe(Size{frame.canvas.width, frame.canvas.height}),
               describe(Size{bounds.w, bounds.h}));
    // The upper window goes first, so that its owner outlives it.
    system.destroy_window(above);
    system.destroy_window(owner);
}

constexpr Size present_size{40, 30};
// The two colours differ in red, green and blue alike, so a mixed-up channel cannot pass for the
// other frame. The top byte is dropped in what is wanted, since a rig reports 24 bits: 0xFF2060A0
// is expected as 0x2060A0.
constexpr uint32_t first_colour = 0xFF2060A0;
constexpr uint32_t second_colour = 0xFFE0C040;

// Where the second frame was presented: the parts of the dirty rectangles
// that lie inside the window, and nowhere else.
uint32_t after_clipped_present(int32_t x, int32_t y) {
    // The rectangle at -10,-10 of 20 by 20 leaves columns and rows 0 to 9 inside the window; the
    // one at 35,25 leaves columns 35 to 39 and rows 25 to 29.
    const bool top_left = x < 10 && y < 10;
    const bool bottom_right = x >= present_size.w - 5 && y >= present_size.h - 5;
    return (top_left || bottom_right ? second_colour : first_colour) & 0xFFFFFF;
}

uint32_t after_whole_present(int32_t, int32_t) { return first_colour & 0xFFFFFF; }

void PresentShowsTheDirtyRectanglesClippedToTheWindow(Rig& rig, Checks& checks) {
    Platform& system = rig.system();
    const WindowId owner = system.create_window({"Владелец", {320, 200}, true, true});
    system.show_fullscreen(owner);
    const WindowId window = system.create_window({"Кадр", present_size, true, false});
    system.show_above(window, owner, {24, 16, present_size.w, present_size.h});
    drain_events(system);

    const FrameBuffer first = system.frame_buffer(window);
    checks.row("the first frame buffer is fresh", yes_no(first.fresh), "yes");
    fill(first.canvas, first_colour);
    // Presenting everything once gives the screen a known content, against which the partial
    // present below can be told apart.
    const Rect whole{0, 0, present_size.w, present_size.h};
    system.present(window, std::span(&whole, 1));
    checks.row("pixels shown otherwise than presented whole",
               first_misshown_pixel(rig.shown_colours(window, present_size), present_size, after_whole_present),
               "none");

    // The widget layer composes only what changed: the frame keeps the
    // rest between presents.
    const FrameBuffer second = system.frame_buffer(window);
    checks.row("the frame buffer at the same size again is fresh", yes_no(second.fresh), "no");
    checks.row("pixels of the frame buffer not kept from the last frame",
               first_other_pixel(second.canvas, first_colour), "none");
    // The whole buffer changes, though only parts of it are presented. A back-end that copies it
    // all would show the second colour at 20,15, where the first must stay.
    fill(second.canvas, second_colour);
    const Rect dirty[] = {
        {-10, -10, 20, 20},                                  // over the top-left corner
        {present_size.w - 5, present_size.h - 5, 100, 100},  // over the bottom-right corner
        {present_size.w + 10, 0, 10, 10},                    // beside the window
        {0, -30, present_size.w, 20},                        // above it
        {5, 5, 0, 8},                                        // empty
    };
    system.present(window, dirty);
    checks.row("pixels shown otherwise than the dirty rectangles inside the window say",
               first_misshown_pixel(rig.shown_colours(window, present_size), present_size, after_clipped_present),
               "none");
    system.destroy_window(window);
    system.destroy_window(owner);
}

// The wanted value comes from the rig's table and not from a constant, because back-ends may
// rightly answer this differently.
void ModalWindowsGoWhereTheTableOfDifferencesSays(Rig& rig, Checks& checks) {
    checks.row("a modal window inside its owner", yes_no(rig.system().modal_windows_inside_owner()),
               yes_no(rig.differences().modal_windows_inside_owner));
}

// The names end up in GoogleTest's test names, so they have to be unique and made of letters,
// digits and underscores.
const ContractCase cases[] = {
    {"AFullScreenWindowCoversItsMonitor", AFullScreenWindowCoversItsMonitor},
    {"AWindowShownAboveAnotherIsAtItsBounds", AWindowShownAboveAnotherIsAtItsBounds},
    {"PresentShowsTheDirtyRectanglesClippedToTheWindow", PresentShowsTheDirtyRectanglesClippedToTheWindow},
    {"ModalWindowsGoWhereTheTableOfDifferencesSays", ModalWindowsGoWhereTheTableOfDifferencesSays},
};

}  // namespace

std::span<const ContractCase> window_cases() { return cases; }

}  // namespace platform::contract
