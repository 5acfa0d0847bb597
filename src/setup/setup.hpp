// Starting a game: the random seed, the first year's rates, the built-in stock table and the
// new-game dialogue.
#pragma once

#include <string_view>

#include "game.hpp"

namespace bourse::setup {

// Seeds the random source from the time of day and runs the start-up to the main loop.
[[noreturn]] void startUp(Game& game);
// The same with a chosen seed instead of the time of day (the test-only seeded game).
[[noreturn]] void startUpWithSeed(Game& game, double seed);
// Loads the stock names and the analyst's rating words into the state.
void loadStockTable(GameState& state);
// The companies' starting figures, the funds, and the dialogue for players, computer opponent,
// years, wildness and salary.
void newGameSetup(Game& game);

// The computer player's name for a draw of 1 to 12.
std::string_view computerNames(int draw);
inline constexpr int kComputerNameCount = 12;

}  // namespace bourse::setup
