// A game for the trading tests: the simple two-player game of the shared TestGame, keeping every
// screen shown, so a message that a later dialogue clears can still be found and its pause
// measured.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/recording_terminal.hpp"
#include "support/test_game.hpp"

namespace bourse::test {

class TradingGame : public TestGame {
 public:
  explicit TradingGame(int players = 2) : TestGame(0.0, Keep::Screens) { setUpSimpleGame(players); }

  static std::string textOf(const ScreenGrid& grid, int row, int column, int length) {
    return test::textOf(grid, row, column, length);
  }
  static bool gridHas(const ScreenGrid& grid, std::string_view text) {
    return test::gridHas(grid, text);
  }
};

// The net asset value of a player worked out from his fields, as the assets box would show it.
inline double netAssetsOf(const GameState& state, int player) {
  double value = state.cash[player] + state.shortCredit[player];
  for (int s = 1; s <= kStockCount; ++s) {
    value += state.shares(s, player) * state.price(s) - state.marginDebt(s, player);
  }
  return value;
}

// A random state whose next draw r gives floorOf(r * n + 1) = k.
inline std::uint32_t randomStateDrawing(int k, int n) {
  for (std::uint32_t seed = 0;; ++seed) {
    RandomSource source;
    source.setState(seed);
    if (static_cast<int>(floorOf(static_cast<double>(source.next()) * n + 1)) == k) return seed;
  }
}

}  // namespace bourse::test
