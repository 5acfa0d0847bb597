// Two-for-one splits and the stock dividends of the funds' holders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_game.hpp"
#include "yearend/internal.hpp"
#include "yearend/market_fixture.hpp"
#include "yearend/steered_draws.hpp"
#include "yearend/yearend.hpp"

namespace bourse {
namespace {

using test::anyDraw;
using test::drawIn;
using test::DrawTest;
using test::stateAfter;
using test::stateForDraws;
using test::TestGame;

// A second year where no company but the first can split (a price of 20 never does).  The
// report starts where the report frame leaves the cursor, row 2, column 2.
void splitYear(TestGame& t, float price) {
  t.setUpSimpleGame(2);
  t.state().year = 2;
  for (int s = 2; s <= kCompanyCount; ++s) t.state().price(s) = 20;
  t.state().price(1) = price;
  test::giveFundsTheirComponents(t.state());
  t.console.locate(2, 2);
}

// The draws of the first company's tests, then any draws for the 36 others.
std::uint32_t steer(TestGame& t, std::vector<DrawTest> firstCompany) {
  const std::uint32_t start = stateForDraws(firstCompany);
  t.console.randomSource().setState(start);
  return start;
}

// A test that splits: a threshold just below 1250 (no dividend raise) and a low second draw.
const std::vector<DrawTest> kSplit = {drawIn(0.462, 0.4639), drawIn(0, 0.02)};
// A test that keeps a price of 50 or more from splitting again only up to 100.
const DrawTest kNoSplitBelow100 = drawIn(0.9, 1);

TEST(SplitStocks, HalvesPriceHistoryAndDividendAndDoublesHoldings) {
  TestGame t;
  splitYear(t, 100);
  GameState& s = t.state();
  s.dividend(1) = 0.25f;
  s.priceHistory(1, 1) = 7;
  s.priceHistory(1, 2) = 100;
  s.shares(1, 1) = 30;
  s.averagePrice(1, 1) = 40;
  s.shares(1, 2) = -100;  // a short position doubles too
  s.averagePrice(1, 2) = 60;
  s.marginDebt(1, 1) = 500;
  s.positionShortCredit(1, 2) = 3000;
  const std::uint32_t start = steer(t, {kSplit[0], kSplit[1], anyDraw(), kNoSplitBelow100});
  yearend::splitStocks(t.game);

  EXPECT_EQ(s.price(1), 50);           // floorOf(50 + 0.51)
  EXPECT_EQ(s.dividend(1), 0.12f);     // floorOf(12.5 + 0.005) / 100
  EXPECT_EQ(s.priceHistory(1, 1), 4);  // floorOf(3.5 + 0.51)
  EXPECT_EQ(s.priceHistory(1, 2), 50);
  EXPECT_EQ(s.priceHistory(1, 3), 0);  // years to come stay untouched
  EXPECT_EQ(s.shares(1, 1), 60);
  EXPECT_EQ(s.averagePrice(1, 1), 20);
  EXPECT_EQ(s.shares(1, 2), -200);
  EXPECT_EQ(s.averagePrice(1, 2), 30);
  EXPECT_EQ(s.marginDebt(1, 1), 500);  // dollar amounts stay
  EXPECT_EQ(s.positionShortCredit(1, 2), 3000);
  EXPECT_EQ(s.price(2), 20);

  EXPECT_EQ(t.textAt(2, 2, 27), "Stock 1 splits 2 / 1 to 50 ");
  EXPECT_EQ(t.foregroundAt(2, 2), 1);
  EXPECT_EQ(t.backgroundAt(2, 2), 7);
  EXPECT_EQ(t.foregroundAt(2, 9), 9);
  EXPECT_EQ(t.console.cursorRow(), 4);  // the report line and an empty one
  // Two tests for the first company, one for each of the others.
  EXPECT_EQ(t.console.randomSource().state(), stateAfter(start, 4 + 2 * 36));
  // The split's 1.5 seconds and the report's 16.
  EXPECT_EQ(t.clock.monotonicMicros(), 17'500'000);
}

TEST(SplitStocks, AThresholdAbove1250RaisesTheDividendWithTheSplit) {
  TestGame t;
  splitYear(t, 100);
  t.state().dividend(1) = 0.25f;
  const std::uint32_t start = steer(
      t, {drawIn(0.4641, 0.466), drawIn(0, 0.06), drawIn(0.99, 1), anyDraw(), drawIn(0.34, 1)});
  yearend::splitStocks(t.game);
  // Halved to 0.12, then raised by just under 55%.
  EXPECT_EQ(t.state().dividend(1), 0.18f);
  EXPECT_EQ(t.textAt(3, 4, 29), "and raises dividend to $ 0.18");
  EXPECT_EQ(t.console.randomSource().state(), stateAfter(start, 5 + 2 * 36));
}

TEST(SplitStocks, AThresholdOfExactly1250RaisesNothing) {
  // Only one draw gives a threshold of exactly 1250; the draws after it split a price of 280
  // once (to 140) and not again.
  TestGame t;
  splitYear(t, 280);
  t.state().dividend(1) = 0.25f;
  const DrawTest at1250 = [](float r) {
    return static_cast<float>(static_cast<double>(r) * 2500.0 + 90) == 1250.0f;
  };
  const std::uint32_t start = steer(t, {at1250, anyDraw(), anyDraw(), anyDraw()});
  yearend::splitStocks(t.game);
  EXPECT_EQ(t.state().price(1), 140);
  EXPECT_EQ(t.state().dividend(1), 0.12f);  // halved only
  EXPECT_FALSE(t.screenHas("and raises dividend"));
  EXPECT_EQ(t.console.randomSource().state(), stateAfter(start, 4 + 2 * 36));
}

TEST(SplitStocks, AHighPriceCanSplitAgainInTheSameYear) {
  TestGame t;
  splitYear(t, 400);
  t.state().priceHistory(1, 2) = 400;
  const std::uint32_t start = steer(t, {drawIn(0, 0.46), drawIn(0, 0.05), drawIn(0, 0.46),
                                        drawIn(0, 0.05), anyDraw(), kNoSplitBelow100});
  yearend::splitStocks(t.game);
  EXPECT_EQ(t.state().price(1), 100);
  EXPECT_EQ(t.state().priceHistory(1, 2), 100);
  EXPECT_EQ(t.textAt(4, 2, 28), "Stock 1 splits 2 / 1 to 100 ");
  // The repeated split shows the name in black.
  EXPECT_EQ(t.foregroundAt(4, 2), 0);
  EXPECT_EQ(t.console.randomSource().state(), stateAfter(start, 6 + 2 * 36));
  EXPECT_EQ(t.clock.monotonicMicros(), 19'000'000);
}

TEST(SplitStocks, APriceOfTwentyOrLessNeverSplits) {
  for (std::uint32_t seed : {3u, 500000u, 16000000u}) {
    TestGame t;
    splitYear(t, 20);
    t.console.randomSource().setState(seed);
    yearend::splitStocks(t.game);
    for (int s = 1; s <= kCompanyCount; ++s) ASSERT_EQ(t.state().price(s), 20);
    EXPECT_EQ(t.console.randomSource().state(), stateAfter(seed, 2 * 37));
    EXPECT_EQ(t.clock.monotonicMicros(), 0);  // no report, no pause
  }
}

TEST(SplitStocks, ANearlyFullFrameIsWipedOnlyBelowRow35) {
  for (int row : {35, 36, 42}) {
    TestGame t;
    splitYear(t, 20);
    t.console.locate(row, 1);
    yearend::splitStocks(t.game);
    // Below row 35 the frame is drawn afresh after 1.5 seconds; at row 35 nothing waits.
    if (row > 35) {
      EXPECT_EQ(t.clock.monotonicMicros(), 1'500'000) << row;
    } else {
      EXPECT_EQ(t.clock.monotonicMicros(), 0) << row;
    }
  }
}

TEST(FundStockDividends, PaidForEveryFundAndEverySlotThatHoldsTheStock) {
  TestGame t;
  t.setUpSimpleGame(2);
  GameState& s = t.state();
  s.year = 2;
  s.price(5) = 25;  // the price after the split
  for (int k = 1; k <= kFundSlots; ++k) {
    for (int f = kFirstFund; f <= kLastFund; ++f) s.fundComponent(k, f) = 10;
  }
  s.fundComponent(1, 38) = 5;
  s.fundComponent(2, 39) = 5;  // two slots of one fund
  s.fundComponent(4, 39) = 5;
  s.fundComponent(3, 40) = 5;  // a fund the player does not hold
  // Fund prices as their components value them: averages 45, 40 and 45 times the factor.
  s.fundFactor[38] = 1;
  s.fundFactor[39] = 2;
  s.fundFactor[40] = 1;
  s.price(38) = 45;
  s.price(39) = 80;
  s.price(40) = 45;
  s.shares(38, 1) = 100;
  s.shares(39, 1) = -50;  // a holder short of the fund pays
  t.console.locate(1);
  yearend::payFundStockDividends(t.game, 1, 5);
  yearend::payFundStockDividends(t.game, 2, 5);

  // 100 x 25 x 1 x 0.1 from Fast, twice -50 x 25 x 2 x 0.1 to Safe.
  EXPECT_NEAR(s.cash[1], 5000 + 250 - 2 * 250, 1e-4);
  EXPECT_EQ(s.cash[2], 5000);
  EXPECT_NEAR(s.averagePrice(38, 1), (100 * 45 - 2.5) / 100, 1e-6);
  EXPECT_NEAR(s.averagePrice(39, 1), (-50 * 80 - 2.5) / -50, 1e-6);

  EXPECT_EQ(t.textAt(1, 2, 27), "Ann receives stock dividend");
  EXPECT_EQ(t.foregroundAt(1, 2), 4);
  EXPECT_EQ(t.foregroundAt(1, 5), 6);
  EXPECT_EQ(t.textAt(2, 4, 14), "of $ 250  from");
  EXPECT_EQ(t.textAt(3, 4, 9), "Stock 38.");
  EXPECT_EQ(t.textAt(5, 4, 14), "of $-250  from");
  EXPECT_EQ(t.textAt(6, 4, 9), "Stock 39.");
  EXPECT_EQ(t.textAt(7, 2, 27), "Ann receives stock dividend");
  EXPECT_EQ(t.textAt(9, 4, 9), "Stock 39.");
  EXPECT_EQ(t.textAt(10, 1, 20), std::string(20, ' '));
}

// Six players holding all three funds, each of which counts the first company twice: one split
// writes 1 + 6 x 3 x 2 x 3 lines of stock dividends, far more than the frame holds.  Split twice,
// the report lays a fresh frame whenever the next lines would not fit, leaves the lines up for
// a moment first, and never writes over the frame's edge or pushes the screen up.
TEST(SplitStocks, ALongReportGoesOnInAFreshFrameInsteadOfPastTheEdge) {
  TestGame t;
  splitYear(t, 6000);  // above 2,610 a price always splits: at least twice
  GameState& s = t.state();
  s.playerCount = 6;
  for (int p = 1; p <= 6; ++p) {
    s.playerName[p] = std::string(1, static_cast<char>('A' + p));
    for (int f = kFirstFund; f <= kLastFund; ++f) s.shares(f, p) = 10;
  }
  for (int f = kFirstFund; f <= kLastFund; ++f) {
    s.fundComponent(1, f) = 1;
    s.fundComponent(2, f) = 1;
  }
  t.console.locate(43, 1);
  t.console.printText("KEY BAR");
  std::vector<ScreenGrid> shown;
  t.terminal.setPresentWatcher([&](const ScreenGrid& grid) { shown.push_back(grid); });
  yearend::splitStocks(t.game);

  EXPECT_LE(s.price(1), 1500);
  EXPECT_EQ(t.console.scrollCount(), 0);
  int dividendLines = 0;
  const auto side = static_cast<std::uint8_t>(kBoxVertical);
  for (const ScreenGrid& grid : shown) {
    for (int row = 2; row <= 40; ++row) {
      EXPECT_EQ(grid.at(row, 1).character, side) << row;
      EXPECT_EQ(grid.at(row, 44).character, side) << row;
    }
    for (int column = 2; column <= 43; ++column) {
      EXPECT_EQ(grid.at(41, column).character, static_cast<std::uint8_t>(kBoxHorizontal));
    }
    EXPECT_EQ(grid.rowText(43).substr(0, 7), "KEY BAR");
  }
  // Every dividend was shown on some screen: the frames were laid afresh, not skipped.
  for (const ScreenGrid& grid : shown) {
    for (int row = 2; row <= 40; ++row) {
      dividendLines += grid.rowText(row).find("receives stock dividend") != std::string::npos;
    }
  }
  EXPECT_GE(dividendLines, 2 * 6 * 3 * 2);
}

}  // namespace
}  // namespace bourse
