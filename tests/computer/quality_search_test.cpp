// The computer's quality search (level 4, and the last stage of levels 5 and 6): the best outlooks
// and the most lively stocks first, keeping one round lot's worth of cash back.
#include <gtest/gtest.h>

#include "computer/computer.hpp"
#include "turn_fixture.hpp"

namespace bourse {
namespace {

using test::Market;
using test::stockAhead;
constexpr int kX = Market::kComputer;

TEST(QualitySearch, KeepsOneRoundLotOfCashBack) {
  Market m;
  m.setStock(9, 50, 1, 13, 15);
  m.setComputer(4, 1000);
  computer::playComputerTurn(m.game);
  EXPECT_EQ(m.state.shares(9, kX), 10);
  EXPECT_EQ(m.state.cash[kX], 500);
}

TEST(QualitySearch, OutlookComesBeforeVolatility) {
  // (outlook 15, volatility 5) is met in the ninth pass, (14, 13) only in the tenth.
  Market m;
  const int cursor = 6;
  m.setRandomState(test::randomStateDrawing(cursor));
  m.setStock(stockAhead(cursor, 1), 100, 1, 13, 14);
  m.setStock(stockAhead(cursor, 20), 100, 1, 5, 15);
  m.setComputer(4, 2000);
  computer::playComputerTurn(m.game);
  EXPECT_EQ(m.state.shares(stockAhead(cursor, 20), kX), 10);
  EXPECT_EQ(m.state.shares(stockAhead(cursor, 1), kX), 0);
}

TEST(QualitySearch, EveryPassTakes41Steps) {
  // Two stocks pass only in the ninth pass.  Eight passes of 41 steps leave the cursor eight
  // stocks on, so the ninth starts on the stock nine ahead of where the search began.
  for (int cursor : {3, 17, 40}) {
    Market m;
    m.setRandomState(test::randomStateDrawing(cursor));
    const int nineAhead = stockAhead(cursor, 9);
    const int eightAhead = stockAhead(cursor, 8);
    m.setStock(nineAhead, 100, 1, 5, 15);
    m.setStock(eightAhead, 100, 1, 5, 15);
    m.setComputer(4, 2000);
    computer::playComputerTurn(m.game);
    EXPECT_EQ(m.state.shares(nineAhead, kX), 10) << "cursor " << cursor;
    EXPECT_EQ(m.state.shares(eightAhead, kX), 0) << "cursor " << cursor;
  }
}

TEST(QualitySearch, PassRunsOnPastItsLastStepOverTooDearStocks) {
  // The stock right after the cursor passes the first pass but is too dear; met again at step
  // 41 it does not end the pass, the stock after it does, and the second pass starts one
  // further on.
  Market m;
  const int cursor = 25;
  m.setRandomState(test::randomStateDrawing(cursor));
  m.setStock(stockAhead(cursor, 1), 10000, 1, 13, 15);
  m.setStock(stockAhead(cursor, 2), 100, 1, 12, 15);
  m.setStock(stockAhead(cursor, 3), 100, 1, 12, 15);
  m.setComputer(4, 2000);
  computer::playComputerTurn(m.game);
  EXPECT_EQ(m.state.shares(stockAhead(cursor, 3), kX), 10);
  EXPECT_EQ(m.state.shares(stockAhead(cursor, 2), kX), 0);
  EXPECT_EQ(m.state.shares(stockAhead(cursor, 1), kX), 0);
}

TEST(QualitySearch, CashShortOfOneLotBuysNothing) {
  // 500 dollars at a price of 80: the lot-keeping quantity comes out at -10 shares, which is
  // no purchase at all.
  Market m;
  m.setStock(14, 80, 1, 13, 15);
  m.setComputer(4, 500);
  computer::playComputerTurn(m.game);
  EXPECT_TRUE(m.screenNowHas("I'm thinking...."));
  EXPECT_EQ(m.state.shares(14, kX), 0);
  EXPECT_EQ(m.state.cash[kX], 500);
  EXPECT_TRUE(m.terminal.shots.empty());
}

TEST(QualitySearch, PassesOverAStockHeldShort) {
  Market m;
  const int cursor = 30;
  m.setRandomState(test::randomStateDrawing(cursor));
  const int heldShort = stockAhead(cursor, 1);
  const int other = stockAhead(cursor, 2);
  m.setStock(heldShort, 50, 1, 13, 15);
  m.setStock(other, 50, 1, 13, 15);
  m.setComputer(4, 1000);
  m.state.shares(heldShort, kX) = -10;
  m.state.averagePrice(heldShort, kX) = 50;
  computer::playComputerTurn(m.game);
  EXPECT_EQ(m.state.shares(heldShort, kX), -10);
  EXPECT_EQ(m.state.shares(other, kX), 10);
}

TEST(QualitySearch, MarketWhereEveryStockIsTooDearEnds) {
  // Level 5 goes on without a round lot's worth of cash; every stock passes every threshold and
  // none can be bought.
  Market m;
  for (int s = 1; s <= kStockCount; ++s) m.setStock(s, 50, 1, 13, 15);
  m.setComputer(5, 100);
  const std::uint32_t start = m.randomState();
  computer::playComputerTurn(m.game);
  EXPECT_EQ(test::drawsBetween(start, m.randomState()), 1);
  EXPECT_EQ(m.state.cash[kX], 100);
  EXPECT_TRUE(m.terminal.shots.empty());
}

TEST(QualitySearch, PurchaseInALaterYearAveragesThePrice) {
  Market m;
  m.setStock(9, 50, 1, 13, 15);
  m.setComputer(4, 1000);
  computer::playComputerTurn(m.game);
  ASSERT_EQ(m.state.shares(9, kX), 10);

  m.state.price(9) = 25;
  m.state.netAssetValue[kX] = 500 + 250;
  m.state.shortPower[kX] = 500 + 250;
  computer::playComputerTurn(m.game);

  EXPECT_EQ(m.state.shares(9, kX), 20);
  EXPECT_EQ(m.state.averagePrice(9, kX), 37.5);
  EXPECT_EQ(m.state.cash[kX], 250);
}

}  // namespace
}  // namespace bourse
