// Setting up a new game: the built-in stock table and the new-game dialogue.
#pragma once

#include <string_view>

#include "game.hpp"

namespace bourse::setup {

// Loads the stock names and the analyst's rating words into the state.
void loadStockTable(GameState& state);
// The companies' starting figures, the funds, and the dialogue for players, computer opponent,
// years, wildness and salary.
void newGameSetup(Game& game);

// The computer player's name for a draw of 1 to 12.
std::string_view computerNames(int draw);
inline constexpr int kComputerNameCount = 12;

}  // namespace bourse::setup
