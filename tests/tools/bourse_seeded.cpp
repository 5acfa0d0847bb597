// bourse-seeded SEED: the game exactly as bourse plays it, on the real terminal, except that the
// random source is seeded with SEED instead of the time of day, so its screens can be predicted.
// For the end-to-end tests; never installed.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "console/console.hpp"
#include "console/curses/curses_terminal.hpp"
#include "console/system_clock.hpp"
#include "game.hpp"
#include "setup/setup.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bourse-seeded SEED\n");
    return 2;
  }
  char* end = nullptr;
  const double seed = std::strtod(argv[1], &end);
  if (end == argv[1] || *end != '\0' || !std::isfinite(seed)) {
    std::fprintf(stderr, "bourse-seeded: the seed must be a number, not '%s'\n", argv[1]);
    return 2;
  }
  int status = 0;
  try {
    bourse::SystemClock clock;
    bourse::CursesTerminal terminal;
    bourse::Console console(terminal, clock);
    bourse::Game game{bourse::GameState{}, console};
    try {
      bourse::setup::startUpWithSeed(game, seed);
    } catch (const bourse::ProgramExit& exit) {
      status = exit.status;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bourse-seeded: %s\n", error.what());
    status = 1;
  }
  return status;
}
