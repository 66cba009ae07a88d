// How many bugs the game has, on its own so that the tests of the art, which
// link nothing of the game, go over every bug as the game does.
#pragma once

namespace Unit1 {

constexpr int kBugCount = 5;

}  // namespace Unit1
