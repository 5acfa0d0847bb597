// The complete listing: every stock's yield and its volatility and outlook in stars, written
// over the stock table, one row in ten with made-up stars.
#include <string>
#include <string_view>

#include "analyst/analyst.hpp"
#include "analyst/internal.hpp"
#include "console/lines.hpp"
#include "screen/screen.hpp"

namespace bourse::analyst {
namespace {

std::string_view volatilityStars(double v) {
  if (v > 9) return "*****";
  if (v > 7 && v < 10) return "****";
  if (v > 4 && v < 8) return "***";
  if (v > 2 && v < 5) return "**";
  if (v < 3) return "*";
  return "";
}

std::string_view outlookStars(double o) {
  if (o > 9) return "*****";
  if (o > 6 && o < 10) return "****";
  if (o > 3 && o < 7) return "***";
  if (o > 0 && o < 4) return "**";
  if (o < 1) return "*";
  return "";
}

void explainTerms(Console& console) {
  // Written in the colours the assets box leaves behind.
  console.locate(3, 53);
  console.printText("Explanation of terms.");
  console.setColor(7, 1);
  console.printText("", true);
  lineAt(console, 47, "We use a system of stars for");
  lineAt(console, 47, "analyzing stocks.  Ratings range");
  lineAt(console, 47, "from one star to five star.");
  console.printText("", true);
  lineAt(console, 47, "Div% = Dividend percent --");
  lineAt(console, 54, "Cash earnings as percent");
  lineAt(console, 54, "of stock price.");
  console.printText("", true);
  lineAt(console, 47, "Volat = Volatility -- a high");
  lineAt(console, 53, "star rating means its");
  lineAt(console, 53, "movements are more extreme");
  lineAt(console, 53, "in bull or bear markets.");
  console.printText("", true);
  lineAt(console, 47, "Outlook = Longer term prospects.");
  lineAt(console, 55, "High ratings generally");
  lineAt(console, 55, "do better in both up");
  lineAt(console, 55, "and down markets.");
}

}  // namespace

void showCompleteListing(Game& game, int player) {
  Console& console = game.console;
  GameState& state = game.state;
  // The key bar stays under the panels, as on the main screen the office returns to: only the
  // rows above it are cleared.
  console.setColor(1, 3);
  screen::clearAboveKeyBar(game);
  screen::drawMessageWindow(game);
  // The listing is paid whatever the cash: it may leave the player in debt.
  ledger::chargeFee(state, player, kListingFee);
  noteBooked(game);
  updateNetAssets(game.state);
  screen::drawAssetsBox(game);
  explainTerms(console);

  console.locate(1, 1);
  console.setColor(15, 0);
  console.printText("   Stock Name           Div%   Volat Outlook", true);
  console.setColor(1, 3);
  for (int s = 1; s <= kStockCount; ++s) {
    if (s % 4 == 0) console.setColor(1, 7);  // every fourth row striped
    console.locate(std::nullopt, 2);
    console.printText(state.stockName[s]);
    console.locate(std::nullopt, 24);
    const double yield =
        state.price(s) > 0 ? static_cast<double>(state.dividend(s)) / state.price(s) * 100 : 0.0;
    // A yield too wide for its picture takes the short form before the blank at column 31.
    console.printText(formatPictureInRoom("##.##%", yield, 7));

    float v = state.volatility(s);
    float o = state.outlook(s);
    if (console.random() * 100.0 < 10) {
      v = static_cast<float>(floorOf(console.random() * 14.0 - 2));
      o = static_cast<float>(floorOf(console.random() * 11.0 + 1));
    }
    console.locate(std::nullopt, 32);
    console.printText(volatilityStars(v));
    console.locate(std::nullopt, 39);
    console.printText(outlookStars(o), true);
    console.setColor(1, 3);
  }

  console.setColor(4, 0);
  console.locate(23, 57);
  console.printText("Press any Key.", true);
  console.waitKey();

  // The stock table comes back over the listing.
  console.locate(1, 1);
  console.setColor(std::nullopt, 3);
  for (int row = 1; row <= 41; ++row) console.printText(std::string(44, ' '), true);
  screen::drawStockTable(game);
}

}  // namespace bourse::analyst
