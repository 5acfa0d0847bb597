// F4: a player pays back from his cash part or all of the margin debt of one holding.  Any
// player may be chosen, the automatic and the suspended ones included.
#include <optional>

#include "screen/screen.hpp"
#include "trading/internal.hpp"
#include "trading/trading.hpp"

namespace bourse::trading {

void payOffMargin(Game& game) {
  Console& console = game.console;
  GameState& state = game.state;
  console.setColor(7, 1);
  console.locate(5, 49);
  const std::optional<int> chosen = askPlayer(game, "pay some margin debt", PlayerAsked::Anyone);
  if (!chosen) return;
  const int player = *chosen;

  for (;;) {
    // The left panel is drawn over, not blanked: the table covers it row by row.
    drawMarkedStockTable(
        game, [&](int s) { return state.marginDebt(s, player) > 0; }, 7, 1);
    bool anyDebt = false;
    for (int s = 1; s <= kStockCount; ++s) anyDebt = anyDebt || state.marginDebt(s, player) > 0;
    screen::drawMessageWindow(game);

    if (!anyDebt) {
      console.setColor(15, 4);
      console.locate(5, 48);
      console.printText("You do not have any", true);
      lineAt(console, 48, "margin debt.");
      console.refusalPause(5);
      return;
    }

    console.setColor(7);
    console.locate(5, 48);
    console.printText("You have margin on the", true);
    emptyLine(console);
    lineAt(console, 48, "highlighted shares.");
    emptyLine(console);
    lineAt(console, 48, "On which stock # do you");
    emptyLine(console);
    console.locate(std::nullopt, 48);
    const double stockEntry = console.inputNumber("want to pay off margin", Precision::Single);
    if (stockEntry == 0) {
      screen::drawMessageWindow(game);
      return;
    }
    if (stockEntry < 1 || stockEntry > kStockCount) continue;
    const int stock = wholeNumber(stockEntry);
    const double& marginDebt = state.marginDebt(stock, player);

    emptyLine(console);
    emptyLine(console);
    console.locate(std::nullopt, 48);
    console.printText(pictured("You owe $############,", marginDebt), true);
    emptyLine(console);
    lineAt(console, 48, "on this stock.  How much");
    emptyLine(console);
    lineAt(console, 48, "margin do you want to pay");
    console.setColor(7);
    emptyLine(console);
    console.locate(std::nullopt, 48);
    const double amountEntry = console.inputNumber("back", Precision::Single);

    if (amountEntry == 0 || amountEntry < -9) {
      screen::drawMessageWindow(game);
      return;
    }
    if (amountEntry > marginDebt) {
      screen::drawMessageWindow(game);
      console.setColor(15, 4);
      emptyLine(console);
      console.locate(6, 49);
      console.printText("You do not owe that much!", true);
      console.setColor(7, 1);
      console.refusalPause(2);
      continue;
    }

    // The amount paid is a single: the typed amount, or the whole dollars of cash on hand.
    // Only paying everything owed takes the debt itself, to the cent, so that it leaves exactly
    // 0; and no payment takes the debt below 0.
    Number amount = toSingle(amountEntry);
    if (amountEntry < 0) {
      // With cash below 0 there is nothing to pay with: the entry is refused and ends the
      // action like 0.
      if (state.cash[player] < 0) {
        showRefusal(game, 49, "Your cash is below 0: there", "is nothing to pay it with.");
        screen::drawMessageWindow(game);
        return;
      }
      if (marginDebt > state.cash[player]) {
        amount = toSingle(floorOf(state.cash[player]));
      } else {
        amount = marginDebt;
      }
      if (amount.value > marginDebt) amount = marginDebt;
    }

    ledger::payMargin(state, player, stock, amount.value);
    noteBooked(game);

    screen::drawMessageWindow(game);
    console.locate(3, 48);
    console.setColor(12);
    console.printText(pictured("You paid $###########,", amount, kReportRoom - 1));
    console.printText(".", true);
    emptyLine(console);
    lineAt(console, 48, "You now have a margin debt");
    emptyLine(console);
    console.locate(std::nullopt, 48);
    console.printText(pictured("of $############,", marginDebt), true);
    emptyLine(console);
    lineAt(console, 48, "on " + state.stockName[stock] + ".");
    updateNetAssets(game.state);
    screen::drawAssetsBox(game);

    console.pause(5);
    return;
  }
}

}  // namespace bourse::trading
