#include "trading/dialogue.hpp"

#include <string>

#include "screen/screen.hpp"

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

void askHowManySharesOf(Game& game, int stock) {
  Console& console = game.console;
  lineAt(console, 48, "How many shares of");
  console.setColor(15);
  blankLine(console);
  console.locate(std::nullopt, 48);
  console.printText(game.state.stockName[stock] + " @");
  console.printNumber(game.state.price(stock), true);
  console.setColor(7);
  blankLine(console);
}

void blankLeftPanel(Game& game) {
  Console& console = game.console;
  console.locate(1, 1);
  console.setColor(1, 3);
  const std::string blanks(44, ' ');
  for (int row = 1; row <= 41; ++row) console.printText(blanks, true);
}

}  // namespace bourse::trading
