// F3: a player sells shares he holds long or buys back shares he holds short, as often as he
// likes until he chooses "3) No action now".  The settlement also sends a player here to raise
// cash (the forced sale): the same menu, without the question which player is meant.
#include <cmath>
#include <cstdlib>
#include <optional>

#include "screen/screen.hpp"
#include "trading/internal.hpp"
#include "trading/trading.hpp"

namespace bourse::trading {

namespace {

// "You now own" and the shares left in the plain number form; a count whose plain form would
// run past the window's edge (sixteen digits and a power of ten) in the short form.
std::string holdingLeft(double shares) {
  std::string line = "You now own" + plainNumber(shares);
  if (line.size() > kReportRoom) line = "You now own " + shortNumber(shares, kReportRoom - 12);
  return line;
}

bool isWholeNumber(double x) {
  return floorOf(x) == x;
}

// Only whole counts of ten and more can be closed; an all-entry (between -10 and 0) is not
// refused here, and a count of -10 or less has its own refusal.  A fractional count (12.5) would
// leave fractional shares.
bool isOddLot(double count) {
  return count > 0 && (count < kRoundLot || !isWholeNumber(count));
}

void afterTrade(Game& game) {
  game.console.pause(3);
  screen::drawStockTable(game);
}

// The sale dialogue; returns to the menu.
void sell(Game& game, int player) {
  Console& console = game.console;
  GameState& state = game.state;
  for (;;) {
    screen::blankLeftPanel(game);
    drawMarkedStockTable(
        game, [&](int s) { return state.shares(s, player) > 0; }, 7, 1);
    screen::drawMessageWindow(game);
    console.setColor(7);
    console.locate(5, 48);
    console.printText("You own the highlighted shares.", true);
    emptyLine(console);
    const double stockEntry = askStockNumber(game, "to sell (0 exits)");
    if (stockEntry == 0) {
      screen::drawStockTable(game);
      return;
    }
    if (stockEntry < 1 || stockEntry > kStockCount) continue;
    const int stock = wholeNumber(stockEntry);
    const double price = state.price(stock);
    const double& shares = state.shares(stock, player);

    emptyLine(console);
    emptyLine(console);
    console.locate(std::nullopt, 48);
    console.printText(pictured("You own ###########,", shares, kReportRoom - 8));
    console.printText(" shares.", true);
    emptyLine(console);
    double count = askShareCount(game, stock, "do you want to sell?", "(0 exits)");

    if (refusedNegativeCount(game, count)) continue;
    if (isOddLot(count)) {
      roundLotWarning(game);
      continue;
    }
    if (count > -kRoundLot && count < 0) count = shares > 0 ? shares : 0;  // everything held
    if (count == 0) {
      screen::drawMessageWindow(game);
      screen::drawStockTable(game);
      return;
    }
    if (count > shares) {
      showRefusal(game, 49, "You do not have that many", "shares of " + state.stockName[stock]);
      continue;
    }

    const double change = count;
    const auto booking = [&](GameState& books) { ledger::sell(books, player, stock, change); };
    if (refusedAsTooLarge(game, player, booking)) continue;
    booking(state);
    noteBooked(game);

    reportTrade(game,
                {.player = std::nullopt,
                 .headline = pictured("You sold ###########,", change, kReportRoom - 7) + " shares",
                 .details =
                     [&](Console& c) {
                       emptyLine(c);
                       lineAt(c, 48, "of " + state.stockName[stock] + " for");
                       emptyLine(c);
                       c.locate(std::nullopt, 48);
                       emptyLine(c);
                       c.locate(std::nullopt, 48);
                       c.printText(pictured("$#################.", toSingle(price * change)), true);
                     },
                 .holding = holdingLeft(shares),
                 .worth = shares * price});
    updateNetAssets(game.state);
    screen::drawAssetsBox(game);

    afterTrade(game);
    return;
  }
}

// How many shares the all-entry of a buy-back takes, for a stock held short; 0 when nothing is
// to be bought.
double mostSharesToBuyBack(const GameState& state, int player, int stock) {
  const double price = state.price(stock);
  const double cash = state.cash[player];
  const double shares = state.shares(stock, player);
  const double position = std::abs(shares);

  if (cash < shares * price) {
    // Cash below minus the value of the position: the most round lots that cash and the whole
    // short credit pay for, at most the whole position.
    double lots = position;
    if (price != 0) {
      lots = kRoundLot * floorOf((cash + state.shortCredit[player]) / (price * kRoundLot));
      if (lots > position) lots = position;
    }
    return lots < kRoundLot ? 0 : lots;
  }

  // The net cost of a share is its price less the credit it frees, in whole dollars.
  const double netCost = floorOf(price - state.positionShortCredit(stock, player) / position + 0.5);
  double lots = position;
  if (lots * netCost < cash) return lots;
  if (netCost * kRoundLot < cash) lots = kRoundLot * floorOf(cash / (netCost * kRoundLot));
  return lots;
}

// The buy-back dialogue; returns to the menu.
void buyBack(Game& game, int player) {
  Console& console = game.console;
  GameState& state = game.state;
  for (;;) {
    screen::blankLeftPanel(game);
    drawMarkedStockTable(
        game, [&](int s) { return state.shares(s, player) < 0; }, 1, 7);
    screen::drawMessageWindow(game);
    console.setColor(7);
    console.locate(5, 48);
    console.printText("You are short the highlighted", true);
    lineAt(console, 48, "shares.");
    emptyLine(console);
    const double stockEntry = askStockNumber(game, "to buy back (0 exits)");
    if (stockEntry == 0) {
      screen::drawMessageWindow(game);
      screen::drawStockTable(game);
      return;
    }
    if (stockEntry < 1 || stockEntry > kStockCount) continue;
    const int stock = wholeNumber(stockEntry);
    const double price = state.price(stock);
    const double& shares = state.shares(stock, player);

    emptyLine(console);
    console.locate(std::nullopt, 48);
    console.printText(pictured("You are short #############,", std::abs(shares)), true);
    lineAt(console, 50, " shares.");
    emptyLine(console);
    const double count = askShareCount(game, stock, "do you want to buy back", "(0 exits)");

    if (refusedNegativeCount(game, count)) continue;
    if (isOddLot(count)) {
      roundLotWarning(game);
      continue;
    }
    if (count == 0) {
      screen::drawMessageWindow(game);
      screen::drawStockTable(game);
      return;
    }
    if (count > 0 && count > std::abs(shares)) {
      showRefusal(game, 49, "You are not short that many",
                  "shares of " + state.stockName[stock] + ".");
      continue;
    }
    double bought = count;
    if (count > -kRoundLot && count < 0) {
      bought = shares < 0 ? mostSharesToBuyBack(state, player, stock) : 0;
      if (bought == 0) {
        if (shares < 0) {
          showRefusal(game, 49, "Your cash and short credit", "do not cover ten shares.");
        }
        screen::drawMessageWindow(game);
        screen::drawStockTable(game);
        return;
      }
    } else if (shares > 0) {
      continue;  // a long holding: nothing to buy back
    }

    // The cash test counts the player's whole short credit as money on hand.
    if (bought * price > state.cash[player] + state.shortCredit[player]) {
      showRefusal(game, 49, "You do not have enough", "cash for that!");
      continue;
    }

    const auto booking = [&](GameState& books) { ledger::buyBack(books, player, stock, bought); };
    if (refusedAsTooLarge(game, player, booking)) continue;
    booking(state);
    noteBooked(game);

    reportTrade(game, {.player = std::nullopt,
                       .headline = pictured("You bought back ############,", toSingle(bought)),
                       .details =
                           [&](Console& c) {
                             emptyLine(c);
                             lineAt(c, 48, "shares of " + state.stockName[stock] + ".");
                           },
                       .holding = pictured("You are now short ############,", -shares),
                       .worth = -shares * price});
    updateNetAssets(game.state);
    screen::drawAssetsBox(game);

    afterTrade(game);
    return;
  }
}

// The menu, for a player already chosen; returns when he chooses "3" or may not trade.
void closingMenu(Game& game, int player) {
  Console& console = game.console;
  GameState& state = game.state;
  for (;;) {
    screen::drawMessageWindow(game);
    console.locate(5, 48);
    console.setColor(3);
    if (state.suspension[player] > 0) {
      console.printText("You have been suspended", true);
      lineAt(console, 50, "from trading.");
      console.refusalPause(2.5);
      return;
    }
    // The forced sale does not ask the player prompt's question, so ask it here.
    if (isComputerPlayer(state, player)) {
      refuseAutomaticPlayer(game);
      return;
    }
    console.printText(state.playerName[player] + ", do you want to:", true);
    emptyLine(console);
    lineAt(console, 55, "1) Sell");
    emptyLine(console);
    lineAt(console, 55, "2) Buy back shorts");
    emptyLine(console);
    lineAt(console, 55, "3) No action now");

    std::string key;
    while (key != "1" && key != "2" && key != "3") key = console.waitKey();
    if (key == "3") {
      screen::drawMessageWindow(game);
      return;
    }
    if (key == "1") sell(game, player);
    if (key == "2") buyBack(game, player);
  }
}

}  // namespace

void closePosition(Game& game) {
  closePosition(game, 0);
}

void closePosition(Game& game, int forcedPlayer) {
  Console& console = game.console;
  GameState& state = game.state;
  console.setColor(7, 1);
  console.locate(5, 49);
  if (forcedPlayer >= 1 && forcedPlayer <= state.playerCount) {
    screen::blankLeftPanel(game);
    screen::drawStockTable(game);
    closingMenu(game, forcedPlayer);
    return;
  }

  if (const std::optional<int> player = askPlayer(game, "close a position", PlayerAsked::Trader)) {
    closingMenu(game, *player);
  }
}

}  // namespace bourse::trading
