// The automatic players in whole games: a level-6 computer opponent trading over three year ends
// beside two people, and the fund investors putting their cash into their funds at F5.  Their
// trades are read off the message window while it shows them, and checked against the books.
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

TEST(ComputerOpponent, AWizardTradesBesideTwoPeopleOverThreeYearEndsAndItsBooksBalance) {
  WatchedGame game(3000);
  GamePlayer player(game.console, game.game.state, game.scripted);
  TwoTraders traders;
  TradeWatch watch(game, {3});
  std::vector<std::string> yearFaults;
  player.typeAhead("2\nAnn\nBob\ny\n6\n10\n\n1000\n");
  player.planTrades = [&](const GameState& s) { return traders.plan(s); };
  player.atF5 = [&](const GameState& s) { watch.startOfTurn(s); };
  player.atMainScreen = [&](const GameState& s) {
    traders.runChecks(s);
    for (int p = 1; p <= s.playerCount; ++p) {
      if (std::fabs(s.shortCredit[p] - sumOfPositionCredit(s, p)) > 1e-6) {
        yearFaults.push_back("year " + std::to_string(s.year) + ": short credit of player " +
                             std::to_string(p) + " off its positions");
      }
    }
  };
  player.yearEndsToPlay = 3;

  EXPECT_EQ(playFromStart(game.game, 99), Ending::KeysRanOut);
  const GameState& s = game.game.state;
  ASSERT_EQ(s.playerCount, 3);
  EXPECT_EQ(s.computerLevel[3], 6);
  EXPECT_EQ(s.year, 4);
  EXPECT_EQ(player.pressAnyKeyWaits, 3);
  EXPECT_TRUE(player.unknownWaits.empty()) << player.unknownWaits.front();
  EXPECT_TRUE(watch.thinkingShown);
  EXPECT_TRUE(yearFaults.empty()) << yearFaults.front();
  for (const std::string& fault : watch.faults) ADD_FAILURE() << fault;

  // The computer traded, and in more than one year.
  ASSERT_FALSE(watch.trades.empty());
  EXPECT_NE(watch.trades.front().before.year, watch.trades.back().before.year);
  for (const ShownTrade& trade : watch.trades) EXPECT_EQ(trade.player, 3);
}

TEST(FundInvestors, FastSafeAndIncomePutTheirCashIntoTheirFundsAtF5AndFastInLowerCaseDoesNot) {
  WatchedGame game(5000);
  GamePlayer player(game.console, game.game.state, game.scripted);
  TradeWatch watch(game, {1, 2, 3, 4});
  player.typeAhead("4\nFast\nSafe\nIncome\nfast\nn\n5\n\n2000\n");
  player.atF5 = [&](const GameState& s) { watch.startOfTurn(s); };
  player.yearEndsToPlay = 2;

  EXPECT_EQ(playFromStart(game.game, 31337), Ending::KeysRanOut);
  EXPECT_TRUE(player.unknownWaits.empty()) << player.unknownWaits.front();
  for (const std::string& fault : watch.faults) ADD_FAILURE() << fault;

  // In the first year each investor buys its own fund, in that order, with all the lots its
  // cash pays for.
  std::vector<int> firstYearBuyers;
  for (const ShownTrade& trade : watch.trades) {
    EXPECT_EQ(trade.stock, 37 + trade.player) << "player " << trade.player;
    EXPECT_GT(trade.count, 0);
    const float price = trade.before.price(trade.stock);
    const double g = trade.stock != 38 && price < 1 ? -1 : 0;
    EXPECT_EQ(trade.count, 10 * std::floor(trade.before.cash[trade.player] / ((price + g) * 10)));
    EXPECT_LT(trade.after.cash[trade.player], (price + g) * 10);
    if (trade.before.year == 1) firstYearBuyers.push_back(trade.player);
  }
  EXPECT_EQ(firstYearBuyers, (std::vector<int>{1, 2, 3}));
  const GameState& s = game.game.state;
  for (int stock = 1; stock <= kStockCount; ++stock) EXPECT_EQ(s.shares(stock, 4), 0);
}

}  // namespace
}  // namespace bourse::test
