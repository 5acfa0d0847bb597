// The valuation: net asset values and short power worked out from the books at today's prices.
#include <gtest/gtest.h>

#include <functional>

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

}  // namespace
}  // namespace bourse
