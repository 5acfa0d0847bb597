/*
 * Plays one computer turn on each of 720 random games, 120 seeds at each of six levels, and holds
 * the result against rules that no particular market should break. A game is built from its seed,
 * the state is copied, the turn is played, and the changes between copy and live state are added
 * up stock by stock. The totals must then explain the change in cash and in short credit. A
 * failure reports its seed and level, which are enough to build the same game again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "computer/computer.hpp"
#include "state/state.hpp"
#include "support/invariants.hpp"
#include "turn_fixture.hpp"

namespace bourse {
namespace {

using test::Market;
constexpr int kX = Market::kComputer;

// A market and a computer player drawn from the seed: prices (some below 1), ratings across
// every threshold, cash from deep debt to riches, long, margined and short holdings.
void randomGame(Market& m, unsigned seed, double level) {
  std::mt19937 gen(seed);
  // The order in which draws are made is part of what a seed means: adding or moving a call
  // changes every later value. The distribution's results also depend on the standard library, so
  // a seed may give another game elsewhere.
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
  GameState& s = m.state;
  for (int stock = 1; stock <= kStockCount; ++stock) {
    // Of 100 rolls, 4 give a price of 0, 6 give 1 to 9, 85 give 10 to 400 and 5 give 401 to
    // 20,000.
    const int roll = uniform(0, 99);
    const float price = roll < 4 ? 0.0f
                                 : static_cast<float>(roll < 10   ? uniform(1, 9)
                                                      : roll < 95 ? uniform(10, 400)
                                                                  : uniform(401, 20000));
    // The dividend is up to 15% of the price: a price of 200 and a draw of 75 give 15.
    m.setStock(stock, price, static_cast<float>(price * uniform(0, 150) / 1000.0),
               static_cast<float>(uniform(0, 13)), static_cast<float>(uniform(-5, 15)));
  }
  for (int fund = kFirstFund; fund <= kLastFund; ++fund) {
    for (int slot = 1; slot <= kFundSlots; ++slot) s.fundComponent(slot, fund) = 1;
  }
  s.interestRate[1] = static_cast<std::int16_t>(uniform(3, 16));
  s.computerLevel[kX] = level;
  const int cashRoll = uniform(0, 9);
  s.cash[kX] = cashRoll == 0  ? -uniform(1, 3000)
               : cashRoll < 3 ? uniform(0, 1500)
               : cashRoll < 9 ? uniform(1500, 60000)
                              : uniform(200000, 2000000);
  // Starts at 0 because the loop below adds each short position's credit, keeping the total equal
  // to the sum of its parts.
  s.shortCredit[kX] = 0;
  for (int stock = 1; stock <= kStockCount; ++stock) {
    const int roll = uniform(0, 9);
    const double price = s.price(stock);
    if (roll == 0) {
      s.shares(stock, kX) = 10.0 * uniform(1, 50);
      s.averagePrice(stock, kX) = uniform(1, 300);
      if (uniform(0, 1) == 1) s.marginDebt(stock, kX) = s.shares(stock, kX) * price / 2;
    } else if (roll == 1) {
      s.shares(stock, kX) = -10.0 * uniform(1, 50);
      s.averagePrice(stock, kX) = uniform(1, 300);
      // Half the sale value is held back: 200 shares short at an average of 30 give a credit of
      // 3,000.
      s.positionShortCredit(stock, kX) = -s.shares(stock, kX) * s.averagePrice(stock, kX) / 2;
      s.shortCredit[kX] += s.positionShortCredit(stock, kX);
    }
  }
  // Has to come after cash and holdings are set, or net assets would still be the 5,000 from
  // Market's constructor.
  updateNetAssets(s);  // both players' figures, as the assets box would show them
}

std::string describe(unsigned seed, double level) {
  std::ostringstream out;
  out << "seed " << seed << ", level " << level;
  return out.str();
}

// After any turn the books balance: every dollar the cash lost went into shares (less what was
// borrowed), every dollar it gained came from shares sold short (less the credit held back).
TEST(ComputerTurnProperty, BooksBalanceAndPositionsStaySound) {
  for (double level : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}) {
    for (unsigned seed = 1; seed <= 120; ++seed) {
      SCOPED_TRACE(describe(seed, level));
      Market m;
      randomGame(m, seed, level);
      m.console.randomize(seed);
      const GameState before = m.state;

      computer::playComputerTurn(m.game);

      const GameState& after = m.state;
      EXPECT_EQ(test::stateFaults(after), std::vector<std::string>{});
      EXPECT_EQ(test::screenFaults(m.console.grid()), std::vector<std::string>{});
      EXPECT_EQ(after.computerWorkingLevel, 0);

      double expectedCashChange = 0;
      double creditChange = 0;
      double scale = std::fabs(before.cash[kX]) + 1;
      for (int s = 1; s <= kStockCount; ++s) {
        const double bought = after.shares(s, kX) - before.shares(s, kX);
        const double borrowed = after.marginDebt(s, kX) - before.marginDebt(s, kX);
        const double credit = after.positionShortCredit(s, kX) - before.positionShortCredit(s, kX);
        // A sale gives a negative remainder or -0, and -0 equals 0, so one check serves purchases
        // and short sales.
        EXPECT_EQ(std::fmod(bought, 10.0), 0) << "odd lot of stock " << s;
        EXPECT_GE(borrowed, 0) << "stock " << s;
        EXPECT_GE(credit, 0) << "stock " << s;
        // A holding may change in size during the turn but must keep its sign: long stays long,
        // short stays short.
        if (before.shares(s, kX) > 0) {
          EXPECT_GT(after.shares(s, kX), 0) << "stock " << s;
        }
        if (before.shares(s, kX) < 0) {
          EXPECT_LT(after.shares(s, kX), 0) << "stock " << s;
        }
        if (bought != 0) {
          EXPECT_GE(after.price(s), 1) << "stock " << s;
          EXPECT_TRUE(std::isfinite(after.averagePrice(s, kX))) << "stock " << s;
          EXPECT_GT(after.averagePrice(s, kX), 0) << "stock " << s;
        }
        if (borrowed > 0) {
          EXPECT_EQ(level, 6.0);
          EXPECT_LT(after.interestRate[1], 11);
          EXPECT_GT(after.price(s), 9);
        }
        if (bought < 0) {
          EXPECT_GE(level, 5.0) << "only the wizard sells short";
        }
        if (credit > 0) {
          EXPECT_LT(bought, 0) << "credit without a short sale of stock " << s;
        }
        // Selling 30 short at 50 adds 1,500 less 750 credit, so 750; buying 20 at 50 with 500
        // borrowed takes 500.
        expectedCashChange += -after.price(s) * bought + borrowed - credit;
        creditChange += credit;
        // Rounding error grows with the sums handled, so the tolerance does too; the 1 it starts
        // from keeps it above zero without cash or trades.
        scale += std::fabs(after.price(s) * bought);
      }
      const double cashChange = after.cash[kX] - before.cash[kX];
      EXPECT_NEAR(cashChange, expectedCashChange, 1e-9 * scale);
      EXPECT_NEAR(after.shortCredit[kX] - before.shortCredit[kX], creditChange, 1e-9 * scale);
      // A player who starts in debt is exempt, since the cash may simply stay below 0.
      if (before.cash[kX] >= 0) {
        EXPECT_GE(after.cash[kX], 0);
      }
      for (double v : {after.cash[kX], after.shortPower[kX], after.shortCredit[kX]}) {
        EXPECT_TRUE(std::isfinite(v));
      }
      // The human player is left alone.
      EXPECT_EQ(after.cash[1], before.cash[1]);
      for (int s = 1; s <= kStockCount; ++s) EXPECT_EQ(after.shares(s, 1), before.shares(s, 1));
    }
  }
}

}  // namespace
}  // namespace bourse
