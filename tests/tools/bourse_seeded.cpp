// bourse-seeded SEED [--new]: the game exactly as bourse plays it, on the real terminal and
// saved in the same folder, except that the random source is seeded with SEED instead of the
// time of day, so its screens can be predicted.  For the end-to-end tests; never installed.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "play/play.hpp"
#include "play/play_in_terminal.hpp"
#include "play/save/save_folder.hpp"

int main(int argc, char** argv) {
  const bool newGame = argc == 3 && std::strcmp(argv[2], "--new") == 0;
  if (argc != 2 && !newGame) {
    std::fprintf(stderr, "usage: bourse-seeded SEED [--new]\n");
    return 2;
  }
  char* end = nullptr;
  const double seed = std::strtod(argv[1], &end);
  if (end == argv[1] || *end != '\0' || !std::isfinite(seed)) {
    std::fprintf(stderr, "bourse-seeded: the seed must be a number, not '%s'\n", argv[1]);
    return 2;
  }
  const bourse::play::save::SavePlace place = bourse::play::save::defaultSavePlace();
  bourse::play::SaveOptions saves{place.folder, newGame};
  saves.noFolder = place.problem;
  return bourse::playInTerminal("bourse-seeded", [seed, &saves](bourse::Game& game) {
    bourse::play::startUpWithSeed(game, seed, saves);
  });
}
