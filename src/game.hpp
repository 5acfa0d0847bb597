// The one context every operation of the game takes: the state and the console it draws on.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "console/console.hpp"
#include "state/state.hpp"

namespace bourse {

struct Game {
  GameState state;
  Console& console;
  // Called after every trade or payment a player completes inside an action, with the books
  // whole again, so the game can be saved there; empty when nothing listens.
  std::function<void(Game&)> afterBooking = {};
};

// Tells the listener, if any, that a trade or payment has been booked.
inline void noteBooked(Game& game) {
  if (game.afterBooking) game.afterBooking(game);
}

// Thrown to end the program (the players quit, or declined to extend a finished game); caught in
// main so that every destructor runs and the terminal is given back.
struct ProgramExit {
  int status = 0;
  // True when the game reached its end and the players chose not to extend it (its save goes);
  // false when they quit in the middle (its save stays, to be continued).
  bool gameOver = false;
  // Where the game is saved, or that it is not and why, in one line for the player once the
  // terminal is given back; filled in by the start-up on the way out.
  std::string whereSaved = {};
};

}  // namespace bourse
