// The computer's outlook search (level 3): the walk from the stock after the cursor to the best
// outlooks, spending all the cash it can on each stock it meets.
#include <gtest/gtest.h>

#include "computer/computer.hpp"
#include "turn_fixture.hpp"

namespace bourse {
namespace {

using test::Market;
using test::stockAhead;
constexpr int kX = Market::kComputer;

struct CursorCase {
  int cursor;
  int bought;
};

class OutlookSearchWalk : public ::testing::TestWithParam<CursorCase> {};

// Stocks 5 and 30 have the best outlook; the cash buys only one of them.  The walk starts on the
// stock after the cursor, and after stock 40 comes stock 1.
TEST_P(OutlookSearchWalk, TakesTheFirstStockAfterTheCursor) {
  const CursorCase& c = GetParam();
  Market m;
  m.setRandomState(test::randomStateDrawing(c.cursor));
  m.setStock(5, 50, 1, 0, 15);
  m.setStock(30, 50, 1, 0, 15);
  m.setComputer(3, 1000);

  computer::playComputerTurn(m.game);

  const int other = c.bought == 5 ? 30 : 5;
  EXPECT_EQ(m.state.shares(c.bought, kX), 20);
  EXPECT_EQ(m.state.shares(other, kX), 0);
  EXPECT_EQ(m.state.cash[kX], 0);
}

INSTANTIATE_TEST_SUITE_P(Cursors, OutlookSearchWalk,
                         ::testing::Values(CursorCase{4, 5}, CursorCase{5, 30}, CursorCase{29, 30},
                                           CursorCase{30, 5}, CursorCase{40, 5}, CursorCase{1, 5}));

TEST(OutlookSearch, BetterOutlookFirstWhereverTheCursorIs) {
  Market m;
  m.setRandomState(test::randomStateDrawing(20));
  m.setStock(21, 50, 1, 0, 14);
  m.setStock(19, 50, 1, 0, 15);
  m.setComputer(3, 1000);
  computer::playComputerTurn(m.game);
  EXPECT_EQ(m.state.shares(19, kX), 20);
  EXPECT_EQ(m.state.shares(21, kX), 0);
}

TEST(OutlookSearch, GoesOnBuyingWithWhatCashIsLeft) {
  Market m;
  m.setRandomState(test::randomStateDrawing(1));
  m.setStock(2, 30, 1, 0, 15);
  m.setStock(3, 10, 1, 0, 12);
  m.setStock(4, 10, 1, 0, 0);  // rated too low for any pass
  m.setComputer(3, 1000);
  computer::playComputerTurn(m.game);
  EXPECT_EQ(m.state.shares(2, kX), 30);
  EXPECT_EQ(m.state.shares(3, kX), 10);
  EXPECT_EQ(m.state.shares(4, kX), 0);
  EXPECT_EQ(m.state.cash[kX], 0);
  ASSERT_EQ(m.terminal.shots.size(), 2u);
  EXPECT_EQ(m.shownAt(0, 7, 48, 8), "Stock 2.");
  EXPECT_EQ(m.shownAt(1, 7, 48, 8), "Stock 3.");
}

}  // namespace
}  // namespace bourse
