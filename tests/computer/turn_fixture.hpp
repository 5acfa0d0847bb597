// A small market for the automatic players' tests that keeps every screen shown, so that each
// trade message can be read after the turn.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "support/test_game.hpp"

namespace bourse::test {

// One human, "Ann", and the computer player "Boy Wonder" as player 2.  Every stock is priced
// 50 with a dividend of 1 and ratings of 0, so that no search takes it unless a test says so.
struct Market : TestGame {
  static constexpr int kComputer = 2;

  GameState& state = game.state;

  Market() : TestGame(0.0, Keep::Screens) {
    for (int s = 1; s <= kStockCount; ++s) {
      state.stockName[s] = "Stock " + std::to_string(s);
      setStock(s, 50, 1, 0, 0);
    }
    state.stockName[38] = "Fast Mutual Shares";
    state.stockName[39] = "Safe Mutual Shares";
    state.stockName[40] = "Income Mutual Shares";
    state.playerCount = 2;
    state.playerName[1] = "Ann";
    state.playerName[2] = "Boy Wonder";
    state.year = 1;
    state.interestRate[1] = 7;
    state.marketLevel[1] = 1000;
    setMoney(1, 5000);
    setMoney(kComputer, 5000);
  }

  void setStock(int s, float price, float dividend, float volatility, float outlook) {
    state.price(s) = price;
    state.dividend(s) = dividend;
    state.volatility(s) = volatility;
    state.outlook(s) = outlook;
  }

  // Cash with nothing held: net assets and short power equal the cash.
  void setMoney(int player, double cash) {
    state.cash[player] = cash;
    state.netAssetValue[player] = cash;
    state.shortPower[player] = cash;
  }

  void setComputer(double level, double cash) {
    state.computerLevel[kComputer] = level;
    setMoney(kComputer, cash);
  }

  // The market's older names for TestGame's readers: the text of the screen shown at the n-th
  // wait (0 first), and of the screen now.
  std::string shownAt(std::size_t n, int row, int column, int length) const {
    return shownTextAt(static_cast<int>(n), row, column, length);
  }
  std::string screenNow(int row, int column, int length) const {
    return textAt(row, column, length);
  }
  bool screenNowHas(const std::string& text) const { return screenHas(text); }
};

// The stock number a draw from this random state gives, the way the computer draws a stock.
inline int stockDrawnFrom(std::uint32_t randomState) {
  RandomSource source;
  source.setState(randomState);
  return static_cast<int>(std::floor(source.next() * 40.0 + 1.0));
}

// A random state whose first draw is the stock given.
inline std::uint32_t randomStateDrawing(int stock) {
  for (std::uint32_t candidate = 1;; ++candidate) {
    if (stockDrawnFrom(candidate) == stock) return candidate;
  }
}

// The state after n draws from the given one.
inline std::uint32_t stateAfterDraws(std::uint32_t randomState, int n) {
  RandomSource source;
  source.setState(randomState);
  for (int i = 0; i < n; ++i) source.next();
  return source.state();
}

// How many draws lead from one state to the other (at most the limit; -1 if none).
inline int drawsBetween(std::uint32_t from, std::uint32_t to, int limit = 100000) {
  RandomSource source;
  source.setState(from);
  for (int n = 0; n <= limit; ++n) {
    if (source.state() == to) return n;
    source.next();
  }
  return -1;
}

// The stock a position in the cursor walk lands on: the stock `ahead` steps after `cursor`.
inline int stockAhead(int cursor, int ahead) {
  return (cursor - 1 + ahead) % 40 + 1;
}

}  // namespace bourse::test
