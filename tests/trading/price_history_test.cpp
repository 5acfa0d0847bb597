#include <gtest/gtest.h>

#include <string>

#include "trading/trading.hpp"
#include "trading_game.hpp"

namespace bourse {
namespace {

using test::TradingGame;

constexpr char kHeading[] = "   Year     Price    Market    Int. Rate  ";
constexpr char kSeparator[] = "- - - - - - - - - - - - - - - - - - - - -";

// Stock 4 priced 10 + y in year y; market level 900 + y; interest rate y % 20.
void recordYears(TradingGame& t, int years) {
  t.state().year = static_cast<std::int16_t>(years);
  for (int y = 1; y <= years; ++y) {
    t.state().priceHistory(4, y) = static_cast<float>(10 + y);
    t.state().marketLevel[y] = static_cast<float>(900 + y);
    t.state().interestRate[y] = static_cast<std::int16_t>(y % 20);
  }
}

// The four fields of year y's line (columns 6, 15, 23 and 36), joined by "|".
std::string yearLine(int y) {
  auto right = [](int value, int width) {
    std::string digits = std::to_string(value);
    return std::string(width - digits.size(), ' ') + digits;
  };
  return right(y, 2) + "|" + right(10 + y, 3) + "|" + right(900 + y, 5) + "|" + right(y % 20, 2) +
         "%";
}

// The same fields as they stand on a row of the screen.
std::string lineOf(const ScreenGrid& grid, int row) {
  return TradingGame::textOf(grid, row, 6, 2) + "|" + TradingGame::textOf(grid, row, 15, 3) + "|" +
         TradingGame::textOf(grid, row, 23, 5) + "|" + TradingGame::textOf(grid, row, 36, 3);
}

TEST(PriceHistory, YearOneShowsOneLineAndWaits) {
  TradingGame t;
  recordYears(t, 1);
  t.type("4\nx");
  trading::showPriceHistory(t.game);
  EXPECT_EQ(t.textAt(2, 13, 7), "Stock 4");
  EXPECT_EQ(t.foregroundAt(2, 13), 4);
  EXPECT_EQ(t.textAt(4, 2, 42), kHeading);
  EXPECT_EQ(t.foregroundAt(4, 2), 15);
  EXPECT_EQ(t.backgroundAt(4, 2), 0);
  EXPECT_EQ(lineOf(t.console.grid(), 6), yearLine(1));
  EXPECT_EQ(t.foregroundAt(6, 6), 6);
  EXPECT_EQ(t.backgroundAt(6, 6), 7);
  EXPECT_EQ(t.textAt(7, 2, 41), std::string(41, ' '));
  EXPECT_EQ(t.textAt(22, 57, 14), "Press any Key.");
  EXPECT_EQ(t.foregroundAt(22, 57), 4);
  EXPECT_EQ(t.backgroundAt(22, 57), 0);
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

TEST(PriceHistory, YearTwelveHasSeparatorsAfterFiveAndTen) {
  TradingGame t;
  recordYears(t, 12);
  t.type("4\nx");
  trading::showPriceHistory(t.game);
  int row = 6;
  for (int y = 1; y <= 12; ++y) {
    EXPECT_EQ(lineOf(t.console.grid(), row++), yearLine(y)) << y;
    if (y % 5 == 0) {
      EXPECT_EQ(t.textAt(row, 2, 41), kSeparator) << y;
      EXPECT_EQ(t.backgroundAt(row, 2), 7);
      ++row;
    }
  }
  EXPECT_EQ(row, 20);
  EXPECT_EQ(t.textAt(20, 2, 41), std::string(41, ' '));
}

TEST(PriceHistory, YearFortyHasTwoPages) {
  TradingGame t;
  recordYears(t, 40);
  t.type("4\n");
  t.pressWhenWaiting("xy");
  trading::showPriceHistory(t.game);

  // The first page waits after year 35.  Its 35 lines and six separators run past the bottom,
  // so the screen has scrolled: five rows, and the year-35 line ends on row 41.
  auto page = t.shownAt(22, 57, "Press any Key");
  ASSERT_TRUE(page);
  const ScreenGrid& first = t.shot(*page);
  EXPECT_EQ(lineOf(first, 1), yearLine(1));
  EXPECT_EQ(lineOf(first, 38), yearLine(32));
  EXPECT_EQ(TradingGame::textOf(first, 36, 2, 41), kSeparator);  // after year 30
  EXPECT_EQ(lineOf(first, 41), yearLine(35));
  EXPECT_EQ(TradingGame::textOf(first, 42, 2, 41), std::string(41, ' '));  // none after 35
  EXPECT_EQ(first.at(22, 57).foreground, 4);
  EXPECT_EQ(first.at(22, 57).background, 0);

  // The second page: years 36 to 40 from row 6 and a separator after year 40.
  EXPECT_EQ(t.textAt(2, 13, 7), "Stock 4");
  EXPECT_EQ(t.textAt(4, 2, 42), kHeading);
  for (int y = 36; y <= 40; ++y) EXPECT_EQ(lineOf(t.console.grid(), 6 + y - 36), yearLine(y)) << y;
  EXPECT_EQ(t.textAt(11, 2, 41), kSeparator);
  EXPECT_EQ(t.textAt(22, 57, 14), "Press any Key.");
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

TEST(PriceHistory, YearThirtyFiveWaitsAtThePageEndAndAgainAtTheEnd) {
  TradingGame t;
  recordYears(t, 35);
  t.type("4\nx");
  EXPECT_THROW(trading::showPriceHistory(t.game), ScriptExhausted);  // a second key is needed
  TradingGame u;
  recordYears(u, 35);
  u.type("4\nxy");
  trading::showPriceHistory(u.game);
  EXPECT_EQ(u.textAt(22, 57, 14), "Press any Key.");
  EXPECT_EQ(u.terminal.keysLeft(), 0u);
}

TEST(PriceHistory, WideNumbersAreWrittenInFull) {
  TradingGame t;
  recordYears(t, 1);
  t.state().priceHistory(4, 1) = 1234;
  t.type("4\nx");
  trading::showPriceHistory(t.game);
  EXPECT_EQ(t.textAt(6, 15, 5), "%1234");
}

TEST(PriceHistory, StockPromptLeavesOnANumberOutOfRange) {
  for (const char* entry : {"0", "41", "0.4", "40.4", "40.6", "-3"}) {
    TradingGame t;
    recordYears(t, 3);
    t.type(std::string(entry) + "\n");
    trading::showPriceHistory(t.game);
    EXPECT_FALSE(t.screenHas(kHeading)) << entry;
    auto i = t.shownAt(5, 49, "For which stock # would you");
    ASSERT_TRUE(i);
    EXPECT_EQ(TradingGame::textOf(t.shot(*i), 6, 49, 16), "like a history? ");
  }
  TradingGame t;
  recordYears(t, 3);
  t.state().stockName[4] = "Chosen";
  t.type("3.5\nx");  // rounds half to even: stock 4
  trading::showPriceHistory(t.game);
  EXPECT_EQ(t.textAt(2, 13, 6), "Chosen");
}

TEST(PriceHistory, TheLastStockHasAHistory) {
  TradingGame t;
  recordYears(t, 3);
  t.state().stockName[40] = "The last one";
  t.type("40\nx");
  trading::showPriceHistory(t.game);
  EXPECT_EQ(t.textAt(2, 13, 12), "The last one");
}

}  // namespace
}  // namespace bourse
