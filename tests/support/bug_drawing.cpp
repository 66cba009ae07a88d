/*
 * Rewrites a window description so that its bug entries stand in ascending order, and reads back
 * the order a running form really uses. The text is cut into views at each entry header, only the
 * bug pieces are exchanged among the places they already held, and the pieces are joined again.
 * The result reaches the game as a resource override, so it has to be set before the form is built
 * from that resource.
 */
#include "tests/support/bug_drawing.h"

#include <algorithm>
#include <stdexcept>

namespace test_support {

namespace {

// The leading newline belongs to the piece it opens, so pieces can change places and each header
// still starts on its own line.
constexpr std::string_view kEntryHeader = "\n[[Component]]\n";
constexpr std::string_view kBugName = "\nName = \"ImageBug";

// The bug's number an entry describes, or 0 for an entry of another control.
int BugNumberOf(std::string_view entry) {
    const size_t name = entry.find(kBugName);
    if (name == std::string_view::npos) {
        return 0;
    }
    const size_t digits = name + kBugName.size();
    // The digits run up to the closing quote: ImageBug3 gives 3. A name without digits there makes
    // std::stoi throw.
    const size_t quote = entry.find('"', digits);
    return std::stoi(std::string(entry.substr(digits, quote - digits)));
}

}  // namespace

std::string NameOf(BugDrawing drawing) {
    return drawing == BugDrawing::AsShipped ? "AsShipped" : "EachOverTheOneAbove";
}

std::string WithBugsDrawnInTheirOrder(std::string_view description) {
    // The window's own lines, then one piece for each control's entry, its
    // header first.
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t header = description.find(kEntryHeader); header != std::string_view::npos;
         header = description.find(kEntryHeader, header + 1)) {
        pieces.push_back(description.substr(start, header - start));
        start = header;
    }
    pieces.push_back(description.substr(start));

    std::vector<size_t> bug_places;
    std::vector<std::string_view> bugs;
    // Piece 0 holds the window's own lines, so the search starts at 1.
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (BugNumberOf(pieces[i]) != 0) {
            bug_places.push_back(i);
            bugs.push_back(pieces[i]);
        }
    }
    if (bugs.size() != static_cast<size_t>(Unit1::kBugCount)) {
        throw std::invalid_argument("the description has " + std::to_string(bugs.size()) + " bugs, not " +
                                    std::to_string(Unit1::kBugCount));
    }
    std::ranges::sort(bugs, {}, BugNumberOf);
    // The places were collected in ascending order: with bug 2 at piece 3 and bug 1 at piece 7,
    // bug 1 moves to 3 and bug 2 to 7.
    for (size_t i = 0; i < bugs.size(); ++i) {
        pieces[bug_places[i]] = bugs[i];
    }
    std::string reordered;
    for (const std::string_view piece : pieces) {
        reordered += piece;
    }
    return reordered;
}

void DescribeBugDrawing(GameSession& game, BugDrawing drawing) {
    if (drawing == BugDrawing::AsShipped) {
        return;
    }
    const auto shipped = game.system.find_resource("TFORM1");
    const std::string reordered =
        WithBugsDrawnInTheirOrder({reinterpret_cast<const char*>(shipped.data()), shipped.size()});
    game.system.resource_overrides["TFORM1"] = {reordered.begin(), reordered.end()};
}

std::vector<int> BugsInDrawingOrder(GameSession& game) {
    std::vector<int> drawn;
    // Controls are matched by address, so the form must already exist.
    for (const widgets::TControl* control : game.form().Controls()) {
        for (int i = 1; i <= Unit1::kBugCount; ++i) {
            if (control == &game.bug(i)) {
                drawn.push_back(i);
            }
        }
    }
    return drawn;
}

}  // namespace test_support
