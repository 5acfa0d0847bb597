// The valuation: net asset values and short power worked out from the books at today's prices.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "state/state.hpp"
#include "support/test_game.hpp"

namespace bourse {
namespace {

using test::TestGame;

// --- Net asset values and short power
// --------------------------------------------------------------------------

struct NetAssetsCase {
  const char* what;
  std::function<void(GameState&)> holdings;  // for player 1; cash starts at 5000
  double netAssetValue;
  // The same as the net asset value as long as nothing is sold short; the row with a short
  // position shows the two apart, at 5,000 and 0.
  double shortPower;
};

// Makes each row a test of its own, which is reported and can be run separately.
class NetAssets : public ::testing::TestWithParam<NetAssetsCase> {};

TEST_P(NetAssets, RecomputedFromCashHoldingsDebtAndCredit) {
  const NetAssetsCase& c = GetParam();
  TestGame t;
  t.setUpSimpleGame(2);
  c.holdings(t.state());
  // The cases write holdings directly into the books, which values nothing, so both figures are
  // stale until this call.
  updateNetAssets(t.state());
  EXPECT_EQ(t.state().netAssetValue[1], c.netAssetValue) << c.what;
  EXPECT_EQ(t.state().shortPower[1], c.shortPower) << c.what;
  // The other player, holding nothing, stays at his cash.
  EXPECT_EQ(t.state().netAssetValue[2], 5000);
  EXPECT_EQ(t.state().shortPower[2], 5000);
}

// Stocks that a row does not reprice stand at the simple game's 50, so 100 shares add 5,000 to the
// starting cash.
INSTANTIATE_TEST_SUITE_P(
    Valuation, NetAssets,
    ::testing::Values(NetAssetsCase{"long shares at the current price",
                                    [](GameState& s) { s.shares(3, 1) = 100; }, 10000, 10000},
                      NetAssetsCase{"margin debt counts against a holding",
                                    [](GameState& s) {
                                      s.shares(3, 1) = 100;
                                      s.marginDebt(3, 1) = 2500;
                                    },
                                    7500, 7500},
                      NetAssetsCase{"margin debt of a stock no longer held",
                                    [](GameState& s) { s.marginDebt(5, 1) = 300; }, 4700, 4700},
                      NetAssetsCase{"a short position and its credit",
                                    [](GameState& s) {
                                      // The books as a short sale of 100 at 50 leaves them: 7,500
                                      // cash plus 2,500 credit less 5,000 to buy the shares back
                                      // is 5,000, so selling short does not change what the player
                                      // is worth.
                                      s.cash[1] = 7500;
                                      s.shares(2, 1) = -100;
                                      s.shortCredit[1] = 2500;
                                      s.positionShortCredit(2, 1) = 2500;
                                    },
                                    5000, 0},
                      NetAssetsCase{"the running sum is single precision",
                                    [](GameState& s) {
                                      // No cash, so that the sum consists of the two holdings
                                      // alone.
                                      s.cash[1] = 0;
                                      s.price(1) = 16;
                                      // From 2^24 on, neighbouring single-precision numbers are 2
                                      // apart, so 16,777,216 + 1 rounds back to 16,777,216. A sum
                                      // in double precision would give 16,777,217 and fail the
                                      // case.
                                      s.shares(1, 1) = 1048576;  // 2^24 dollars
                                      s.price(2) = 1;
                                      s.shares(2, 1) =
                                          1;  // one more dollar is below single precision there
                                    },
                                    16777216, 16777216},
                      NetAssetsCase{"margin debt is subtracted in single precision too",
                                    [](GameState& s) {
                                      // With no cash the result is the negated debt alone. The
                                      // nearest float to 0.1 is a different number from the double
                                      // 0.1, so the expected value is widened from -0.1f;
                                      // subtracting in double precision would not match it.
                                      s.cash[1] = 0;
                                      s.marginDebt(1, 1) = 0.1;
                                    },
                                    static_cast<double>(-0.1f), static_cast<double>(-0.1f)}));

// --- The parts of a player's figures ------------------------------------------------------------

TEST(Valuation, ThePartsOfANetAssetValueAreItsBooksAtTodaysPrices) {
  TestGame t;
  t.setUpSimpleGame(2);
  GameState& s = t.state();
  test::holdLong(s, 3, 1, 100, 40, 2000);  // 100 shares at 50, 2,000 borrowed
  test::holdLong(s, 4, 1, 20, 50);
  test::holdShort(s, 5, 1, 30, 60);  // 30 short at 50 now, 900 held as credit
  s.marginDebt(6, 1) = 300;          // debt left on a stock sold
  s.cash[1] = 1234.5;
  const PlayerAssets assets = valueAssets(s, 1);
  EXPECT_EQ(assets.cash, 1234.5);
  EXPECT_EQ(assets.longValue, 6000);
  EXPECT_EQ(assets.shortValue, 1500);
  EXPECT_EQ(assets.marginDebt, 2300);
  EXPECT_EQ(assets.shortCredit, 900);
  // The total is the one the valuation stores, and nothing is written.
  const GameState before = s;
  updateNetAssets(s);
  EXPECT_EQ(assets.netAssets, s.netAssetValue[1]);
  EXPECT_EQ(assets.shortPower, s.shortPower[1]);
  EXPECT_EQ(assets.netAssets, 1234.5 + 6000 - 2300 + 900 - 1500);
  EXPECT_EQ(valueAssets(before, 2).netAssets, 5000);
}

// --- The road -------------------------------------------------------------------------------

TEST(Valuation, RecordingTheRoadTakesTodaysValuesAndChangesNoFigure) {
  TestGame t;
  t.setUpSimpleGame(3);
  GameState& s = t.state();
  s.year = 7;
  test::holdLong(s, 2, 2, 10, 50);
  s.cash[3] = -700;
  s.netAssetValue[2] = 1;  // as last drawn: the road takes fresh values, and leaves this one
  recordNetAssets(s);
  EXPECT_EQ(s.netAssetHistoryFirstYear, 7);
  EXPECT_EQ(s.netAssetHistory(7, 1), 5000);
  EXPECT_EQ(s.netAssetHistory(7, 2), 5500);
  EXPECT_EQ(s.netAssetHistory(7, 3), -700);
  EXPECT_EQ(s.netAssetHistory(7, 4), 0);
  EXPECT_EQ(s.netAssetValue[2], 1);
  // A later year adds its step; the road still starts where it began.
  s.year = 8;
  s.cash[1] = 6000;
  recordNetAssets(s);
  EXPECT_EQ(s.netAssetHistoryFirstYear, 7);
  EXPECT_EQ(s.netAssetHistory(8, 1), 6000);
  EXPECT_EQ(s.netAssetHistory(7, 1), 5000);
}

// --- The ranking
// ----------------------------------------------------------------------------------

struct RankingCase {
  const char* what;
  std::vector<double> cash;  // one per player; the last is the computer when `computer`
  bool computer;
  std::vector<const char*> names;  // empty: the test game's names
  std::vector<int> ranking;
};

class Ranking : public ::testing::TestWithParam<RankingCase> {};

TEST_P(Ranking, HighestNetAssetsFirstATieToTheLowerNumber) {
  const RankingCase& c = GetParam();
  TestGame t;
  t.setUpSimpleGame(static_cast<int>(c.cash.size()));
  GameState& s = t.state();
  for (std::size_t i = 0; i < c.cash.size(); ++i) {
    const int p = static_cast<int>(i) + 1;
    s.cash[p] = c.cash[i];
    if (i < c.names.size()) s.playerName[p] = c.names[i];
  }
  if (c.computer) s.computerLevel[s.playerCount] = 3;
  updateNetAssets(s);
  EXPECT_EQ(rankPlayers(s), c.ranking) << c.what;
  // The first is the winner the end of the game names.
  int winner = 1;
  for (int p = 2; p <= s.playerCount; ++p) {
    if (toSingle(s.netAssetValue[p]) > toSingle(s.netAssetValue[winner])) winner = p;
  }
  EXPECT_EQ(rankPlayers(s).front(), winner) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Valuation, Ranking,
    ::testing::Values(
        RankingCase{"one player", {-50}, false, {}, {1}},
        RankingCase{"six players in no order",
                    {300, 9000, 100, 7000, 8000, 200},
                    false,
                    {},
                    {2, 5, 4, 1, 6, 3}},
        RankingCase{
            "a tie goes to the lower number", {4000, 6000, 6000, 4000}, false, {}, {2, 3, 1, 4}},
        RankingCase{"all tied", {5000, 5000, 5000}, false, {}, {1, 2, 3}},
        // 100,000,001 and 100,000,002 are the same single: a tie, as for the winner.
        RankingCase{
            "values equal in single precision tie", {100000001, 100000002}, false, {}, {1, 2}},
        RankingCase{
            "negative net assets rank below zero", {-10, 0, -5000, 1}, false, {}, {4, 2, 1, 3}},
        RankingCase{"the computer takes part", {1000, 2000, 9000}, true, {}, {3, 2, 1}},
        RankingCase{"fund investors take part",
                    {1000, 3000, 2000},
                    false,
                    {"Fast", "Ann", "Income"},
                    {2, 3, 1}}));

// The short credit against the sum of the positions' credits: exact in an ordinary account, to a
// few units in the last place of its largest figure in a huge one.
struct CreditCase {
  const char* what;
  double cash;
  double credit;
  double position1;
  double position2;
  bool balances;
};

class CreditBalance : public ::testing::TestWithParam<CreditCase> {};

TEST_P(CreditBalance, WithinFourUnitsInTheLastPlaceOfTheLargestFigure) {
  const CreditCase& c = GetParam();
  GameState s;
  s.playerCount = 1;
  s.cash[1] = c.cash;
  s.shortCredit[1] = c.credit;
  s.positionShortCredit(3, 1) = c.position1;
  s.positionShortCredit(17, 1) = c.position2;
  EXPECT_EQ(shortCreditBalances(s, 1), c.balances) << c.what;
}

// A unit in the last place of 9.266614465e20 is 131,072 dollars.
constexpr double kHugeCash = 9.266614465e20;
constexpr double kUnit = 131072;

INSTANTIATE_TEST_SUITE_P(
    Valuation, CreditBalance,
    ::testing::Values(
        CreditCase{"an ordinary account", 5000, 1000, 600, 400, true},
        CreditCase{"a dollar out in an ordinary account", 5000, 1001, 600, 400, false},
        CreditCase{"a cent out in an ordinary account", 5000, 1000.01, 600, 400, false},
        CreditCase{"nothing short", 5000, 0, 0, 0, true},
        // A huge account whose positions were all bought back: what is left over is the
        // rounding of the sums it went through.
        CreditCase{"two units left over", kHugeCash, 2 * kUnit, 0, 0, true},
        CreditCase{"four units left over", kHugeCash, 4 * kUnit, 0, 0, true},
        CreditCase{"five units left over", kHugeCash, 5 * kUnit, 0, 0, false},
        CreditCase{"a million left over", kHugeCash, 1e6, 0, 0, false},
        CreditCase{"huge positions", 0, 3e20 + kUnit, 1e20, 2e20, true},
        CreditCase{"huge positions a tenth out", 0, 3.3e20, 1e20, 2e20, false}));

}  // namespace
}  // namespace bourse
