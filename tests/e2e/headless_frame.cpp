// Runs the game on the headless back-end to one of a few states a person
// reaches on the real screen, and writes what the screen then shows as a
// binary PPM. The end-to-end checks hold a screenshot of the real program,
// in the same state on a screen of the same size, against it pixel for pixel.
//
//   headless_frame WIDTHxHEIGHT STATE OUT.ppm [DPI]
//
// DPI is the screen's density (none given: none reported, the design's).
// STATE is one of:
//   scene      the scene as it first shows: bugs at home, markers shown
//   dialog     every bug on its slot, the end-of-round dialog open
//   new-round  after "Играть еще раз": bugs at home, markers hidden
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "tests/support/game_session.h"

namespace {

using platform::Bitmap;
using test_support::GameSession;

bool WritePpm(const Bitmap& shot, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << shot.width << " " << shot.height << "\n255\n";
    for (const uint32_t pixel : shot.pixels) {
        // Every window on screen is opaque, so the premultiplied colour is the colour.
        const char rgb[] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
        out.write(rgb, sizeof rgb);
    }
    return static_cast<bool>(out.flush());
}

// The screen once the game has reached `state`; nothing for an unknown state.
std::optional<Bitmap> ScreenAt(GameSession& game, const std::string& state) {
    game.StartAndSettle();
    if (state == "scene") {
        return game.system.screenshot();
    }
    if (state != "dialog" && state != "new-round") {
        return std::nullopt;
    }
    Bitmap with_dialog;
    game.WhenDialogShown([&] {
        // Once the dialog's own loop has presented what changed.
        game.system.at(game.system.now_ms() + 20, [&] {
            with_dialog = game.system.screenshot();
            game.ClickDialogButton(1);
        });
    });
    game.PlaceAllBugs();
    return state == "dialog" ? with_dialog : game.system.screenshot();
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0;
    int height = 0;
    int dpi = 0;
    if ((argc != 4 && argc != 5) || std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0 ||
        (argc == 5 && (std::sscanf(argv[4], "%d", &dpi) != 1 || dpi <= 0))) {
        std::cerr << "usage: headless_frame WIDTHxHEIGHT scene|dialog|new-round OUT.ppm [DPI]\n";
        return 2;
    }
    GameSession game({width, height}, dpi);
    const std::optional<Bitmap> shot = ScreenAt(game, argv[2]);
    if (!shot) {
        std::cerr << "unknown state \"" << argv[2] << "\": scene, dialog or new-round\n";
        return 2;
    }
    if (shot->width != width || shot->height != height) {
        std::cerr << "the game did not reach the state \"" << argv[2] << "\"\n";
        return 1;
    }
    if (!WritePpm(*shot, argv[3])) {
        std::cerr << "cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
