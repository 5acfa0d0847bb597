/*
 * Runs trading::closePosition on a scripted game and checks the books and the screens it leaves
 * behind. A test sets up holdings in the game state, queues the keys, makes the call, then reads
 * the state and the recorded shots. Keys must be queued before the call, in the order of the
 * prompts: player number with Enter, a single menu digit without Enter, stock number with Enter,
 * count with Enter, and a final 3 to leave the menu. Calls with a player as second argument skip
 * the first of these. Tables of cases cover the arithmetic; single tests cover layout, timing,
 * highlighting and who is turned away.
 */
#include <gtest/gtest.h>

#include <string>

#include "trading/trading.hpp"
#include "trading_game.hpp"

namespace bourse {
namespace {

using test::holdLong;
using test::holdShort;
using test::TradingGame;

// These are fragments, not whole messages: a refusal spreads over several screen rows, so a search
// text has to lie within one of them. kTooManyLong, for instance, stands on row 6 and its "shares
// of Stock 1" on row 8.
constexpr char kOddLot[] = "You must trade in round lots";
constexpr char kNegativeCount[] = "Give 10 shares or more, or";
constexpr char kTooManyLong[] = "You do not have that many";
constexpr char kTooManyShort[] = "You are not short that many";
constexpr char kNoCash[] = "cash for that!";

// --- Sales ---------------------------------------------------------------------------------

struct SaleCase {
  // Added to the checks as their failure message, since the cases of a suite share one test body.
  const char* what;
  // Signed as in the game state: a negative number is a short position, which the sale must
  // refuse.
  double held;
  double debt;
  // Kept as typed text, so entries such as "-9.5" and "12.5" go through the game's own reading of
  // numbers.
  const char* count;
  double sharesAfter;
  double cashAfter;
  double debtAfter;
  const char* refusal;  // nullptr: sold, or nothing to sell
};

class Sale : public ::testing::TestWithParam<SaleCase> {};

// The figures are compared exactly, without a tolerance, so a repayment worked out in another
// order of operations can fail here. The average price is expected to stay 40 when nothing was
// held, because no sale took place to clear it.
TEST_P(Sale, BooksTheProceedsAndRepaysTheDebtOfTheSoldShares) {
  const SaleCase& c = GetParam();
  TradingGame t;
  holdLong(t.state(), 1, 1, c.held, 40, c.debt);
  // The literal is split where the menu digit ends: "1" and Enter choose the player, the next 1
  // picks Sell with no Enter, and the last 1 with Enter is the stock. Written as one piece, the
  // two digits would read as eleven.
  t.type(std::string("1\n1"
                     "1\n") +
         c.count + "\n");
  // A refusal asks for the stock again; a sale or an empty all-entry goes back to the menu.
  t.type(c.refusal ? "0\n3" : "3");
  trading::closePosition(t.game);
  EXPECT_EQ(t.state().shares(1, 1), c.sharesAfter) << c.what;
  EXPECT_EQ(t.state().cash[1], c.cashAfter) << c.what;
  EXPECT_EQ(t.state().marginDebt(1, 1), c.debtAfter) << c.what;
  if (c.refusal) {
    EXPECT_TRUE(t.everShown(c.refusal)) << c.what;
  }
  // Selling out clears the average price.
  EXPECT_EQ(t.state().averagePrice(1, 1), c.sharesAfter == 0 && c.held > 0 ? 0 : 40) << c.what;
}

// Player 1 starts with 5,000 in cash and the price is 50, so 15 shares bring 750 and leave 5,750.
// In the first case 1005 * 50 / 100 = 502.50 is taken from the cash, while the debt left is a
// whole 502, so cash and debt do not move by the same figure. Counts of -1 and -9.5 both mean
// everything, but -10 is refused. 16777217 is 2^24 + 1, the first whole number a float cannot
// hold, so passing it through single precision would lose a share.
INSTANTIATE_TEST_SUITE_P(
    AtFifty, Sale,
    ::testing::Values(
        SaleCase{"half a margined holding repays 502.50 and keeps 502", 100, 1005, "50", 50,
                 5000 + 2500 - 502.5, 502, nullptr},
        SaleCase{"all of a margined holding repays it all", 100, 1005.5, "100", 0,
                 5000 + 5000 - 1005.5, 0, nullptr},
        SaleCase{"all of it, with a debt whose repayment would overshoot", 10, 1000.02, "10", 0,
                 5000 + 500 - 1000.02, 0, nullptr},
        SaleCase{"-1 sells every share", 100, 0, "-1", 0, 10000, 0, nullptr},
        SaleCase{"-9.5 sells every share", 30, 0, "-9.5", 0, 6500, 0, nullptr},
        SaleCase{"-1 for a stock not held changes nothing", 0, 0, "-1", 0, 5000, 0, nullptr},
        SaleCase{"a count beyond single precision is taken exactly", 16777217, 0, "16777217", 0,
                 5000 + 50.0 * 16777217, 0, nullptr},
        SaleCase{"15 need not be a round lot", 100, 0, "15", 85, 5750, 0, nullptr},
        SaleCase{"5 is an odd lot", 100, 0, "5", 100, 5000, 0, kOddLot},
        SaleCase{"12.5 would leave a fraction of a share", 100, 0, "12.5", 100, 5000, 0, kOddLot},
        SaleCase{"-10 is refused as a count below -9", 100, 0, "-10", 100, 5000, 0, kNegativeCount},
        SaleCase{"more than held", 100, 0, "110", 100, 5000, 0, kTooManyLong},
        SaleCase{"a stock held short cannot be sold", -100, 0, "10", -100, 5000, 0, kTooManyLong}));

// Asks for 30 of 20 shares. The refusal returns to the stock prompt, not to the menu, which is why
// the keys need a 0 with Enter before the 3.
TEST(Sale, RefusalNamesTheStockForTwoSeconds) {
  TradingGame t;
  holdLong(t.state(), 1, 1, 20, 40);
  t.type(
      "1\n1"
      "1\n30\n"
      "0\n3");
  trading::closePosition(t.game);
  auto i = t.shownAt(6, 49, kTooManyLong);
  ASSERT_TRUE(i);
  EXPECT_EQ(TradingGame::textOf(t.shot(*i), 8, 49, 17), "shares of Stock 1");
  EXPECT_EQ(t.shot(*i).at(6, 49).foreground, 15);
  EXPECT_EQ(t.shot(*i).at(6, 49).background, 4);
  EXPECT_DOUBLE_EQ(t.secondsShown(*i), 2.0);
}

TEST(Sale, DialogueAndConfirmationStandWhereTheyBelong) {
  TradingGame t;
  holdLong(t.state(), 1, 1, 100, 40);
  t.type(
      "1\n1"
      "1\n50\n"
      "3");
  trading::closePosition(t.game);

  // The count prompt is the last text of the dialogue to be drawn, so a shot that has it also
  // holds the stock prompt and the holding above it.
  auto ask = t.shownAt(20, 48, "(0 exits)? ");
  ASSERT_TRUE(ask);
  const ScreenGrid& a = t.shot(*ask);
  EXPECT_EQ(TradingGame::textOf(a, 5, 48, 31), "You own the highlighted shares.");
  EXPECT_EQ(TradingGame::textOf(a, 7, 48, 25), "Which stock # do you want");
  EXPECT_EQ(TradingGame::textOf(a, 9, 48, 19), "to sell (0 exits)? ");
  EXPECT_EQ(TradingGame::textOf(a, 12, 48, 28), "You own          100 shares.");
  EXPECT_EQ(TradingGame::textOf(a, 14, 48, 18), "How many shares of");
  EXPECT_EQ(TradingGame::textOf(a, 16, 48, 13), "Stock 1 @ 50 ");
  EXPECT_EQ(a.at(16, 48).foreground, 15);
  EXPECT_EQ(TradingGame::textOf(a, 18, 48, 20), "do you want to sell?");
  EXPECT_EQ(a.at(18, 48).foreground, 7);

  // 50 shares at 50 bring 2,500, and the 50 left are worth the same, so the two amounts differ
  // only in form: "2500." for the proceeds and "2,500" for the value left.
  auto done = t.shownAt(3, 48, "You sold           50 shares");
  ASSERT_TRUE(done);
  const ScreenGrid& d = t.shot(*done);
  EXPECT_EQ(d.at(3, 48).foreground, 12);
  EXPECT_EQ(TradingGame::textOf(d, 5, 48, 14), "of Stock 1 for");
  EXPECT_EQ(TradingGame::textOf(d, 8, 48, 19), "$             2500.");
  EXPECT_EQ(TradingGame::textOf(d, 10, 48, 15), "You now own 50 ");
  EXPECT_EQ(TradingGame::textOf(d, 12, 48, 29), "shares worth $          2,500");
  EXPECT_DOUBLE_EQ(t.secondsShown(*done), 3.0);
}

// A price too wide for the plain form's room after a long name (a fund in the tens of millions)
// is shown in the short form, so the line stops before the window's edge; a usual price keeps the
// plain form, as above.
TEST(Sale, AHugePriceAfterALongNameStaysInsideTheWindow) {
  TradingGame t;
  holdLong(t.state(), 1, 1, 10, 40);
  t.state().stockName[1] = "Income Mutual Shares";
  t.state().price(1) = 41606560;
  // A count of 0 sells nothing and goes back to the menu, so the dialogue is drawn with no sale
  // after it.
  t.type(
      "1\n1"
      "1\n0\n"
      "3");
  trading::closePosition(t.game);
  auto ask = t.shownAt(20, 48, "(0 exits)? ");
  ASSERT_TRUE(ask);
  const ScreenGrid& a = t.shot(*ask);
  // The name, " @ " and the short price take 20 + 3 + 9 = 32 cells, columns 48 to 79, which is all
  // the room there is: the thirty-third character is the window's edge in column 80. The check on
  // the next row's left edge would notice text that ran on past it.
  EXPECT_EQ(TradingGame::textOf(a, 16, 48, 33), "Income Mutual Shares @ 4.16066E7\xba");
  EXPECT_EQ(TradingGame::textOf(a, 17, 45, 1), "\xba");
}

// Shares left whose plain form runs to sixteen digits and a power of ten are shown in the short
// form inside the window.
TEST(Sale, AHugeHoldingLeftStaysInsideTheWindow) {
  // Doubles of this size lie 16,384 apart, so taking 10 shares away leaves the count unchanged.
  // The test is about the width of the line, which at 32 characters just fills the room before the
  // edge.
  TradingGame t;
  holdLong(t.state(), 1, 1, 1.2345678901234567e20, 40);
  t.type(
      "1\n1"
      "1\n10\n"
      "3");
  trading::closePosition(t.game);
  auto done = t.shownAt(3, 48, "You sold");
  ASSERT_TRUE(done);
  EXPECT_EQ(TradingGame::textOf(t.shot(*done), 10, 48, 33), "You now own 1.234567890123457E20\xba");
}

// Beyond a double's sixteen digits the shares left and the proceeds both take the power of ten,
// never seventeen digits or a "%".
TEST(Sale, ShareCountsBeyondADoublesDigitsShowAsAPowerOfTen) {
  TradingGame t;
  // Between 2^56 and 2^57 doubles are 16 apart, so selling 16 shares is an exact step to the next
  // lower value, 99999999999999984. That makes the exact comparison below possible, and its
  // sixteen digits print as 9.999999999999998E16.
  holdLong(t.state(), 1, 1, 1e17, 40);
  t.state().price(1) = 7.3125e17f;
  t.type(
      "1\n1"
      "1\n16\n"
      "3");
  trading::closePosition(t.game);
  EXPECT_EQ(t.state().shares(1, 1), 99999999999999984.0);
  auto done = t.shownAt(3, 48, "You sold");
  ASSERT_TRUE(done);
  const ScreenGrid& g = t.shot(*done);
  EXPECT_EQ(TradingGame::textOf(g, 3, 48, 33), "You sold           16 shares    \xba");
  EXPECT_EQ(TradingGame::textOf(g, 10, 48, 33), "You now own 9.999999999999998E16\xba");
  // Looks at the whole window, columns 45 to 80, because the proceeds are also far too large for a
  // plain number and an overflow on any row would push out the right edge or leave the sign.
  for (int row = 2; row <= 23; ++row) {
    EXPECT_EQ(TradingGame::textOf(g, row, 80, 1), "\xba") << "row " << row;
    EXPECT_EQ(TradingGame::textOf(g, row, 45, 36).find('%'), std::string::npos) << "row " << row;
  }
}

// Selling 40 of 100 shares repays 1500 * 40 / 100 = 600 and leaves 900 of debt. Cash rises by 2000
// - 600 = 1400, the holding loses 2000 and the debt 600, so the sum stays the same. This holds
// because the sale is booked at the current price, whatever the average price was.
TEST(Sale, KeepsTheNetAssets) {
  TradingGame t;
  holdLong(t.state(), 1, 1, 100, 30, 1500);
  const double before = test::netAssetsOf(t.state(), 1);
  t.type(
      "1\n1"
      "1\n40\n"
      "3");
  trading::closePosition(t.game);
  EXPECT_EQ(t.state().marginDebt(1, 1), 900);
  EXPECT_EQ(test::netAssetsOf(t.state(), 1), before);
}

TEST(Sale, StockNumbersOutsideTheTableAskAgain) {
  TradingGame t;
  holdLong(t.state(), 1, 1, 100, 40);
  t.state().shares(40, 1) = 20;
  t.state().price(40) = 50;
  // 41, 40.5 and 0.4 ask again; then 10 shares of stock 1 are sold; 10 of the last stock, 40;
  // 0 goes back to the menu.
  t.type(
      "1\n1"
      "41\n"
      "40.5\n"
      "0.4\n"
      "1\n10\n"
      "1"
      "40\n10\n"
      "1"
      "0\n"
      "3");
  trading::closePosition(t.game);
  EXPECT_EQ(t.state().shares(1, 1), 90);
  EXPECT_EQ(t.state().shares(40, 1), 10);
  // No keys left over shows that the rejected numbers were each taken by the stock prompt. In
  // particular 0.4 must not count as the 0 that exits, or the following keys would land in the
  // menu.
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

// --- Buy-backs -----------------------------------------------------------------------------

struct BuyBackCase {
  const char* what;
  // A positive count, which holdShort books as a negative holding; sharesAfter below is signed as
  // in the state, so -85 means 85 still short.
  double shortShares;
  double credit;       // this position's short credit
  double otherCredit;  // the credit of another short position of Ann's
  float price;
  double cash;
  const char* count;
  double sharesAfter;
  double cashAfter;
  const char* refusal;
};

class BuyBack : public ::testing::TestWithParam<BuyBackCase> {};

// The same steps as for a sale, with menu digit 2. Price and cash are set after holdShort so that
// each case can choose them freely.
TEST_P(BuyBack, FreesTheCreditOfTheBoughtShares) {
  const BuyBackCase& c = GetParam();
  TradingGame t;
  holdShort(t.state(), 1, 1, c.shortShares, 40, c.credit);
  // The player's total short credit must equal the sum over the positions, so the second position
  // is entered in both places. Its credit helps to pass the cash test but must not be released by
  // buying back stock 1.
  if (c.otherCredit != 0) {
    t.state().shares(2, 1) = -200;
    t.state().positionShortCredit(2, 1) = c.otherCredit;
    t.state().shortCredit[1] += c.otherCredit;
  }
  t.state().price(1) = c.price;
  t.state().cash[1] = c.cash;
  const double creditBefore = t.state().shortCredit[1];
  t.type(std::string("1\n2"
                     "1\n") +
         c.count + "\n");
  t.type(c.refusal ? "0\n3" : "3");
  trading::closePosition(t.game);

  EXPECT_EQ(t.state().shares(1, 1), c.sharesAfter) << c.what;
  EXPECT_EQ(t.state().cash[1], c.cashAfter) << c.what;
  // Credit and position credit fall together, in proportion to the shares bought back.
  const double released = creditBefore - t.state().shortCredit[1];
  // sharesAfter + shortShares is the number bought back: for 15 of 100, -85 + 100 = 15, and 2000 *
  // 15 / 100 = 300 is released. Measuring the fall in the total leaves the other position's credit
  // out of the figure.
  EXPECT_DOUBLE_EQ(released, c.credit * (c.sharesAfter + c.shortShares) / c.shortShares) << c.what;
  EXPECT_DOUBLE_EQ(t.state().positionShortCredit(1, 1), c.credit - released) << c.what;
  EXPECT_EQ(t.state().averagePrice(1, 1), c.sharesAfter == 0 ? 0 : 40) << c.what;
  if (c.refusal) {
    EXPECT_TRUE(t.everShown(c.refusal)) << c.what;
  }
}

// With 2,500 of credit on 100 shares at 50, a share costs 50 - 25 = 25 net, so 1,000 in cash buys
// 40. A typed count is tested against cash plus the whole credit: 1000 + 4100 covers 5,000, 800 +
// 4100 does not, and the cash may end below zero. Deep in debt, -6000 + 8000 = 2000 pays for 40
// shares at the full price, of which 3,200 of credit comes free. At price 0 there is nothing to
// divide by, so the whole position is taken.
INSTANTIATE_TEST_SUITE_P(
    ShortAtForty, BuyBack,
    ::testing::Values(
        BuyBackCase{"all 100 at 30 frees 2,000 and costs 3,000", 100, 2000, 0, 30, 5000, "100", 0,
                    4000, nullptr},
        BuyBackCase{"15 need not be a round lot", 100, 2000, 0, 30, 5000, "15", -85,
                    5000 - 450 + 300, nullptr},
        BuyBackCase{"-1 buys back 40 when the cash pays for 40", 100, 2500, 0, 50, 1000, "-1", -60,
                    0, nullptr},
        BuyBackCase{"-1 buys back everything when the cash pays for it", 100, 2500, 0, 50, 5000,
                    "-1", 0, 2500, nullptr},
        // 105 short with 2,625 of credit: the net cost of a share is 50 - 25 = 25, of all of them
        // 2,625.  Cash of exactly that is not more than the cost: round lots only, 100 of them.
        BuyBackCase{"-1 with cash exactly the net cost of all 105 buys back 100", 105, 2625, 0, 50,
                    2625, "-1", -5, 2625 - 5000 + 2500, nullptr},
        BuyBackCase{"-1 with a dollar more buys back all 105", 105, 2625, 0, 50, 2626, "-1", 0,
                    2626 - 5250 + 2625, nullptr},
        BuyBackCase{"the cash test counts the whole short credit", 100, 100, 4000, 50, 1000, "100",
                    0, 1000 - 5000 + 100, nullptr},
        BuyBackCase{"and refuses beyond it", 100, 100, 4000, 50, 800, "100", -100, 800, kNoCash},
        BuyBackCase{"5 is an odd lot", 100, 2000, 0, 30, 5000, "5", -100, 5000, kOddLot},
        BuyBackCase{"12.5 would leave a fraction of a share", 100, 2000, 0, 30, 5000, "12.5", -100,
                    5000, kOddLot},
        BuyBackCase{"-10 is refused as a count below -9", 100, 2000, 0, 30, 5000, "-10", -100, 5000,
                    kNegativeCount},
        BuyBackCase{"more than short", 100, 2000, 0, 30, 5000, "110", -100, 5000, kTooManyShort},
        // Cash below minus the value of the position: the most round lots that cash and
        // credit pay for.
        BuyBackCase{"deep in debt, -1 buys what cash and credit pay for", 100, 8000, 0, 50, -6000,
                    "-1", -60, -6000 - 2000 + 3200, nullptr},
        BuyBackCase{"deep in debt, -1 buys at most the position", 100, 8000, 90000, 50, -6000, "-1",
                    0, -6000 - 5000 + 8000, nullptr},
        BuyBackCase{"deep in debt, -1 buys nothing below a round lot", 100, 6000, 0, 50, -6000,
                    "-1", -100, -6000, nullptr},
        BuyBackCase{"deep in debt, -1 buys one round lot when that is what they pay for", 100, 6500,
                    0, 50, -6000, "-1", -90, -6000 - 500 + 650, nullptr},
        BuyBackCase{"deep in debt at price 0, -1 takes the whole position", 100, 500, 0, 0, -100,
                    "-1", 0, 400, nullptr}));

TEST(BuyBack, DialogueAndConfirmationStandWhereTheyBelong) {
  TradingGame t;
  holdShort(t.state(), 1, 1, 100, 40, 2000);
  t.state().price(1) = 30;
  t.type(
      "1\n2"
      "1\n100\n"
      "3");
  trading::closePosition(t.game);

  // The prompt stands one row lower than in the sale, because "shares." takes a row of its own
  // after the heading.
  auto ask = t.shownAt(21, 48, "(0 exits)? ");
  ASSERT_TRUE(ask);
  const ScreenGrid& a = t.shot(*ask);
  EXPECT_EQ(TradingGame::textOf(a, 5, 48, 29), "You are short the highlighted");
  EXPECT_EQ(TradingGame::textOf(a, 6, 48, 7), "shares.");
  EXPECT_EQ(TradingGame::textOf(a, 8, 48, 25), "Which stock # do you want");
  EXPECT_EQ(TradingGame::textOf(a, 10, 48, 23), "to buy back (0 exits)? ");
  EXPECT_EQ(TradingGame::textOf(a, 12, 48, 28), "You are short            100");
  EXPECT_EQ(TradingGame::textOf(a, 13, 50, 8), " shares.");
  EXPECT_EQ(TradingGame::textOf(a, 15, 48, 18), "How many shares of");
  EXPECT_EQ(TradingGame::textOf(a, 17, 48, 13), "Stock 1 @ 30 ");
  EXPECT_EQ(a.at(17, 48).foreground, 15);
  EXPECT_EQ(TradingGame::textOf(a, 19, 48, 23), "do you want to buy back");

  auto done = t.shownAt(3, 48, "You bought back           100");
  ASSERT_TRUE(done);
  const ScreenGrid& d = t.shot(*done);
  EXPECT_EQ(d.at(3, 48).foreground, 12);
  EXPECT_EQ(TradingGame::textOf(d, 5, 48, 18), "shares of Stock 1.");
  EXPECT_EQ(TradingGame::textOf(d, 7, 48, 31), "You are now short             0");
  EXPECT_EQ(TradingGame::textOf(d, 9, 48, 29), "shares worth $              0");
  EXPECT_DOUBLE_EQ(t.secondsShown(*done), 3.0);
}

TEST(BuyBack, RefusalsStandAtColumnFortyNine) {
  struct Case {
    double cash;
    const char* count;
    const char* firstLine;
    const char* secondLine;
  };
  // The first case asks for more than the 100 short. In the second the count is fine, but no cash
  // and 2,000 of credit cannot meet the 5,000 that 100 shares cost.
  const Case cases[] = {
      {5000, "200", kTooManyShort, "shares of Stock 1."},
      {0, "100", "You do not have enough", kNoCash},
  };
  for (const Case& c : cases) {
    TradingGame t;
    holdShort(t.state(), 1, 1, 100, 40, 2000);
    t.state().cash[1] = c.cash;
    t.type(std::string("1\n2"
                       "1\n") +
           c.count + "\n" + "0\n3");
    trading::closePosition(t.game);
    auto i = t.shownAt(6, 49, c.firstLine);
    ASSERT_TRUE(i) << c.firstLine;
    EXPECT_EQ(TradingGame::textOf(t.shot(*i), 8, 49, std::string(c.secondLine).size()),
              c.secondLine);
    EXPECT_EQ(t.shot(*i).at(6, 49).background, 4);
    EXPECT_DOUBLE_EQ(t.secondsShown(*i), 2.0);
    EXPECT_EQ(t.state().shares(1, 1), -100);
  }
}

TEST(BuyBack, NothingToBuyBackGoesOnQuietly) {
  // A long holding: a count asks again without a message, -1 goes back to the menu.
  TradingGame t;
  holdLong(t.state(), 1, 1, 100, 40);
  t.type(
      "1\n2"
      "1\n10\n"
      "1\n-1\n"
      "3");
  trading::closePosition(t.game);
  EXPECT_EQ(t.state().shares(1, 1), 100);
  EXPECT_EQ(t.state().cash[1], 5000);
  EXPECT_FALSE(t.everShown(kTooManyShort));
  EXPECT_FALSE(t.everShown(kNoCash));
  // Messages hold the screen for a set time on the virtual clock, so a clock still at 0 shows that
  // nothing was reported, beyond the two texts looked for above.
  EXPECT_EQ(t.seconds(), 0);
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

TEST(BuyBack, StockNumbersOutsideTheTableAskAgain) {
  TradingGame t;
  // Set by hand for the last stock, with the same 500 in the position's credit and in the player's
  // total so that the two agree when half is released.
  t.state().shares(40, 1) = -20;
  t.state().price(40) = 50;
  t.state().averagePrice(40, 1) = 50;
  t.state().positionShortCredit(40, 1) = 500;
  t.state().shortCredit[1] = 500;
  // 41, 40.5 and 0.4 ask again; 10 of the last stock, 40, are bought back.
  t.type(
      "1\n2"
      "41\n"
      "40.5\n"
      "0.4\n"
      "40\n10\n"
      "2"
      "0\n"
      "3");
  trading::closePosition(t.game);
  EXPECT_EQ(t.state().shares(40, 1), -10);
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

// Holding none of a stock differs from holding it long: here the count of 10 is refused with a
// message, while a long holding just asks again.
TEST(BuyBack, ANumberForAStockNotHeldIsMoreThanShort) {
  TradingGame t;
  t.type(
      "1\n2"
      "4\n10\n"
      "0\n3");
  trading::closePosition(t.game);
  EXPECT_TRUE(t.everShown(kTooManyShort));
  EXPECT_EQ(t.state().shares(4, 1), 0);
}

// Buying back 30 at 45 costs 1,350 and frees 2000 * 30 / 100 = 600, so cash falls by 750 and the
// credit by 600. Together that is the 1,350 by which the short position shrinks.
TEST(BuyBack, KeepsTheNetAssets) {
  TradingGame t;
  holdShort(t.state(), 1, 1, 100, 40, 2000);
  t.state().price(1) = 45;
  t.state().cash[1] = 7000;
  const double before = test::netAssetsOf(t.state(), 1);
  t.type(
      "1\n2"
      "1\n30\n"
      "3");
  trading::closePosition(t.game);
  EXPECT_EQ(t.state().shares(1, 1), -70);
  EXPECT_DOUBLE_EQ(test::netAssetsOf(t.state(), 1), before);
}

// --- The highlighted table -----------------------------------------------------------------

TEST(HighlightedTable, MarksTheSideBeingClosed) {
  struct Case {
    const char* menuKey;
    int markedRow, plainRow;
    int foreground, background;
  };
  // Stock 2 held long (row 3), stock 3 held short (row 4).
  const Case cases[] = {{"1", 3, 4, 7, 1}, {"2", 4, 3, 1, 7}};
  for (const Case& c : cases) {
    TradingGame t;
    t.state().shares(2, 1) = 10;
    t.state().shares(3, 1) = -10;
    // The percentage is the dividend over the price, 1.00 / 50 = 2.0% for stock 2. A price of 0
    // must show 0.0% instead of dividing by it.
    t.state().price(3) = 0;
    t.type(std::string("1\n") + c.menuKey + "0\n3");
    trading::closePosition(t.game);
    auto i = t.shownAt(1, 1, "  #   Stock Name          Div.    %    Price");
    ASSERT_TRUE(i);
    const ScreenGrid& g = t.shot(*i);
    EXPECT_EQ(g.at(1, 1).foreground, 12);
    EXPECT_EQ(g.at(1, 1).background, 1);
    EXPECT_EQ(TradingGame::textOf(g, 3, 1, 44), "  2 Stock 2               1.00    2.0%   50 ");
    EXPECT_EQ(TradingGame::textOf(g, 4, 1, 44), "  3 Stock 3               1.00    0.0%    0 ");
    EXPECT_EQ(TradingGame::textOf(g, 11, 1, 12), " 10 Stock 10");
    // Column 3 is the stock number, 5 the start of the name, 26 a blank before the dividend and 43
    // the last digit of the price, so the colours must cover the gaps as well as the text.
    for (int column : {3, 5, 26, 43}) {
      EXPECT_EQ(g.at(c.markedRow, column).foreground, c.foreground) << column;
      EXPECT_EQ(g.at(c.markedRow, column).background, c.background) << column;
      EXPECT_EQ(g.at(c.plainRow, column).foreground, 1) << column;
      EXPECT_EQ(g.at(c.plainRow, column).background, 3) << column;
    }
    // The panel is blanked first: the cell after the price is blue on cyan too.
    EXPECT_EQ(g.at(c.markedRow, 44).background, 3);
  }
}

TEST(HighlightedTable, ASoldOutStockIsNoLongerMarked) {
  TradingGame t;
  holdLong(t.state(), 1, 1, 20, 40);
  t.type(
      "1\n1"
      "1\n-1\n"
      "1"
      "0\n"
      "3");
  trading::closePosition(t.game);
  // The same prompt can be in several shots, so all are collected and only the first and last are
  // compared. Row 2 belongs to stock 1: blue while shares are held, back to cyan once they are
  // sold.
  std::vector<std::size_t> prompts;
  for (std::size_t i = 0; i < t.terminal.shots.size(); ++i) {
    if (TradingGame::textOf(t.shot(i), 9, 48, 19) == "to sell (0 exits)? ") prompts.push_back(i);
  }
  ASSERT_FALSE(prompts.empty());
  // The first sale dialogue, before the sale, and the second, after its 3-second report.
  EXPECT_EQ(t.terminal.shots[prompts.front()].atMicros, 0);
  EXPECT_EQ(t.terminal.shots[prompts.back()].atMicros, 3'000'000);
  EXPECT_EQ(t.shot(prompts.front()).at(2, 5).background, 1);
  EXPECT_EQ(t.shot(prompts.back()).at(2, 5).background, 3);
}

// --- Player, menu, forced mode -------------------------------------------------------------

TEST(ClosingMenu, ShowsTheThreeChoices) {
  TradingGame t;
  t.type("2\n");
  // Only 1, 2 and 3 are choices. The x, the 4 and F3 must be swallowed without leaving the menu or
  // opening another dialogue, and the final 3 ends it with no key left.
  t.pressWhenWaiting("x4<F3>3");
  trading::closePosition(t.game);
  auto i = t.shownAt(5, 48, "Bob, do you want to:");
  ASSERT_TRUE(i);
  const ScreenGrid& g = t.shot(*i);
  EXPECT_EQ(g.at(5, 48).foreground, 3);
  EXPECT_EQ(TradingGame::textOf(g, 7, 55, 7), "1) Sell");
  EXPECT_EQ(TradingGame::textOf(g, 9, 55, 18), "2) Buy back shorts");
  EXPECT_EQ(TradingGame::textOf(g, 11, 55, 16), "3) No action now");
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

TEST(ClosingPlayerPrompt, ChoosesAPlayerOrLeaves) {
  struct Case {
    const char* entry;
    bool menu;
  };
  // A fraction alone does not rule an entry out: 1.5 is accepted and 2.6, beyond the two players,
  // is not.
  const Case cases[] = {{"0", false}, {"3", false}, {"2.6", false}, {"1", true}, {"1.5", true}};
  for (const Case& c : cases) {
    TradingGame t;
    t.type(std::string(c.entry) + "\n");
    t.pressWhenWaiting("3");
    trading::closePosition(t.game);
    // The queued 3 tells the two outcomes apart: the menu takes it, while a return from the player
    // prompt leaves it unread.
    EXPECT_EQ(t.terminal.keysLeft(), c.menu ? 0u : 1u) << c.entry;
    auto i = t.shownAt(5, 49, "Which Player # wants to");
    ASSERT_TRUE(i);
    EXPECT_EQ(TradingGame::textOf(t.shot(*i), 6, 49, 18), "close a position? ");
  }
}

TEST(ClosingPlayerPrompt, AutomaticAndSuspendedPlayersAreTurnedAway) {
  struct Case {
    const char* name;
    double level;
    double suspension;
    const char* shownText;
  };
  // The first player has neither a computer level nor a suspension, so the name alone turns him
  // away; the second is stopped by his level.
  const Case cases[] = {
      {"Fast", 0, 0, nullptr},
      {"Robo", 2, 0, nullptr},
      {"Ann", 0, 100, "You have been suspended"},
  };
  for (const Case& c : cases) {
    TradingGame t(2);
    // Player 2 is the last one, so a level makes him the computer player.
    t.state().playerName[2] = c.name;
    t.state().computerLevel[2] = c.level;
    t.state().suspension[2] = c.suspension;
    t.type("2\n");
    trading::closePosition(t.game);  // no menu: it would wait for a key that is not typed
    if (c.shownText) {
      auto i = t.shownAt(5, 48, c.shownText);
      ASSERT_TRUE(i);
      EXPECT_EQ(TradingGame::textOf(t.shot(*i), 6, 50, 13), "from trading.");
      EXPECT_DOUBLE_EQ(t.seconds(), 2.5);
    } else {
      EXPECT_EQ(t.backgroundAt(4, 50), 7) << c.name;  // a retort in red on white
      EXPECT_GE(t.seconds(), 3.5) << c.name;
    }
  }
}

TEST(ForcedSale, SkipsThePlayerPromptAndReturnsOnThree) {
  struct Case {
    const char* what;
    int redrawFlag;
    int argument;
  };
  const Case cases[] = {
      {"player as argument", 0, 2},
      {"argument wins over a flag a quit confirmation set to 9", 9, 2},
  };
  for (const Case& c : cases) {
    TradingGame t;
    t.state().redrawFlag = static_cast<std::int16_t>(c.redrawFlag);
    t.state().shares(1, 2) = 50;
    // No player number is typed: a prompt would take the 3 and then wait for ever.
    t.pressWhenWaiting("3");
    // The second argument is the player. The flag has to come back unchanged, since closing a
    // position must not overwrite what its caller keeps there.
    trading::closePosition(t.game, c.argument);
    EXPECT_FALSE(t.everShown("Which Player # wants to")) << c.what;
    EXPECT_TRUE(t.everShown("Bob, do you want to:")) << c.what;
    EXPECT_EQ(t.terminal.keysLeft(), 0u) << c.what;
    EXPECT_EQ(t.state().shares(1, 2), 50) << c.what;
    EXPECT_EQ(t.state().redrawFlag, c.redrawFlag) << c.what;
    EXPECT_EQ(t.seconds(), TradingGame::kLater) << c.what;
    // The left panel was blanked in blue on cyan before the table.
    EXPECT_EQ(t.backgroundAt(41, 44), 3) << c.what;
  }
}

TEST(ForcedSale, SellsLikeTheOrdinaryDialogue) {
  TradingGame t;
  t.state().redrawFlag = 1;  // as the settlement leaves it while the sale runs
  holdLong(t.state(), 1, 1, 100, 40, 1000);
  // The keys begin with the menu digit, as no player number is asked for. The -1 sells all 100
  // shares and repays the full 1,000 of debt.
  t.type(
      "1"
      "1\n-1\n"
      "3");
  trading::closePosition(t.game, 1);
  EXPECT_EQ(t.state().shares(1, 1), 0);
  EXPECT_EQ(t.state().marginDebt(1, 1), 0);
  EXPECT_EQ(t.state().cash[1], 5000 + 5000 - 1000);
}

TEST(ForcedSale, F3AsksForThePlayerWhateverTheFlagHolds) {
  // A player number in the flag (1, 2) is the settlement's record, not a choice for F3.
  for (int flag : {0, 9, 1, 2, 3}) {
    TradingGame t;
    t.state().redrawFlag = static_cast<std::int16_t>(flag);
    // If a flag of 1 or 2 were taken as the player, the menu would open and the 0 would not be a
    // choice there. At the prompt it leaves at once.
    t.type("0\n");
    trading::closePosition(t.game);
    EXPECT_TRUE(t.everShown("Which Player # wants to")) << flag;
    EXPECT_EQ(t.terminal.keysLeft(), 0u) << flag;
  }
}

// The ordinary dialogue turns such a name away with a retort. Here the player must still be able
// to sell, so the name is not looked at when the player comes as an argument.
TEST(ForcedSale, AFundInvestorGetsTheMenu) {
  // Only the computer player is turned away once the settlement has chosen the player.
  TradingGame t;
  t.state().playerName[1] = "Income";
  holdLong(t.state(), 1, 1, 100, 40);
  t.type(
      "1"
      "1\n100\n"
      "3");
  trading::closePosition(t.game, 1);
  EXPECT_EQ(t.state().shares(1, 1), 0);
  EXPECT_EQ(t.state().cash[1], 10000);
}

// No keys are queued in either part, so both calls have to return after their timed message
// without waiting for input.
TEST(ForcedSale, SuspendedAndComputerPlayersReturnAtOnce) {
  {
    TradingGame t;
    t.state().suspension[1] = 2;
    trading::closePosition(t.game, 1);
    EXPECT_TRUE(t.everShown("You have been suspended"));
    EXPECT_DOUBLE_EQ(t.seconds(), 2.5);
  }
  {
    TradingGame t;
    t.state().computerLevel[2] = 5;
    trading::closePosition(t.game, 2);
    EXPECT_EQ(t.backgroundAt(4, 50), 7);
    EXPECT_GE(t.seconds(), 3.5);
  }
}

}  // namespace
}  // namespace bourse
