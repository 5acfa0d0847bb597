#include <gtest/gtest.h>

#include <vector>

#include "computer/computer.hpp"
#include "turn_fixture.hpp"

namespace bourse {
namespace {

using test::Market;
constexpr int kX = Market::kComputer;

// The stocks the computer draws, one after the other, from a random state.
std::vector<int> stocksDrawn(std::uint32_t randomState, int n) {
  RandomSource source;
  source.setState(randomState);
  std::vector<int> stocks;
  for (int i = 0; i < n; ++i) {
    stocks.push_back(static_cast<int>(std::floor(source.next() * 40.0 + 1.0)));
  }
  return stocks;
}

// Position (1-based) of the first draw of the stock, or 0 when it is not among the draws.
int firstDrawOf(const std::vector<int>& draws, int stock) {
  for (std::size_t i = 0; i < draws.size(); ++i) {
    if (draws[i] == stock) return static_cast<int>(i) + 1;
  }
  return 0;
}

TEST(Guesser, Level1BuysAsManyRoundLotsOfTheDrawnStockAsTheCashPays) {
  Market m;
  for (int s = 1; s <= kStockCount; ++s) m.state.price(s) = 30;
  m.setComputer(1, 1000);
  const std::uint32_t start = m.randomState();
  const int drawn = test::stockDrawnFrom(start);

  computer::playComputerTurn(m.game);

  EXPECT_EQ(m.state.shares(drawn, kX), 30);
  EXPECT_EQ(m.state.cash[kX], 100);
  EXPECT_EQ(m.state.averagePrice(drawn, kX), 30);
  EXPECT_EQ(test::drawsBetween(start, m.randomState()), 1);
  ASSERT_EQ(m.terminal.shots.size(), 1u);
  EXPECT_EQ(m.shownAt(0, 3, 48, 21), "Boy Wonder bought 30 ");
  EXPECT_EQ(m.shownAt(0, 5, 48, 9), "shares of");
  const std::string name = "Stock " + std::to_string(drawn) + ".";
  EXPECT_EQ(m.shownAt(0, 7, 48, static_cast<int>(name.size())), name);
  EXPECT_EQ(m.screenNow(3, 47, 18), "Still thinking....");
  EXPECT_EQ(m.console.grid().at(3, 47).foreground, 1);
}

TEST(Guesser, DrawsAgainWhileTheStockIsTooDear) {
  Market m;
  for (int s = 1; s <= 20; ++s) m.state.price(s) = 5000;
  m.setComputer(1, 1000);
  const std::uint32_t start = m.randomState();
  const std::vector<int> draws = stocksDrawn(start, 200);
  std::size_t n = 0;
  while (draws[n] <= 20) ++n;

  computer::playComputerTurn(m.game);

  EXPECT_EQ(m.state.shares(draws[n], kX), 20);
  EXPECT_EQ(test::drawsBetween(start, m.randomState()), static_cast<int>(n) + 1);
}

TEST(Guesser, StockBelowOneDollarEndsTheTurnWithoutPurchaseAndOneAtOneIsBought) {
  struct Case {
    float price;
    double shares;  // of the stock drawn, bought with the 1,000 of cash
  };
  for (const Case& c : {Case{0.5f, 0}, Case{0.99f, 0}, Case{1, 1000}}) {
    Market m;
    const std::uint32_t start = m.randomState();
    m.state.price(test::stockDrawnFrom(start)) = c.price;
    m.setComputer(1, 1000);
    computer::playComputerTurn(m.game);
    EXPECT_EQ(m.state.shares(test::stockDrawnFrom(start), kX), c.shares) << c.price;
    EXPECT_EQ(m.state.cash[kX], 1000 - c.price * c.shares) << c.price;
    EXPECT_EQ(test::drawsBetween(start, m.randomState()), 1) << c.price;
    EXPECT_EQ(m.terminal.shots.empty(), c.shares == 0) << c.price;
  }
}

TEST(Guesser, PassesOverAStockHeldShort) {
  Market m;
  const std::uint32_t start = test::randomStateDrawing(3);
  m.setRandomState(start);
  const std::vector<int> draws = stocksDrawn(start, 2);
  ASSERT_NE(draws[1], 3);
  m.setComputer(1, 1000);
  m.state.shares(3, kX) = -10;
  m.state.positionShortCredit(3, kX) = 250;
  m.state.shortCredit[kX] = 250;

  computer::playComputerTurn(m.game);

  EXPECT_EQ(m.state.shares(3, kX), -10);
  EXPECT_EQ(m.state.shares(draws[1], kX), 20);
}

TEST(Guesser, MarketOfShortHoldingsOnlyEndsWithoutDrawing) {
  Market m;
  m.setComputer(1, 1000);
  for (int s = 1; s <= kStockCount; ++s) m.state.shares(s, kX) = -10;
  const std::uint32_t start = m.randomState();
  computer::playComputerTurn(m.game);
  EXPECT_EQ(m.randomState(), start);
  EXPECT_EQ(m.state.cash[kX], 1000);
}

// Level 2: every stock yields 2 percent, one of them possibly more (10 percent unless the case
// says otherwise).  Each affordable draw with a poor yield reads the clock once, and each
// reading moves the virtual clock on a hundredth.
struct YieldCase {
  const char* what;
  int firstDrawOfGoodYield;  // 0: no good yield in the market
  bool goodYieldBeforeDeadline;
  float dividend = 5;      // of the stock with the higher yield, priced 50
  bool highEnough = true;  // whether that yield is taken
};

class Level2Search : public ::testing::TestWithParam<YieldCase> {};

TEST_P(Level2Search, WaitsForAGoodYieldUntilTheDeadline) {
  const YieldCase& c = GetParam();
  // A start state, and the stock with a good yield, that give the case its shape.
  std::uint32_t start = 1;
  int goodStock = 0;
  for (;; ++start) {
    const std::vector<int> draws = stocksDrawn(start, 300);
    if (c.firstDrawOfGoodYield == 0) break;
    bool found = false;
    for (int s = 1; s <= kStockCount && !found; ++s) {
      const int first = firstDrawOf(draws, s);
      if (c.goodYieldBeforeDeadline ? first >= 2 && first < 300 : first == 0) {
        goodStock = s;
        found = true;
      }
    }
    if (found) break;
  }
  Market m;
  m.setRandomState(start);
  if (goodStock != 0) m.state.dividend(goodStock) = c.dividend;
  m.setComputer(2, 1000);
  const std::vector<int> draws = stocksDrawn(start, 300);

  computer::playComputerTurn(m.game);

  const bool takenInTime = c.goodYieldBeforeDeadline && c.highEnough;
  const int taken = takenInTime ? firstDrawOf(draws, goodStock) : 300;
  EXPECT_EQ(test::drawsBetween(start, m.randomState()), taken);
  EXPECT_EQ(m.state.shares(draws[taken - 1], kX), 20);
  // One reading for every draw before the one taken, then the 1.5-second pause of the trade.
  const std::int64_t readings = takenInTime ? taken - 1 : 300;
  EXPECT_EQ(m.clock.monotonicMicros(), readings * 10'000 + 1'500'000);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Level2Search,
    ::testing::Values(YieldCase{"GoodYieldFoundInTime", 1, true},
                      YieldCase{"GoodYieldDrawnOnlyAfterTheDeadline", 1, false},
                      YieldCase{"NoGoodYieldEndsOnTheDeadline", 0, false},
                      YieldCase{"SevenAndAHalfPercentIsGoodEnough", 1, true, 3.75f, true},
                      YieldCase{"SevenPointFourPercentIsPassedOver", 1, true, 3.7f, false},
                      YieldCase{"SevenPointTwoPercentIsPassedOver", 1, true, 3.6f, false}),
    [](const ::testing::TestParamInfo<YieldCase>& info) { return std::string(info.param.what); });

TEST(Guesser, Level2ReadsTheClockOnlyForAffordableStocks) {
  Market m;
  for (int s = 1; s <= 20; ++s) m.state.price(s) = 5000;
  m.setComputer(2, 1000);
  const std::uint32_t start = m.randomState();
  const std::vector<int> draws = stocksDrawn(start, 2000);
  int affordable = 0;
  std::size_t n = 0;
  for (; n < draws.size(); ++n) {
    if (draws[n] > 20 && ++affordable == 300) break;
  }
  ASSERT_LT(n, draws.size());

  computer::playComputerTurn(m.game);

  EXPECT_EQ(test::drawsBetween(start, m.randomState()), static_cast<int>(n) + 1);
  EXPECT_EQ(m.state.shares(draws[n], kX), 20);
  EXPECT_EQ(m.clock.monotonicMicros(), 3'000'000 + 1'500'000);
}

// The level-2 think sleeps a step at each reading of the clock: what the turn has drawn, "I'm
// thinking....", is on the terminal before the first of them, whether the think ends after a
// reading or runs its full three seconds, and the three seconds take 300 readings, not a busy
// loop of them.
TEST(Guesser, Level2ShowsItsThinkingBeforeItsFirstSleepingReading) {
  for (const bool fullThink : {false, true}) {
    Market m;
    m.setComputer(2, 1000);
    // Every stock yields 2 percent; for the short think all but the first one drawn yield 10.
    const std::vector<int> draws = stocksDrawn(m.randomState(), 2);
    if (!fullThink) {
      for (int s = 1; s <= kStockCount; ++s) {
        if (s != draws[0]) m.state.dividend(s) = 5;
      }
    }
    int readings = 0;
    std::string shownAtFirstReading;
    m.clock.onBusyReading = [&] {
      if (readings++ > 0) return;
      if (!m.terminal.shots.empty()) {
        shownAtFirstReading = test::textOf(m.terminal.shots.back().grid, 3, 47, 16);
      }
    };
    computer::playComputerTurn(m.game);
    EXPECT_EQ(shownAtFirstReading, "I'm thinking....") << fullThink;
    if (fullThink) {
      EXPECT_EQ(readings, 300);
    } else {
      EXPECT_EQ(readings, draws[1] == draws[0] ? 2 : 1);
    }
  }
}

TEST(Guesser, Level1IgnoresTheYield) {
  Market m;
  m.setComputer(1, 1000);
  const std::uint32_t start = m.randomState();
  computer::playComputerTurn(m.game);
  EXPECT_EQ(m.state.shares(test::stockDrawnFrom(start), kX), 20);
  EXPECT_EQ(m.clock.monotonicMicros(), 1'500'000);
}

}  // namespace
}  // namespace bourse
