#include "tests/robustness/game_invariants.h"

#include <cstdlib>
#include <sstream>

namespace robustness {

namespace {

bool Same(Unit1::TPoint a, Unit1::TPoint b) { return a.X == b.X && a.Y == b.Y; }

Unit1::TPoint PlaceOf(const widgets::TImage& image) { return {image.Left(), image.Top()}; }

// Whether a bug at `place` sits on `marker`: its 150-pixel square centred on
// the marker to the half pixel, which is the marker's own place where the
// marker has the design's size.
bool SitsOn(Unit1::TPoint place, const widgets::TImage& marker) {
    const auto centred = [](int bug_start, int marker_start, int marker_size) {
        return std::abs(2 * bug_start + 150 - (2 * marker_start + marker_size)) <= 1;
    };
    return centred(place.X, marker.Left(), marker.Width()) && centred(place.Y, marker.Top(), marker.Height());
}

// Under 600 rows the homes may reach above the screen and under the exit
// picture by the see-through rows, feelers and legs of their bugs.
constexpr int kShortestBoxRuleScreen = 600;

std::string Show(Unit1::TPoint p) { return "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ")"; }

}  // namespace

GameInvariants::GameInvariants(test_support::GameSession& game) : game_(game) {
    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        bugs_[i - 1] = &game.bug(i);
        markers_[i - 1] = &game.marker(i);
        last_[i - 1] = Observe(i);
    }
    client_ = game.form().ClientSize();
}

GameInvariants::Placement GameInvariants::Observe(int bug) const {
    const widgets::TImage& image = *bugs_[bug - 1];
    return {image.Left(), image.Top(), Unit1::Placed[bug]};
}

std::string GameInvariants::Check(bool released) {
    if (game_.app().Terminated()) {
        return {};
    }
    if (!game_.system.error_box_texts.empty()) {
        return "an error was reported: " + game_.system.error_box_texts.front();
    }
    int placed = 0;
    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        placed += Unit1::Placed[i] ? 1 : 0;
    }
    const bool showing = game_.DialogShowing();
    if (showing != (placed == Unit1::kBugCount)) {
        return "the dialog " + std::string(showing ? "shows" : "does not show") + " with " + std::to_string(placed) +
               " bugs placed";
    }
    if (showing && Unit1::Dragging) {
        return "a bug is carried while the dialog shows";
    }
    const bool resized = game_.form().ClientSize() != client_;
    client_ = game_.form().ClientSize();
    if (std::string broken = CheckTables(resized); !broken.empty()) {
        return broken;
    }
    const bool play_again = dialog_was_showing_ && !showing;
    dialog_was_showing_ = showing;
    if (std::string broken = CheckMarkers(play_again); !broken.empty()) {
        return broken;
    }
    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        if (std::string broken = CheckBug(i, released, play_again, resized); !broken.empty()) {
            return "bug " + std::to_string(i) + ": " + broken;
        }
    }
    return {};
}

std::string GameInvariants::CheckTables(bool resized) {
    if (Unit1::BugImages[1] == nullptr) {
        // Until the places are read a drop would send a bug to the corner.
        if (Unit1::Dragging || Unit1::DraggedBug != nullptr) {
            return "a carry started before the places were read";
        }
        return {};
    }
    if (!tables_read_) {
        // Read in this very step, after its one event: nothing has moved the
        // bugs since, so the tables must hold the places the bugs stand at.
        tables_read_ = true;
        for (int i = 1; i <= Unit1::kBugCount; ++i) {
            home_[i - 1] = PlaceOf(*bugs_[i - 1]);
            target_[i - 1] = Unit1::TargetPos[i];
            if (!SitsOn(target_[i - 1], *markers_[i - 1])) {
                return "the slot of bug " + std::to_string(i) + " is read as " + Show(target_[i - 1]) +
                       ", its marker lies at " + Show(PlaceOf(*markers_[i - 1]));
            }
        }
    } else if (resized) {
        // The homes and slots of the new size; whether the bugs went there
        // is the bugs' check, and where the homes lie is checked below.
        for (int i = 1; i <= Unit1::kBugCount; ++i) {
            home_[i - 1] = Unit1::HomePos[i];
            target_[i - 1] = Unit1::TargetPos[i];
        }
    }
    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        if (Unit1::BugImages[i] != bugs_[i - 1] || Unit1::SvetImages[i] != markers_[i - 1]) {
            return "the tables name the wrong pictures for bug " + std::to_string(i);
        }
        if (!Same(Unit1::HomePos[i], home_[i - 1]) || !Same(Unit1::TargetPos[i], target_[i - 1])) {
            return "the tables of bug " + std::to_string(i) + " hold home " + Show(Unit1::HomePos[i]) + " and slot " +
                   Show(Unit1::TargetPos[i]) + ", read as " + Show(home_[i - 1]) + " and " + Show(target_[i - 1]);
        }
        if (markers_[i - 1]->Visible() && !SitsOn(Unit1::TargetPos[i], *markers_[i - 1])) {
            return "the slot of bug " + std::to_string(i) + " is " + Show(Unit1::TargetPos[i]) +
                   ", its marker shows at " + Show(PlaceOf(*markers_[i - 1]));
        }
    }
    return CheckHomes();
}

std::string GameInvariants::CheckHomes() const {
    const platform::Rect exit = game_.form().Image1->BoundsRect();
    const platform::Size client = game_.form().ClientSize();
    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        platform::Rect home{Unit1::HomePos[i].X, Unit1::HomePos[i].Y, bugs_[i - 1]->Width(), bugs_[i - 1]->Height()};
        if (client.h < kShortestBoxRuleScreen) {
            // There the middle row of the home must show, clear of the exit picture.
            home = {home.x, home.y + home.h / 2, home.w, 1};
        }
        const bool on_screen = home.x >= 0 && home.y >= 0 && home.x + home.w <= client.w && home.y + home.h <= client.h;
        if (!on_screen || !widgets::Intersect(home, exit).empty()) {
            return "the home " + Show(Unit1::HomePos[i]) + " of bug " + std::to_string(i) +
                   (on_screen ? " lies under the exit picture" : " is not wholly on the screen") + " in a window " +
                   std::to_string(client.w) + "x" + std::to_string(client.h);
        }
    }
    return {};
}

std::string GameInvariants::CheckMarkers(bool play_again) const {
    const bool shown = markers_[0]->Visible();
    for (const widgets::TImage* marker : markers_) {
        if (marker->Visible() != shown) {
            return "the markers are partly shown";
        }
    }
    if (Unit1::Dragging && !shown) {
        return "a bug is carried with the markers hidden";
    }
    if (play_again && shown) {
        return "the markers show at the start of a new round";
    }
    return {};
}

std::string GameInvariants::CheckBug(int bug, bool released, bool play_again, bool resized) {
    widgets::TImage* image = bugs_[bug - 1];
    const Placement now = Observe(bug);
    Placement& last = last_[bug - 1];
    if (Unit1::Dragging && Unit1::DraggedBug == image) {
        // It follows the pointer; its flag waits for the drop.
        return now.placed == last.placed ? std::string() : "its flag changed while it was carried";
    }
    const Unit1::TPoint place = PlaceOf(*image);
    const bool at_home = Same(place, Unit1::HomePos[bug]) && !now.placed;
    const bool on_slot = Same(place, Unit1::TargetPos[bug]) && now.placed;
    bool kept = false;
    if (resized) {
        // Before the tables are read the homes are not known to them yet.
        kept = now.placed == last.placed && (tables_read_ ? at_home || on_slot : !now.placed);
    } else if (play_again) {
        kept = at_home;
    } else if (released && Unit1::DraggedBug == image) {
        kept = now == last || at_home || on_slot;
    } else {
        kept = now == last;
    }
    if (!kept) {
        std::ostringstream text;
        text << "at " << Show(place) << " in a window " << game_.form().ClientSize().w << " wide, flag " << now.placed
             << "; last put at (" << last.left << ", " << last.top << "), flag " << last.placed << "; home "
             << Show(Unit1::HomePos[bug]) << ", slot " << Show(Unit1::TargetPos[bug])
             << (resized      ? " (after a size change)"
                 : play_again ? " (after play again)"
                 : released   ? " (after a release)"
                              : "");
        return text.str();
    }
    last = now;
    return {};
}

}  // namespace robustness
