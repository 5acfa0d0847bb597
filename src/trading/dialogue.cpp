#include "trading/dialogue.hpp"

#include <string>

#include "screen/screen.hpp"
#include "trading/trading.hpp"

namespace bourse::trading {

void drawMarkedStockTable(Game& game, const std::function<bool(int stock)>& marked,
                          int markedForeground, int markedBackground) {
  screen::drawStockTable(game);
  for (int stock = 1; stock <= kStockCount; ++stock) {
    if (!marked(stock)) continue;
    game.console.setColor(markedForeground, markedBackground);
    screen::drawStockRow(game, stock);
  }
}

void showRefusal(Game& game, int column, std::string_view firstLine, std::string_view secondLine) {
  Console& console = game.console;
  screen::drawMessageWindow(game);
  console.setColor(15, 4);
  console.locate(6, column);
  console.printText(firstLine, true);
  emptyLine(console);
  lineAt(console, column, secondLine);
  console.setColor(7, 1);
  console.pause(2);
}

std::optional<int> askTradingPlayer(Game& game, std::string_view prompt) {
  Console& console = game.console;
  lineAt(console, 49, "Which Player # wants to");
  console.locate(std::nullopt, 49);
  const double entry = console.inputNumber(prompt, Precision::Single);
  if (entry < 1 || entry > game.state.playerCount) {
    screen::drawMessageWindow(game);
    return std::nullopt;
  }
  const int player = wholeNumber(entry);
  if (isAutomaticPlayer(game.state, player)) {
    refuseAutomaticPlayer(game);
    return std::nullopt;
  }
  return player;
}

void askHowManySharesOf(Game& game, int stock) {
  Console& console = game.console;
  lineAt(console, 48, "How many shares of");
  console.setColor(15);
  emptyLine(console);
  console.locate(std::nullopt, 48);
  console.printText(game.state.stockName[stock] + " @");
  console.printNumber(game.state.price(stock), true);
  console.setColor(7);
  emptyLine(console);
}

}  // namespace bourse::trading
