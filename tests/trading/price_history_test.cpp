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

// Thirty years to a page, from row 6 with a separator after every fifth year but the page's
// last: the page ends on row 40, inside the frame, and waits for a key only when another page
// follows.  Nothing scrolls, the frame stays whole, and the key bar below it is untouched.
TEST(PriceHistory, LongHistoriesArePagedInsideTheFrame) {
  struct Case {
    int years;
    int pages;
  };
  for (const Case& c :
       {Case{30, 1}, Case{31, 2}, Case{35, 2}, Case{40, 2}, Case{60, 2}, Case{61, 3}}) {
    TradingGame t;
    recordYears(t, c.years);
    t.console.locate(43, 1);
    t.console.printText("KEY BAR");
    t.type("4\n");
    t.pressAtEachWait("abcd");
    trading::showPriceHistory(t.game);
    std::vector<std::size_t> pages;
    for (std::size_t i = 0; i < t.terminal.shots.size(); ++i) {
      if (TradingGame::textOf(t.shot(i), 22, 57, 13) == "Press any Key") pages.push_back(i);
    }
    ASSERT_EQ(static_cast<int>(pages.size()), c.pages) << c.years;
    EXPECT_EQ(t.terminal.keysLeft(), static_cast<std::size_t>(4 - c.pages)) << c.years;
    for (int p = 0; p < c.pages; ++p) {
      const ScreenGrid& shown = t.shot(pages[static_cast<std::size_t>(p)]);
      EXPECT_EQ(TradingGame::textOf(shown, 2, 13, 7), "Stock 4") << c.years;
      EXPECT_EQ(TradingGame::textOf(shown, 4, 2, 42), kHeading) << c.years;
      const int first = 30 * p + 1;
      const int last = std::min(c.years, first + 29);
      int row = 6;
      for (int y = first; y <= last; ++y) {
        EXPECT_EQ(lineOf(shown, row++), yearLine(y)) << c.years << " year " << y;
        if (y % 5 == 0 && y != first + 29) {
          EXPECT_EQ(TradingGame::textOf(shown, row++, 2, 41), kSeparator) << y;
        }
      }
      EXPECT_LE(row, 41) << c.years;
      EXPECT_EQ(TradingGame::textOf(shown, 41, 1, 44),
                "\xc8" + std::string(42, static_cast<char>(0xcd)) + "\xbc")
          << c.years;
      EXPECT_EQ(TradingGame::textOf(shown, 43, 1, 7), "KEY BAR") << c.years;
      const bool lastPage = p == c.pages - 1;
      EXPECT_EQ(TradingGame::textOf(shown, 22, 57, 14),
                lastPage ? "Press any Key." : "Press any Key ")
          << c.years;
    }
    EXPECT_EQ(t.console.scrollCount(), 0) << c.years;
  }
}

// A price wider than its field takes the short form in the room before the market column, so the
// market level never covers its digits.
TEST(PriceHistory, WideNumbersStayBeforeTheMarketColumn) {
  const struct {
    float price;
    const char* shown;
  } cases[] = {{1234, "1234    "}, {1234567, "1234567 "}, {41606560, "4.161E7 "}};
  for (const auto& c : cases) {
    TradingGame t;
    recordYears(t, 1);
    t.state().priceHistory(4, 1) = c.price;
    t.type("4\nx");
    trading::showPriceHistory(t.game);
    EXPECT_EQ(t.textAt(6, 15, 8), c.shown) << c.price;
  }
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
