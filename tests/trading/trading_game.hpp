// A game for the trading tests: the simple two-player game of the shared fixture on the
// recording terminal, so a message that a later dialogue clears can still be found and its pause
// measured.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/scripted_terminal.hpp"
#include "game.hpp"
#include "support/recording_terminal.hpp"
#include "support/test_game.hpp"

namespace bourse::test {

class TradingGame {
 public:
  explicit TradingGame(int players = 2) {
    TestGame simple;
    simple.setUpSimpleGame(players);
    game.state = simple.state();
  }

  mutable VirtualClock clock{0.0};
  RecordingTerminal terminal{clock};
  Console console{terminal, clock};
  Game game{GameState{}, console};
  GameState& state() { return game.state; }

  void type(std::string_view keys) { terminal.type(keys); }
  double seconds() { return static_cast<double>(clock.monotonicMicros()) / 1e6; }

  // Text of the screen as it is now.
  std::string textAt(int row, int column, int length) const {
    return textOf(console.grid(), row, column, length);
  }
  std::string row(int row) const { return console.rowText(row); }
  bool screenHas(std::string_view text) const { return gridHas(console.grid(), text); }
  int foregroundAt(int row, int column) const { return console.grid().at(row, column).foreground; }
  int backgroundAt(int row, int column) const { return console.grid().at(row, column).background; }

  // The first screen shown (from shot `from` on) that holds the text at row, column; or none.
  std::optional<std::size_t> shownAt(int row, int column, std::string_view text,
                                     std::size_t from = 0) const {
    return terminal.firstShotWith(row, column, text, from);
  }
  // The first screen shown that holds the text anywhere.
  std::optional<std::size_t> shown(std::string_view text, std::size_t from = 0) const {
    return terminal.firstShotWith(text, from);
  }
  bool everShown(std::string_view text) const { return shown(text).has_value(); }
  const ScreenGrid& shot(std::size_t i) const { return terminal.shots.at(i).grid; }
  // How long the screen of shot i stood before the next one (a pause, or the wait for a key);
  // the last one stands until now.
  double secondsShown(std::size_t i) const { return terminal.secondsShown(i); }
  // Keys pressed only once the game waits with nothing else typed: the screen the game waits on
  // is shown first (keys typed ahead are taken without showing anything).  They arrive after
  // every pause the game makes before it waits for them.
  void pressWhenWaiting(std::string_view keys) {
    for (const std::string& key : parseKeyScript(keys)) terminal.pressAt(kLater, key);
  }
  static constexpr double kLater = 1000;
  // One key for each of the game's next waits, however many keys it reads in between: each comes
  // a while after the one before, so each wait is shown before its key ends it.
  void pressAtEachWait(std::string_view keys) {
    double at = kLater;
    for (const std::string& key : parseKeyScript(keys)) {
      terminal.pressAt(at, key);
      at += kLater;
    }
  }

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
