/*
 * Plays scripted entries through trading::payOffMargin and checks that cash and margin debt fall
 * by the same amount, and that the dialogue and its report stand in their places. The debt is put
 * into the state first, because a player without any is turned away before a stock is asked for.
 * The script then gives player, stock and amount, each ended with Enter; a payment finishes the
 * action, while an amount above the debt is refused and leads back to the stock prompt. The time
 * that passed tells these endings apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "trading/trading.hpp"
#include "trading_game.hpp"

namespace bourse {
namespace {

using test::TradingGame;

constexpr char kOweLess[] = "You do not owe that much!";

// debt and cash are what the player has on stock 6 before the entry. The expected time separates
// outcomes that leave the same books: a payment of 0 still shows its report for 5 seconds, an exit
// takes none, and cash below 0 gives a notice of 2 seconds.
struct PaymentCase {
  const char* what;
  double debt;
  double cash;
  const char* amount;
  double debtAfter;
  double cashAfter;
  double secondsTaken;  // 5 after a payment, 0 when the entry ends the action
};

class Payment : public ::testing::TestWithParam<PaymentCase> {};

TEST_P(Payment, MovesCashIntoTheDebt) {
  const PaymentCase& c = GetParam();
  TradingGame t;
  t.state().shares(6, 1) = 100;
  t.state().marginDebt(6, 1) = c.debt;
  t.state().cash[1] = c.cash;
  t.type(std::string("1\n"
                     "6\n") +
         c.amount + "\n");
  trading::payOffMargin(t.game);
  EXPECT_EQ(t.state().marginDebt(6, 1), c.debtAfter) << c.what;
  EXPECT_EQ(t.state().cash[1], c.cashAfter) << c.what;
  EXPECT_DOUBLE_EQ(t.seconds(), c.secondsTaken) << c.what;
  EXPECT_GE(t.state().marginDebt(6, 1), 0) << c.what;
}

// From -9 up to just below 0 an entry means "pay all", limited by the debt and by the whole
// dollars of the cash: 1,234.56 against a debt of 3,000 pays 1,234 and leaves 1,766 owed. When the
// debt is the smaller one it is paid with its cents. The range is narrower than for a purchase,
// where -9.5 still asks for the most; here it ends the action. A typed amount is not held against
// the cash, so 2,000 out of 500 leaves -1,500.
INSTANTIATE_TEST_SUITE_P(
    Entries, Payment,
    ::testing::Values(
        PaymentCase{"-1 pays the whole dollars of the cash", 3000, 1234.56, "-1", 1766,
                    1234.56 - 1234, 5},
        PaymentCase{"-1 pays the whole debt", 800, 5000, "-1", 0, 4200, 5},
        PaymentCase{"-1 pays a debt with cents exactly", 1234.57, 5000, "-1", 0, 5000 - 1234.57, 5},
        PaymentCase{"-9 is an all-entry", 800, 5000, "-9", 0, 4200, 5},
        PaymentCase{"-0.5 is an all-entry", 800, 5000, "-0.5", 0, 4200, 5},
        PaymentCase{"-9.5 ends the action", 800, 5000, "-9.5", 800, 5000, 0},
        PaymentCase{"-10 ends the action", 800, 5000, "-10", 800, 5000, 0},
        PaymentCase{"0 ends the action", 800, 5000, "0", 800, 5000, 0},
        PaymentCase{"an amount beyond the cash drives it below 0", 3000, 500, "2000", 1000, -1500,
                    5},
        PaymentCase{"an amount need not be whole dollars", 3000, 500, "0.5", 2999.5, 499.5, 5},
        PaymentCase{"-1 with cash below 0 pays nothing, and says why", 3000, -200, "-1", 3000, -200,
                    2},
        PaymentCase{"-1 with cash below a dollar pays 0", 3000, 0.5, "-1", 3000, 0.5, 5},
        PaymentCase{"-1 with no cash at all pays 0", 3000, 0, "-1", 3000, 0, 5},
        // The whole dollars of cash are held in single precision: 20,000,001 becomes 20,000,000.
        PaymentCase{"-1 pays the whole dollars of the cash as a single", 30e6, 20000001.75, "-1",
                    10e6, 1.75, 5}));

// The shares held carry no debt, which shows that the debt is what counts and not the holding.
TEST(Payment, NoDebtAnywhereIsSaidAndNothingIsAsked) {
  TradingGame t;
  t.state().shares(2, 1) = 100;
  t.type("1\n");
  trading::payOffMargin(t.game);
  auto i = t.shownAt(5, 48, "You do not have any");
  ASSERT_TRUE(i);
  EXPECT_EQ(TradingGame::textOf(t.shot(*i), 6, 48, 12), "margin debt.");
  EXPECT_EQ(t.shot(*i).at(5, 48).foreground, 15);
  EXPECT_EQ(t.shot(*i).at(5, 48).background, 4);
  EXPECT_FALSE(t.everShown("want to pay off margin"));
  EXPECT_DOUBLE_EQ(t.seconds(), 5.0);
}

// The debt on stock 6 is needed to get as far as the stock prompt. Stock 7 owes 0, so 100 is more
// than is owed, and the 0 that follows leaves.
TEST(Payment, AStockWithoutDebtOwesZeroAndRefusesAnyAmount) {
  TradingGame t;
  t.state().marginDebt(6, 1) = 500;
  t.type(
      "1\n"
      "7\n100\n"
      "0\n");
  trading::payOffMargin(t.game);
  auto owe = t.shownAt(14, 48, "You owe $            0");
  ASSERT_TRUE(owe);
  auto refusal = t.shownAt(6, 49, kOweLess);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(t.shot(*refusal).at(6, 49).background, 4);
  EXPECT_DOUBLE_EQ(t.secondsShown(*refusal), 2.0);
  EXPECT_EQ(t.state().cash[1], 5000);
  EXPECT_EQ(t.state().marginDebt(7, 1), 0);
}

// The time adds up to one refusal of 2 seconds and one report of 5: asking again for a stock
// number costs nothing.
TEST(Payment, ARefusalStartsAgainAtTheTable) {
  TradingGame t;
  t.state().marginDebt(6, 1) = 500;
  t.state().marginDebt(40, 1) = 500;
  // 600 is refused; then 41 and 40.5 ask again; then 200 is paid on the last stock, 40.
  t.type(
      "1\n"
      "6\n600\n"
      "41\n"
      "40.5\n"
      "40\n200\n");
  trading::payOffMargin(t.game);
  EXPECT_TRUE(t.everShown(kOweLess));
  EXPECT_EQ(t.state().marginDebt(6, 1), 500);
  EXPECT_EQ(t.state().marginDebt(40, 1), 300);
  EXPECT_EQ(t.state().cash[1], 4800);
  EXPECT_DOUBLE_EQ(t.seconds(), 2.0 + 5.0);
}

TEST(Payment, TheFirstStockTakesAPaymentAndNumbersBelowItAskAgain) {
  TradingGame t;
  t.state().marginDebt(1, 1) = 500;
  t.type(
      "1\n"
      "0.5\n"
      "1\n200\n");
  trading::payOffMargin(t.game);
  EXPECT_EQ(t.state().marginDebt(1, 1), 300);
  EXPECT_EQ(t.state().cash[1], 4800);
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

// A stock stands on the table row one below its number, so rows 7 and 10 are stocks 6 and 9, the
// two with debt, and row 8 is stock 7 without any.
TEST(Payment, DialogueAndReportStandWhereTheyBelong) {
  TradingGame t;
  t.state().marginDebt(6, 1) = 1500;
  t.state().marginDebt(9, 1) = 10;
  t.type(
      "1\n"
      "6\n1000\n");
  trading::payOffMargin(t.game);

  auto ask = t.shownAt(20, 48, "back? ");
  ASSERT_TRUE(ask);
  const ScreenGrid& a = t.shot(*ask);
  EXPECT_EQ(TradingGame::textOf(a, 5, 48, 22), "You have margin on the");
  EXPECT_EQ(TradingGame::textOf(a, 7, 48, 19), "highlighted shares.");
  EXPECT_EQ(TradingGame::textOf(a, 9, 48, 23), "On which stock # do you");
  EXPECT_EQ(TradingGame::textOf(a, 11, 48, 24), "want to pay off margin? ");
  EXPECT_EQ(TradingGame::textOf(a, 14, 48, 22), "You owe $        1,500");
  EXPECT_EQ(TradingGame::textOf(a, 16, 48, 24), "on this stock.  How much");
  EXPECT_EQ(TradingGame::textOf(a, 18, 48, 25), "margin do you want to pay");
  // Stocks with debt are marked in white on blue, the others blue on cyan.
  EXPECT_EQ(a.at(7, 5).background, 1);
  EXPECT_EQ(a.at(7, 5).foreground, 7);
  EXPECT_EQ(a.at(10, 5).background, 1);
  EXPECT_EQ(a.at(8, 5).background, 3);
  EXPECT_EQ(TradingGame::textOf(a, 7, 1, 11), "  6 Stock 6");

  auto done = t.shownAt(3, 48, "You paid $       1,000.");
  ASSERT_TRUE(done);
  const ScreenGrid& d = t.shot(*done);
  EXPECT_EQ(d.at(3, 48).foreground, 12);
  EXPECT_EQ(TradingGame::textOf(d, 5, 48, 26), "You now have a margin debt");
  EXPECT_EQ(TradingGame::textOf(d, 7, 48, 17), "of $          500");
  EXPECT_EQ(TradingGame::textOf(d, 9, 48, 11), "on Stock 6.");
  EXPECT_DOUBLE_EQ(t.secondsShown(*done), 5.0);
}

// The amount paid is a single: a typed amount of eight digits is reported to seven, like every
// single; paying everything owed reports the debt itself.
TEST(Payment, ReportShowsTheAmountInItsPrecision) {
  struct Case {
    double debt;
    double cash;
    const char* amount;
    const char* report;
  };
  const Case cases[] = {
      {20e6, 50e6, "12345678", "You paid $  12,345,680."},
      {12345678, 50e6, "-1", "You paid $  12,345,678."},
  };
  for (const Case& c : cases) {
    TradingGame t;
    t.state().marginDebt(6, 1) = c.debt;
    t.state().cash[1] = c.cash;
    t.type(std::string("1\n6\n") + c.amount + "\n");
    trading::payOffMargin(t.game);
    EXPECT_TRUE(t.shownAt(3, 48, c.report)) << c.amount;
    // The rounding is confined to the report: the debt falls by the full 12,345,678, although the
    // screen says 12,345,680.
    EXPECT_EQ(t.state().marginDebt(6, 1), c.amount[0] == '-' ? 0 : c.debt - 12345678) << c.amount;
  }
}

// A debt of the computer's size (1e20) is shown in the short form inside the window, in the
// question and in the report, instead of wrapping over the frame.
TEST(Payment, AHugeDebtStaysInsideTheWindow) {
  TradingGame t;
  // The cash is ten times the debt, so -1 pays it completely and the report ends with a debt of 0.
  t.state().marginDebt(6, 1) = 1e20;
  t.state().cash[1] = 1e21;
  t.type("1\n6\n-1\n");
  trading::payOffMargin(t.game);
  EXPECT_TRUE(t.shownAt(14, 48, "You owe $         1E20          \xba"));
  auto i = t.shownAt(3, 48, "You paid $        1E20.         \xba");
  ASSERT_TRUE(i);
  EXPECT_EQ(TradingGame::textOf(t.shot(*i), 7, 48, 33), "of $            0               \xba");
}

// The names, levels and suspensions that keep a player from opening a position do not matter here;
// the 100 owed are paid out of 5,000 in each case.
TEST(Payment, AnyPlayerMayPay) {
  struct Case {
    const char* name;
    double level;
    double suspension;
  };
  const Case cases[] = {{"Fast", 0, 0}, {"Robo", 6, 0}, {"Bob", 0, 100}};
  for (const Case& c : cases) {
    TradingGame t;
    t.state().playerName[2] = c.name;
    t.state().computerLevel[2] = c.level;
    t.state().suspension[2] = c.suspension;
    t.state().marginDebt(3, 2) = 100;
    t.type(
        "2\n"
        "3\n-1\n");
    trading::payOffMargin(t.game);
    EXPECT_EQ(t.state().marginDebt(3, 2), 0) << c.name;
    EXPECT_EQ(t.state().cash[2], 4900) << c.name;
  }
}

// Both players are given debt, so that a number accepted by mistake would bring up the margin
// screen, which must not appear, instead of the notice that there is none.
TEST(Payment, PlayerPromptLeavesOnANumberOutOfRange) {
  for (const char* entry : {"0", "3", "2.6", "-1"}) {
    TradingGame t;
    t.state().marginDebt(3, 1) = 100;
    t.state().marginDebt(3, 2) = 100;
    t.type(std::string(entry) + "\n");
    trading::payOffMargin(t.game);
    EXPECT_EQ(t.terminal.keysLeft(), 0u) << entry;
    EXPECT_FALSE(t.everShown("You have margin on the")) << entry;
    auto i = t.shownAt(5, 49, "Which Player # wants to");
    ASSERT_TRUE(i);
    EXPECT_EQ(TradingGame::textOf(t.shot(*i), 6, 49, 22), "pay some margin debt? ");
  }
}

// 2,500 less 1,234.50 leaves 1,265.50, while the cash falls by the same amount. The totals are
// compared with EXPECT_DOUBLE_EQ, which allows for the last digits of a sum.
TEST(Payment, KeepsTheNetAssets) {
  TradingGame t;
  t.state().shares(6, 1) = 100;
  t.state().marginDebt(6, 1) = 2500;
  const double before = test::netAssetsOf(t.state(), 1);
  t.type("1\n6\n1234.5\n");
  trading::payOffMargin(t.game);
  EXPECT_EQ(t.state().marginDebt(6, 1), 1265.5);
  EXPECT_DOUBLE_EQ(test::netAssetsOf(t.state(), 1), before);
}

}  // namespace
}  // namespace bourse
