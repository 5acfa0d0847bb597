// bourse-seeded SEED: the game exactly as bourse plays it, on the real terminal, except that the
// random source is seeded with SEED instead of the time of day, so its screens can be predicted.
// For the end-to-end tests; never installed.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "play/play.hpp"
#include "play/play_in_terminal.hpp"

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
  return bourse::playInTerminal(
      "bourse-seeded", [seed](bourse::Game& game) { bourse::play::startUpWithSeed(game, seed); });
}
