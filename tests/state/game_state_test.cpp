// The game state's tables: their ranges, their start, and how a real number indexes them.
#include "state/game_state.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace bourse {
namespace {

// One index of one table, with the first and last value it accepts. The test calls touch at both
// ends and one step beyond each, so a row is all that a further table or index needs.
struct RangeCase {
  const char* name;
  long first, last;
  std::function<void(GameState&, long)> touch;
};

TEST(GameState, EveryTableTakesItsWholeRangeAndNothingOutside) {
  // Where a table takes two indexes, the other one is held at a valid value, so an exception can
  // only come from the index being probed. The fund tables are indexed by stock number, 38 to 40,
  // and must refuse 37 as well as 41.
  const RangeCase cases[] = {
      {"stockName", 1, 40, [](GameState& s, long i) { (void)s.stockName[i]; }},
      {"volatilityWord", 1, 9, [](GameState& s, long i) { (void)s.volatilityWord[i]; }},
      {"outlookWord", 1, 10, [](GameState& s, long i) { (void)s.outlookWord[i]; }},
      {"price", 1, 40, [](GameState& s, long i) { (void)s.price(i); }},
      {"stockData column", 1, 65, [](GameState& s, long i) { (void)s.stockData(40, i); }},
      {"priceHistory year", 1, 61, [](GameState& s, long i) { (void)s.priceHistory(1, i); }},
      {"interestRate", 1, 61, [](GameState& s, long i) { (void)s.interestRate[i]; }},
      {"marketLevel", 1, 61, [](GameState& s, long i) { (void)s.marketLevel[i]; }},
      {"fundComponent slot", 1, 5, [](GameState& s, long i) { (void)s.fundComponent(i, 38); }},
      {"fundComponent fund", 38, 40, [](GameState& s, long i) { (void)s.fundComponent(1, i); }},
      {"fundScaledPrice", 38, 40, [](GameState& s, long i) { (void)s.fundScaledPrice[i]; }},
      {"fundFactor", 38, 40, [](GameState& s, long i) { (void)s.fundFactor[i]; }},
      {"playerName", 1, 6, [](GameState& s, long i) { (void)s.playerName[i]; }},
      {"fundCallMark", 1, 6, [](GameState& s, long i) { (void)s.fundCallMark[i]; }},
      {"shares stock", 1, 40, [](GameState& s, long i) { (void)s.shares(i, 6); }},
      {"shares player", 1, 6, [](GameState& s, long i) { (void)s.shares(40, i); }},
      {"positionShortCredit player", 1, 6,
       [](GameState& s, long i) { (void)s.positionShortCredit(1, i); }},
  };
  // One state serves all rows, because the touches only read.
  GameState state;
  for (const RangeCase& c : cases) {
    EXPECT_NO_THROW(c.touch(state, c.first)) << c.name;
    EXPECT_NO_THROW(c.touch(state, c.last)) << c.name;
    EXPECT_THROW(c.touch(state, c.first - 1), std::out_of_range) << c.name;
    EXPECT_THROW(c.touch(state, c.last + 1), std::out_of_range) << c.name;
  }
}

// Writes through the named accessors and reads through stockData, which proves that they share
// storage. Year 1 lands in column 5 and year 61 in column 65, the last one.
TEST(GameState, PriceHistoryOfYearYIsColumnYPlusFour) {
  GameState state;
  state.priceHistory(7, 1) = 11;
  state.priceHistory(7, 61) = 22;
  EXPECT_EQ(state.stockData(7, 5), 11.0f);
  EXPECT_EQ(state.stockData(7, 65), 22.0f);
  // Price and outlook sit in columns 1 and 4, ahead of the history, so writing them leaves the
  // years alone.
  state.price(7) = 3;
  state.outlook(7) = 4;
  EXPECT_EQ(state.stockData(7, 1), 3.0f);
  EXPECT_EQ(state.stockData(7, 4), 4.0f);
}

TEST(GameState, EverythingStartsAtZeroOrEmpty) {
  const GameState state;
  EXPECT_EQ(state.year, 0);
  EXPECT_EQ(state.playerCount, 0);
  EXPECT_EQ(state.wildness, 0.0);
  for (long p = 1; p <= 6; ++p) {
    EXPECT_TRUE(state.playerName[p].empty());
    // The loop takes the addresses of the tables, so those listed here must all have one type.
    for (const auto* figure :
         {&state.cash, &state.netAssetValue, &state.shortCredit, &state.shortPower,
          &state.debtCount, &state.suspension, &state.computerLevel, &state.fundCallMark}) {
      EXPECT_EQ((*figure)[p], 0.0) << p;
    }
    for (long s = 1; s <= 40; ++s) {
      EXPECT_EQ(state.shares(s, p) + state.marginDebt(s, p) + state.averagePrice(s, p) +
                    state.positionShortCredit(s, p),
                0.0);
    }
  }
  // Price, outlook and the price history are columns of stockData, so this sweep covers them too.
  for (long s = 1; s <= 40; ++s) {
    for (long column = 1; column <= 65; ++column) EXPECT_EQ(state.stockData(s, column), 0.0f);
  }
  for (long y = 1; y <= 61; ++y) EXPECT_EQ(state.interestRate[y] + state.marketLevel[y], 0.0f);
}

// A real used as an index is rounded half to even; a table never cuts one down by itself.
template <typename Table, typename Index>
concept IndexesBy = requires(Table& table, Index i) {
  // Only asks whether the expression compiles; nothing is run. A refused index type makes the
  // concept false instead of breaking the build, which lets the test assert the refusal.
  table[i];
};
template <typename Index>
concept PriceBy = requires(GameState& state, Index i) {
  state.price(i);
};
// Row and column are separate parameters, so that a real number can be tried in either place while
// the other stays whole.
template <typename Row, typename Column>
concept HoldingBy = requires(GameState& state, Row r, Column c) {
  state.shares(r, c);
};

TEST(GameState, ARealIndexIsRoundedHalfToEvenBeforeItIsUsed) {
  static_assert(IndexesBy<PlayerTable<double>, int>);
  static_assert(IndexesBy<const PlayerTable<double>, std::int16_t>);
  static_assert(!IndexesBy<PlayerTable<double>, double>);
  static_assert(!IndexesBy<const YearTable<float>, float>);
  static_assert(PriceBy<long> && !PriceBy<float> && !PriceBy<double>);
  static_assert(HoldingBy<int, int> && !HoldingBy<double, int> && !HoldingBy<int, float>);
  // The ties show the rule: 2.5 goes down to 2 and 3.5 up to 4, both even. 2.4999 is no tie and
  // goes to the nearest whole number.
  const std::pair<double, long> cases[] = {{2.5, 2}, {3.5, 4}, {2.4999, 2}, {-0.5, 0}, {39.5, 40}};
  for (const auto& [real, index] : cases) EXPECT_EQ(indexFromReal(real), index) << real;
  GameState state;
  state.price(indexFromReal(2.5)) = 9;
  EXPECT_EQ(state.price(2), 9.0f);
  // NaN has no nearest whole number, so it must be refused before any table sees it.
  EXPECT_THROW(indexFromReal(std::nan("")), std::out_of_range);
}

}  // namespace
}  // namespace bourse
