#include "trading/dialogue.hpp"

#include <cstdint>
#include <string>

namespace bourse::trading {

void drawMarkedStockTable(Game& game, const std::function<bool(int stock)>& marked,
                          int markedForeground, int markedBackground) {
  Console& console = game.console;
  GameState& state = game.state;
  console.locate(1, 1);
  console.setColor(12, 1);
  console.printText("  #   Stock Name          Div.    %    Price", true);
  console.locate(2, 1);
  for (int stock = 1; stock <= kStockCount; ++stock) {
    if (marked(stock)) {
      console.setColor(markedForeground, markedBackground);
    } else {
      console.setColor(1, 3);
    }
    // The digits of the number end in column 3.
    console.locate(std::nullopt, stock < 10 ? 2 : 1);
    console.printNumber(static_cast<std::int16_t>(stock));
    console.locate(std::nullopt, 5);
    console.printText(state.stockName[stock]);
    console.locate(std::nullopt, 26);
    console.printUsing("##.##", {state.dividend(stock)});
    console.locate(std::nullopt, 33);
    if (state.price(stock) > 0) {
      const double yield = static_cast<double>(state.dividend(stock)) /
                           static_cast<double>(state.price(stock)) * 100;
      console.printUsing("###.#%", {toSingle(yield)});
    } else {
      console.printUsing("###.#%", {0});
    }
    console.locate(std::nullopt, 40);
    console.printUsing("####", {state.price(stock)}, true);
  }
}

void writeStockAndPrice(Game& game, int stock) {
  Console& console = game.console;
  console.locate(std::nullopt, 48);
  console.printText(game.state.stockName[stock] + " @");
  console.printNumber(game.state.price(stock), true);
}

void blankLeftPanel(Game& game) {
  Console& console = game.console;
  console.locate(1, 1);
  console.setColor(1, 3);
  const std::string blanks(44, ' ');
  for (int row = 1; row <= 41; ++row) console.printText(blanks, true);
}

}  // namespace bourse::trading
