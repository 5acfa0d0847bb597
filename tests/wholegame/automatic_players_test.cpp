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

namespace bourse::test {
namespace {

// One trade as the message window showed it, with the figures before and after it.
struct ShownTrade {
  int player = 0;
  int stock = 0;
  double count = 0;  // shares bought, or shares shorted as a negative count
  bool onMarginShown = false;
  GameState before;
  GameState after;
};

double sumOfPositionCredit(const GameState& s, int p) {
  double sum = 0;
  for (int stock = 1; stock <= kStockCount; ++stock) sum += s.positionShortCredit(stock, p);
  return sum;
}

// Watches every presented screen for "<name> bought" or "<name> shorted" in the message window
// and books each new one against the state it changed.
class TradeWatch {
 public:
  TradeWatch(WatchedGame& game, std::vector<int> players) : game_(game), players_(players) {
    game.terminal.onPresent = [this](const ScreenGrid& grid) { look(grid); };
  }
  void startOfTurn(const GameState& s) { last_ = s; }

  std::vector<ShownTrade> trades;
  std::vector<std::string> faults;
  bool thinkingShown = false;  // "Still thinking...." after a trade

 private:
  void look(const ScreenGrid& grid) {
    const GameState& s = game_.game.state;
    if (gridHas(grid, "Still thinking....")) thinkingShown = true;
    for (int p : players_) {
      const std::string name = s.playerName[p];
      const std::string line = grid.rowText(3);
      for (const char* verb : {" bought", " shorted"}) {
        const std::size_t at = line.find(name + verb);
        if (at == std::string::npos || name.empty()) continue;
        if (!holdingsChanged(s, p)) continue;  // the same message presented again
        ShownTrade trade;
        trade.player = p;
        trade.count = std::atof(line.c_str() + at + name.size() + std::string(verb).size());
        if (std::string(verb) == " shorted") trade.count = -trade.count;
        trade.onMarginShown = grid.rowText(8).find("(On Margin)") != std::string::npos;
        trade.before = last_;
        trade.after = s;
        check(trade, grid);
        trades.push_back(trade);
        last_ = s;
      }
    }
  }

  bool holdingsChanged(const GameState& s, int p) const {
    for (int stock = 1; stock <= kStockCount; ++stock) {
      if (s.shares(stock, p) != last_.shares(stock, p)) return true;
    }
    return false;
  }

  void fault(const std::string& what, const ScreenGrid& grid) {
    faults.push_back(what + "\n" + gridText(grid));
  }

  void check(ShownTrade& trade, const ScreenGrid& grid) {
    const GameState& a = trade.before;
    const GameState& b = trade.after;
    const int p = trade.player;
    int changed = 0;
    for (int stock = 1; stock <= kStockCount; ++stock) {
      if (b.shares(stock, p) != a.shares(stock, p)) {
        ++changed;
        trade.stock = stock;
      }
    }
    if (changed != 1) return fault("one trade changed " + std::to_string(changed) + " stocks", grid);
    const int s = trade.stock;
    const double delta = b.shares(s, p) - a.shares(s, p);
    if (delta != trade.count) {
      fault("the message shows " + std::to_string(trade.count) + " shares, the books " +
                std::to_string(delta),
            grid);
    }
    if (std::fabs(delta) < 10 || std::fmod(delta, 10) != 0) {
      fault("a trade of " + std::to_string(delta) + " shares, not round lots", grid);
    }
    if (grid.rowText(7).find(b.stockName[s] + ".") == std::string::npos) {
      fault("the message does not name " + b.stockName[s], grid);
    }
    const double debtAdded = b.marginDebt(s, p) - a.marginDebt(s, p);
    const double creditAdded = b.positionShortCredit(s, p) - a.positionShortCredit(s, p);
    if (trade.onMarginShown != (debtAdded > 0)) fault("\"(On Margin)\" and the debt disagree", grid);
    if (debtAdded > 0 && std::fabs(debtAdded - b.price(s) * delta / 2) > 1e-6) {
      fault("margin debt of " + std::to_string(debtAdded) + " for half the price", grid);
    }
    // The cash pays for the shares less what is borrowed, or takes half of a short sale.
    const double expectedCash = a.cash[p] - b.price(s) * delta + debtAdded - creditAdded;
    if (std::fabs(b.cash[p] - expectedCash) > 1e-6 * (1 + std::fabs(expectedCash))) {
      fault("cash " + std::to_string(b.cash[p]) + " where " + std::to_string(expectedCash) +
                " was due",
            grid);
    }
    if (delta < 0 && std::fabs(creditAdded - b.price(s) * -delta / 2) > 1e-6) {
      fault("the short sale booked a credit of " + std::to_string(creditAdded), grid);
    }
    const double sum = sumOfPositionCredit(b, p);
    if (std::fabs(b.shortCredit[p] - sum) > 1e-6 * (1 + std::fabs(sum))) {
      fault("short credit " + std::to_string(b.shortCredit[p]) + " but the positions hold " +
                std::to_string(sum),
            grid);
    }
    for (const std::string& broken : stateFaults(b)) fault(broken, grid);
  }

  WatchedGame& game_;
  std::vector<int> players_;
  GameState last_;
};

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
