/*
 * Times the headless platform's row decoding and presenting by wrapping the base calls, and drives
 * the game on top of that platform. Constructing a HeadlessGame prepares the environment and the
 * Unit1 state, Start() sets the game up and shows the main form, and Tick() then moves the virtual
 * clock and handles messages. The frame queries go through Unit1::Form1, so they belong after
 * Start().
 */
#include "bench/headless_game.h"

#include <cstdlib>
#include <set>
#include <sstream>
#include <stdexcept>

#include "app/game_setup.h"

namespace bench {

void TimedHeadless::decode_image_rows(std::span<const uint8_t> encoded, platform::Size at_least,
                                      platform::RowSink& sink) {
    const auto start = Clock::now();
    HeadlessPlatform::decode_image_rows(encoded, at_least, sink);
    // Taken only after decoding, so parallel decodes don't wait for each other; their summed time
    // can exceed the time elapsed.
    const std::lock_guard lock(decode_time_lock);
    decode_time += Clock::now() - start;
}

void TimedHeadless::present(platform::WindowId id, std::span<const platform::Rect> dirty) {
    const auto start = Clock::now();
    HeadlessPlatform::present(id, dirty);
    present_time += Clock::now() - start;
}

HeadlessGame::HeadlessGame(platform::Size screen) : system(screen) {
    // The start-up timer writes the bug sound into the temporary folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "krampliki-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a scratch folder");
    }
    // mkdtemp has replaced the X's in place, so the path is copied only now.
    scratch_ = pattern;
    system.environment["TEMP"] = scratch_.string();
    application_ = std::make_unique<widgets::TApplication>(system);
    Unit1::InitializeGameState();
}

HeadlessGame::~HeadlessGame() {
    // The application goes first, while the platform it refers to and the scratch folder still
    // exist.
    application_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
}

void HeadlessGame::Start() {
    app::SetUpGame();
    application_->ShowMainForm();
}

void HeadlessGame::Settle() {
    application_->ProcessMessages();
    Tick(1100);
}

void HeadlessGame::Tick(uint64_t ms) {
    system.advance(ms);
    application_->ProcessMessages();
}

int64_t HeadlessGame::LastPresentedPixels() const {
    int64_t pixels = 0;
    // Areas are simply added, so overlapping rectangles would count twice.
    for (const platform::Rect& r : system.window(Unit1::Form1->WindowId()).last_present) {
        pixels += int64_t{r.w} * r.h;
    }
    return pixels;
}

bool HeadlessGame::LastPresentWasWhole() {
    const auto& window = system.window(Unit1::Form1->WindowId());
    return window.shown && LastPresentedPixels() == int64_t{window.pixels.width} * window.pixels.height &&
           window.pixels.width == system.screen_size().w && window.pixels.height == system.screen_size().h;
}

std::vector<std::string> DescriptionResources() { return {"TFORM1", "TMOREGAMEFORM"}; }

std::vector<std::string> PictureResources(platform::Platform& system) {
    std::set<std::string> names;
    for (const std::string& resource : DescriptionResources()) {
        const auto bytes = system.find_resource(resource);
        std::istringstream text(std::string(bytes.begin(), bytes.end()));
        const std::string key = "Picture = \"";
        for (std::string line; std::getline(text, line);) {
            if (line.starts_with(key)) {
                // For `Picture = "ABC"` the key is 11 long and the closing quote is at 14, giving
                // 3 characters.
                names.insert(line.substr(key.size(), line.find('"', key.size()) - key.size()));
            }
        }
    }
    return {names.begin(), names.end()};
}

}  // namespace bench
