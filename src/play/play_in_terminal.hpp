// Runs a game in the real terminal from start-up to its end, for `bourse` and the test-only
// `bourse-seeded`: the terminal is given back on every way out, and a failure is reported on
// standard error once it is.
#pragma once

#include <cstdio>
#include <exception>
#include <functional>

#include "console/console.hpp"
#include "console/curses/curses_terminal.hpp"
#include "console/system_clock.hpp"
#include "game.hpp"

namespace bourse {

// Returns the exit status: the game's own on quitting, 1 after a failure.
inline int playInTerminal(const char* programName, const std::function<void(Game&)>& startUp) {
  int status = 0;
  try {
    SystemClock clock;
    CursesTerminal terminal;
    Console console(terminal, clock);
    Game game{GameState{}, console};
    try {
      startUp(game);
    } catch (const ProgramExit& exit) {
      status = exit.status;
    }
  } catch (const std::exception& error) {
    // The terminal is back to normal here: the curses terminal was destroyed on the way out.
    std::fprintf(stderr, "%s: %s\n", programName, error.what());
    status = 1;
  }
  return status;
}

}  // namespace bourse
