// F2: a player buys for cash, buys on margin or sells short, in round lots of ten shares, as
// often as he likes until he chooses "4) No trade now".
#include <cmath>
#include <cstdlib>
#include <optional>

#include "screen/screen.hpp"
#include "trading/internal.hpp"
#include "trading/trading.hpp"

namespace bourse::trading {

namespace {

constexpr int kCashPurchase = 1;
constexpr int kMarginPurchase = 2;

bool isRoundLot(double count) {
  return floorOf(count / kRoundLot) == count / kRoundLot;
}

// Buying a stock held short, or shorting one held long, would divide the average price by zero
// or leave the old position's credit or debt behind: the player must close it first.
bool refusedForOppositePosition(Game& game, int player, int stock, bool buying) {
  const double held = game.state.shares(stock, player);
  const bool opposite = buying ? held < 0 : held > 0;
  if (!opposite) return false;
  Console& console = game.console;
  screen::drawMessageWindow(game);
  console.setColor(15, 4);
  if (held < 0) {
    console.locate(5, 48);
    console.printText("Close your short position", true);
    console.locate(6, 50);
    console.printText("first.", true);
  } else {
    console.locate(5, 48);
    console.printText("Sell your shares of this", true);
    console.locate(6, 50);
    console.printText("stock first.", true);
  }
  console.refusalPause(2);
  console.setColor(7, 1);
  return true;
}

// The stock question of a purchase or a short sale on a cleared window: the player's name on
// row 3, the question from row 5; returns the entry.
double askWhichStock(Game& game, int player, std::string_view prompt) {
  Console& console = game.console;
  screen::drawMessageWindow(game);
  console.setColor(7);
  console.locate(3, 48);
  console.printText(game.state.playerName[player], true);
  console.locate(5, 48);
  return askStockNumber(game, prompt);
}

// One purchase dialogue, for cash (mode 1) or on margin (mode 2); returns to the trade menu.
void purchase(Game& game, int player, int mode) {
  Console& console = game.console;
  GameState& state = game.state;
  for (;;) {
    const double stockEntry = askWhichStock(game, player, "to buy (0 exits)");
    if (stockEntry < 0 || stockEntry > kStockCount) continue;
    const int stock = wholeNumber(stockEntry);
    if (stock == 0) return;

    const double price = state.price(stock);
    if (price < 1) {
      emptyLine(console);
      console.setColor(15, 4);
      lineAt(console, 48, "That stock is bankrupt!");
      lineAt(console, 48, "You cannot purchase it.");
      console.refusalPause(2);
      continue;
    }
    if (mode == kMarginPurchase && price < kMarginFloor) {
      emptyLine(console);
      console.setColor(15, 4);
      lineAt(console, 48, "You cannot purchase stock");
      lineAt(console, 48, "below 10 on margin.");
      console.refusalPause(2);
      continue;
    }
    if (refusedForOppositePosition(game, player, stock, true)) return;

    emptyLine(console);
    emptyLine(console);
    double count = askShareCount(game, stock, "", "do you want (0 exits)");
    if (count == 0) {
      screen::drawMessageWindow(game);
      return;
    }

    // A count between -10 and 0 asks for as many round lots as the cash pays for.
    if (count > -kRoundLot && count < 0) {
      if (price * kRoundLot < state.cash[player]) {
        count = floorOf(state.cash[player] * mode / (price * kRoundLot)) * kRoundLot;
      } else {
        count = 1'000'000;  // more than the cash pays for: the cash test refuses it
      }
    }

    if (count > 0 && state.cash[player] < price * count / mode) {
      showRefusal(game, 48, "You do not have enough", "cash for that many shares!");
      continue;
    }
    if (refusedNegativeCount(game, count)) continue;
    if (!isRoundLot(count)) {
      roundLotWarning(game);
      continue;
    }

    const auto booking = [&](GameState& books) {
      if (mode == kMarginPurchase) {
        ledger::buyOnMargin(books, player, stock, count);
      } else {
        ledger::buy(books, player, stock, count);
      }
    };
    if (refusedAsTooLarge(game, player, booking)) continue;
    booking(state);
    noteBooked(game);
    const double shares = state.shares(stock, player);

    reportTrade(game,
                {.player = player,
                 .headline = pictured("You bought #######,", count, kReportRoom - 7) + " shares",
                 .details =
                     [&](Console& c) {
                       emptyLine(c);
                       c.locate(std::nullopt, 48);
                       c.printText("of " + state.stockName[stock]);
                       if (mode == kMarginPurchase) {
                         emptyLine(c);
                         c.locate(std::nullopt, 50);
                         c.setColor(14);
                         c.printText("on margin");
                       }
                       c.setColor(12);
                       c.printText(".", true);
                     },
                 .holding = pictured("You now own ############,", shares),
                 .worth = shares * price});

    updateNetAssets(game.state);
    screen::drawAssetsBox(game);
    console.pause(3);
    return;
  }
}

// One short-sale dialogue; returns to the trade menu.
void shortSale(Game& game, int player) {
  Console& console = game.console;
  GameState& state = game.state;
  for (;;) {
    const double stockEntry = askWhichStock(game, player, "to short (0 exits)");
    if (stockEntry == 0) return;
    if (stockEntry < 1 || stockEntry > kStockCount) continue;
    const int stock = wholeNumber(stockEntry);
    // Cheap stocks may be shorted.
    if (refusedForOppositePosition(game, player, stock, false)) return;

    const double price = state.price(stock);
    emptyLine(console);
    emptyLine(console);
    double count = askShareCount(game, stock, "", "do you want to short");
    if (count == 0) {
      screen::drawMessageWindow(game);
      return;
    }

    // A stock priced 0 cannot be sold short at all: the sale would be worth nothing, pass the
    // credit test for any count and leave a position that no short power ever covered.  The
    // stock is asked for again.
    if (price <= 0) {
      showRefusal(game, 49, "That stock has no price", "to sell short at.");
      continue;
    }
    // A count between -10 and 0 asks for as many round lots as the short power allows.
    if (count > -kRoundLot && count < 0) {
      count = floorOf((state.shortPower[player] / price + 0.1) / kRoundLot) * kRoundLot;
      // A short power below 0 allows no shares at all: refused below, like a power too small.
      if (count < 0) count = 0;
    }

    if (refusedNegativeCount(game, count)) continue;
    if (!isRoundLot(count)) {
      roundLotWarning(game);
      continue;
    }
    if (count == 0 || (count > 0 && state.shortPower[player] < price * count)) {
      showRefusal(game, 49, "You do not have enough short", "credit for that many shares!");
      continue;
    }

    const auto booking = [&](GameState& books) { ledger::sellShort(books, player, stock, count); };
    if (refusedAsTooLarge(game, player, booking)) continue;
    booking(state);
    noteBooked(game);
    const double shares = state.shares(stock, player);

    reportTrade(
        game, {.player = player,
               .headline = pictured("You shorted ##########,", count, kReportRoom - 7) + " shares",
               .details =
                   [&](Console& c) {
                     emptyLine(c);
                     lineAt(c, 48, "of " + state.stockName[stock] + ".");
                   },
               .holding = pictured("You are now short ############,", -shares),
               .worth = -(shares * price)});

    updateNetAssets(game.state);
    screen::drawAssetsBox(game);
    console.pause(3);
    return;
  }
}

}  // namespace

void openPosition(Game& game) {
  Console& console = game.console;
  GameState& state = game.state;
  console.setColor(7, 1);
  console.locate(5, 49);
  const std::optional<int> chosen =
      askPlayer(game, "take an opening position", PlayerAsked::Trader);
  if (!chosen) return;
  const int player = *chosen;

  for (;;) {
    screen::drawMessageWindow(game);
    console.locate(5, 48);
    console.setColor(3);
    if (state.suspension[player] > 0) {
      console.locate(5, 48);
      console.printText("You have been suspended", true);
      console.locate(6, 50);
      console.printText("from trading.", true);
      console.refusalPause(2.5);
      return;
    }
    console.printText(state.playerName[player] + ", do you want to:", true);
    console.locate(7, 55);
    console.printText("1) Buy", true);
    console.locate(9, 55);
    console.printText("2) Buy on margin", true);
    console.locate(11, 55);
    console.printText("3) Short", true);
    console.locate(13, 55);
    console.printText("4) No trade now", true);

    std::string key;
    while (key != "1" && key != "2" && key != "3" && key != "4") key = console.waitKey();
    if (key == "4") {
      screen::drawMessageWindow(game);
      return;
    }
    if (key == "1") purchase(game, player, kCashPurchase);
    if (key == "2") purchase(game, player, kMarginPurchase);
    if (key == "3") shortSale(game, player);
  }
}

}  // namespace bourse::trading
