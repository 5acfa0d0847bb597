// What must hold of a game at every moment between two actions, whatever the players did.
#pragma once

#include <string>
#include <vector>

#include "console/console.hpp"
#include "state/game_state.hpp"

namespace bourse::test {

// Every broken rule, one line each; empty when the state is sound.
std::vector<std::string> stateFaults(const GameState& state);
// Cells that hold a control character (anything the terminal could take as a command).
std::vector<std::string> screenFaults(const ScreenGrid& grid);

}  // namespace bourse::test
