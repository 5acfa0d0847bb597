// Bourse: the stock-market game.  Takes no arguments; a game lives as long as the program runs.
#include <cstdio>
#include <exception>

#include "console/console.hpp"
#include "console/curses/curses_terminal.hpp"
#include "console/system_clock.hpp"
#include "game.hpp"
#include "setup/setup.hpp"

int main() {
  int status = 0;
  try {
    bourse::SystemClock clock;
    bourse::CursesTerminal terminal;
    bourse::Console console(terminal, clock);
    bourse::Game game{bourse::GameState{}, console};
    try {
      bourse::setup::startUp(game);
    } catch (const bourse::ProgramExit& exit) {
      status = exit.status;
    }
  } catch (const std::exception& error) {
    // The terminal is back to normal here: the curses terminal was destroyed on the way out.
    std::fprintf(stderr, "bourse: %s\n", error.what());
    status = 1;
  }
  return status;
}
