/*
 * Defines the shared tables and carry state; after a reset TablesFilled() is false, so presses on
 * bugs are ignored until FormCreate refills them.
 */
#include "Unit1/game_state.h"

namespace Unit1 {

BugTable<widgets::TImage*> BugImages;
BugTable<widgets::TImage*> SvetImages;
BugTable<TPoint> HomePos;
BugTable<TPoint> TargetPos;
BugTable<bool> Placed;
bool Dragging = false;
widgets::TImage* DraggedBug = nullptr;

void InitializeGameState() {
    BugImages = {};
    SvetImages = {};
    HomePos = {};
    TargetPos = {};
    Placed = {};
    Dragging = false;
    DraggedBug = nullptr;
}

}  // namespace Unit1
