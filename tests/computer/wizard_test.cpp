#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "computer/computer.hpp"
#include "turn_fixture.hpp"

namespace bourse {
namespace {

using test::Market;
using test::stockAhead;
constexpr int kX = Market::kComputer;

TEST(Wizard, ShortSearchPassesOverAStockItCannotSellTenOf) {
  // 1,500 dollars of short power do not cover ten shares at 200; thirty at 50 they do.
  Market m;
  const int cursor = 12;
  const std::uint32_t start = test::randomStateDrawing(cursor);
  m.setRandomState(start);
  const int dear = stockAhead(cursor, 1);
  const int cheap = stockAhead(cursor, 5);
  m.setStock(dear, 200, 1, 12, -4);
  m.setStock(cheap, 50, 1, 12, -4);
  m.setComputer(5, 1500);

  computer::playComputerTurn(m.game);

  EXPECT_EQ(m.state.shares(dear, kX), 0);
  EXPECT_EQ(m.state.shares(cheap, kX), -30);
  EXPECT_EQ(m.state.averagePrice(cheap, kX), 50);
  EXPECT_EQ(m.state.cash[kX], 1500 + 750);
  EXPECT_EQ(m.state.shortCredit[kX], 750);
  EXPECT_EQ(m.state.positionShortCredit(cheap, kX), 750);
  EXPECT_EQ(m.state.shortPower[kX], 0);
  // The short search, then (short power spent) the dividend search and the quality search.
  EXPECT_EQ(test::drawsBetween(start, m.randomState()), 3);
  ASSERT_EQ(m.terminal.shots.size(), 1u);
  EXPECT_EQ(m.shownAt(0, 3, 48, 22), "Boy Wonder shorted 30 ");
  EXPECT_EQ(m.shownAt(0, 5, 48, 11), " shares of ");
  const std::string name = "Stock " + std::to_string(cheap) + ".";
  EXPECT_EQ(m.shownAt(0, 7, 48, static_cast<int>(name.size())), name);
  EXPECT_EQ(m.screenNow(3, 47, 18), "Still thinking....");
}

TEST(Wizard, ShortSearchStartsAgainWhileShortPowerLasts) {
  // Ten shares at 600 leave 2,000 of the 8,000; the second search cannot sell that stock any
  // more and sells twenty of the one at 100, which it finds only at the loosest thresholds.
  Market m;
  const std::uint32_t start = m.randomState();
  m.setStock(8, 600, 1, 12, -4);
  m.setStock(33, 100, 1, 1, 0);
  m.setComputer(6, 8000);

  computer::playComputerTurn(m.game);

  EXPECT_EQ(m.state.shares(8, kX), -10);
  EXPECT_EQ(m.state.shares(33, kX), -20);
  EXPECT_EQ(m.state.shortCredit[kX], 3000 + 1000);
  EXPECT_EQ(m.state.cash[kX], 8000 + 4000);
  EXPECT_EQ(test::drawsBetween(start, m.randomState()), 4);
  ASSERT_EQ(m.terminal.shots.size(), 2u);
  EXPECT_EQ(m.shownAt(0, 7, 48, 8), "Stock 8.");
  EXPECT_EQ(m.shownAt(1, 7, 48, 9), "Stock 33.");
  // Each short sale stands a second and a half.
  EXPECT_DOUBLE_EQ(m.terminal.secondsShown(0), 1.5);
  EXPECT_DOUBLE_EQ(m.terminal.secondsShown(1), 1.5);
}

TEST(Wizard, NeverShortsAStockPricedZero) {
  // Stock 8, a bankrupt company's, has the poorest outlook and the widest swings, the first the
  // short search would take; priced 0 it is passed over for stock 33, of either wizard level.
  for (const double level : {5.0, 6.0}) {
    Market m;
    m.setStock(8, 0, 0, 12, -4);
    m.setStock(33, 100, 1, 1, 0);
    m.setComputer(level, 8000);

    computer::playComputerTurn(m.game);

    EXPECT_EQ(m.state.shares(8, kX), 0) << level;
    EXPECT_EQ(m.state.shares(33, kX), -80) << level;
    EXPECT_TRUE(std::isfinite(m.state.netAssetValue[kX])) << level;
  }
}

TEST(Wizard, ShortSearchStopsWhenTheShortPowerIsDownTo1000) {
  // Ten shares at 700 leave exactly 1,000 of the 8,000: not above 1,000, so no second search.
  Market m;
  m.setStock(8, 700, 1, 12, -4);
  m.setStock(33, 100, 1, 1, 0);
  m.setComputer(6, 8000);

  computer::playComputerTurn(m.game);

  EXPECT_EQ(m.state.shares(8, kX), -10);
  EXPECT_EQ(m.state.shortPower[kX], 1000);
  EXPECT_EQ(m.state.shares(33, kX), 0);
  EXPECT_EQ(m.terminal.shots.size(), 1u);
}

TEST(Wizard, ShortSearchStartsAgainWhileShortPowerIsAbove1000EvenIfItDidNotFall) {
  // A short position of a million million shares at 1 dollar: the assets box sums it in single
  // precision, whose steps there are 65,536 dollars wide, so a sale of 1,500 shares leaves the
  // short power where it was, above 1,000.  The wizard sells again and again until the sum
  // moves on a step and the short power is spent.
  Market m;
  const double held = -1e12;
  const double heldValue = toSingle(held);  // as the assets box sums it
  m.setStock(1, 1, 0, 12, -4);
  m.state.shares(1, kX) = held;
  m.state.averagePrice(1, kX) = 1;
  m.state.positionShortCredit(1, kX) = 5e11;
  m.state.shortCredit[kX] = 5e11;
  m.state.computerLevel[kX] = 5;
  m.state.cash[kX] = 1500 - heldValue + 5e11;
  m.state.shortPower[kX] = 1500;
  m.state.netAssetValue[kX] = m.state.cash[kX] + heldValue + 5e11;

  computer::playComputerTurn(m.game);

  // The first sale of 1,500 shares left the short power at 1,500, so the search went on.
  ASSERT_GE(m.terminal.shots.size(), 2u);
  EXPECT_EQ(m.shownAt(0, 3, 48, 24), "Boy Wonder shorted 1500 ");
  EXPECT_EQ(m.shownAt(1, 3, 48, 24), "Boy Wonder shorted 1500 ");
  const double sales = static_cast<double>(m.terminal.shots.size());
  EXPECT_EQ(m.state.shares(1, kX), held - 1500 * sales);
  EXPECT_LE(m.state.shortPower[kX], 1000);
}

TEST(Wizard, ShortRoundsThatCannotSpendTheShortPowerStopAtTheirBound) {
  // The same with a hundred million million shares: the single-precision steps are 8,388,608
  // dollars wide, so the short power would stay at 1,500 for about 2,800 sales of 1,500 shares.
  // The wizard stops after a thousand, more than any ordinary game sells in a turn.
  Market m;
  const double held = -1e14;
  const double heldValue = toSingle(held);
  m.setStock(1, 1, 0, 12, -4);
  m.state.shares(1, kX) = held;
  m.state.averagePrice(1, kX) = 1;
  m.state.positionShortCredit(1, kX) = 5e13;
  m.state.shortCredit[kX] = 5e13;
  m.state.computerLevel[kX] = 5;
  m.state.cash[kX] = 1500 - heldValue + 5e13;
  m.state.shortPower[kX] = 1500;
  m.state.netAssetValue[kX] = m.state.cash[kX] + heldValue + 5e13;

  computer::playComputerTurn(m.game);

  EXPECT_EQ(m.state.shortPower[kX], 1500);
  ASSERT_EQ(m.terminal.shots.size(), 1000u);
  EXPECT_EQ(m.state.shares(1, kX), held - 1500 * 1000.0);
  EXPECT_EQ(m.shownAt(999, 3, 48, 24), "Boy Wonder shorted 1500 ");
}

TEST(Wizard, LargeShortPowerIsNotStakedAtOnce) {
  // Above 200,000 the budget is the short power divided by 1.75; at 200,000 it is all of it.
  struct Case {
    double shortPower;
    std::vector<std::string> sales;  // the first line of each sale's message
  };
  const Case cases[] = {
      {350000, {"Boy Wonder shorted 200 ", "Boy Wonder shorted 150 "}},
      {200000, {"Boy Wonder shorted 200 "}},
  };
  for (const Case& c : cases) {
    Market m;
    m.setStock(21, 1000, 1, 12, -4);
    m.setComputer(5, c.shortPower);

    computer::playComputerTurn(m.game);

    ASSERT_EQ(m.terminal.shots.size(), c.sales.size()) << c.shortPower;
    for (std::size_t i = 0; i < c.sales.size(); ++i) {
      EXPECT_EQ(m.shownAt(i, 3, 48, 23), c.sales[i]) << c.shortPower;
    }
    EXPECT_EQ(m.state.shares(21, kX), -c.shortPower / 1000) << c.shortPower;
    EXPECT_EQ(m.state.shortPower[kX], 0) << c.shortPower;
  }
}

TEST(Wizard, ShortSearchPassesOverAStockHeldLong) {
  Market m;
  const int cursor = 39;
  m.setRandomState(test::randomStateDrawing(cursor));
  const int held = stockAhead(cursor, 1);
  const int other = stockAhead(cursor, 3);
  m.setStock(held, 50, 1, 12, -4);
  m.setStock(other, 50, 1, 12, -4);
  m.setComputer(5, 2000);
  m.state.shares(held, kX) = 10;
  m.state.averagePrice(held, kX) = 50;
  m.state.netAssetValue[kX] = 2500;
  m.state.shortPower[kX] = 2500;

  computer::playComputerTurn(m.game);

  EXPECT_EQ(m.state.shares(held, kX), 10);
  EXPECT_EQ(m.state.positionShortCredit(held, kX), 0);
  EXPECT_EQ(m.state.shares(other, kX), -50);
}

TEST(Wizard, LittleShortPowerGoesStraightToTheQualitySearch) {
  Market m;
  m.setStock(4, 50, 1, 12, -4);
  m.setComputer(5, 1000);
  const std::uint32_t start = m.randomState();
  computer::playComputerTurn(m.game);
  EXPECT_EQ(m.state.shares(4, kX), 0);
  EXPECT_EQ(test::drawsBetween(start, m.randomState()), 1);
}

struct DividendCase {
  const char* what;
  float dividend;
  float volatility;
  float outlook;
  double sharesBought;
};

class DividendSearch : public ::testing::TestWithParam<DividendCase> {};

// A stock at 100 that the quality search never takes (volatility below 5 or outlook below 5);
// 9,000 dollars, a third of which buys 30 shares.
TEST_P(DividendSearch, BuysForAThirdOfTheCash) {
  const DividendCase& c = GetParam();
  Market m;
  m.setStock(17, 100, c.dividend, c.volatility, c.outlook);
  m.setComputer(5, 9000);
  computer::playComputerTurn(m.game);
  EXPECT_EQ(m.state.shares(17, kX), c.sharesBought);
  EXPECT_EQ(m.state.cash[kX], 9000 - 100 * c.sharesBought);
}

INSTANTIATE_TEST_SUITE_P(Cases, DividendSearch,
                         ::testing::Values(DividendCase{"HighestFloor", 12.5f, 4, 6, 30},
                                           DividendCase{"HighYield", 20, 4, 10, 30},
                                           DividendCase{"LowestFloor", 6, 4, 6, 30},
                                           DividendCase{"BelowTheLowestFloor", 5.99f, 4, 6, 0},
                                           DividendCase{"TooQuiet", 12.5f, 3, 6, 0},
                                           DividendCase{"OutlookTooPoor", 12.5f, 4, 5, 0}),
                         [](const ::testing::TestParamInfo<DividendCase>& info) {
                           return std::string(info.param.what);
                         });

TEST(Wizard, DividendSearchTakesTheHighestYieldFirstAndBuysOnce) {
  Market m;
  const int cursor = 2;
  m.setRandomState(test::randomStateDrawing(cursor));
  const int twelve = stockAhead(cursor, 1);
  const int twelveHalf = stockAhead(cursor, 20);
  const int alsoTwelveHalf = stockAhead(cursor, 30);
  m.setStock(twelve, 100, 12, 4, 6);
  m.setStock(twelveHalf, 100, 12.5f, 4, 6);
  m.setStock(alsoTwelveHalf, 100, 12.5f, 4, 6);
  m.setComputer(5, 9000);
  computer::playComputerTurn(m.game);
  EXPECT_EQ(m.state.shares(twelveHalf, kX), 30);
  EXPECT_EQ(m.state.shares(twelve, kX), 0);
  EXPECT_EQ(m.state.shares(alsoTwelveHalf, kX), 0);
}

TEST(Wizard, DividendSearchInDebtBuysNothing) {
  // Cash below 0 with short power left from a holding: the third of the cash is negative.
  Market m;
  m.setComputer(5, -500);
  m.state.shares(1, kX) = 50;
  m.state.averagePrice(1, kX) = 50;
  m.state.netAssetValue[kX] = 2000;
  m.state.shortPower[kX] = 2000;
  m.setStock(17, 100, 13, 9, 10);
  computer::playComputerTurn(m.game);
  EXPECT_EQ(m.state.shares(17, kX), 0);
  EXPECT_EQ(m.state.cash[kX], -500);
  EXPECT_TRUE(m.terminal.shots.empty());
}

TEST(Wizard, QualitySearchFollowsTheDividendPurchase) {
  // The dividend stock is lively enough for the quality search too, which buys on with what the
  // dividend purchase left.
  Market m;
  m.setStock(17, 100, 13, 9, 10);
  m.setComputer(5, 9000);
  computer::playComputerTurn(m.game);
  // 30 for a third of 9,000; then 10 × floorOf(6,000 ÷ 1,000 − 1) = 50.
  EXPECT_EQ(m.state.shares(17, kX), 80);
  EXPECT_EQ(m.state.cash[kX], 1000);
  ASSERT_EQ(m.terminal.shots.size(), 2u);
  EXPECT_EQ(m.shownAt(0, 3, 48, 21), "Boy Wonder bought 30 ");
  EXPECT_EQ(m.shownAt(1, 3, 48, 21), "Boy Wonder bought 50 ");
}

TEST(Wizard, ShortSaleInALaterYearAddsToThePositionAndItsCredit) {
  Market m;
  m.setStock(8, 100, 1, 12, -4);
  m.setComputer(5, 1500);
  computer::playComputerTurn(m.game);
  ASSERT_EQ(m.state.shares(8, kX), -10);

  // A year on: the price has halved and the cash grown to 3,000.
  m.state.price(8) = 50;
  m.state.cash[kX] = 3000;
  m.state.netAssetValue[kX] = 3000 + 500 - 500;
  m.state.shortPower[kX] = -500 + 3000 - 500;
  computer::playComputerTurn(m.game);

  EXPECT_EQ(m.state.shares(8, kX), -50);
  EXPECT_EQ(m.state.averagePrice(8, kX), (100.0 * 10 + 50.0 * 40) / 50);
  EXPECT_EQ(m.state.positionShortCredit(8, kX), 500 + 1000);
  EXPECT_EQ(m.state.shortCredit[kX], 1500);
  EXPECT_EQ(m.state.cash[kX], 4000);
}

}  // namespace
}  // namespace bourse
