// bourse-seeded SEED [--new] [--color | --no-color]: the game exactly as bourse plays it, on the
// real terminal and saved in the same folder, colours as NO_COLOR and the options say, except
// that the random source is seeded with SEED instead of the time of day, so its screens can be
// predicted.  For the end-to-end tests; never installed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "play/command_line.hpp"
#include "play/play.hpp"
#include "play/play_in_terminal.hpp"
#include "play/save/save_folder.hpp"

int main(int argc, char** argv) {
  const bourse::play::CommandLine options =
      bourse::play::readCommandLine({argv + std::min(argc, 2), argv + argc});
  if (argc < 2 || options.action != bourse::play::CommandLine::Action::Play) {
    std::fprintf(stderr, "usage: bourse-seeded SEED [--new] [--color | --no-color]\n");
    return 2;
  }
  char* end = nullptr;
  const double seed = std::strtod(argv[1], &end);
  if (end == argv[1] || *end != '\0' || !std::isfinite(seed)) {
    std::fprintf(stderr, "bourse-seeded: the seed must be a number, not '%s'\n", argv[1]);
    return 2;
  }
  const bourse::play::save::SavePlace place = bourse::play::save::defaultSavePlace();
  bourse::play::SaveOptions saves{place.folder, options.newGame};
  saves.noFolder = place.problem;
  const bool colour = bourse::play::drawsInColour(options.colour, std::getenv("NO_COLOR"));
  return bourse::playInTerminal(
      "bourse-seeded",
      [seed, &saves](bourse::Game& game) { bourse::play::startUpWithSeed(game, seed, saves); },
      colour);
}
