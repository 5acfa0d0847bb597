/*
 * Plays scripted keystrokes through trading::openPosition and checks both the books it leaves and
 * the text, colours and pauses it shows. A test builds a TradingGame, sets prices or holdings in
 * its state, queues the input and then makes the call, which runs until the script leaves the
 * dialogue. The script must therefore follow the order of the prompts: player, menu key, stock,
 * count, and after a refusal of the count the stock again. Afterwards the state is compared with
 * worked figures, and shownAt finds the recorded screen from which layout and timing are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/invariants.hpp"
#include "trading/trading.hpp"
#include "trading_game.hpp"

namespace bourse {
namespace {

using test::TradingGame;

// The refusals are looked up as pieces of one screen line, so a sentence that runs over two lines
// is split in two. When the wording of the dialogue changes, these must change with it: an
// EXPECT_FALSE on an outdated text passes without testing anything.
constexpr char kNoCash[] = "You do not have enough";
constexpr char kNoCashLine2[] = "cash for that many shares!";
constexpr char kOddLot[] = "You must trade in round lots";
// kNoCash is the beginning of this text, so a search for kNoCash also fits a credit refusal. A
// check that has to tell the two apart needs this longer text or kNoCashLine2.
constexpr char kNoCredit[] = "You do not have enough short";
constexpr char kNegativeCount[] = "Give 10 shares or more, or";
constexpr char kNoPrice[] = "That stock has no price";

// Player 1 (Ann, 5,000 in cash) opens one position in stock 1 priced 49; the dialogue then
// goes back to its stock prompt or its menu, and the script leaves.
struct PurchaseCase {
  const char* what;
  const char* menuKey;  // "1" for cash, "2" for margin
  const char* count;
  // The prices used in the cases are whole numbers, which a float holds exactly; that is why the
  // results can be compared with EXPECT_EQ.
  float price;
  double sharesAfter;
  double cashAfter;
  // Half of a margin purchase is borrowed: 200 shares at 49 cost 9,800, of which 4,900 leave the
  // cash and 4,900 become debt. A cash purchase leaves 0 here.
  double debtAfter;
  const char* refusal;  // nullptr when the trade goes through
};

// The fixture holds nothing, because the game is built in the test body and so starts fresh for a
// case. The plain TEST(Purchase, ...) tests share the name but not this class, so GetParam() is
// not available in them.
class Purchase : public ::testing::TestWithParam<PurchaseCase> {};

// The order of the refusals shows where a count breaks two rules: 105 shares at 49 cost 5,145,
// more than the 5,000, and are no round lot either, yet the cash refusal must come up. After a
// refusal shares, cash and debt have to be what they were before.
TEST_P(Purchase, BooksOrRefusesAsTheTestsInTheirOrderSay) {
  const PurchaseCase& c = GetParam();
  TradingGame t;
  t.state().price(1) = c.price;
  // Number prompts end with Enter, while the menu takes a bare key. The first case types 1 and
  // Enter for Ann, 1 for a cash purchase, 1 and Enter for the stock, 100 and Enter for the count;
  // one entry too many or too few would shift the rest into the wrong prompts.
  t.type(std::string("1\n") + c.menuKey + "1\n" + c.count + "\n");
  // A refusal asks for the stock again; a completed trade goes back to the menu.
  t.type(c.refusal ? "0\n4" : "4");
  trading::openPosition(t.game);

  EXPECT_EQ(t.state().shares(1, 1), c.sharesAfter);
  EXPECT_EQ(t.state().cash[1], c.cashAfter);
  EXPECT_EQ(t.state().marginDebt(1, 1), c.debtAfter);
  if (c.refusal) {
    EXPECT_TRUE(t.everShown(c.refusal)) << c.what;
    // The cash refusal is not the round-lot warning, and the other way round.
    EXPECT_FALSE(t.everShown(std::string(c.refusal) == kOddLot ? kNoCash : kOddLot)) << c.what;
  } else {
    EXPECT_FALSE(t.everShown(kNoCash)) << c.what;
    EXPECT_FALSE(t.everShown(kOddLot)) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    FiveThousandAtFortyNine, Purchase,
    ::testing::Values(
        PurchaseCase{"100 for cash", "1", "100", 49, 100, 100, 0, nullptr},
        PurchaseCase{"110 is more than the cash", "1", "110", 49, 0, 5000, 0, kNoCash},
        PurchaseCase{"105 is tested for cash before the lot", "1", "105", 49, 0, 5000, 0, kNoCash},
        PurchaseCase{"55 is an odd lot", "1", "55", 49, 0, 5000, 0, kOddLot},
        PurchaseCase{"12.5 is an odd lot", "1", "12.5", 49, 0, 5000, 0, kOddLot},
        PurchaseCase{"200 on margin", "2", "200", 49, 200, 100, 4900, nullptr},
        PurchaseCase{"210 on margin is too much", "2", "210", 49, 0, 5000, 0, kNoCash},
        PurchaseCase{"-1 buys the most round lots", "1", "-1", 49, 100, 100, 0, nullptr},
        PurchaseCase{"-9.5 buys the most round lots", "1", "-9.5", 49, 100, 100, 0, nullptr},
        PurchaseCase{"-1 on margin buys twice as many", "2", "-1", 49, 200, 100, 4900, nullptr},
        PurchaseCase{"-1 when one lot costs more than the cash", "1", "-1", 600, 0, 5000, 0,
                     kNoCash},
        PurchaseCase{"-10 is refused as a count below -9", "1", "-10", 49, 0, 5000, 0,
                     kNegativeCount},
        PurchaseCase{"-20 is refused as a count below -9", "2", "-20", 49, 0, 5000, 0,
                     kNegativeCount}));

TEST(Purchase, CashRefusalStandsTwoSecondsAtItsPlace) {
  TradingGame t;
  t.state().price(1) = 49;
  t.type(
      "1\n1"
      "1\n110\n"
      "0\n4");
  trading::openPosition(t.game);
  auto i = t.shownAt(6, 48, kNoCash);
  // A text that was not shown leaves i empty, so the test must stop here before *i is used to pick
  // a screen.
  ASSERT_TRUE(i);
  EXPECT_EQ(TradingGame::textOf(t.shot(*i), 8, 48, 26), kNoCashLine2);
  EXPECT_EQ(t.shot(*i).at(6, 48).foreground, 15);
  EXPECT_EQ(t.shot(*i).at(6, 48).background, 4);
  EXPECT_DOUBLE_EQ(t.secondsShown(*i), 2.0);
  EXPECT_DOUBLE_EQ(t.seconds(), 2.0);  // the refusal is the only pause
}

// Bankruptcy is judged before the margin limit: 0.5 on margin is below 10 as well but gets the
// bankrupt text. Both limits include their own value, so 1 can be bought for cash and 10 on
// margin, while 9.5 on margin is refused.
TEST(Purchase, BankruptAndCheapStocksAreRefusedWhereTheyMustBe) {
  struct Case {
    const char* menuKey;
    float price;
    const char* firstLine;
    const char* secondLine;  // nullptr: bought
  };
  const Case cases[] = {
      {"1", 0, "That stock is bankrupt!", "You cannot purchase it."},
      {"2", 0.5f, "That stock is bankrupt!", "You cannot purchase it."},
      {"2", 9, "You cannot purchase stock", "below 10 on margin."},
      {"2", 9.5f, "You cannot purchase stock", "below 10 on margin."},
      {"1", 9, nullptr, nullptr},
      {"1", 1, nullptr, nullptr},   // not bankrupt at 1
      {"2", 10, nullptr, nullptr},  // on margin from 10
  };
  for (const Case& c : cases) {
    TradingGame t;
    t.state().price(3) = c.price;
    // The menu key and the stock number run together: "13" with Enter is key 1 and then stock 3.
    t.type(std::string("1\n") + c.menuKey + "3\n");
    t.type(c.firstLine ? "0\n4" : "10\n4");
    trading::openPosition(t.game);
    if (c.firstLine) {
      // Below the stock prompt on row 7: a blank line, then the two lines in 15 on 4.
      auto i = t.shownAt(9, 48, c.firstLine);
      ASSERT_TRUE(i) << c.firstLine;
      // textOf reads a fixed 25 columns, but the expected second lines differ in length, so the
      // reading is cut to the length of the expected text.
      EXPECT_EQ(
          TradingGame::textOf(t.shot(*i), 10, 48, 25).substr(0, std::string(c.secondLine).size()),
          c.secondLine);
      EXPECT_EQ(t.shot(*i).at(9, 48).background, 4);
      EXPECT_DOUBLE_EQ(t.secondsShown(*i), 2.0);
      EXPECT_EQ(t.state().shares(3, 1), 0);
      EXPECT_EQ(t.state().cash[1], 5000);
    } else {
      EXPECT_EQ(t.state().shares(3, 1), 10) << c.price;
      // Ten shares at 9 for cash leave 4,910; ten at 10 on margin take half of 100 and leave
      // 4,950.
      EXPECT_EQ(t.state().cash[1], 5000 - 10 * c.price / (c.menuKey[0] == '2' ? 2 : 1)) << c.price;
    }
  }
}

TEST(Purchase, StockNumbersOutsideTheTableAskAgainAndZeroLeaves) {
  TradingGame t;
  // The price is set here so that the purchase at the upper end of the table does not depend on
  // what the game starts with.
  t.state().price(kStockCount) = 50;
  // -1, 41 and 40.5 ask again; 0.4 rounds to 0 and goes back to the menu; 4 is chosen, then
  // the last stock, 40.
  t.type(
      "1\n1"
      "-1\n"
      "41\n"
      "40.5\n"
      "0.4\n"
      "1"
      "3.6\n10\n"
      "1"
      "40\n10\n"
      "4");
  trading::openPosition(t.game);
  EXPECT_EQ(t.state().shares(4, 1), 10);
  EXPECT_EQ(t.state().shares(40, 1), 10);
  // An empty queue shows that the wrong numbers were really asked again: had one of them ended the
  // dialogue, the rest of the script would still be waiting.
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
  // A number clamped or rounded into the table by mistake would show up as shares of some other
  // stock.
  for (int s = 1; s <= kStockCount; ++s) {
    if (s != 4 && s != 40) {
      EXPECT_EQ(t.state().shares(s, 1), 0) << s;
    }
  }
}

// A count of 0 is an exit and not a trade of nothing: neither a report nor a refusal may appear,
// which is why no time passes.
TEST(Purchase, ZeroCountGoesBackToTheMenu) {
  TradingGame t;
  t.type(
      "1\n1"
      "1\n0\n"
      "4");
  trading::openPosition(t.game);
  EXPECT_EQ(t.state().cash[1], 5000);
  EXPECT_EQ(t.seconds(), 0);
}

// The average is weighted by the shares: (10 * 30 + 10 * 50) / 20 is 40.
TEST(Purchase, SecondPurchaseAveragesThePricePaid) {
  TradingGame t;
  t.state().shares(1, 1) = 10;
  t.state().averagePrice(1, 1) = 30;
  t.state().price(1) = 50;
  t.type(
      "1\n1"
      "1\n10\n"
      "4");
  trading::openPosition(t.game);
  EXPECT_EQ(t.state().shares(1, 1), 20);
  EXPECT_EQ(t.state().averagePrice(1, 1), 40);
  EXPECT_EQ(t.state().cash[1], 4500);
}

// The stock stands at 50, so 60 shares are worth 3,000. Against them 1,500 of cash go out and
// 1,500 of debt come in, which leaves the net assets where they were. They are read before the
// call, since the trade changes the same state.
TEST(Purchase, MarginPurchaseKeepsTheNetAssets) {
  TradingGame t;
  const double before = test::netAssetsOf(t.state(), 1);
  t.type(
      "1\n2"
      "5\n60\n"
      "4");
  trading::openPosition(t.game);
  EXPECT_EQ(t.state().cash[1], 5000 - 1500);
  EXPECT_EQ(t.state().marginDebt(5, 1), 1500);
  EXPECT_EQ(test::netAssetsOf(t.state(), 1), before);
}

// On margin the report has an extra line on row 8, which pushes the position down to rows 10 and
// 12; after a cash purchase it stands on rows 9 and 11. The words "on margin" have their own
// colour, 14, and the text returns to 12 right after them.
TEST(Purchase, ReportShowsTheTradeAndThePositionForThreeSeconds) {
  TradingGame t;
  t.state().price(1) = 49;
  t.type(
      "1\n2"
      "1\n200\n"
      "4");
  trading::openPosition(t.game);
  auto i = t.shownAt(5, 48, "You bought      200 shares");
  ASSERT_TRUE(i);
  const ScreenGrid& g = t.shot(*i);
  EXPECT_EQ(TradingGame::textOf(g, 3, 48, 3), "Ann");
  EXPECT_EQ(g.at(5, 48).foreground, 12);
  EXPECT_EQ(TradingGame::textOf(g, 7, 48, 10), "of Stock 1");
  EXPECT_EQ(TradingGame::textOf(g, 8, 50, 10), "on margin.");
  EXPECT_EQ(g.at(8, 50).foreground, 14);
  EXPECT_EQ(g.at(8, 59).foreground, 12);  // the full stop
  EXPECT_EQ(TradingGame::textOf(g, 10, 48, 25), "You now own           200");
  EXPECT_EQ(TradingGame::textOf(g, 12, 48, 29), "shares worth $          9,800");
  EXPECT_DOUBLE_EQ(t.secondsShown(*i), 3.0);
}

// A purchase of a game gone wild: the count with its commas in the room the line has, the worth
// beyond a double's sixteen digits as a power of ten; no "%", nothing past the window's edge.
TEST(Purchase, AHugePurchaseIsReportedInOneFormInsideTheWindow) {
  TradingGame t;
  t.state().cash[1] = 2e18;
  // The price is even and below 2 to the 25th, so a float still holds it exactly. Times
  // 42,631,582,800 shares it makes about 1.0000000851E18, which the 2e18 of cash can pay.
  t.state().price(1) = 23456790;
  t.type(
      "1\n1"
      "1\n42631582800\n"
      "4");
  trading::openPosition(t.game);
  auto i = t.shownAt(5, 48, "You bought 42,631,582,800 shares");
  ASSERT_TRUE(i);
  const ScreenGrid& g = t.shot(*i);
  // 33 columns from column 48 end on column 80, where the frame's \xba stands; a figure too long
  // for its line would have replaced it.
  EXPECT_EQ(TradingGame::textOf(g, 9, 48, 33), "You now own 42,631,582,800      \xba");
  EXPECT_EQ(TradingGame::textOf(g, 11, 48, 33), "shares worth $1.0000000851072E18\xba");
}

// With no margin line to follow, the sentence already ends behind the stock's name.
TEST(Purchase, CashReportEndsTheStockLineWithAFullStop) {
  TradingGame t;
  t.type(
      "1\n1"
      "2\n10\n"
      "4");
  trading::openPosition(t.game);
  auto i = t.shownAt(5, 48, "You bought       10 shares");
  ASSERT_TRUE(i);
  EXPECT_EQ(TradingGame::textOf(t.shot(*i), 7, 48, 11), "of Stock 2.");
  EXPECT_EQ(TradingGame::textOf(t.shot(*i), 9, 48, 25), "You now own            10");
}

// The count is answered with 0, so nothing is bought. The screen of this last prompt still holds
// the earlier lines, which lets one screen prove the whole layout from row 3 to row 14.
TEST(Purchase, CountPromptShowsTheStockAndItsPrice) {
  TradingGame t;
  t.state().price(7) = 12;
  t.type(
      "1\n1"
      "7\n0\n"
      "4");
  trading::openPosition(t.game);
  auto i = t.shownAt(14, 48, "do you want (0 exits)? ");
  ASSERT_TRUE(i);
  const ScreenGrid& g = t.shot(*i);
  EXPECT_EQ(TradingGame::textOf(g, 3, 48, 3), "Ann");
  EXPECT_EQ(TradingGame::textOf(g, 5, 48, 25), "Which stock # do you want");
  EXPECT_EQ(TradingGame::textOf(g, 7, 48, 18), "to buy (0 exits)? ");
  EXPECT_EQ(TradingGame::textOf(g, 10, 48, 18), "How many shares of");
  EXPECT_EQ(TradingGame::textOf(g, 12, 48, 13), "Stock 7 @ 12 ");
  EXPECT_EQ(g.at(12, 48).foreground, 15);
  EXPECT_EQ(g.at(14, 48).foreground, 7);
}

// Short sales by Ann of stock 1.
struct ShortCase {
  const char* what;
  const char* count;
  float price;
  // The full worth of a sale is held against this figure, not half of it: 100 shares at 49 need
  // 4,900.
  double shortPower;
  double sharesAfter;
  const char* refusal;
};

class ShortSale : public ::testing::TestWithParam<ShortCase> {};

// A short sale looks at the lot first, the reverse of a purchase: 55 shares at 49 are worth 2,695,
// more than a power of 400, and still get the round-lot warning. Cash, credit and power are
// compared after a refusal, where none of them may have moved.
TEST_P(ShortSale, BooksOrRefusesRoundLotBeforeCredit) {
  const ShortCase& c = GetParam();
  TradingGame t;
  t.state().price(1) = c.price;
  t.state().shortPower[1] = c.shortPower;
  t.type(std::string("1\n3"
                     "1\n") +
         c.count + "\n" + (c.refusal ? "0\n4" : "4"));
  trading::openPosition(t.game);
  EXPECT_EQ(t.state().shares(1, 1), c.sharesAfter) << c.what;
  if (c.refusal) {
    EXPECT_TRUE(t.everShown(c.refusal)) << c.what;
    EXPECT_FALSE(t.everShown(std::string(c.refusal) == kOddLot ? kNoCredit : kOddLot)) << c.what;
    EXPECT_EQ(t.state().cash[1], 5000) << c.what;
    EXPECT_EQ(t.state().shortCredit[1], 0) << c.what;
    EXPECT_EQ(t.state().shortPower[1], c.shortPower) << c.what;
  }
}

// With a power of 5,000 the most is 102.04 shares, cut to 100; with 400 it is 8.16, which leaves
// no lot and is refused. The missing price is judged before the negative count, so -10 gets
// kNegativeCount at 49 but kNoPrice at 0. The margin limit of 10 does not apply to short sales: 30
// shares at 3 go through.
INSTANTIATE_TEST_SUITE_P(
    ShortPower, ShortSale,
    ::testing::Values(
        ShortCase{"-1 with 5,000 shorts 100", "-1", 49, 5000, -100, nullptr},
        ShortCase{"-1 with 400 comes to 0 and is refused", "-1", 49, 400, 0, kNoCredit},
        ShortCase{"110 is more than the power", "110", 49, 5000, 0, kNoCredit},
        ShortCase{"55 is tested as a lot before the credit", "55", 49, 400, 0, kOddLot},
        ShortCase{"-10 is refused as a count below -9", "-10", 49, 5000, 0, kNegativeCount},
        ShortCase{"-1 with negative power is refused for the power", "-1", 49, -1000, 0, kNoCredit},
        ShortCase{"-1 on a stock priced 0 has no price to sell at", "-1", 0, 5000, 0, kNoPrice},
        ShortCase{"-9 on a stock priced 0 has no price to sell at", "-9", 0, 5000, 0, kNoPrice},
        ShortCase{"-5 on a stock priced 0 has no price to sell at", "-5", 0, 5000, 0, kNoPrice},
        ShortCase{"10 of a stock priced 0 are not sold short", "10", 0, 5000, 0, kNoPrice},
        ShortCase{"100 of a stock priced 0 are not sold short", "100", 0, 5000, 0, kNoPrice},
        ShortCase{"1e30 of a stock priced 0 are not sold short", "1e30", 0, 5000, 0, kNoPrice},
        ShortCase{"-10 of a stock priced 0 has no price either", "-10", 0, 5000, 0, kNoPrice},
        ShortCase{"a stock priced 1 may be shorted", "100", 1, 5000, -100, nullptr},
        ShortCase{"a cheap stock may be shorted", "30", 3, 5000, -30, nullptr}));

// A bankrupt company's stock, priced 0 until its name is reused, is sold short for no count:
// typed, huge or "as much as you can" (-1 to -9), the refusal comes before anything is booked,
// and every figure of the books stays finite.
TEST(ShortSale, AStockPricedZeroIsRefusedForEveryCountAndTheBooksStayFinite) {
  std::vector<std::string> counts = {"10", "1e30", "1e300"};
  // Entries from -1 to -9 ask for the most, which would be the short power divided by the price;
  // at a price of 0 that has no finite answer, so the refusal must come before the division can
  // reach the books.
  for (int all = -1; all >= -9; --all) counts.push_back(std::to_string(all));
  for (const std::string& count : counts) {
    TradingGame t;
    t.state().price(1) = 0;
    // The net assets are worked out before the copy is taken and again after the call, so both
    // values compared below come from the same calculation and a difference would be the trade's
    // doing.
    updateNetAssets(t.state());
    const GameState before = t.state();
    // "31" is menu key 3 followed by stock 1, not stock 31.
    t.type("1\n31\n" + count + "\n0\n4");
    trading::openPosition(t.game);
    updateNetAssets(t.state());
    EXPECT_TRUE(t.everShown(kNoPrice)) << count;
    EXPECT_EQ(t.state().shares(1, 1), 0) << count;
    EXPECT_EQ(t.state().cash[1], before.cash[1]) << count;
    EXPECT_EQ(t.state().shortCredit[1], 0) << count;
    EXPECT_EQ(t.state().netAssetValue[1], before.netAssetValue[1]) << count;
    EXPECT_EQ(test::stateFaults(t.state()), std::vector<std::string>{}) << count;
    EXPECT_EQ(t.terminal.keysLeft(), 0u) << count;
  }
}

// The sale is worth 2,000: half goes to the cash, and half becomes short credit, kept once for the
// player and once for the position. The 100 shares owed count as -2,000, so 6,000 + 1,000 - 2,000
// gives the 5,000 from before.
TEST(ShortSale, HundredAtTwentyMovesEveryFieldAndKeepsTheNetAssets) {
  TradingGame t;
  t.state().price(1) = 20;
  const double before = test::netAssetsOf(t.state(), 1);
  t.type(
      "1\n3"
      "1\n100\n"
      "4");
  trading::openPosition(t.game);
  EXPECT_EQ(t.state().cash[1], 6000);
  EXPECT_EQ(t.state().shortCredit[1], 1000);
  EXPECT_EQ(t.state().positionShortCredit(1, 1), 1000);
  EXPECT_EQ(t.state().shares(1, 1), -100);
  EXPECT_EQ(t.state().averagePrice(1, 1), 20);
  EXPECT_EQ(t.state().shortPower[1], 3000);
  EXPECT_EQ(t.state().marginDebt(1, 1), 0);
  EXPECT_EQ(test::netAssetsOf(t.state(), 1), before);

  auto i = t.shownAt(5, 48, "You shorted         100 shares");
  ASSERT_TRUE(i);
  const ScreenGrid& g = t.shot(*i);
  EXPECT_EQ(g.at(5, 48).foreground, 12);
  EXPECT_EQ(TradingGame::textOf(g, 7, 48, 11), "of Stock 1.");
  EXPECT_EQ(TradingGame::textOf(g, 9, 48, 31), "You are now short           100");
  EXPECT_EQ(TradingGame::textOf(g, 11, 48, 29), "shares worth $          2,000");
  EXPECT_DOUBLE_EQ(t.secondsShown(*i), 3.0);
}

// A count of 1e30 (with the short power for it) is reported in the short form inside the window
// instead of wrapping over the stock table and the frame.
TEST(ShortSale, AHugeCountIsReportedInsideTheWindow) {
  TradingGame t;
  t.state().price(1) = 1;
  // At a price of 1 the sale is worth 1e30, a tenth of this power, so it is allowed and the test
  // is left with the width of the figures.
  t.state().shortPower[1] = 1e31;
  t.type(
      "1\n3"
      "1\n1e30\n"
      "4");
  trading::openPosition(t.game);
  EXPECT_EQ(t.state().shares(1, 1), -1e30);
  auto i = t.shownAt(5, 48, "You shorted        1E30 shares");
  ASSERT_TRUE(i) << t.shot(t.terminal.shots.size() - 1).rowText(5);
  const ScreenGrid& g = t.shot(*i);
  EXPECT_EQ(TradingGame::textOf(g, 9, 48, 32), "You are now short          1E30 ");
  // Columns 45 and 80 are the sides of the window. Both are read on all rows inside it, because a
  // line that is too long can damage the row below as well as its own.
  for (int row = 2; row <= 23; ++row) {
    EXPECT_EQ(TradingGame::textOf(g, row, 80, 1), "\xba") << "row " << row;
    EXPECT_EQ(TradingGame::textOf(g, row, 45, 1), "\xba") << "row " << row;
  }
}

// A trade the books cannot hold (the account valued at infinity once it is booked) is refused,
// though the cash or the short power would pay for it; a smaller one of the same account goes
// through.
struct TooLargeCase {
  const char* menuKey;
  const char* count;
  bool refused;
};

class TooLarge : public ::testing::TestWithParam<TooLargeCase> {};

// 1e300 shares at 10 come to 1e301, far within the 1e305 of cash and power, so the refusal has to
// come from the size of the trade. For the accepted cases the shares are checked and not the cash:
// taking 1e31 from 1e305 does not change a double.
TEST_P(TooLarge, IsRefusedWithNothingBooked) {
  const TooLargeCase& c = GetParam();
  TradingGame t;
  t.state().price(1) = 10;
  t.state().cash[1] = 1e305;
  t.state().shortPower[1] = 1e305;
  updateNetAssets(t.state());
  t.type(std::string("1\n") + c.menuKey + "1\n" + c.count + "\n" + (c.refused ? "0\n4" : "4"));
  trading::openPosition(t.game);
  // The figures are worked out anew so that the isfinite checks see the account with the trade in
  // it.
  updateNetAssets(t.state());
  EXPECT_EQ(t.everShown("That trade is too large"), c.refused) << c.count;
  if (c.refused) {
    EXPECT_TRUE(t.everShown("for the books to hold."));
    EXPECT_EQ(t.state().shares(1, 1), 0);
    EXPECT_EQ(t.state().cash[1], 1e305);
  } else {
    EXPECT_NE(t.state().shares(1, 1), 0);
  }
  EXPECT_TRUE(std::isfinite(t.state().netAssetValue[1]));
  EXPECT_TRUE(std::isfinite(t.state().shortPower[1]));
}

INSTANTIATE_TEST_SUITE_P(OpenPosition, TooLarge,
                         ::testing::Values(TooLargeCase{"1", "1e300", true},
                                           TooLargeCase{"2", "1e300", true},
                                           TooLargeCase{"3", "1e300", true},
                                           TooLargeCase{"1", "1e30", false},
                                           TooLargeCase{"3", "1e30", false}));

// The average is that of the prices received, (10 * 50 + 10 * 30) / 20, which is 40. The first
// sale is set up with its credit of 250, half of 500; the second adds half of 300, which makes 400
// in both places.
TEST(ShortSale, SecondShortAveragesThePriceReceived) {
  TradingGame t;
  t.state().price(1) = 30;
  t.state().shares(1, 1) = -10;
  t.state().averagePrice(1, 1) = 50;
  t.state().positionShortCredit(1, 1) = 250;
  t.state().shortCredit[1] = 250;
  t.type(
      "1\n3"
      "1\n10\n"
      "4");
  trading::openPosition(t.game);
  EXPECT_EQ(t.state().shares(1, 1), -20);
  EXPECT_EQ(t.state().averagePrice(1, 1), 40);
  EXPECT_EQ(t.state().positionShortCredit(1, 1), 400);
  EXPECT_EQ(t.state().shortCredit[1], 400);
}

// This refusal starts one column further right than the one for cash, so the two positions cannot
// share a constant.
TEST(ShortSale, CreditRefusalStandsAtColumnFortyNine) {
  TradingGame t;
  t.type(
      "1\n3"
      "1\n200\n"
      "0\n4");
  trading::openPosition(t.game);
  auto i = t.shownAt(6, 49, kNoCredit);
  ASSERT_TRUE(i);
  EXPECT_EQ(TradingGame::textOf(t.shot(*i), 8, 49, 28), "credit for that many shares!");
  EXPECT_EQ(t.shot(*i).at(6, 49).background, 4);
  EXPECT_DOUBLE_EQ(t.secondsShown(*i), 2.0);
}

// The two stock prompts treat a fraction below 1 differently: when buying, 0.4 counts as 0 and
// leaves, while here it is merely asked again.
TEST(ShortSale, StockZeroLeavesAndOtherNumbersBelowOneAskAgain) {
  TradingGame t;
  t.state().price(kStockCount) = 50;
  // 0.4 is below 1 and asks again, so the next answers short 10 shares of stock 1; 40.5 is past
  // the last stock and asks again, 40 is shorted; 0 at the next stock prompt goes back to the
  // menu.
  t.type(
      "1\n3"
      "0.4\n"
      "1\n10\n"
      "3"
      "40.5\n"
      "40\n10\n"
      "3"
      "0\n"
      "4");
  trading::openPosition(t.game);
  EXPECT_EQ(t.state().shares(1, 1), -10);
  EXPECT_EQ(t.state().shares(40, 1), -10);
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

// A trade against an open position of the other direction is refused before the count.
TEST(OppositePosition, IsRefusedAndNothingIsBooked) {
  struct Case {
    const char* menuKey;
    // Below 0 this is a short position, above 0 shares that are owned.
    double held;
    const char* firstLine;
    const char* secondLine;
  };
  const Case cases[] = {
      {"1", -20, "Close your short position", "first."},
      {"2", -20, "Close your short position", "first."},
      {"3", 20, "Sell your shares of this", "stock first."},
  };
  for (const Case& c : cases) {
    TradingGame t;
    t.state().shares(2, 1) = c.held;
    t.state().averagePrice(2, 1) = 50;
    // A short position comes with its credit: 20 shares at 50 are worth 1,000, and half of that
    // stands both with the position and with the player, so the trade meets books that agree.
    if (c.held < 0) {
      t.state().positionShortCredit(2, 1) = 500;
      t.state().shortCredit[1] = 500;
    }
    const GameState before = t.state();
    // Straight back to the menu: no count is asked.
    t.type(std::string("1\n") + c.menuKey + "2\n" + "4");
    trading::openPosition(t.game);
    auto i = t.shownAt(5, 48, c.firstLine);
    ASSERT_TRUE(i) << c.firstLine;
    EXPECT_EQ(TradingGame::textOf(t.shot(*i), 6, 50, std::string(c.secondLine).size()),
              c.secondLine);
    EXPECT_EQ(t.shot(*i).at(5, 48).foreground, 15);
    EXPECT_EQ(t.shot(*i).at(5, 48).background, 4);
    EXPECT_DOUBLE_EQ(t.seconds(), 2.0);
    EXPECT_FALSE(t.everShown("How many shares of"));
    EXPECT_EQ(t.state().shares(2, 1), before.shares(2, 1));
    EXPECT_EQ(t.state().cash[1], before.cash[1]);
    EXPECT_EQ(t.state().shortCredit[1], before.shortCredit[1]);
    EXPECT_EQ(t.state().averagePrice(2, 1), before.averagePrice(2, 1));
  }
}

TEST(TradeMenu, ShowsTheFourChoicesAndIgnoresOtherKeys) {
  TradingGame t;
  t.type("2\n");
  // None of the first four keys belongs to a choice, and 4 leaves. An empty queue at the end
  // proves that they were read and did not end the menu early.
  t.pressWhenWaiting("x9<F1><Enter>4");
  trading::openPosition(t.game);
  auto i = t.shownAt(5, 48, "Bob, do you want to:");
  ASSERT_TRUE(i);
  const ScreenGrid& g = t.shot(*i);
  EXPECT_EQ(g.at(5, 48).foreground, 3);
  EXPECT_EQ(TradingGame::textOf(g, 7, 55, 6), "1) Buy");
  EXPECT_EQ(TradingGame::textOf(g, 9, 55, 16), "2) Buy on margin");
  EXPECT_EQ(TradingGame::textOf(g, 11, 55, 8), "3) Short");
  EXPECT_EQ(TradingGame::textOf(g, 13, 55, 15), "4) No trade now");
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

// With the stocks at 50, 10 shares for cash cost 500, 20 on margin take 500 and add 500 of debt,
// and 30 sold short bring in 750, half of 1,500. Three reports of 3 seconds make the 9.
TEST(TradeMenu, SeveralTradesInOneVisit) {
  TradingGame t;
  t.type(
      "1\n"
      "1"
      "1\n10\n"
      "2"
      "2\n20\n"
      "3"
      "3\n30\n"
      "4");
  trading::openPosition(t.game);
  EXPECT_EQ(t.state().shares(1, 1), 10);
  EXPECT_EQ(t.state().shares(2, 1), 20);
  EXPECT_EQ(t.state().marginDebt(2, 1), 500);
  EXPECT_EQ(t.state().shares(3, 1), -30);
  EXPECT_EQ(t.state().cash[1], 5000 - 500 - 500 + 750);
  EXPECT_DOUBLE_EQ(t.seconds(), 9.0);
}

// The entry is held against the range as typed and rounded afterwards: 2.4 would round to 2 and
// 0.9 to 1, yet both end the action, while 1.5 and 1.6 choose player 2. An empty entry leaves as
// well.
TEST(PlayerPrompt, ChoosesAPlayerOrLeaves) {
  struct Case {
    const char* entry;
    int player;  // 0: the action ends without a menu
  };
  const Case cases[] = {
      {"0", 0}, {"3", 0}, {"-1", 0},  {"2.4", 0}, {"0.9", 0},
      {"1", 1}, {"2", 2}, {"1.6", 2}, {"1.5", 2}, {"", 0},
  };
  for (const Case& c : cases) {
    TradingGame t;
    t.type(std::string(c.entry) + "\n");
    // Without a menu the key is left over; a menu without it would wait for ever.
    t.pressWhenWaiting("4");
    trading::openPosition(t.game);
    EXPECT_EQ(t.terminal.keysLeft(), c.player != 0 ? 0u : 1u) << c.entry;
    if (c.player != 0) {
      EXPECT_TRUE(t.everShown(t.state().playerName[c.player] + ", do you want to:")) << c.entry;
    }
  }
}

TEST(PlayerPrompt, AsksAtRowsFiveAndSix) {
  TradingGame t;
  t.type("0\n");
  trading::openPosition(t.game);
  auto i = t.shownAt(6, 49, "take an opening position? ");
  ASSERT_TRUE(i);
  EXPECT_EQ(TradingGame::textOf(t.shot(*i), 5, 49, 23), "Which Player # wants to");
  EXPECT_EQ(t.shot(*i).at(5, 49).foreground, 7);
  EXPECT_EQ(t.shot(*i).at(5, 49).background, 1);
}

// The first three cases have a level of 0, so the name alone must be enough for the refusal. The
// fourth has level 3 and sits in the last of three seats, which also covers the upper end of the
// player numbers.
TEST(PlayerPrompt, AutomaticPlayersAreRefusedWithoutAMenu) {
  struct Case {
    const char* name;
    double level;
    bool last;
  };
  const Case cases[] = {
      {"Fast", 0, false}, {"Safe", 0, false}, {"Income", 0, false}, {"Robo", 3, true}};
  for (const Case& c : cases) {
    TradingGame t(3);
    const int player = c.last ? 3 : 1;
    t.state().playerName[player] = c.name;
    t.state().computerLevel[player] = c.level;
    t.type(std::to_string(player) + "\n");
    trading::openPosition(t.game);  // no menu: it would wait for a key that is not typed
    EXPECT_EQ(t.shot(t.terminal.shots.size() - 1).at(4, 50).background, 7) << c.name;
    EXPECT_GE(t.seconds(), 3.5) << c.name;
  }
}

// No menu key is typed, so the call can return only if the notice ends the action by itself.
TEST(PlayerPrompt, SuspendedPlayerIsToldAndTheActionEnds) {
  TradingGame t;
  t.state().suspension[2] = 3;
  t.type("2\n");
  trading::openPosition(t.game);
  auto i = t.shownAt(5, 48, "You have been suspended");
  ASSERT_TRUE(i);
  EXPECT_EQ(TradingGame::textOf(t.shot(*i), 6, 50, 13), "from trading.");
  EXPECT_EQ(t.shot(*i).at(5, 48).foreground, 3);
  EXPECT_FALSE(t.everShown("1) Buy"));
  EXPECT_DOUBLE_EQ(t.seconds(), 2.5);
}

}  // namespace
}  // namespace bourse
