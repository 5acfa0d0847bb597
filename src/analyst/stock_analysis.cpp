// One stock's analysis: its volatility and outlook in words and a recommendation, with the
// analyst's made-up answer one time in ten.
#include <algorithm>
#include <string>

#include "analyst/analyst.hpp"
#include "analyst/internal.hpp"
#include "console/lines.hpp"
#include "screen/screen.hpp"

namespace bourse::analyst {

// The ranges overlap at their ends and are tested in order, each match replacing the one
// before, so that a rating on a boundary takes the lower word (2 is "very stable").
float volatilityIndex(float volatility) {
  const double v = volatility;
  float index = 1;
  if (v < 2) index = 1;
  if (v > 1 && v < 3) index = 2;
  if (v > 2 && v < 4) index = 3;
  if (v > 3 && v < 5) index = 4;
  if (v > 4 && v < 7) index = 5;
  if (v > 6 && v < 8) index = 6;
  if (v > 7 && v < 9) index = 7;
  if (v > 8 && v < 11) index = 8;
  if (v > 10) index = 9;
  return index;
}

// As the volatility, last match counting.  An outlook of exactly -1 counts as short sale
// potential with everything below it, so that every outlook has a word.
float outlookIndex(float outlook) {
  const double o = outlook;
  float index = 1;
  if (o <= -1) index = 1;
  if (o > -1 && o < 2) index = 2;
  if (o > 1 && o < 4) index = 3;
  if (o > 3 && o < 5) index = 4;
  if (o > 4 && o < 7) index = 5;
  if (o > 6 && o < 8) index = 6;
  if (o > 7 && o < 9) index = 7;
  if (o > 8 && o < 10) index = 8;
  if (o > 9 && o < 12) index = 9;
  if (o > 11) index = 10;
  return index;
}

// The first recommendation that applies.  The very good short goes to the wildest stocks with
// no prospects at all (the lowest outlook index).
Recommendation recommendationFor(float volatilityIndex, float outlookIndex) {
  const double vi = volatilityIndex;
  const double oi = outlookIndex;
  if (vi >= 9 && oi >= 9) return {"This stock is a strong buy.", ""};
  if (vi > 5 && oi > 7) return {"We recommend you buy this", "stock."};
  if (oi > 5) return {"We recommend you hold this", "stock if you own it."};
  if (vi >= 9 && oi == 1) return {"This is a very good short", "sale candidate."};
  if (vi > 5 && oi < 3) return {"This may work out as a", "short sale."};
  return {"", ""};
}

void showStockAnalysis(Game& game, int& stock) {
  Console& console = game.console;
  GameState& state = game.state;
  screen::drawMessageWindow(game);
  console.locate(1);
  console.printText("", true);
  console.printText("", true);
  console.setColor(15, 4);

  // One answer in ten is made up: a random stock with random ratings.
  float vi = volatilityIndex(state.volatility(stock));
  float oi = outlookIndex(state.outlook(stock));
  if (console.random() * 100.0 < kMadeUpAnswersInAHundred) {
    stock = static_cast<int>(floorOf(console.random() * 40.0 + 1));
    oi = static_cast<float>(floorOf(console.random() * 10.0 + 1));
    vi = static_cast<float>(floorOf(console.random() * 9.0 + 1));
  }

  // The name centred in the window, white on red.
  const std::string& name = state.stockName[stock];
  const double column = floorOf((29.0 - static_cast<double>(name.size())) / 2.0) + 49;
  console.locate(std::nullopt, static_cast<int>(std::max(1.0, column)));
  console.printText(name, true);
  console.printText("", true);

  console.setColor(7, 1);
  const std::string lines[] = {
      "Analysis of this stock",
      "shows that it is",
      state.volatilityWord[indexFromReal(vi)] + ".",
      "It is considered to have",
      state.outlookWord[indexFromReal(oi)] + ".",
  };
  for (const std::string& line : lines) {
    lineAt(console, 52, line);
    emptyLine(console);
  }

  const Recommendation advice = recommendationFor(vi, oi);
  if (!advice.firstLine.empty()) {
    lineAt(console, 52, advice.firstLine);
    if (!advice.secondLine.empty()) lineAt(console, 54, advice.secondLine);
  }

  console.printText("", true);
  console.setColor(4, 0);
  console.locate(23, 57);
  console.printText("Press any Key.", true);
  console.waitKey();
}

}  // namespace bourse::analyst
