// The settlement: companies at 0, long and short margin calls, what follows a call, fund calls,
// suspensions and offences.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "yearend/internal.hpp"
#include "yearend/year_end_fixture.hpp"
#include "yearend/yearend.hpp"

namespace bourse::test {
namespace {

// Ann and Bob (and, when asked, the computer player Hal), every company at 50; the random
// source is set so that the Feds, should anyone reach them, stay away.
void setUp(YearEndGame& g, int players = 2) {
  g.setUpSimpleGame(players);
  g.state().year = 2;
  g.state().interestRate[2] = 7;
  g.console.randomSource().setState(stateForDraws({atLeast(0.6), atLeast(0.6), atLeast(0.6)}));
}

TEST(Settlement, StartsWithPleaseWait) {
  YearEndGame g;
  setUp(g);
  yearend::settleAccounts(g.game);
  EXPECT_EQ(g.textAt(4, 58, 12), "Please wait.");
}

// Each window of the settlement stands its own time; the forced sale's menu is left at once.
TEST(Settlement, EachWindowStandsItsTime) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> set;
    const char* keys;
    std::vector<double> pauses;
  };
  const Case cases[] = {
      {"a company at 0 held long",
       [](GameState& s) {
         s.price(8) = 0;
         holdLong(s, 8, 1, 10, 50);
       },
       "",
       {9}},
      {"a company at 0 sold short",
       [](GameState& s) {
         s.price(8) = 0;
         holdShort(s, 8, 1, 10, 50);
       },
       "",
       {9}},
      {"a long call the cash covers",
       [](GameState& s) {
         s.price(8) = 30;
         holdLong(s, 8, 1, 100, 50, 2500);
       },
       "",
       {4, 3.5}},
      // The call of 1,000 leaves -100: a forced sale, then the fund call and a second sale.
      {"a long call the cash does not cover",
       [](GameState& s) {
         s.price(8) = 30;
         holdLong(s, 8, 1, 100, 50, 2500);
         s.cash[1] = 900;
       },
       "33",
       {4, 4.5, 7, 4.5}},
      {"a short call the cash covers",
       [](GameState& s) {
         s.price(9) = 31;
         holdShort(s, 9, 1, 100, 20);
       },
       "",
       {9, 3.5}},
  };
  for (const Case& c : cases) {
    YearEndGame g;
    setUp(g);
    c.set(g.state());
    g.type(c.keys);
    yearend::settleAccounts(g.game);
    // The pauses, without the screens shown only while a key was read.
    std::vector<double> pauses;
    for (std::size_t i = 0; i < g.terminal.shots.size(); ++i) {
      if (g.terminal.secondsShown(i) > 0) pauses.push_back(g.terminal.secondsShown(i));
    }
    EXPECT_EQ(pauses, c.pauses) << c.what;
    EXPECT_EQ(g.terminal.keysLeft(), 0u) << c.what;
  }
}

struct ZeroPriceCase {
  float price;
  bool closed;
};

class ZeroPrices : public ::testing::TestWithParam<ZeroPriceCase> {};

TEST_P(ZeroPrices, OnlyAPriceOfExactlyZeroIsBankrupt) {
  const ZeroPriceCase c = GetParam();
  YearEndGame g;
  setUp(g);
  GameState& s = g.state();
  s.price(6) = c.price;
  holdLong(s, 6, 1, 100, 20);
  yearend::settleAccounts(g.game);
  EXPECT_EQ(s.shares(6, 1) == 0, c.closed) << "price " << c.price;
  EXPECT_EQ(g.wasShown("gone bankrupt.  Losses"), c.closed);
}

INSTANTIATE_TEST_SUITE_P(Prices, ZeroPrices,
                         ::testing::Values(ZeroPriceCase{0, true}, ZeroPriceCase{0.5f, false},
                                           ZeroPriceCase{1, false}));

TEST(Settlement, ABankruptMarginedHoldingChargesItsDebtAndCountsAnOffence) {
  YearEndGame g;
  setUp(g);
  GameState& s = g.state();
  s.price(6) = 0;
  holdLong(s, 6, 1, 100, 50, 2500);
  s.cash[1] = 2000;
  yearend::settleAccounts(g.game);
  EXPECT_EQ(s.cash[1], -500);
  EXPECT_EQ(s.marginDebt(6, 1), 0);
  EXPECT_EQ(s.shares(6, 1), 0);
  EXPECT_EQ(s.averagePrice(6, 1), 0);
  EXPECT_EQ(s.debtCount[1], 1);
  EXPECT_EQ(s.debtCount[2], 0);
  EXPECT_TRUE(g.wasShown("Ann losing"));
  EXPECT_FALSE(g.wasShown("Bob losing"));  // he holds none
  EXPECT_TRUE(g.wasShown("$         5,000."));
  EXPECT_FALSE(g.wasShown("Margin Call"));
  EXPECT_FALSE(g.wasShown("Insufficient Fund Call"));
}

TEST(Settlement, OwnersOfACompanyAtZeroComeBeforeItsShortSellers) {
  YearEndGame g;
  setUp(g);
  GameState& s = g.state();
  s.price(6) = 0;
  holdShort(s, 6, 1, 100, 30);  // Ann short: credit 1,500 comes to cash
  holdLong(s, 6, 2, 10, 50);    // Bob long
  yearend::settleAccounts(g.game);
  const int owners = g.firstShown("gone bankrupt.  Losses");
  const int sellers = g.firstShown("dropped to zero. Short");
  ASSERT_GE(owners, 0);
  ASSERT_GE(sellers, 0);
  EXPECT_LT(owners, sellers);
  EXPECT_TRUE(g.wasShown("Bob losing"));
  EXPECT_TRUE(g.wasShown("Ann gaining"));
  // Each is named once, on his own side: Bob holds none any more when the gains are paid.
  EXPECT_FALSE(g.wasShown("Ann losing"));
  EXPECT_FALSE(g.wasShown("Bob gaining"));
  EXPECT_TRUE(g.wasShown("$         3,000."));
  EXPECT_EQ(s.cash[1], 5000 + 1500);
  EXPECT_EQ(s.shortCredit[1], 0);
  EXPECT_EQ(s.positionShortCredit(6, 1), 0);
  EXPECT_EQ(s.shares(6, 1), 0);
  EXPECT_EQ(s.averagePrice(6, 1), 0);
  EXPECT_EQ(s.cash[2], 5000);
  EXPECT_EQ(s.shares(6, 2), 0);
}

TEST(Settlement, ACompanyAtZeroThatNobodyHoldsShowsNothing) {
  YearEndGame g;
  setUp(g);
  g.state().price(6) = 0;
  yearend::settleAccounts(g.game);
  EXPECT_FALSE(g.wasShown("has"));
}

struct LongCallCase {
  const char* what;
  double shares;
  double average;
  double debt;
  float price;
  double call;  // 0: none
};

void PrintTo(const LongCallCase& c, std::ostream* out) {
  *out << c.what;
}

class LongCalls : public ::testing::TestWithParam<LongCallCase> {};

TEST_P(LongCalls, AmountIsTheDebtAboveHalfTheValue) {
  const LongCallCase c = GetParam();
  YearEndGame g;
  setUp(g);
  GameState& s = g.state();
  s.price(8) = c.price;
  holdLong(s, 8, 1, c.shares, c.average, c.debt);
  yearend::settleAccounts(g.game);
  EXPECT_EQ(s.cash[1], 5000 - c.call) << c.what;
  EXPECT_EQ(s.marginDebt(8, 1), c.debt - c.call) << c.what;
  EXPECT_EQ(s.shares(8, 1), c.shares) << c.what;
  EXPECT_EQ(g.wasShown("Margin Call for"), c.call > 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongCalls,
    ::testing::Values(
        LongCallCase{"bought on margin at 50, now 30", 100, 50, 2500, 30, 1000},
        LongCallCase{"at three quarters of the average price", 100, 50, 2500, 37.5f, 0},
        LongCallCase{"just below three quarters (37 on 50)", 100, 50, 2500, 37, 650},
        LongCallCase{"at 72 percent of the average price (36 on 50)", 100, 50, 2500, 36, 700},
        LongCallCase{"a call of 40 dollars is not made", 100, 50, 1540, 30, 0},
        LongCallCase{"a call of 49 dollars is not made", 100, 50, 1549, 30, 0},
        LongCallCase{"a call of 50 dollars is made", 100, 50, 1550, 30, 50},
        LongCallCase{"bought for cash: no call however far it falls", 100, 50, 0, 1, 0},
        // 100 bought for cash and 100 on margin at 50: the debt is a quarter of the cost
        LongCallCase{"mixed holding still covered at 30", 200, 50, 2500, 30, 0},
        LongCallCase{"mixed holding called at 20", 200, 50, 2500, 20, 500},
        // 1,000.37 held as a single-precision amount: 1,000.369995...
        LongCallCase{"the call is a single-precision amount", 100, 50, 2500.37, 30,
                     static_cast<double>(1000.37f)}));

TEST(Settlement, ALongCallIsShownWithItsAmount) {
  YearEndGame g;
  setUp(g);
  GameState& s = g.state();
  s.price(8) = 30;
  holdLong(s, 8, 1, 100, 50, 2500);
  yearend::settleAccounts(g.game);
  EXPECT_EQ(g.textAt(3, 57, 15), "Margin Call for");
  EXPECT_EQ(g.foregroundAt(3, 57), 31);
  EXPECT_EQ(g.textAt(4, 63, 3), "Ann");  // centred: 64 - floor(3 / 2)
  EXPECT_EQ(g.textAt(6, 47, 20), "The value of Stock 8");
  EXPECT_EQ(g.textAt(7, 49, 26), "has dropped.  You must put");
  EXPECT_EQ(g.textAt(8, 49, 28), "up more margin in the amount");
  EXPECT_EQ(g.textAt(9, 49, 19), "of $         1,000.");
  EXPECT_EQ(g.foregroundAt(9, 53), 15);
  EXPECT_EQ(g.textAt(11, 49, 27), "The system's slow today....");
  EXPECT_EQ(g.foregroundAt(11, 49), 0);
}

TEST(Settlement, ALongCallIsNotRepeatedWhileThePriceStaysLow) {
  YearEndGame g;
  setUp(g);
  GameState& s = g.state();
  s.price(8) = 30;
  holdLong(s, 8, 1, 100, 50, 2500);
  yearend::settleAccounts(g.game);
  ASSERT_EQ(s.cash[1], 4000);
  const int shownAfterFirstYear = static_cast<int>(g.terminal.shots.size());
  yearend::settleAccounts(g.game);
  EXPECT_EQ(s.cash[1], 4000);
  EXPECT_EQ(s.marginDebt(8, 1), 1500);
  for (std::size_t i = static_cast<std::size_t>(shownAfterFirstYear); i < g.terminal.shots.size();
       ++i) {
    EXPECT_EQ(g.terminal.shots[i].text().find("Margin Call"), std::string::npos);
  }
}

struct ShortCallCase {
  const char* what;
  double shares;
  double average;
  float price;
  double cash;
  double call;  // 0: none
};

void PrintTo(const ShortCallCase& c, std::ostream* out) {
  *out << c.what;
}

class ShortCalls : public ::testing::TestWithParam<ShortCallCase> {};

TEST_P(ShortCalls, CashPaysTheCreditUpToHalfTheValue) {
  const ShortCallCase c = GetParam();
  YearEndGame g;
  setUp(g);
  GameState& s = g.state();
  s.price(9) = c.price;
  holdShort(s, 9, 2, c.shares, c.average);
  s.cash[2] = c.cash;
  const double credit = s.positionShortCredit(9, 2);
  g.type("33");  // a player sent to sell (and sent again by a fund call) sells nothing
  yearend::settleAccounts(g.game);
  EXPECT_EQ(s.cash[2], c.cash - c.call) << c.what;
  EXPECT_EQ(s.positionShortCredit(9, 2), credit + c.call) << c.what;
  EXPECT_EQ(s.shortCredit[2], credit + c.call) << c.what;
  EXPECT_EQ(g.wasShown("Shorted stock Margin Call for"), c.call > 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortCalls,
    ::testing::Values(ShortCallCase{"short at 20, now 31", 100, 20, 31, 5000, 550},
                      ShortCallCase{"at exactly three times the credit", 100, 20, 30, 5000, 0},
                      ShortCallCase{"a small call is still made", 10, 10, 16, 5000, 30},
                      // the credit (1,000) is above the call: cash pays all the same
                      ShortCallCase{"credit above the call", 100, 20, 31, 300, 550},
                      ShortCallCase{"credit below the call", 100, 20, 50, 5000, 1500},
                      // a credit of 1,000.365: the call of 549.635 is held in single precision
                      ShortCallCase{"the call is a single-precision amount", 100, 20.0073, 31, 5000,
                                    static_cast<double>(549.635f)}));

TEST(Settlement, AShortCallIsShownWithItsAmount) {
  YearEndGame g;
  setUp(g);
  GameState& s = g.state();
  s.price(9) = 31;
  holdShort(s, 9, 2, 100, 20);
  yearend::settleAccounts(g.game);
  EXPECT_TRUE(g.wasShown("Shorted stock Margin Call for"));
  EXPECT_EQ(g.textAt(3, 48, 29), "Shorted stock Margin Call for");
  EXPECT_EQ(g.textAt(5, 63, 3), "Bob");
  EXPECT_EQ(g.textAt(7, 47, 20), "The value of Stock 9");
  EXPECT_EQ(g.textAt(8, 49, 24), "has risen.  You must put");
  EXPECT_EQ(g.textAt(10, 49, 19), "of $           550.");
  EXPECT_EQ(g.textAt(14, 49, 28), "You had enough cash to cover");
  EXPECT_EQ(g.textAt(15, 47, 16), "the margin call.");
}

// A call too large for the window (a short sale of a stock gone to billions) shows its amount in
// the short form before the right edge, instead of wrapping over both frames.
TEST(Settlement, AHugeCallKeepsItsAmountInsideTheWindow) {
  YearEndGame g;
  setUp(g);
  GameState& s = g.state();
  s.price(9) = 1e18f;
  holdShort(s, 9, 2, 100, 20);
  s.cash[2] = 1e30;
  yearend::settleAccounts(g.game);
  const int shot = g.firstShown("has risen.  You must put");
  ASSERT_GE(shot, 0);
  EXPECT_EQ(g.shownTextAt(shot, 10, 49, 32), "of $           5E19            \xba");
  EXPECT_EQ(g.shownTextAt(shot, 11, 45, 2), "\xba ");
}

TEST(Settlement, AShortCallThatCannotBePaidAsksForASaleBelowTheAmount) {
  YearEndGame g;
  setUp(g);
  GameState& s = g.state();
  s.price(9) = 31;
  holdShort(s, 9, 2, 100, 20);
  s.cash[2] = 100;  // the call of 550 leaves -450
  g.type("33");     // both forced sales: "3) No action now"
  yearend::settleAccounts(g.game);
  EXPECT_TRUE(g.wasShown("You will have to sell stock"));
  // The fund call that follows is the last window (the sale dialogue clears it afterwards); its
  // lines stand where the window says.
  const int shot = g.lastShown("Insufficient Fund Call for");
  ASSERT_GE(shot, 0);
  const auto at = [&](int row, int column, int length) {
    return g.shownTextAt(shot, row, column, length);
  };
  EXPECT_EQ(at(3, 49, 26), "Insufficient Fund Call for");
  EXPECT_EQ(at(5, 63, 3), "Bob");
  EXPECT_EQ(at(7, 47, 22), "Your cash position has");
  EXPECT_EQ(at(8, 49, 28), "fallen into a debt position.");
  EXPECT_EQ(at(9, 49, 28), "You must raise it above zero");
  EXPECT_EQ(at(10, 49, 21), "from $          -450.");
  EXPECT_EQ(at(12, 49, 27), "You will have to sell stock");
  EXPECT_EQ(at(13, 47, 24), "to cover the margin call");
  EXPECT_EQ(at(14, 47, 26), "and raise cash above zero.");
  EXPECT_EQ(s.debtCount[2], 1);
  EXPECT_EQ(s.debtCount[1], 0);
}

TEST(Settlement, ALongNameIsCentredOnColumnSixtyFour) {
  YearEndGame g;
  setUp(g);
  GameState& s = g.state();
  s.playerName[1] = "Anastasia Lon";  // 13 characters: from column 58
  s.price(8) = 30;
  holdLong(s, 8, 1, 100, 50, 2500);
  yearend::settleAccounts(g.game);
  EXPECT_EQ(g.textAt(4, 58, 13), "Anastasia Lon");
}

struct CoverCase {
  const char* what;
  double cash;
  bool enough;
  bool mustSell;
};

void PrintTo(const CoverCase& c, std::ostream* out) {
  *out << c.what;
}

class Cover : public ::testing::TestWithParam<CoverCase> {};

TEST_P(Cover, WhatFollowsACallDependsOnTheCashLeft) {
  const CoverCase c = GetParam();
  YearEndGame g;
  setUp(g);
  GameState& s = g.state();
  s.cash[1] = c.cash;
  g.type("3");  // if sent to sell: "3) No action now"
  yearend::coverMarginCall(g.game, 1);
  EXPECT_EQ(g.wasShown("You had enough cash to cover"), c.enough) << c.what;
  EXPECT_EQ(g.wasShown("You will have to sell stock"), c.mustSell) << c.what;
  EXPECT_EQ(s.fundCallMark[1] != 0, c.mustSell) << c.what;
  EXPECT_EQ(s.redrawFlag, 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, Cover,
                         ::testing::Values(CoverCase{"cash left", 0.01, true, false},
                                           CoverCase{"cash at exactly 0", 0, false, false},
                                           CoverCase{"in debt", -0.01, false, true}));

TEST(Settlement, TheForcedSaleTakesThePlayerWithoutAskingAndTheFlagHoldsHisNumber) {
  YearEndGame g;
  setUp(g);
  GameState& s = g.state();
  s.cash[2] = -10;
  std::vector<double> flags;
  g.terminal.setAnswerSource([&]() -> std::optional<std::string> {
    if (!g.screenHas("3) No action now")) return std::nullopt;
    flags.push_back(s.redrawFlag);
    return std::string("3");
  });
  yearend::coverMarginCall(g.game, 2);
  EXPECT_EQ(flags, std::vector<double>{2});
  EXPECT_FALSE(g.wasShown("Which Player #"));
  EXPECT_EQ(s.redrawFlag, 0);
  EXPECT_NE(s.fundCallMark[2], 0);
  EXPECT_EQ(s.fundCallMark[1], 0);
}

TEST(Settlement, ACallLeavingCashAtExactlyZeroWritesNeitherMessage) {
  YearEndGame g;
  setUp(g);
  GameState& s = g.state();
  s.price(8) = 30;
  holdLong(s, 8, 1, 100, 50, 2500);
  s.cash[1] = 1000;
  yearend::settleAccounts(g.game);
  EXPECT_EQ(s.cash[1], 0);
  EXPECT_TRUE(g.wasShown("Margin Call for"));
  EXPECT_FALSE(g.wasShown("You had enough cash to cover"));
  EXPECT_FALSE(g.wasShown("You will have to sell stock"));
  EXPECT_FALSE(g.wasShown("Insufficient Fund Call"));
}

TEST(Settlement, ACallThatCannotBePaidSendsTheComputerToItsOwnRules) {
  YearEndGame g;
  setUp(g, 3);
  GameState& s = g.state();
  s.playerName[3] = "Hal";
  s.computerLevel[3] = 1;
  s.price(8) = 30;
  holdLong(s, 8, 3, 100, 50, 2500);  // called for 1,000
  holdLong(s, 7, 3, 10, 50);         // inside its bands, sold only because of the debt
  s.cash[3] = 100;
  yearend::settleAccounts(g.game);
  // After a long call the "You will have to sell stock" lines go below the player lines of the
  // assets box, which is drawn again over them before the pause; the sale itself shows.
  EXPECT_TRUE(g.wasShown("Hal sold"));
  EXPECT_EQ(s.shares(8, 3), 0);
  EXPECT_EQ(s.marginDebt(8, 3), 0);
  EXPECT_EQ(s.shares(7, 3), 0);
  // 100 - 1,000 of call + 500 + 3,000 - 1,500 of the margined sale
  EXPECT_EQ(s.cash[3], 1100);
  EXPECT_FALSE(g.wasShown("Insufficient Fund Call"));
  EXPECT_EQ(s.redrawFlag, 0);
  EXPECT_EQ(s.fundCallMark[3], 0);
}

TEST(Settlement, APlayerStillInDebtAfterTheForcedSaleGetsAFundCallAndAnOffence) {
  YearEndGame g;
  setUp(g);
  GameState& s = g.state();
  s.price(8) = 30;
  holdLong(s, 8, 1, 100, 50, 2500);
  s.cash[1] = 100;  // the call of 1,000 leaves -900; the sale dialogue raises nothing here
  g.type("33");
  yearend::settleAccounts(g.game);
  const int call = g.firstShown("Margin Call for");
  const int fundCall = g.firstShown("Insufficient Fund Call for");
  ASSERT_GE(call, 0);
  ASSERT_GE(fundCall, 0);
  EXPECT_LT(call, fundCall);
  EXPECT_TRUE(g.wasShown("fallen into a debt position."));
  EXPECT_TRUE(g.wasShown("from $          -900."));
  EXPECT_EQ(s.debtCount[1], 1);
  EXPECT_EQ(s.fundCallMark[1], 0);
  EXPECT_EQ(s.redrawFlag, 0);
}

// The lines that send a player to sell stock after a long call are up for the whole pause on
// every player count: below the player lines in the assets box while there is room (up to five
// players), in the alert window under the call with six.
TEST(Settlement, TheLinesAfterALongCallCanBeReadOnEveryPlayerCount) {
  for (int players = 1; players <= 6; ++players) {
    YearEndGame g;
    setUp(g, players);
    GameState& s = g.state();
    s.price(8) = 30;
    holdLong(s, 8, players, 100, 50, 2500);
    s.cash[players] = 100;  // the call of 1,000 leaves -900
    g.console.locate(43, 1);
    g.console.printText("MARK");
    g.type("33");  // both forced sales: "3) No action now"
    yearend::settleAccounts(g.game);
    const int shot = g.firstShown("and raise cash above zero.");
    ASSERT_GE(shot, 0) << players;
    // The last player line is on row 27 + 2 × players.
    const int first = players < 6 ? 28 + 2 * players : 13;
    EXPECT_EQ(g.shownTextAt(shot, first, 49, 27), "You will have to sell stock") << players;
    EXPECT_EQ(g.shownTextAt(shot, first + 1, 47, 24), "to cover the margin call") << players;
    EXPECT_EQ(g.shownTextAt(shot, first + 2, 47, 26), "and raise cash above zero.") << players;
    // The box around them is whole, and nothing went below the last row or pushed the screen up.
    EXPECT_EQ(g.shownTextAt(shot, 41, 45, 1), "\xc8") << players;
    for (const auto& [at, shown] : g.terminal.shots) {
      EXPECT_EQ(static_cast<char>(shown.at(43, 1).character), 'M') << players;
    }
    EXPECT_EQ(s.cash[players], -900) << players;
  }
}

TEST(Settlement, APlayerInDebtWithoutAForcedSaleGetsNoFundCall) {
  YearEndGame g;
  setUp(g);
  g.state().cash[1] = -100;
  yearend::settleAccounts(g.game);
  EXPECT_FALSE(g.wasShown("Insufficient Fund Call"));
  EXPECT_EQ(g.state().debtCount[1], 0);
}

struct SuspensionCase {
  double before;
  double after;
  bool fundCall;
};

class Suspensions : public ::testing::TestWithParam<SuspensionCase> {};

TEST_P(Suspensions, CountedDownBeforeTheCallsAndBarringTheFundCall) {
  const SuspensionCase c = GetParam();
  YearEndGame g;
  setUp(g);
  GameState& s = g.state();
  s.suspension[1] = c.before;
  s.price(8) = 30;
  holdLong(s, 8, 1, 100, 50, 2500);
  s.cash[1] = 100;
  g.type("33");  // the forced sales, where the player may trade, sell nothing
  yearend::settleAccounts(g.game);
  EXPECT_EQ(s.suspension[1], c.after);
  EXPECT_EQ(g.wasShown("Insufficient Fund Call for"), c.fundCall);
  EXPECT_EQ(s.debtCount[1], 1);  // the offence is counted all the same
}

INSTANTIATE_TEST_SUITE_P(Years, Suspensions,
                         ::testing::Values(SuspensionCase{0, 0, true}, SuspensionCase{1, 0, true},
                                           SuspensionCase{3, 2, false},
                                           SuspensionCase{100, 99, false}));

struct OffenceCase {
  double cash;
  double offences;
};

class Offences : public ::testing::TestWithParam<OffenceCase> {};

TEST_P(Offences, CountedOnlyBelowMinusTwoHundred) {
  const OffenceCase c = GetParam();
  YearEndGame g;
  setUp(g);
  g.state().cash[2] = c.cash;
  g.state().debtCount[2] = 2;
  yearend::settleAccounts(g.game);
  EXPECT_EQ(g.state().debtCount[2], 2 + c.offences) << "cash " << c.cash;
}

INSTANTIATE_TEST_SUITE_P(Cash, Offences,
                         ::testing::Values(OffenceCase{-200, 0}, OffenceCase{-200.01, 1},
                                           OffenceCase{-5000, 1}, OffenceCase{0, 0}));

TEST(Settlement, AnOffenceBringsTheFedsWithTheirOdds) {
  YearEndGame g;
  setUp(g);
  g.state().cash[1] = -1000;
  // The Feds step in and find insufficient evidence.
  g.console.randomSource().setState(stateForDraws({below(0.6), atLeast(0.99)}));
  yearend::settleAccounts(g.game);
  EXPECT_TRUE(g.wasShown("The Feds step in....."));
  EXPECT_TRUE(g.wasShown("evidence for charges."));
}

// Six short sellers of one bankrupt company: the last seller's amount stays above the window's
// bottom edge (the blank row before him is left out), and every seller is named.
TEST(Settlement, SixShortSellersFitTheirWindow) {
  YearEndGame g;
  setUp(g, 6);
  GameState& s = g.state();
  s.price(8) = 0;
  for (int p = 1; p <= 6; ++p) holdShort(s, 8, p, 100, 50);
  yearend::settleAccounts(g.game);
  const int shot = g.firstShown("attained by");
  ASSERT_GE(shot, 0);
  EXPECT_EQ(g.shownTextAt(shot, 24, 45, 36),
            "\xc8" + std::string(34, static_cast<char>(0xcd)) + "\xbc");
  int gains = 0;
  for (int row = 7; row <= 23; ++row)
    gains += g.shownTextAt(shot, row, 56, 21) == "     $         5,000.";
  EXPECT_EQ(gains, 6);
}

// Keys pressed ahead (while the market moved) do not pass the bankruptcy window: it stays up for
// its nine seconds, and a key pressed while it stands still ends it.
TEST(Settlement, KeysPressedAheadDoNotPassTheBankruptcyWindow) {
  for (const bool pressedDuring : {false, true}) {
    YearEndGame g;
    setUp(g);
    GameState& s = g.state();
    s.price(8) = 0;
    holdLong(s, 8, 1, 100, 50);
    g.clock.advance(10'000'000);
    g.terminal.pressAt(1, "x");
    g.terminal.pressAt(2, "y");
    if (pressedDuring) g.terminal.pressAt(14, "z");
    yearend::settleAccounts(g.game);
    EXPECT_EQ(g.clock.monotonicMicros(), pressedDuring ? 14'000'000 : 19'000'000);
    EXPECT_EQ(g.terminal.droppedCount(), 2);
  }
}

}  // namespace
}  // namespace bourse::test
