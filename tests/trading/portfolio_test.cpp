#include <gtest/gtest.h>

#include <string>

#include "trading/trading.hpp"
#include "trading_game.hpp"

namespace bourse {
namespace {

using test::TradingGame;

constexpr char kPurchasedHeading[] =
    "Purchased Stock       Price  Ave        Shares          Value        Gain/Loss  ";
constexpr char kShortedHeading[] =
    "Shorted Stock         Price  Ave        Shares    Indebtedness       Gain/Loss  ";

// The amount column of a summary line: the picture "##################," from column 25.
std::string amount(const std::string& digits) {
  return std::string(19 - digits.size(), ' ') + digits;
}

void showFor(TradingGame& t, const char* player) {
  t.type(std::string(player) + "\n" + "x");
  trading::showPortfolio(t.game);
}

TEST(Portfolio, NoHoldingsShowsTheHeadingAndTheSummaryOnRowsEightToThirteen) {
  TradingGame t;
  t.state().cash[1] = 4000;
  t.state().shortCredit[1] = 250;
  t.state().netAssetValue[1] = 4250;
  showFor(t, "1");

  EXPECT_EQ(t.textAt(2, 2, 4), "Ann ");
  EXPECT_EQ(t.foregroundAt(2, 2), 14);
  EXPECT_EQ(t.backgroundAt(2, 2), 6);
  EXPECT_EQ(t.row(4), kPurchasedHeading);
  EXPECT_EQ(t.foregroundAt(4, 1), 15);
  EXPECT_EQ(t.backgroundAt(4, 80), 0);
  EXPECT_FALSE(t.screenHas("Shorted Stock"));
  EXPECT_EQ(t.backgroundAt(20, 70), 3);  // the screen was cleared in cyan

  const struct {
    int row;
    const char* label;
    const char* digits;
  } lines[] = {
      {8, "Cash on hand     (+)", "4,000"}, {9, "Purchased assets (+)", "0"},
      {10, "Short credits    (+)", "250"},  {11, "Total margin     (-)", "0"},
      {12, "Shorted shares   (-)", "0"},    {13, "Net Asset Value", "4,250"},
  };
  for (const auto& line : lines) {
    EXPECT_EQ(t.textAt(line.row, 3, std::string(line.label).size()), line.label);
    EXPECT_EQ(t.textAt(line.row, 25, 19), amount(line.digits)) << line.label;
  }
  EXPECT_EQ(t.textAt(14, 3, 20), std::string(20, ' '));

  EXPECT_EQ(t.textAt(43, 32, 14), "Press any Key.");
  EXPECT_EQ(t.foregroundAt(43, 32), 4);
  EXPECT_EQ(t.backgroundAt(43, 32), 0);
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

TEST(Portfolio, LongPositionsShowValueGainAndMargin) {
  TradingGame t;
  t.state().shares(1, 1) = 100;
  t.state().averagePrice(1, 1) = 42.5;
  t.state().price(1) = 40;
  t.state().marginDebt(1, 1) = 2000;
  t.state().shares(3, 1) = 10;
  t.state().averagePrice(3, 1) = 50;
  showFor(t, "1");

  EXPECT_EQ(t.textAt(6, 1, 7), "Stock 1");
  EXPECT_EQ(t.textAt(6, 23, 4), "  40");
  EXPECT_EQ(t.textAt(6, 28, 6), "  42.5");
  EXPECT_EQ(t.textAt(6, 35, 11), "        100");
  EXPECT_EQ(t.textAt(6, 49, 15), "          4,000");
  EXPECT_EQ(t.textAt(6, 66, 14), "          -250");
  EXPECT_EQ(t.foregroundAt(6, 1), 1);

  EXPECT_EQ(t.textAt(7, 6, 26), "Margined for $       2,000");
  EXPECT_EQ(t.foregroundAt(7, 6), 4);
  EXPECT_EQ(t.foregroundAt(7, 19), 14);

  // No debt, no margin line: stock 3 follows on the next row.
  EXPECT_EQ(t.textAt(8, 1, 7), "Stock 3");
  EXPECT_EQ(t.textAt(8, 66, 14), "             0");
  EXPECT_EQ(t.textAt(9, 1, 20), std::string(20, ' '));

  // Summary after a blank row and the summary's own blank line.
  EXPECT_EQ(t.textAt(11, 3, 12), "Cash on hand");
  EXPECT_EQ(t.textAt(12, 25, 19), amount("4,500"));
  EXPECT_EQ(t.textAt(14, 25, 19), amount("-2,000"));
}

// A position of the computer's size in a game gone wild keeps every figure in its column and the
// row on its own line.
TEST(Portfolio, HugeFiguresKeepToTheirColumns) {
  TradingGame t;
  t.state().shares(1, 1) = 1e20;
  t.state().averagePrice(1, 1) = 50;
  t.state().price(1) = 100;
  showFor(t, "1");
  EXPECT_EQ(t.textAt(6, 35, 14), "       1E20   ");
  EXPECT_EQ(t.textAt(6, 49, 17), "           1E22  ");
  EXPECT_EQ(t.textAt(6, 66, 15), "          5E21 ");
  EXPECT_EQ(t.textAt(7, 1, 80), std::string(80, ' '));
}

// A share count or a value too wide for its column takes the short form inside it, right-aligned:
// every row's figures end on the same columns (45, 63 and 79) with the blanks between them.
TEST(Portfolio, WideSharesAndValuesEndWhereTheirColumnsEnd) {
  struct Case {
    double shares;
    float price;
    float average;
    const char* row;  // columns 22 to 80
  };
  const Case cases[] = {
      // The largest that fits with its commas, then one more share: the commas go first.
      {999'999'990, 1, 1, "    1    1.0 999,999,990       999,999,990               0 "},
      {1'000'000'000, 1, 1, "    1    1.0  1000000000     1,000,000,000               0 "},
      // A fund investor's position in a wild game: the power of ten, as many digits as fit.
      {1.57421154e15, 8, 9, "    8    9.0 1.574212E15    1.259369232E16  -1.57421154E15 "},
      {1e20, 100, 50, "  100   50.0        1E20              1E22            5E21 "},
  };
  for (const Case& c : cases) {
    TradingGame t;
    t.state().shares(1, 1) = c.shares;
    t.state().averagePrice(1, 1) = c.average;
    t.state().price(1) = c.price;
    showFor(t, "1");
    EXPECT_EQ(t.textAt(6, 22, 59), c.row) << c.shares;
  }
}

// A fund priced in the tens or hundreds of thousands: the price and the average each keep to
// their column with the blank between them, the price taking the blank after the longest name.
TEST(Portfolio, PriceAndAverageTooWideKeepTheirColumnsApart) {
  struct Case {
    float price;
    double average;
    const char* columns;  // 21 to 34
  };
  const Case cases[] = {
      {27479, 6646.53, "  27479 6646.5 "},
      {247992, 167160.48, "  2.5E5 167160 "},
      {9999, 9999.94, "   9999 9999.9 "},
      {12, 3.5, "     12    3.5 "},
  };
  for (const Case& c : cases) {
    TradingGame t;
    t.state().shares(1, 1) = 10;
    t.state().averagePrice(1, 1) = c.average;
    t.state().price(1) = c.price;
    showFor(t, "1");
    EXPECT_EQ(t.textAt(6, 20, 15), c.columns) << c.price;
  }
}

// The summary's figures keep to their column, the largest in the power-of-ten form.
TEST(Portfolio, HugeCashStaysOnItsSummaryLine) {
  struct Case {
    double cash;
    const char* shown;  // columns 25 to 43
  };
  const Case cases[] = {
      {-507'362'275'906'532.0, "   -507362275906532"},
      {1e300, "              1E300"},
      {-1e308, "             -1E308"},
      {123'456'789'012'345'678.0, "1.23456789012346E17"},
  };
  for (const Case& c : cases) {
    TradingGame t;
    t.state().cash[1] = c.cash;
    showFor(t, "1");
    EXPECT_EQ(t.textAt(8, 3, 12), "Cash on hand") << c.cash;
    EXPECT_EQ(t.textAt(8, 25, 19), c.shown) << c.cash;
    EXPECT_EQ(t.textAt(8, 44, 37), std::string(37, ' ')) << c.cash;
    EXPECT_EQ(t.textAt(9, 3, 16), "Purchased assets") << c.cash;
  }
}

TEST(Portfolio, ShortPositionsHaveTheirOwnSection) {
  TradingGame t;
  t.state().shares(2, 1) = -100;
  t.state().averagePrice(2, 1) = 40;
  t.state().price(2) = 30;
  t.state().positionShortCredit(2, 1) = 2000;
  t.state().shortCredit[1] = 2000;
  showFor(t, "1");

  EXPECT_EQ(t.row(9), kShortedHeading);
  EXPECT_EQ(t.backgroundAt(9, 1), 0);
  EXPECT_EQ(t.textAt(11, 1, 7), "Stock 2");
  EXPECT_EQ(t.textAt(11, 23, 4), "  30");
  EXPECT_EQ(t.textAt(11, 28, 6), "  40.0");
  EXPECT_EQ(t.textAt(11, 35, 11), "        100");
  EXPECT_EQ(t.textAt(11, 49, 15), "         -3,000");
  EXPECT_EQ(t.textAt(11, 66, 14), "         1,000");
  EXPECT_EQ(t.textAt(12, 6, 32), "Short credit of $          2,000");
  EXPECT_EQ(t.foregroundAt(12, 6), 4);
  EXPECT_EQ(t.foregroundAt(12, 22), 14);

  EXPECT_EQ(t.textAt(14, 3, 12), "Cash on hand");
  EXPECT_EQ(t.textAt(16, 25, 19), amount("2,000"));
  EXPECT_EQ(t.textAt(18, 25, 19), amount("-3,000"));
}

// Stock rows start on row 6 and a blank row follows them: 26 rows end on row 32, so the cursor
// stands on row 33 and the summary follows on the same page; 27 rows leave it on row 34, and
// the summary goes on a page of its own after a key.
TEST(Portfolio, TheSummaryIsAlwaysShownOnAPageOfItsOwnAfterALongListing) {
  for (int held : {26, 27}) {
    TradingGame t;
    for (int s = 1; s <= held; ++s) t.state().shares(s, 1) = 10;
    t.type("1\n");
    t.pressAtEachWait(held == 26 ? "x" : "xy");
    trading::showPortfolio(t.game);
    const int cashRow = held == 26 ? 34 : 5;
    EXPECT_EQ(t.textAt(cashRow, 3, 12), "Cash on hand") << held;
    EXPECT_EQ(t.textAt(cashRow + 1, 25, 19), amount(held == 26 ? "13,000" : "13,500")) << held;
    EXPECT_EQ(t.textAt(cashRow + 5, 3, 15), "Net Asset Value") << held;
    EXPECT_EQ(t.textAt(2, 2, 3), "Ann") << held;
    EXPECT_EQ(t.textAt(43, 32, 14), "Press any Key.") << held;
    EXPECT_EQ(t.terminal.keysLeft(), 0u) << held;
  }
}

// Forty margined positions and no room for them on one screen: the listing goes on over pages,
// each with the name and the heading on top, none running below row 41 or pushing the screen up,
// and the summary with the net asset value at the end.
TEST(Portfolio, ALongListingIsPagedWithoutScrolling) {
  TradingGame t;
  for (int s = 1; s <= 30; ++s) {
    t.state().shares(s, 1) = 100;
    t.state().averagePrice(s, 1) = 50;
    t.state().marginDebt(s, 1) = 2500;
  }
  for (int s = 31; s <= 40; ++s) {
    t.state().shares(s, 1) = -100;
    t.state().averagePrice(s, 1) = 50;
    t.state().positionShortCredit(s, 1) = 2500;
  }
  t.type("1\n");
  t.pressAtEachWait("abcdefgh");
  trading::showPortfolio(t.game);

  std::vector<std::size_t> pages;
  for (std::size_t i = 0; i < t.terminal.shots.size(); ++i) {
    if (TradingGame::textOf(t.shot(i), 43, 32, 13) == "Press any Key") pages.push_back(i);
  }
  // Rows 6 to 41 hold 18 margined positions; the second page the other 12, the short heading
  // and 4 short positions; the third the last 6 and the summary.
  ASSERT_EQ(pages.size(), 3u);
  int stocksSeen = 0;
  for (std::size_t page : pages) {
    const ScreenGrid& shown = t.shot(page);
    EXPECT_EQ(TradingGame::textOf(shown, 2, 2, 3), "Ann");
    const std::string heading = TradingGame::textOf(shown, 4, 1, 15);
    EXPECT_TRUE(heading == "Purchased Stock" || heading == "Shorted Stock  " ||
                TradingGame::textOf(shown, 4, 1, 80) == std::string(80, ' '))
        << heading;
    EXPECT_EQ(TradingGame::textOf(shown, 42, 1, 80), std::string(80, ' '));
    for (int row = 6; row <= 41; ++row) {
      stocksSeen += TradingGame::textOf(shown, row, 1, 6) == "Stock ";
    }
  }
  EXPECT_EQ(stocksSeen, 40);
  EXPECT_EQ(t.console.scrollCount(), 0);
  EXPECT_TRUE(t.screenHas("Net Asset Value"));
  EXPECT_EQ(t.textAt(2, 2, 3), "Ann");
  EXPECT_EQ(t.terminal.keysLeft(), 5u);  // two page turns and the last key
}

TEST(Portfolio, TotalsAreAddedInSinglePrecision) {
  TradingGame t;
  t.state().shares(1, 1) = 16'777'217;
  t.state().price(1) = 1;
  t.state().averagePrice(1, 1) = 1;
  showFor(t, "1");
  EXPECT_EQ(t.textAt(6, 49, 15), "     16,777,217");      // the position, in double
  EXPECT_EQ(t.textAt(10, 25, 19), amount("16,777,220"));  // the total, in single: seven digits
}

TEST(Portfolio, AnyPlayerCanBeShownAndOthersLeaveQuietly) {
  {
    TradingGame t(3);
    t.state().playerName[3] = "Robo";
    t.state().computerLevel[3] = 6;
    showFor(t, "3");
    EXPECT_EQ(t.textAt(2, 2, 4), "Robo");
  }
  {
    TradingGame t;
    t.state().playerName[2] = "Safe";
    showFor(t, "1.6");
    EXPECT_EQ(t.textAt(2, 2, 4), "Safe");
  }
  for (const char* entry : {"0", "3", "2.6"}) {
    TradingGame t;
    t.type(std::string(entry) + "\n");
    trading::showPortfolio(t.game);
    EXPECT_FALSE(t.screenHas("Purchased Stock")) << entry;
    auto i = t.shownAt(3, 49, "Which Player # wants to");
    ASSERT_TRUE(i);
    EXPECT_EQ(TradingGame::textOf(t.shot(*i), 4, 49, 19), "see his portfolio? ");
  }
}

}  // namespace
}  // namespace bourse
