// Which bug of the column the main window's description draws over which.
// The shipped description alternates them; a column of more than five must
// draw each bug over the one above it, and the game closes the column up on
// short screens in another way then. A test runs the five shipped bugs both
// ways with a description made from the shipped one.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/game_session.h"

namespace test_support {

enum class BugDrawing {
    AsShipped,            // the description the game carries
    EachOverTheOneAbove,  // the same with the bugs' entries in their numbers' order
};

// A name for test output and test names.
std::string NameOf(BugDrawing drawing);
inline void PrintTo(BugDrawing drawing, std::ostream* out) { *out << NameOf(drawing); }

// The window description `description` with the entries of the bugs
// (ImageBug1, ImageBug2...) put in the order of their numbers, in the places
// the bugs' entries held, everything else as it was. Throws when it does not
// describe every bug.
std::string WithBugsDrawnInTheirOrder(std::string_view description);

// Makes `game` describe its main window so; call before it starts.
void DescribeBugDrawing(GameSession& game, BugDrawing drawing);

// The bugs by number, in the order the main window draws them, each over
// those before it.
std::vector<int> BugsInDrawingOrder(GameSession& game);

}  // namespace test_support
