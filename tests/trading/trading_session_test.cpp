// Long sessions of made-up answers: whatever is typed, the trading actions leave a sound state
// and, at unchanged prices, the players' net assets as they were.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "console/scripted_terminal.hpp"
#include "support/invariants.hpp"
#include "trading/trading.hpp"
#include "trading_game.hpp"

namespace bourse {
namespace {

using test::TradingGame;

// Answers drawn from entries that matter to the dialogues: players, stocks in and out of range,
// all-entries, odd and round lots, fractions, counts of -10 and below, and stray keys.
class MadeUpAnswers {
 public:
  explicit MadeUpAnswers(unsigned seed) : random_(seed) {}
  std::optional<std::string> next() {
    if (keys_.empty()) {
      static const std::vector<std::string> kTokens = {
          "1\n",         "2\n",   "3\n",    "0\n",  "-1\n", "-9\n", "-10\n", "-25\n",
          "5\n",         "10\n",  "12.5\n", "15\n", "20\n", "50\n", "100\n", "1000\n",
          "41\n",        "1.5\n", "1",      "2",    "3",    "4",    "x",     "\n",
          "<Backspace>", "1e3\n", "2,3\n",  "<F5>", "",
      };
      std::uniform_int_distribution<std::size_t> pick(0, kTokens.size() - 1);
      for (std::string& key : parseKeyScript(kTokens[pick(random_)])) {
        keys_.push_back(std::move(key));
      }
      if (keys_.empty()) keys_.push_back("3");
    }
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
  }

 private:
  std::mt19937 random_;
  std::deque<std::string> keys_;
};

std::vector<std::string> tradingFaults(const GameState& state) {
  std::vector<std::string> faults;
  for (const std::string& fault : test::stateFaults(state)) {
    if (fault.find("fundComponent") == std::string::npos) faults.push_back(fault);
  }
  for (int p = 1; p <= state.playerCount; ++p) {
    for (int s = 1; s <= kStockCount; ++s) {
      if (state.marginDebt(s, p) < 0) faults.push_back("negative margin debt");
      if (state.shares(s, p) < 0 && state.marginDebt(s, p) != 0) {
        faults.push_back("margin debt on a short position");
      }
      if (state.shares(s, p) >= 0 && state.positionShortCredit(s, p) != 0) {
        faults.push_back("short credit without a short position");
      }
    }
  }
  return faults;
}

TEST(TradingSession, MadeUpAnswersKeepTheStateSoundAndTheNetAssets) {
  bool longs = false, shorts = false, margin = false;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    TradingGame t(3);
    t.state().price(1) = 0;
    t.state().price(2) = 7;
    t.state().price(3) = 49;
    t.state().price(4) = 1;
    MadeUpAnswers answers(seed);
    t.terminal.setAnswerSource([&] { return answers.next(); });
    std::mt19937 pickAction(seed);
    for (int action = 0; action < 150; ++action) {
      std::vector<double> before;
      for (int p = 1; p <= 3; ++p) before.push_back(test::netAssetsOf(t.state(), p));
      switch (pickAction() % 3) {
        case 0:
          trading::openPosition(t.game);
          break;
        case 1:
          trading::closePosition(t.game);
          break;
        default:
          trading::payOffMargin(t.game);
          break;
      }
      const std::vector<std::string> faults = tradingFaults(t.state());
      ASSERT_TRUE(faults.empty()) << "seed " << seed << ", action " << action << ": "
                                  << faults.front();
      ASSERT_TRUE(test::screenFaults(t.console.grid()).empty()) << "seed " << seed;
      for (int p = 1; p <= 3; ++p) {
        // A sale keeps the rest of a margin debt in whole dollars, which can only lower it.
        const double after = test::netAssetsOf(t.state(), p);
        ASSERT_GE(after, before[p - 1] - 1e-6) << "seed " << seed << ", action " << action;
        ASSERT_LT(after, before[p - 1] + 1) << "seed " << seed << ", action " << action;
        for (int s = 1; s <= kStockCount; ++s) {
          longs = longs || t.state().shares(s, p) > 0;
          shorts = shorts || t.state().shares(s, p) < 0;
          margin = margin || t.state().marginDebt(s, p) > 0;
        }
      }
    }
  }
  // The answers do reach the bookings.
  EXPECT_TRUE(longs);
  EXPECT_TRUE(shorts);
  EXPECT_TRUE(margin);
}

}  // namespace
}  // namespace bourse
