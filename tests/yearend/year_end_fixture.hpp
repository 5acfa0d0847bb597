// A game for the year-end tests that keeps every screen the players were shown (one per wait),
// so a test can tell in which order the windows came; and two more conditions on the draws a test
// steers the random source to.
#pragma once

#include <string_view>

#include "support/test_game.hpp"
#include "yearend/steered_draws.hpp"

namespace bourse::test {

struct YearEndGame : TestGame {
  YearEndGame() : TestGame(0.0, Keep::Screens) {}
  bool wasShown(std::string_view text) const { return everShown(text); }
};

// A draw below the limit, or at least the limit.
inline DrawTest below(double limit) {
  return [limit](float r) { return r < limit; };
}
inline DrawTest atLeast(double limit) {
  return [limit](float r) { return r >= limit; };
}

}  // namespace bourse::test
