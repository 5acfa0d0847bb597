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

TEST(Portfolio, SummaryOnlyWhenTheListingEndsByRowThirtyThree) {
  // Stock rows start on row 6 and a blank row follows them: 26 rows end on row 32, so the cursor
  // stands on row 33; 27 rows leave it on row 34.
  for (int held : {26, 27}) {
    TradingGame t;
    for (int s = 1; s <= held; ++s) t.state().shares(s, 1) = 10;
    showFor(t, "1");
    const bool summary = t.screenHas("Net Asset Value");
    EXPECT_EQ(summary, held == 26) << held;
    if (summary) {
      EXPECT_EQ(t.textAt(34, 3, 12), "Cash on hand");
      EXPECT_EQ(t.textAt(35, 25, 19), amount("13,000"));
    }
    EXPECT_EQ(t.textAt(43, 32, 14), "Press any Key.");
  }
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
