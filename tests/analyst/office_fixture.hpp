// A small game for the analyst's tests, on the recording terminal watching the console: a copy
// of the screen at every wait (each pause and each key read), so that a test can look at a
// speech after the window has been cleared again.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/scripted_terminal.hpp"
#include "game.hpp"
#include "support/recording_terminal.hpp"

namespace bourse::test {

using Wait = RecordingTerminal::Wait;

class Office {
 public:
  // Two players, Ann and Bob, $5,000 each; 40 stocks "Stock 1" to "Stock 40" at price 50,
  // dividend 1, volatility 5 and outlook 5; the analyst's word lists.
  Office();

  VirtualClock clock;
  RecordingTerminal terminal{clock};
  Console console{terminal, clock};
  Game game{GameState{}, console};
  GameState& state() { return game.state; }

  void type(std::string_view keyScript) { terminal.type(keyScript); }
  std::string textAt(int row, int column, int length) const;
  int foregroundAt(int row, int column) const { return console.grid().at(row, column).foreground; }
  int backgroundAt(int row, int column) const { return console.grid().at(row, column).background; }

  // The pauses the game made, in order; the last wait for a key or a line.
  std::vector<const Wait*> pauses() const;
  const Wait& lastRead() const;
  // The first pause of the given length.
  const Wait& pauseOf(double seconds) const;

  // Sets the random state to the first one (counting up from 0) whose next draws pass the test;
  // the test draws from a copy of the source.
  void chooseRandomState(const std::function<bool(RandomSource&)>& test);
  std::uint32_t randomState() { return console.randomSource().state(); }
};

// A source in the given state.
inline RandomSource sourceAt(std::uint32_t state) {
  RandomSource source;
  source.setState(state);
  return source;
}

inline Office::Office() {
  terminal.watch(console);
  GameState& s = game.state;
  static const char* kVolatility[] = {
      "extremely stable",  "very stable",          "stable",
      "moderately stable", "average in stability", "above average in volatility",
      "very volatile",     "extremely volatile",   "wildly volatile"};
  static const char* kOutlook[] = {
      "short sale potential",  "very poor outlook", "well below average outlook",
      "below average outlook", "average outlook",   "moderately good outlook",
      "good outlook",          "very good outlook", "extremely good outlook",
      "fantastic prospects"};
  for (int i = 1; i <= 9; ++i) s.volatilityWord[i] = kVolatility[i - 1];
  for (int i = 1; i <= 10; ++i) s.outlookWord[i] = kOutlook[i - 1];
  for (int stock = 1; stock <= kStockCount; ++stock) {
    s.stockName[stock] = "Stock " + std::to_string(stock);
    s.price(stock) = 50;
    s.dividend(stock) = 1;
    s.volatility(stock) = 5;
    s.outlook(stock) = 5;
  }
  s.playerCount = 2;
  s.playerName[1] = "Ann";
  s.playerName[2] = "Bob";
  for (int p = 1; p <= 2; ++p) {
    s.cash[p] = 5000;
    s.netAssetValue[p] = 5000;
    s.shortPower[p] = 5000;
  }
  s.year = 1;
  s.interestRate[1] = 7;
  s.marketLevel[1] = 1000;
}

inline std::string Office::textAt(int row, int column, int length) const {
  std::string text;
  for (int c = column; c < column + length && c <= console.columns(); ++c) {
    text += static_cast<char>(console.grid().at(row, c).character);
  }
  return text;
}

inline std::vector<const Wait*> Office::pauses() const {
  std::vector<const Wait*> found;
  for (const Wait& wait : terminal.waits) {
    if (wait.kind == WaitKind::Pause) found.push_back(&wait);
  }
  return found;
}

inline const Wait& Office::lastRead() const {
  for (auto it = terminal.waits.rbegin(); it != terminal.waits.rend(); ++it) {
    if (it->kind == WaitKind::Read) return *it;
  }
  throw std::logic_error("the game never read a key");
}

inline const Wait& Office::pauseOf(double seconds) const {
  for (const Wait* wait : pauses()) {
    if (wait->timeoutMicros == std::llround(seconds * 1e6)) return *wait;
  }
  throw std::logic_error("no pause of " + std::to_string(seconds) + " seconds");
}

inline void Office::chooseRandomState(const std::function<bool(RandomSource&)>& test) {
  for (std::uint32_t state = 0; state < (1u << 24); ++state) {
    RandomSource copy = sourceAt(state);
    if (test(copy)) {
      console.randomSource().setState(state);
      return;
    }
  }
  throw std::logic_error("no random state passes the test");
}

}  // namespace bourse::test
