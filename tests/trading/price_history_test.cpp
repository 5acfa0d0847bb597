#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "play/play.hpp"
#include "screen/chart.hpp"
#include "screen/screen.hpp"
#include "support/screen_structure.hpp"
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

// Chooses the stock and presses a key at each of the history's waits: each page of the table
// (thirty years to a page) and the chart after them.
void showHistoryOf(TradingGame& t, const std::string& stockEntry) {
  t.type(stockEntry + "\n");
  const int pages = (t.state().year + 29) / 30;
  t.pressAtEachWait(std::string(static_cast<std::size_t>(pages + 1), 'x'));
  trading::showPriceHistory(t.game);
}

// The table's last page as it stood while it waited for its key.
const ScreenGrid& lastTablePage(const TradingGame& t) {
  return t.shot(t.shownAt(22, 57, "Press any Key.").value());
}

// The chart page as it stood while it waited for its key.
const ScreenGrid& chartPage(const TradingGame& t) {
  return t.shot(t.shownAt(40, 34, "Press any Key.").value());
}

TEST(PriceHistory, YearOneShowsOneLineAndWaits) {
  TradingGame t;
  recordYears(t, 1);
  showHistoryOf(t, "4");
  const ScreenGrid& page = lastTablePage(t);
  const auto colours = [&](int row, int column) {
    return std::pair<int, int>{page.at(row, column).foreground, page.at(row, column).background};
  };
  EXPECT_EQ(TradingGame::textOf(page, 2, 13, 7), "Stock 4");
  EXPECT_EQ(page.at(2, 13).foreground, 4);
  EXPECT_EQ(TradingGame::textOf(page, 4, 2, 42), kHeading);
  EXPECT_EQ(colours(4, 2), (std::pair<int, int>{15, 0}));
  EXPECT_EQ(lineOf(page, 6), yearLine(1));
  EXPECT_EQ(colours(6, 6), (std::pair<int, int>{6, 7}));
  EXPECT_EQ(TradingGame::textOf(page, 7, 2, 41), std::string(41, ' '));
  EXPECT_EQ(TradingGame::textOf(page, 22, 57, 14), "Press any Key.");
  EXPECT_EQ(colours(22, 57), (std::pair<int, int>{4, 0}));
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

TEST(PriceHistory, YearTwelveHasSeparatorsAfterFiveAndTen) {
  TradingGame t;
  recordYears(t, 12);
  showHistoryOf(t, "4");
  const ScreenGrid& page = lastTablePage(t);
  int row = 6;
  for (int y = 1; y <= 12; ++y) {
    EXPECT_EQ(lineOf(page, row++), yearLine(y)) << y;
    if (y % 5 == 0) {
      EXPECT_EQ(TradingGame::textOf(page, row, 2, 41), kSeparator) << y;
      EXPECT_EQ(page.at(row, 2).background, 7);
      ++row;
    }
  }
  EXPECT_EQ(row, 20);
  EXPECT_EQ(TradingGame::textOf(page, 20, 2, 41), std::string(41, ' '));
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
    t.pressAtEachWait("abcde");
    trading::showPriceHistory(t.game);
    std::vector<std::size_t> pages;
    for (std::size_t i = 0; i < t.terminal.shots.size(); ++i) {
      if (TradingGame::textOf(t.shot(i), 22, 57, 13) == "Press any Key") pages.push_back(i);
    }
    ASSERT_EQ(static_cast<int>(pages.size()), c.pages) << c.years;
    // One key for each page of the table and one for the chart after it.
    EXPECT_EQ(t.terminal.keysLeft(), static_cast<std::size_t>(5 - c.pages - 1)) << c.years;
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

// Every price ends on column 17, as the three-digit ones do: a wider one grows to the left over
// the blanks after the year and takes the short form beyond column 9, so it never reaches the
// market column.
TEST(PriceHistory, WidePricesEndWhereTheColumnEnds) {
  const struct {
    float price;
    const char* shown;  // columns 6 to 22
  } cases[] = {
      {7, " 1         7     "},
      {999, " 1       999     "},
      {1015, " 1      1015     "},
      {1234567, " 1   1234567     "},
      {123456792.0f, " 1 1.23457E8     "},
      {41606560, " 1 4.16066E7     "},
  };
  for (const auto& c : cases) {
    TradingGame t;
    recordYears(t, 1);
    t.state().priceHistory(4, 1) = c.price;
    showHistoryOf(t, "4");
    EXPECT_EQ(TradingGame::textOf(lastTablePage(t), 6, 6, 17), c.shown) << c.price;
  }
}

// A market level too wide for its field runs on to the blank before the interest rate.
TEST(PriceHistory, AWideMarketLevelStaysBeforeTheInterestRate) {
  const struct {
    float level;
    const char* shown;  // columns 23 to 38
  } cases[] = {
      {12345, "12345         1%"}, {123456, "123456        1%"}, {1.5e12f, "1.5E12        1%"}};
  for (const auto& c : cases) {
    TradingGame t;
    recordYears(t, 1);
    t.state().marketLevel[1] = c.level;
    showHistoryOf(t, "4");
    EXPECT_EQ(TradingGame::textOf(lastTablePage(t), 6, 23, 16), c.shown) << c.level;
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
  showHistoryOf(t, "3.5");  // rounds half to even: stock 4
  EXPECT_EQ(TradingGame::textOf(lastTablePage(t), 2, 13, 6), "Chosen");
}

TEST(PriceHistory, TheLastStockHasAHistory) {
  TradingGame t;
  recordYears(t, 3);
  t.state().stockName[40] = "The last one";
  showHistoryOf(t, "40");
  EXPECT_EQ(TradingGame::textOf(lastTablePage(t), 2, 13, 12), "The last one");
}

// --- The chart after the table ------------------------------------------------------------------

// Where the chart page has put its points: between the axes' corners on the bottom axis, from
// the first row of the left axis down to the row above the corners.
struct Plot {
  int top = 0;
  int bottom = 0;
  int left = 0;
  int right = 0;
};

Plot plotOf(const ScreenGrid& page) {
  Plot plot;
  for (int row = 2; row <= 40 && plot.left == 0; ++row) {
    for (int column = 2; column <= 79; ++column) {
      const std::uint8_t c = page.at(row, column).character;
      if (c == static_cast<std::uint8_t>(kChartCorner)) {
        plot.bottom = row - 1;
        plot.left = column + 1;
      }
      if (c == static_cast<std::uint8_t>(kChartRightCorner)) plot.right = column - 1;
    }
  }
  plot.top = plot.bottom;
  const auto onAxis = [&](int row) {
    const std::uint8_t c = page.at(row, plot.left - 1).character;
    return c == static_cast<std::uint8_t>(kChartVertical) ||
           c == static_cast<std::uint8_t>(kChartLeftTick);
  };
  while (plot.top > 2 && onAxis(plot.top - 1)) --plot.top;
  return plot;
}

// The rows of a column of the plot that hold the price's mark.
std::vector<int> priceRows(const ScreenGrid& page, const Plot& plot, int column) {
  std::vector<int> rows;
  for (int row = plot.top; row <= plot.bottom; ++row) {
    if (page.at(row, column).character == static_cast<std::uint8_t>(kChartBlock)) {
      rows.push_back(row);
    }
  }
  return rows;
}

int yearColumn(const Plot& plot, int year, int years) {
  if (years == 1) return plot.left;
  return plot.left + static_cast<int>(std::lround(static_cast<double>(year - 1) *
                                                  (plot.right - plot.left) / (years - 1)));
}

// For every length of history a game can have: after the table's last page, a page over the
// whole screen above the key bar, with the stock's name, each year's price a point in its own
// column (the highest on the top line, the lowest on the bottom line), the market level on the
// right-hand scale, and "Press any Key.", whose key ends the action.  The frame stays whole and
// nothing scrolls.
TEST(PriceHistory, TheChartFollowsTheTableForEveryLengthOfHistory) {
  for (int years = 1; years <= 61; ++years) {
    TradingGame t;
    recordYears(t, years);
    // Every price a different one: 10 + (37y mod 61).
    for (int y = 1; y <= years; ++y) {
      t.state().priceHistory(4, y) = static_cast<float>(10 + (37 * y) % 61);
    }
    screen::drawMainScreen(t.game, play::keyBarLabels());
    showHistoryOf(t, "4");
    EXPECT_EQ(t.terminal.keysLeft(), 0u) << years;
    EXPECT_EQ(t.console.scrollCount(), 0) << years;
    const ScreenGrid& page = chartPage(t);
    EXPECT_EQ(test::structureFaults(page, 0), std::vector<std::string>{}) << years;
    EXPECT_TRUE(test::isChartPage(page)) << years;
    EXPECT_NE(TradingGame::textOf(page, 2, 2, 78).find("Stock 4"), std::string::npos);
    EXPECT_EQ(page.at(40, 34).foreground, 4);

    const Plot plot = plotOf(page);
    ASSERT_GT(plot.bottom - plot.top, 20) << years;
    ASSERT_GT(plot.right - plot.left, 60) << years;
    int highestYear = 1;
    int lowestYear = 1;
    for (int y = 1; y <= years; ++y) {
      const float price = t.state().priceHistory(4, y);
      if (price > t.state().priceHistory(4, highestYear)) highestYear = y;
      if (price < t.state().priceHistory(4, lowestYear)) lowestYear = y;
      const std::vector<int> rows = priceRows(page, plot, yearColumn(plot, y, years));
      ASSERT_EQ(rows.size(), 1u) << years << " year " << y;
    }
    if (years > 1) {
      EXPECT_EQ(priceRows(page, plot, yearColumn(plot, highestYear, years)),
                std::vector<int>{plot.top})
          << years;
      EXPECT_EQ(priceRows(page, plot, yearColumn(plot, lowestYear, years)),
                std::vector<int>{plot.bottom})
          << years;
      // The highest and the lowest price are labelled at the ends of the price axis, the market
      // level's at the ends of its own.
      const auto label = [&](int row) {
        std::string text = TradingGame::textOf(page, row, 3, plot.left - 4);
        return text.substr(text.find_first_not_of(' '));
      };
      EXPECT_EQ(label(plot.top),
                std::to_string(static_cast<int>(t.state().priceHistory(4, highestYear))));
      EXPECT_EQ(label(plot.bottom),
                std::to_string(static_cast<int>(t.state().priceHistory(4, lowestYear))));
      EXPECT_EQ(TradingGame::textOf(page, plot.top, plot.right + 2, 3),
                std::to_string(900 + years));
      EXPECT_EQ(TradingGame::textOf(page, plot.bottom, plot.right + 2, 3), "901");
    }
  }
}

// A company gone bankrupt: its years at 0 lie on the bottom line, under a log axis when the
// prices before ran from 7 to 583.
TEST(PriceHistory, ABankruptStocksZeroYearsLieOnTheBottomLine) {
  TradingGame t;
  recordYears(t, 20);
  for (int y = 1; y <= 20; ++y) {
    t.state().priceHistory(4, y) = y <= 17 ? static_cast<float>(5 + 2 * y * y) : 0.0f;
  }
  screen::drawMainScreen(t.game, play::keyBarLabels());
  showHistoryOf(t, "4");
  const ScreenGrid& page = chartPage(t);
  const Plot plot = plotOf(page);
  EXPECT_EQ(TradingGame::textOf(page, plot.top - 1, plot.left - 3, 3), "log") << gridText(page);
  for (int y = 1; y <= 20; ++y) {
    const std::vector<int> rows = priceRows(page, plot, yearColumn(plot, y, 20));
    ASSERT_EQ(rows.size(), 1u) << y;
    if (y <= 17) {
      EXPECT_LT(rows[0], plot.bottom) << y;
    } else {
      EXPECT_EQ(rows[0], plot.bottom) << y;
    }
  }
}

// Looking at a history, chart included, draws nothing from the random source.
TEST(PriceHistory, TheChartDrawsNothingAtRandom) {
  TradingGame t;
  recordYears(t, 40);
  t.console.randomize(12345);
  const auto before = t.console.randomSource().state();
  showHistoryOf(t, "4");
  EXPECT_EQ(t.console.randomSource().state(), before);
  EXPECT_TRUE(t.shownAt(40, 34, "Press any Key."));
}

// The structure check of the soak knows a chart page and finds what would break one.
TEST(PriceHistory, TheStructureCheckFindsABrokenChartPage) {
  TradingGame t;
  recordYears(t, 10);
  screen::drawMainScreen(t.game, play::keyBarLabels());
  showHistoryOf(t, "4");
  const ScreenGrid whole = chartPage(t);
  ASSERT_EQ(test::structureFaults(whole, 0), std::vector<std::string>{});
  const struct {
    int row;
    int column;
  } spoilt[] = {{41, 30}, {20, 80}, {12, 1}, {42, 10}, {43, 5}};
  for (const auto& cell : spoilt) {
    ScreenGrid broken = whole;
    broken.at(cell.row, cell.column).character = '*';
    EXPECT_FALSE(test::structureFaults(broken, 0).empty()) << cell.row << "," << cell.column;
  }
  EXPECT_FALSE(test::structureFaults(whole, 1).empty());
}

}  // namespace
}  // namespace bourse
