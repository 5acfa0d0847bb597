// Many whole games, one per seed, cycling through no computer opponent and every level from 1 to
// 6, with several wildness and salary settings: two people trade every year for twelve years,
// the computer trades at every F5.  Every trade must book what it said, every shown computer
// trade must match its books, every main screen must find a sound state with the short credit
// of each player equal to the credit of its positions, and every game must reach its end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/invariants.hpp"
#include "wholegame/game_player.hpp"
#include "wholegame/play.hpp"
#include "wholegame/trade_watch.hpp"

namespace bourse::test {
namespace {

std::string setUpKeys(int seed) {
  const int level = seed % 7;
  std::string keys = "2\nAnn\nBob\n";
  keys += level == 0 ? std::string("n\n") : "y\n" + std::to_string(level) + "\n";
  keys += "12\n";
  keys += std::to_string(seed % 10) + "\n";         // wildness, 0 meaning the default 9
  keys += std::to_string(seed * 37 % 3000) + "\n";  // salary
  return keys;
}

// Each player's road: at the first main screen of every year, the step the year end recorded is
// the net asset value the main screen has just worked out (nothing is booked in between), and
// every year from the first holds one; so with the dividends.
struct RoadWatch {
  int yearSeen = 0;
  void check(const GameState& s, std::vector<std::string>& faults) {
    if (s.year == yearSeen) return;
    yearSeen = s.year;
    if (s.netAssetHistoryFirstYear != 1) faults.push_back("the road does not start at year 1");
    for (int p = 1; p <= s.playerCount; ++p) {
      if (s.netAssetHistory(1, p) != 5000) faults.push_back("the road's first step is not $5,000");
      if (s.netAssetHistory(s.year, p) != s.netAssetValue[p]) {
        faults.push_back("year " + std::to_string(s.year) + ", player " + std::to_string(p) +
                         ": the road's step is not the net asset value");
      }
    }
    // The year's dividends, recorded with the road, are the ones the year trades on.
    if (s.dividendHistoryFirstYear != 1) faults.push_back("the dividends do not start at year 1");
    for (int stock = 1; stock <= kStockCount; ++stock) {
      if (s.dividendHistory(s.year, stock) != s.dividend(stock)) {
        faults.push_back("year " + std::to_string(s.year) + ", stock " + std::to_string(stock) +
                         ": the dividend recorded is not the year's");
      }
    }
  }
};

TEST(ManyGames, TwelveYearsOfTradingAtEveryComputerLevelKeepTheBooksStraight) {
  for (int seed = 1; seed <= 28; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    WatchedGame game(1000 + seed);
    GamePlayer player(game.console, game.game.state, game.scripted);
    TwoTraders traders;
    TradeWatch watch(game, {3});
    std::vector<std::string> faults;
    player.typeAhead(setUpKeys(seed));
    player.planTrades = [&](const GameState& s) { return traders.plan(s); };
    player.atF5 = [&](const GameState& s) { watch.startOfTurn(s); };
    RoadWatch road;
    player.atMainScreen = [&](const GameState& s) {
      traders.runChecks(s);
      road.check(s, faults);
      for (const std::string& fault : stateFaults(s)) faults.push_back(fault);
      for (int p = 1; p <= s.playerCount; ++p) {
        const double sum = sumOfPositionCredit(s, p);
        if (std::fabs(s.shortCredit[p] - sum) > 1e-6 * (1 + std::fabs(sum))) {
          faults.push_back("player " + std::to_string(p) + "'s short credit is off its positions");
        }
      }
    };
    player.extensionAnswers = {"0\n"};

    EXPECT_EQ(playFromStart(game.game, seed), Ending::Quit);
    EXPECT_EQ(game.game.state.year, 13);
    EXPECT_EQ(player.pressAnyKeyWaits, 12);
    if (!player.unknownWaits.empty()) faults.push_back("a wait: " + player.unknownWaits.front());
    for (const std::string& fault : watch.faults) faults.push_back(fault);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    if (::testing::Test::HasFailure()) return;  // the first broken game is the one to read
  }
}

// Wild twenty-year games where the players sent to a forced sale do sell: the whole of their
// first long holding, or buy back all they can of their first short one (a refused buy-back is
// left with 0), up to six sales a year.
TEST(ManyGames, WildGamesWherePlayersSentToForcedSalesSellStaySound) {
  int sales = 0;
  for (int seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    WatchedGame game(1000 + seed);
    GamePlayer player(game.console, game.game.state, game.scripted);
    TwoTraders traders;
    std::vector<std::string> faults;
    const int level = seed % 7;
    std::string keys = "2\nAnn\nBob\n";
    keys += level == 0 ? std::string("n\n") : "y\n" + std::to_string(level) + "\n";
    keys += "20\n" + std::to_string(1 + seed % 3) + "\n0\n";
    player.typeAhead(keys);
    player.planTrades = [&](const GameState& s) { return traders.plan(s); };
    int saleYear = 0, salesThisYear = 0;
    player.forcedSaleAnswer = [&](const GameState& s) -> std::string {
      const int p = s.redrawFlag;  // the player the settlement sent to sell
      if (s.year != saleYear) {
        saleYear = s.year;
        salesThisYear = 0;
      }
      if (p < 1 || p > s.playerCount || ++salesThisYear > 6) return "";
      for (int stock = 1; stock <= kStockCount; ++stock) {
        if (s.shares(stock, p) > 0) {
          ++sales;
          return "1" + std::to_string(stock) + "\n-1\n0\n";
        }
      }
      for (int stock = 1; stock <= kStockCount; ++stock) {
        if (s.shares(stock, p) < 0) {
          ++sales;
          return "2" + std::to_string(stock) + "\n-1\n0\n";
        }
      }
      return "";
    };
    RoadWatch road;
    player.atMainScreen = [&](const GameState& s) {
      traders.runChecks(s);
      road.check(s, faults);
      for (const std::string& fault : stateFaults(s)) faults.push_back(fault);
    };
    player.extensionAnswers = {"0\n"};

    EXPECT_EQ(playFromStart(game.game, seed), Ending::Quit);
    EXPECT_EQ(game.game.state.year, 21);
    // The last step, recorded at the year end that ended the game, is the winner's figure.
    for (int p = 1; p <= game.game.state.playerCount; ++p) {
      EXPECT_EQ(game.game.state.netAssetHistory(21, p), game.game.state.netAssetValue[p]);
    }
    if (!player.unknownWaits.empty()) faults.push_back("a wait: " + player.unknownWaits.front());
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(sales, 0) << "no player was ever sent to a forced sale";
}

}  // namespace
}  // namespace bourse::test
