// What the SDL back-end asks of X itself when a second start wants the game
// forward: without a window manager the window raised over the others and
// given the keyboard; with one, the window manager asked, if it says it
// takes such asks; and the launcher told the start is complete. On the
// private X server, another client standing for the other program or for
// the window manager. And the event loop, asleep, woken by a second start.
#include "platform/sdl/sdl_x11_window.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "private_x_server.h"

namespace platform {
namespace {

using Message = test::OtherClient::Message;

// Whether the game's window lies over the other client's.
bool on_top(test::OtherClient& other, unsigned long game, unsigned long over) {
    const std::vector<unsigned long> order = other.stacking();
    const auto game_at = std::find(order.begin(), order.end(), game);
    const auto other_at = std::find(order.begin(), order.end(), over);
    return game_at != order.end() && other_at != order.end() && game_at > other_at;
}

TEST(SdlX11Window, WithoutAWindowManagerTheGameIsRaisedOverAnotherWindowAndGetsTheKeyboard) {
    SdlPlatform system;
    const WindowId id = system.create_window({"Ворбилон", {200, 100}, true, true});
    SDL_Window* window = SDL_GetWindowFromID(id);
    ASSERT_TRUE(window);
    system.show_fullscreen(id);
    const unsigned long game = test::x_window_id(window);
    test::OtherClient other;
    const unsigned long over = other.map_window({0, 0, 320, 240});
    const auto game_on_top = [&] { return on_top(other, game, over); };
    ASSERT_FALSE(game_on_top()) << "the other window never came over the game";

    ASSERT_TRUE(bring_x11_window_forward(window, std::nullopt));
    bool raised = game_on_top();
    for (int tries = 0; tries < 100 && !raised; ++tries) {
        SDL_Delay(10);
        raised = game_on_top();
    }
    EXPECT_TRUE(raised) << "the other window stays over the game";
    EXPECT_EQ(other.focus(), game);
}

TEST(SdlX11Window, AWindowManagerThatListsActivationIsAskedWhereverItListsIt) {
    const struct {
        const char* what;
        std::vector<std::string> supported;
        bool asked;
    } cases[] = {
        {"first of several", {"_NET_ACTIVE_WINDOW", "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"}, true},
        {"in the middle", {"_NET_WM_STATE", "_NET_ACTIVE_WINDOW", "_NET_WM_STATE_FULLSCREEN"}, true},
        {"last", {"_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN", "_NET_ACTIVE_WINDOW"}, true},
        {"alone", {"_NET_ACTIVE_WINDOW"}, true},
        {"not at all", {"_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SdlPlatform system;
        const WindowId id = system.create_window({"Ворбилон", {200, 100}, true, true});
        SDL_Window* window = SDL_GetWindowFromID(id);
        ASSERT_TRUE(window);
        // Mapped before the window manager comes, so that a window told
        // "not at all" can take the keyboard directly.
        system.show_fullscreen(id);
        test::OtherClient manager;
        manager.act_as_window_manager(c.supported);
        ASSERT_TRUE(bring_x11_window_forward(window, 4711u));
        const auto activations = [](const std::vector<Message>& messages) {
            return std::count_if(messages.begin(), messages.end(),
                                 [](const Message& m) { return m.type == "_NET_ACTIVE_WINDOW"; });
        };
        const std::vector<Message> messages = manager.root_messages(
            [&](const std::vector<Message>& got) { return activations(got) > 0; }, c.asked ? 2000 : 300);
        ASSERT_EQ(activations(messages), c.asked ? 1 : 0);
        if (c.asked) {
            const Message& ask = *std::find_if(messages.begin(), messages.end(),
                                               [](const Message& m) { return m.type == "_NET_ACTIVE_WINDOW"; });
            EXPECT_EQ(ask.window, test::x_window_id(window));
            ASSERT_EQ(ask.format, 32);
            EXPECT_EQ(ask.longs[0], 1);  // from an application, on the user's word
            EXPECT_EQ(ask.longs[1], 4711);
        }
    }
}

TEST(SdlX11Window, TheLauncherIsToldTheStartIsCompleteWhateverTheLengthOfItsId) {
    // The message goes in pieces of 20 bytes and ends with a zero byte: a
    // message of a whole number of pieces needs one more, holding only
    // that zero, or the launcher's busy pointer never stops.
    const std::string prefix = "remove: ID=";
    const std::size_t lengths[] = {1, 8, 9, 10, 28, 29, 30, 49};
    for (const std::size_t length : lengths) {
        const std::string id(length, 'k');
        SCOPED_TRACE("a message of " + std::to_string(prefix.size() + length) + " bytes");
        SdlPlatform system;
        SDL_Window* window = SDL_GetWindowFromID(system.create_window({"Ворбилон", {200, 100}, true, true}));
        ASSERT_TRUE(window);
        test::OtherClient launcher;
        complete_x11_startup(window, id);
        const auto text = [](const std::vector<Message>& messages) {
            std::string joined;
            for (const Message& m : messages) {
                if (m.type == "_NET_STARTUP_INFO_BEGIN" || m.type == "_NET_STARTUP_INFO") {
                    joined += m.bytes;
                }
            }
            return joined;
        };
        const std::vector<Message> messages = launcher.root_messages(
            [&](const std::vector<Message>& got) { return text(got).find('\0') != std::string::npos; });
        const std::string joined = text(messages);
        const std::size_t end = joined.find('\0');
        ASSERT_NE(end, std::string::npos) << "the message never ended: " << joined;
        EXPECT_EQ(joined.substr(0, end), prefix + id);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.front().type, "_NET_STARTUP_INFO_BEGIN");
        for (std::size_t i = 1; i < messages.size(); ++i) {
            EXPECT_EQ(messages[i].type, "_NET_STARTUP_INFO") << i;
        }
        EXPECT_EQ(messages.size(), (prefix.size() + length) / 20 + 1);
    }
}

// The game sleeps while nothing happens; a second start's request comes in
// on the claim's own thread, which must wake the loop, or the game would come
// forward only at the child's next move.
TEST(SdlX11Window, ASecondStartWakesTheSleepingLoopAndTheGameComesForward) {
    char pattern[] = "/tmp/krampliki-claim-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::string folder = pattern;
    const ClaimPlace place{folder + "/game.lock", folder + "/game.socket"};
    bool raised = false;
    bool slept_to_the_end = false;
    {
        SdlPlatform system;
        const WindowId id = system.create_window({"Ворбилон", {200, 100}, true, true});
        SDL_Window* window = SDL_GetWindowFromID(id);
        ASSERT_TRUE(window);
        system.show_fullscreen(id);
        DesktopClaim claim = DesktopClaim::take(place);
        ASSERT_EQ(claim.state(), DesktopClaim::State::ours);
        system.answer_second_starts(std::move(claim));
        const unsigned long game = test::x_window_id(window);
        test::OtherClient other;
        const unsigned long over = other.map_window({0, 0, 320, 240});
        ASSERT_FALSE(on_top(other, game, over)) << "the other window never came over the game";
        for (Event event; system.poll_event(event);) {
        }
        std::thread second_start([&] {
            const DesktopClaim second = DesktopClaim::take(place);
            EXPECT_EQ(second.state(), DesktopClaim::State::another_runs);
            EXPECT_TRUE(second.ask_forward({}));
        });
        // Waits of no interest may come first; one that lasts to its end
        // was never woken.
        constexpr uint64_t kLongerThanAnAnswer = 10'000;
        for (int wakes = 0; wakes < 20 && !raised && !slept_to_the_end; ++wakes) {
            const uint64_t deadline = system.now_ms() + kLongerThanAnAnswer;
            system.wait_event(deadline);
            slept_to_the_end = system.now_ms() >= deadline;
            for (Event event; system.poll_event(event);) {
            }
            raised = on_top(other, game, over);
        }
        second_start.join();
    }
    unlink(place.lock_path.c_str());
    unlink(place.socket_path.c_str());
    rmdir(folder.c_str());
    EXPECT_FALSE(slept_to_the_end) << "the request did not wake the loop";
    EXPECT_TRUE(raised) << "the game stays under the other window";
}

}  // namespace
}  // namespace platform
