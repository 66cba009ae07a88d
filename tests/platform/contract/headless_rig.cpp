// The headless back-end under the contract suite: the environment it reads
// is its script's, input comes scripted at a time of its virtual clock, and
// what the screen shows is its copy of the presented pixels.
#include <algorithm>

#include "platform/headless/headless_platform.h"
#include "tests/platform/contract/backend_under_test.h"

namespace platform::contract {

namespace {

class HeadlessRig final : public Rig {
public:
    Platform& system() override { return system_; }
    const Differences& differences() const override { return differences_of("headless"); }

    void set_variable(const char* name, const std::optional<std::string>& value) override {
        if (value) {
            system_.environment[name] = *value;
        } else {
            system_.environment.erase(name);
        }
    }

    void close_from_outside(WindowId id, uint32_t delay_ms) override {
        system_.at(system_.now_ms() + delay_ms, [this, id] { system_.close_request(id); });
    }

    void move_pointer(Point screen) override { system_.move_to(screen); }

    std::vector<uint32_t> shown_colours(WindowId id, Size size) override {
        const Bitmap& shown = system_.window(id).pixels;
        std::vector<uint32_t> colours;
        for (int32_t y = 0; y < std::min(size.h, shown.height); ++y) {
            for (int32_t x = 0; x < std::min(size.w, shown.width); ++x) {
                colours.push_back(shown.at(x, y) & 0xFFFFFFu);
            }
        }
        return colours;
    }

private:
    HeadlessPlatform system_;
};

}  // namespace

const BackendUnderTest backend_under_test{"headless",
                                          []() -> std::unique_ptr<Rig> { return std::make_unique<HeadlessRig>(); }};

}  // namespace platform::contract
