// The SDL back-end on an X server with no window manager, where nobody but
// the program itself looks after its windows: the names a window carries,
// and the keyboard handed back to the game when the dialog above it goes.
#include "platform/sdl/sdl_platform.h"

#include <gtest/gtest.h>

#include <string>

#include "private_x_server.h"

namespace platform {
namespace {

TEST(SdlPlatformOnX11, NamesAWindowInEveryPropertyThatDesktopsRead) {
    SdlPlatform system;
    const std::string title = "Ворбилон";
    SDL_Window* window = SDL_GetWindowFromID(system.create_window({title, {200, 100}, true, false}));
    ASSERT_TRUE(window);
    const std::string app_id = KRAMPLIKI_APP_ID;
    const struct {
        const char* property;
        const char* type;
        std::string bytes;
    } cases[] = {
        // Window lists, tools and older window managers read the old
        // properties: UTF-8 there, not the C library's locale.
        {"WM_NAME", "UTF8_STRING", title},
        {"WM_ICON_NAME", "UTF8_STRING", title},
        {"_NET_WM_NAME", "UTF8_STRING", title},
        // Docks match the window to the desktop entry by its class.
        {"WM_CLASS", "STRING", app_id + '\0' + app_id + '\0'},
    };
    for (const auto& c : cases) {
        const test::TextProperty property = test::text_property(window, c.property);
        EXPECT_EQ(property.type, c.type) << c.property;
        EXPECT_EQ(property.bytes, c.bytes) << c.property;
    }
}

TEST(SdlPlatformOnX11, TheGameGetsTheKeyboardBackWhenTheDialogAboveItGoes) {
    SdlPlatform system;
    const WindowId game = system.create_window({"Ворбилон", {}, true, true});
    const WindowId dialog = system.create_window({"MoreGameForm", {300, 200}, true, false});
    SDL_Window* game_window = SDL_GetWindowFromID(game);
    SDL_Window* dialog_window = SDL_GetWindowFromID(dialog);
    ASSERT_TRUE(game_window && dialog_window);
    system.show_fullscreen(game);
    // Round after round: the keys (Alt+F4) must reach the game after each.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        system.show_above(dialog, game, {170, 140, 300, 200});
        ASSERT_EQ(test::focused_x_window(game_window), test::x_window(dialog_window)) << "the dialog has no keyboard";
        system.hide_window(dialog);
        EXPECT_EQ(test::focused_x_window(game_window), test::x_window(game_window));
    }
}

}  // namespace
}  // namespace platform
