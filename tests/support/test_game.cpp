/*
 * Implements the screen readers and the standard starting state of TestGame. The readers look at
 * the console's own grid, with rows and columns counted from 1, so they show what the game has
 * drawn so far. setUpSimpleGame writes straight into the game state and draws nothing.
 */
#include "support/test_game.hpp"

namespace bourse::test {

TestGame::TestGame(double startSeconds) : clock(startSeconds) {}

std::string TestGame::textAt(int row, int column, int length) const {
  std::string text;
  // Stops at the right edge, so the result is shorter than length when the span runs past it.
  for (int c = column; c < column + length && c <= console.columns(); ++c) {
    text += static_cast<char>(console.grid().at(row, c).character);
  }
  return text;
}

bool TestGame::screenHas(std::string_view text) const {
  for (int r = 1; r <= console.rows(); ++r) {
    // Each row is searched by itself, so a text that wraps onto the next row is not found.
    if (row(r).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string TestGame::screenText() const {
  return gridText(console.grid());
}

int TestGame::foregroundAt(int row, int column) const {
  return console.grid().at(row, column).foreground;
}

int TestGame::backgroundAt(int row, int column) const {
  return console.grid().at(row, column).background;
}

void TestGame::setUpSimpleGame(int players) {
  GameState& s = game.state;
  // There are six names, so players must not exceed 6.
  static const char* kNames[] = {"Ann", "Bob", "Cy", "Di", "Ed", "Flo"};
  for (int stock = 1; stock <= kStockCount; ++stock) {
    s.stockName[stock] = "Stock " + std::to_string(stock);
    if (stock <= kCompanyCount) {
      s.price(stock) = 50;
      s.dividend(stock) = 1;
      s.volatility(stock) = 5;
      s.outlook(stock) = 5;
      s.priceHistory(stock, 1) = 50;
    }
  }
  // Each fund holds five companies (1-5, 6-10, 11-15), so valuing the funds reads real stocks;
  // the funds' own figures stay 0 until a test values them.
  for (int fund = kFirstFund; fund <= kLastFund; ++fund) {
    for (int slot = 1; slot <= kFundSlots; ++slot) {
      // Slot 2 of fund 39 gets (39 - 38) * 5 + 2 = 7, the second company of the group 6-10.
      s.fundComponent(slot, fund) =
          static_cast<std::int16_t>((fund - kFirstFund) * kFundSlots + slot);
    }
  }
  s.playerCount = static_cast<std::int16_t>(players);
  for (int p = 1; p <= players; ++p) {
    s.playerName[p] = kNames[p - 1];
    s.cash[p] = 5000;
    s.netAssetValue[p] = 5000;
    s.shortPower[p] = 5000;
  }
  s.year = 1;
  s.gameYears = 10;
  s.wildness = 9;
  s.interestRate[1] = 7;
  s.marketLevel[1] = 1000;
}

}  // namespace bourse::test
