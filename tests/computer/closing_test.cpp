// The computer player's closing rules: price bands by level, the debt rule and the dear-credit
// rule, with their bookings and announcements.
#include <gtest/gtest.h>

#include "computer/computer.hpp"
#include "support/test_game.hpp"

namespace bourse::test {
namespace {

constexpr int kComputer = 3;

// Ann, Bob and the computer player "Hal" at the given level; the coming year's rate is 7%.
void setUpComputer(TestGame& t, double level) {
  // The simple game comes first, since the lines below replace values in it. At 7% the dear-credit
  // rule stays out of play, so a test that leaves the rate alone sees just the price and debt
  // rules.
  t.setUpSimpleGame(3);
  t.state().playerName[kComputer] = "Hal";
  t.state().computerLevel[kComputer] = level;
  t.state().year = 2;
  t.state().interestRate[2] = 7;
}

// closed is the expected outcome for 100 shares at an average price of 20, held long or, with
// shortPosition, sold short.
struct BandCase {
  double level;
  bool shortPosition;
  float price;
  bool closed;
};

class PriceBands : public ::testing::TestWithParam<BandCase> {};

// A price on a limit keeps the position; only one beyond it closes it. The lower limit at level 1
// is 20 / 1.5 = 13.333, which is why 13.34 stays and 13.33 goes. A short closes at both ends, with
// a loss above its band and with a gain below it.
TEST_P(PriceBands, ClosesOnlyBeyondTheStrictLimits) {
  const BandCase c = GetParam();
  TestGame t;
  setUpComputer(t, c.level);
  GameState& s = t.state();
  if (c.shortPosition) {
    s.price(5) = c.price;
    holdShort(s, 5, kComputer, 100, 20);
  } else {
    s.price(5) = c.price;
    holdLong(s, 5, kComputer, 100, 20);
  }
  computer::computerClosePositions(t.game);
  // A short position counts as negative shares, so zero means closed for both kinds.
  EXPECT_EQ(s.shares(5, kComputer) == 0, c.closed)
      << "level " << c.level << (c.shortPosition ? " short" : " long") << " at " << c.price;
}

// An average price of 20: at level 1 the long band is 20/1.5 to 30 and the short band 20/1.5 to
// 23; at level 6 the long band is 5 to 80 and the short band 5 to 38.
INSTANTIATE_TEST_SUITE_P(
    LevelsOneAndSix, PriceBands,
    ::testing::Values(BandCase{1, false, 30, false}, BandCase{1, false, 31, true},
                      BandCase{1, false, 13.34f, false}, BandCase{1, false, 13.33f, true},
                      BandCase{1, true, 23, false}, BandCase{1, true, 23.01f, true},
                      BandCase{1, true, 13.34f, false}, BandCase{1, true, 13.33f, true},
                      BandCase{6, false, 80, false}, BandCase{6, false, 81, true},
                      BandCase{6, false, 5, false}, BandCase{6, false, 4.99f, true},
                      BandCase{6, true, 38, false}, BandCase{6, true, 38.01f, true},
                      BandCase{6, true, 5, false}, BandCase{6, true, 4.99f, true}));

// Level 0 stands for no computer player. The price of 100 is far above the level 1 limit of 30 and
// the cash is below zero, so at level 1 either would bring about the sale; here the position and
// the cash must stay as they are.
TEST(ComputerClosing, WithoutAComputerPlayerNothingHappens) {
  TestGame t;
  setUpComputer(t, 0);
  GameState& s = t.state();
  s.price(5) = 100;
  holdLong(s, 5, kComputer, 100, 20);
  s.cash[kComputer] = -500;
  computer::computerClosePositions(t.game);
  EXPECT_EQ(s.shares(5, kComputer), 100);
  EXPECT_EQ(s.cash[kComputer], -500);
  EXPECT_FALSE(t.screenHas("sold"));
}

// The price of 40 is above the level 1 limit of 30, so the holding goes. Its 100 shares bring
// 4,000, of which 1,000 pays the margin debt, and the cash rises from 300 to 3,300. The average
// price must return to 0 along with the shares.
TEST(ComputerClosing, SellingAMarginedHoldingRepaysItsDebtAndIsAnnounced) {
  TestGame t;
  setUpComputer(t, 1);
  GameState& s = t.state();
  s.price(7) = 40;
  holdLong(s, 7, kComputer, 100, 20);
  s.marginDebt(7, kComputer) = 1000;
  s.cash[kComputer] = 300;
  computer::computerClosePositions(t.game);
  EXPECT_EQ(s.cash[kComputer], 300 + 4000 - 1000);
  EXPECT_EQ(s.marginDebt(7, kComputer), 0);
  EXPECT_EQ(s.shares(7, kComputer), 0);
  EXPECT_EQ(s.averagePrice(7, kComputer), 0);
  EXPECT_EQ(t.textAt(3, 48, 8), "Hal sold");
  EXPECT_EQ(t.textAt(5, 48, 5), " 100 ");
  EXPECT_EQ(t.textAt(7, 48, 9), "shares of");
  EXPECT_EQ(t.textAt(9, 48, 8), "Stock 7.");
  EXPECT_EQ(t.clock.monotonicMicros(), 2'500'000);  // the announcement stands 2.5 seconds
}

// Stock 9 was sold short at 40, so its band starts at 40 / 1.5 = 26.67 and a price of 10 closes
// it. The cash pays 500 and gains the 1,000 of credit, going from 200 to 700.
TEST(ComputerClosing, BuyingBackAShortReleasesItsCreditAndIsAnnounced) {
  TestGame t;
  setUpComputer(t, 1);
  GameState& s = t.state();
  s.price(9) = 10;
  holdShort(s, 9, kComputer, 50, 40);  // credit 1,000; buying back costs 500
  s.price(11) = 20;
  holdShort(s, 11, kComputer, 10, 20);  // inside the band: stays
  s.cash[kComputer] = 200;
  computer::computerClosePositions(t.game);
  EXPECT_EQ(s.cash[kComputer], 200 - 500 + 1000);
  EXPECT_EQ(s.shares(9, kComputer), 0);
  EXPECT_EQ(s.positionShortCredit(9, kComputer), 0);
  // The player's total credit falls from 1,100 to 100. What is left belongs to stock 11: half of
  // 10 shares at 20.
  EXPECT_EQ(s.shortCredit[kComputer], 100);
  EXPECT_EQ(s.averagePrice(9, kComputer), 0);
  EXPECT_EQ(s.shares(11, kComputer), -10);
  EXPECT_EQ(t.textAt(3, 48, 10), "Hal bought");
  EXPECT_EQ(t.textAt(5, 48, 4), " 50 ");
  EXPECT_EQ(t.textAt(7, 48, 14), "shares back of");
  EXPECT_EQ(t.textAt(9, 48, 8), "Stock 9.");
  EXPECT_EQ(t.clock.monotonicMicros(), 2'500'000);  // one announcement, 2.5 seconds
}

// Prices equal the average prices, so the price bands close nothing and the debt rule acts alone.
// Selling stock 1 takes the cash from -100 to 400, which ends the rule before stock 2 is sold.
TEST(ComputerClosing, InDebtItSellsLongHoldingsUntilTheCashIsBackAboveZero) {
  TestGame t;
  setUpComputer(t, 1);
  GameState& s = t.state();
  s.price(1) = 50;
  holdLong(s, 1, kComputer, 10, 50);  // 500 of proceeds lift the cash above 0
  s.price(2) = 50;
  holdLong(s, 2, kComputer, 10, 50);
  s.price(3) = 50;
  holdShort(s, 3, kComputer, 10, 50);
  s.cash[kComputer] = -100;
  computer::computerClosePositions(t.game);
  EXPECT_EQ(s.shares(1, kComputer), 0);
  EXPECT_EQ(s.shares(2, kComputer), 10);
  EXPECT_EQ(s.shares(3, kComputer), -10);
  EXPECT_EQ(s.cash[kComputer], 400);
}

// The limit is strict: at 0 the holding stays, while the test above sells at -100.
TEST(ComputerClosing, CashOfExactlyZeroIsNoDebt) {
  TestGame t;
  setUpComputer(t, 1);
  GameState& s = t.state();
  s.price(1) = 50;
  holdLong(s, 1, kComputer, 10, 50);
  s.cash[kComputer] = 0;
  computer::computerClosePositions(t.game);
  EXPECT_EQ(s.shares(1, kComputer), 10);
  EXPECT_EQ(s.cash[kComputer], 0);
}

// Two sales of 500 bring the cash from -5,000 to just -4,000, so the debt does not end the selling
// and both long holdings go. The short, priced at its average, lies inside its band and stays
// however deep the debt is.
TEST(ComputerClosing, DeepInDebtEveryLongHoldingGoesButShortsFollowTheirBands) {
  TestGame t;
  setUpComputer(t, 1);
  GameState& s = t.state();
  s.price(1) = 50;
  holdLong(s, 1, kComputer, 10, 50);
  s.price(39) = 50;
  holdLong(s, 39, kComputer, 10, 50);  // a fund follows the same rules
  s.price(3) = 50;
  holdShort(s, 3, kComputer, 10, 50);
  s.cash[kComputer] = -5000;
  computer::computerClosePositions(t.game);
  EXPECT_EQ(s.shares(1, kComputer), 0);
  EXPECT_EQ(s.shares(39, kComputer), 0);
  EXPECT_EQ(s.shares(3, kComputer), -10);
}

struct CreditCase {
  int rate;
  double marginDebt;
  bool sold;
};

class DearCredit : public ::testing::TestWithParam<CreditCase> {};

// The price equals the average of 50, so the price bands leave the holding alone and a sale must
// come from the credit rule. That rule needs both a rate above 12 and a margin debt: 13 with 2,500
// owed sells, 12 with the same debt does not, nor does 13 without debt.
TEST_P(DearCredit, MarginedHoldingsGoAboveTwelvePercent) {
  const CreditCase c = GetParam();
  TestGame t;
  setUpComputer(t, 3);
  GameState& s = t.state();
  // The year is 2, so entry 2 counts. Were entry 1 read instead, its 20 would sell the holding in
  // the 12 percent case as well.
  s.interestRate[2] = static_cast<std::int16_t>(c.rate);
  s.interestRate[1] = 20;  // last year's rate plays no part
  s.price(4) = 50;
  holdLong(s, 4, kComputer, 100, 50);
  s.marginDebt(4, kComputer) = c.marginDebt;
  computer::computerClosePositions(t.game);
  EXPECT_EQ(s.shares(4, kComputer) == 0, c.sold) << "rate " << c.rate;
}

INSTANTIATE_TEST_SUITE_P(ComingYearsRate, DearCredit,
                         ::testing::Values(CreditCase{13, 2500, true}, CreditCase{12, 2500, false},
                                           CreditCase{13, 0, false}));

}  // namespace
}  // namespace bourse::test
