// F1: one player's holdings on a screen of their own, with a summary that adds up to his net
// asset value.  Any player may be shown; nothing changes but the refreshed net assets.
#include <cmath>
#include <optional>

#include "screen/screen.hpp"
#include "trading/internal.hpp"
#include "trading/trading.hpp"

namespace bourse::trading {

namespace {

// Stock name, price, average price and share count: the first four columns of a position.
void writePositionStart(Game& game, int stock, int player, double shownShares) {
  Console& console = game.console;
  GameState& state = game.state;
  console.locate(std::nullopt, 1);
  console.printText(state.stockName[stock]);
  console.locate(std::nullopt, 23);
  console.printUsing("####", {state.price(stock)});
  console.locate(std::nullopt, 28);
  console.printUsing("####.#", {state.averagePrice(stock, player)});
  console.locate(std::nullopt, 35);
  console.printUsing("##########,", {shownShares});
}

// The value (or indebtedness) and the gain or loss of a position, ending the row.
void writePositionValue(Game& game, int stock, int player) {
  Console& console = game.console;
  GameState& state = game.state;
  const double shares = state.shares(stock, player);
  const double price = state.price(stock);
  console.locate(std::nullopt, 49);
  console.printUsing("##############,", {shares * price});
  console.locate(std::nullopt, 66);
  console.printUsing("#############,",
                     {shares * price - shares * state.averagePrice(stock, player)}, true);
}

void summaryLine(Console& console, std::string_view label, Number amount) {
  console.locate(std::nullopt, 3);
  console.printText(label);
  console.locate(std::nullopt, 25);
  console.printUsing("##################,", {amount}, true);
}

}  // namespace

void showPortfolio(Game& game) {
  Console& console = game.console;
  GameState& state = game.state;
  screen::drawMessageWindow(game);
  console.setColor(7);
  console.locate(3, 49);
  const std::optional<int> chosen = askPlayer(game, "see his portfolio", PlayerAsked::Anyone);
  if (!chosen) return;
  const int player = *chosen;

  console.setColor(std::nullopt, 3);
  console.clearScreen();
  console.locate(2, 2);
  console.setColor(14, 6);
  console.printText(state.playerName[player], true);
  console.setColor(1, 3);
  emptyLine(console);
  console.setColor(15, 0);
  console.printText(
      "Purchased Stock       Price  Ave        Shares          Value        Gain/Loss  ", true);
  emptyLine(console);
  bool anyShort = false;
  for (int stock = 1; stock <= kStockCount; ++stock) {
    console.setColor(1);
    const double shares = state.shares(stock, player);
    if (shares < 0) anyShort = true;
    if (shares <= 0) continue;
    writePositionStart(game, stock, player, shares);
    writePositionValue(game, stock, player);
    if (state.marginDebt(stock, player) > 0) {
      console.locate(std::nullopt, 6);
      console.setColor(4);
      console.printText("Margined for ");
      console.setColor(14);
      console.printUsing("$###########,", {state.marginDebt(stock, player)}, true);
    }
  }
  emptyLine(console);

  if (anyShort) {
    console.setColor(1, 3);
    emptyLine(console);
    emptyLine(console);
    console.setColor(15, 0);
    console.printText(
        "Shorted Stock         Price  Ave        Shares    Indebtedness       Gain/Loss  ", true);
    emptyLine(console);
    for (int stock = 1; stock <= kStockCount; ++stock) {
      console.setColor(1);
      const double shares = state.shares(stock, player);
      if (shares >= 0) continue;
      writePositionStart(game, stock, player, std::abs(shares));
      writePositionValue(game, stock, player);
      console.locate(std::nullopt, 6);
      console.setColor(4);
      console.printText("Short credit of ");
      console.setColor(14);
      console.printUsing("$##############,", {state.positionShortCredit(stock, player)}, true);
    }
  }

  // Running totals in single precision, rounded at every addition.
  float purchasedAssets = 0;
  float totalMargin = 0;
  float shortedShares = 0;
  for (int stock = 1; stock <= kStockCount; ++stock) {
    const double shares = state.shares(stock, player);
    const double price = state.price(stock);
    if (shares > 0) purchasedAssets = toSingle(purchasedAssets + shares * price);
    totalMargin = toSingle(totalMargin + state.marginDebt(stock, player));
    if (shares < 0) shortedShares = toSingle(shortedShares + shares * price);
  }

  // The summary fits only below a short listing; after a long one it is left out.
  if (console.cursorRow() <= 33) {
    updateNetAssets(game.state);
    emptyLine(console);
    summaryLine(console, "Cash on hand     (+)", state.cash[player]);
    summaryLine(console, "Purchased assets (+)", purchasedAssets);
    summaryLine(console, "Short credits    (+)", state.shortCredit[player]);
    summaryLine(console, "Total margin     (-)", -totalMargin);
    summaryLine(console, "Shorted shares   (-)", shortedShares);
    summaryLine(console, "Net Asset Value", state.netAssetValue[player]);
  }

  console.setColor(4, 0);
  console.locate(43, 32);
  console.printText("Press any Key.");
  console.waitKey();
}

}  // namespace bourse::trading
