// The visit to the analyst: the player names himself, hears the welcome speech and pays $30 for
// every request until he says "n", runs out of money or is sent away.
#include <optional>
#include <string>
#include <string_view>

#include "analyst/analyst.hpp"
#include "analyst/internal.hpp"
#include "console/lines.hpp"
#include "screen/screen.hpp"
#include "trading/trading.hpp"

namespace bourse::analyst {
namespace {

void drawHeading(Console& console) {
  console.setColor(5, 1);
  console.locate(2, 58);
  console.printText("Welcome to", true);
  console.setColor(15, 1);
  console.locate(3, 57);
  console.printText("THE  ANALYST", true);
}

void sayWelcome(Game& game, int player) {
  Console& console = game.console;
  console.locate(5, 49);
  console.setColor(14);
  console.printText("Hello, " + game.state.playerName[player] + "!", true);
  console.printText("", true);
  for (std::string_view line :
       {"We are able to supply", "important stock analysis for", "you, but our time just cost",
        "you $30 for coming in the", "door. Additional requests", "will also cost $30. You have",
        "one analysis coming."}) {
    lineAt(console, 49, line);
  }
  console.printText("", true);
  for (std::string_view line : {"You may also ask for a recom-", "mendation from our efficient",
                                "staff (our track record is", "good, but not perfect); or,",
                                "for an extra fee, get a com-", "plete listing of all stocks."}) {
    lineAt(console, 49, line);
  }
  console.printText("", true);
  console.pause(15);
}

// The player cannot pay the fee.
void sayNoCredit(Game& game) {
  Console& console = game.console;
  screen::drawMessageWindow(game);
  console.locate(5, 49);
  console.setColor(14);
  for (std::string_view line : {"My dear sir!  Do you really", "expect us to supply you with",
                                "valuable information for", "nothing?"}) {
    lineAt(console, 49, line);
  }
  console.printText("", true);
  for (std::string_view line : {"Please don't come back unless", "you bring along enough funds",
                                "to cover our expenses.  We", "do not give credit!"}) {
    lineAt(console, 49, line);
  }
  console.printText("", true);
  console.printText("", true);
  lineAt(console, 49, "Good day and goodbye.....");
  console.refusalPause(12);
  screen::drawMessageWindow(game);
  screen::drawMarketLine(game);
}

double askForChoice(Game& game, int player) {
  Console& console = game.console;
  console.locate(5, 49);
  console.setColor(14);
  console.printText(game.state.playerName[player] + " you may", true);
  lineAt(console, 49, "ask for our opinions on");
  console.printText("", true);
  lineAt(console, 49, "1) an individual stock");
  lineAt(console, 49, "2) a purchase recommendation");
  lineAt(console, 49, "3) a short recommendation");
  lineAt(console, 49, "4) a complete analysis of");
  lineAt(console, 52, "all stocks ($250 extra)");
  console.printText("", true);
  console.locate(std::nullopt, 49);
  return console.inputNumber("Your choice", Precision::Single);
}

// The analysis of the stock a search found; a search that found none is answered like a refusal.
void analyseFound(Game& game, int stock) {
  if (stock == 0) {
    Console& console = game.console;
    console.setColor(15, 4);
    lineAt(console, 49, "No stock meets that test today.");
    console.refusalPause(2);
    return;
  }
  showStockAnalysis(game, stock);
}

// Choice 1: the stock asked for, or with stock 0 a purchase recommendation.
void analyseChosenStock(Game& game) {
  Console& console = game.console;
  for (;;) {
    screen::drawMessageWindow(game);
    console.locate(5, 49);
    const double entry = console.inputNumber("Enter stock #", Precision::Integer);
    if (entry < 0 || entry > kStockCount) continue;
    int stock = static_cast<int>(entry);
    if (stock == 0) {
      analyseFound(game, purchaseSearch(game));
    } else {
      showStockAnalysis(game, stock);
    }
    return;
  }
}

// "y" or "n", lower case; every other key is read and ignored.
bool wantsAnother(Game& game) {
  Console& console = game.console;
  screen::drawMessageWindow(game);
  drawHeading(console);
  console.setColor(7, 1);
  console.printText("", true);
  console.locate(std::nullopt, 52);
  console.printText("Would you like another?");
  console.printText("", true);
  for (;;) {
    const std::string key = console.waitKey();
    if (key == "y") return true;
    if (key == "n") return false;
  }
}

}  // namespace

void runAnalystOffice(Game& game) {
  Console& console = game.console;
  GameState& state = game.state;
  screen::drawMessageWindow(game);
  drawHeading(console);
  console.printText("", true);
  console.setColor(7);
  // A number such as 2.5 stands for the player it rounds to, who is then the one who pays.
  const std::optional<int> asked =
      trading::askPlayer(game, "visit with us", trading::PlayerAsked::Trader);
  if (!asked) return;
  const int player = *asked;

  screen::drawMessageWindow(game);
  drawHeading(console);
  sayWelcome(game, player);

  for (;;) {
    if (state.cash[player] < kRequestFee) {
      sayNoCredit(game);
      return;
    }
    // Every request is paid before it is heard, whatever it turns out to be; the net worth falls
    // with the cash at once, and the box values it anew below.
    ledger::payRequestFee(state, player, kRequestFee);
    noteBooked(game);
    updateNetAssets(game.state);
    screen::drawAssetsBox(game);
    screen::drawMessageWindow(game);

    const double choice = askForChoice(game, player);
    if (choice == 1) {
      analyseChosenStock(game);
    } else if (choice == 2) {
      analyseFound(game, purchaseSearch(game));
    } else if (choice == 3) {
      analyseFound(game, shortSearch(game));
    } else if (choice == 4) {
      showCompleteListing(game, player);
    }

    if (!wantsAnother(game)) {
      screen::drawMessageWindow(game);
      return;
    }
  }
}

}  // namespace bourse::analyst
