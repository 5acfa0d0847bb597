// A small game for the analyst's tests that keeps every wait (each pause and each key read) with
// the screen as drawn then, so that a test can look at a speech after the window has been
// cleared again.
#pragma once

#include <string>

#include "support/test_game.hpp"

namespace bourse::test {

using Wait = RecordingTerminal::Wait;

class Office : public TestGame {
 public:
  // Two players, Ann and Bob, $5,000 each; 40 stocks "Stock 1" to "Stock 40" at price 50,
  // dividend 1, volatility 5 and outlook 5; the analyst's word lists.
  Office();
};

inline Office::Office() : TestGame(0.0, Keep::ScreensAndWaits) {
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

}  // namespace bourse::test
