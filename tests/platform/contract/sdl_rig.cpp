// The SDL back-end under the contract suite, on a private X server with no
// window manager (tests/platform/private_x_server.h): the environment is
// the process's, the close command comes from another X client as a window
// manager sends it, and what the screen shows is read from the server.
#include <thread>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "tests/platform/contract/backend_under_test.h"
#include "tests/platform/contract/contract_os.h"
#include "tests/platform/private_x_server.h"

namespace platform::contract {

namespace {

class SdlRig final : public Rig {
public:
    ~SdlRig() override {
        for (std::thread& closer : closers_) {
            closer.join();
        }
    }

    Platform& system() override { return system_; }
    const Differences& differences() const override { return differences_of("sdl"); }

    void set_variable(const char* name, const std::optional<std::string>& value) override {
        environment_.set(name, value);
    }

    void close_from_outside(WindowId id, uint32_t delay_ms) override {
        const unsigned long x_window = test::x_window_id(SDL_GetWindowFromID(id));
        closers_.emplace_back([x_window, delay_ms] {
            pause_ms(delay_ms);
            test::ask_to_close(x_window);
        });
    }

    void move_pointer(Point screen) override { test::move_pointer(screen); }

    std::vector<uint32_t> shown_colours(WindowId id, Size size) override {
        return test::window_colours(SDL_GetWindowFromID(id), size);
    }

private:
    ProcessEnvironment environment_;
    SdlPlatform system_;
    std::vector<std::thread> closers_;
};

}  // namespace

const BackendUnderTest backend_under_test{"sdl", []() -> std::unique_ptr<Rig> { return std::make_unique<SdlRig>(); }};

}  // namespace platform::contract
