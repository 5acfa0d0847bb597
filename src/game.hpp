// The one context every operation of the game takes: the state and the console it draws on.
#pragma once

#include <stdexcept>

#include "console/console.hpp"
#include "state/game_state.hpp"

namespace bourse {

struct Game {
  GameState state;
  Console& console;
};

// Thrown to end the program (the players quit, or declined to extend a finished game); caught in
// main so that every destructor runs and the terminal is given back.
struct ProgramExit {
  int status = 0;
};

}  // namespace bourse
