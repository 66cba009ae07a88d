// The state of the game: which control is which bug and slot, where each bug
// lives and belongs, which bugs sit on their slots, and the bug being carried.
// One instance for the whole program; the tables refer to controls of Form1
// and never own them.
#pragma once

#include <array>
#include <cstdint>

#include "Unit1/bug_count.h"
#include "widgets/image.h"

namespace Unit1 {

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

// A table indexed by bug number, 1 to kBugCount.
template <class T>
class BugTable {
public:
    T& operator[](int bug) { return items_.at(static_cast<size_t>(bug - 1)); }
    const T& operator[](int bug) const { return items_.at(static_cast<size_t>(bug - 1)); }

private:
    std::array<T, kBugCount> items_{};
};

extern BugTable<widgets::TImage*> BugImages;
extern BugTable<widgets::TImage*> SvetImages;
extern BugTable<TPoint> HomePos;
extern BugTable<TPoint> TargetPos;
extern BugTable<bool> Placed;
extern bool Dragging;
extern widgets::TImage* DraggedBug;

// True once the start-up timer has read the places of the bugs and slots.
inline bool TablesFilled() { return BugImages[1] != nullptr; }

// Puts every table back to its state at program start: no controls, all
// positions (0, 0), all flags false.
void InitializeGameState();

}  // namespace Unit1
