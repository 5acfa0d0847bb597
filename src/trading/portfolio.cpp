// F1: one player's holdings on a screen of their own, a page at a time, with a summary that adds
// up to his net asset value.  Any player may be shown; nothing changes but the refreshed net
// assets.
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
  // Every figure keeps the blank before the next column; one too wide for its column takes the
  // short form (a price may also take the blank after the longest stock name, column 22).
  console.locate(std::nullopt, 22);
  console.printText(formatPictureInRoom("#####", state.price(stock), 5));
  console.locate(std::nullopt, 28);
  console.printText(formatPictureInRoom("####.#", state.averagePrice(stock, player), 6));
  console.locate(std::nullopt, 35);
  console.printText(formatPictureInRoom("##########,", shownShares, 11));
}

// The value (or indebtedness) and the gain or loss of a position, ending the row.
void writePositionValue(Game& game, int stock, int player) {
  Console& console = game.console;
  GameState& state = game.state;
  const double shares = state.shares(stock, player);
  const double price = state.price(stock);
  console.locate(std::nullopt, 49);
  // Figures too wide for their columns (the computer's positions in a game gone wild) take the
  // short form inside the column, right-aligned, so that they end where the other rows' figures
  // end and never run into the next column or wrap onto the next row.
  console.printText(formatPictureInRoom("##############,", shares * price, 15));
  console.locate(std::nullopt, 66);
  console.printText(
      formatPictureInRoom("#############,",
                          shares * price - shares * state.averagePrice(stock, player), 14),
      true);
}

// The listing may run down to row 41: row 42 stays free and row 43 holds the prompt.
constexpr int kLastListingRow = 41;
// The summary (a blank row and six lines) starts on this row at the lowest.
constexpr int kLastSummaryRow = 33;

constexpr char kPurchasedHeading[] =
    "Purchased Stock       Price  Ave        Shares          Value        Gain/Loss  ";
constexpr char kShortedHeading[] =
    "Shorted Stock         Price  Ave        Shares    Indebtedness       Gain/Loss  ";

// The top of a page: the player's name on row 2 and, when given, a section's heading on row 4.
void startPage(Game& game, int player, const char* heading) {
  Console& console = game.console;
  console.setColor(std::nullopt, 3);
  console.clearScreen();
  console.locate(2, 2);
  console.setColor(14, 6);
  console.printText(game.state.playerName[player], true);
  console.setColor(1, 3);
  emptyLine(console);
  if (heading != nullptr) {
    console.setColor(15, 0);
    console.printText(heading, true);
    emptyLine(console);
  }
}

// A full page waits for a key, and the report goes on at the top of a fresh one.
void turnPage(Game& game, int player, const char* heading) {
  Console& console = game.console;
  const int foreground = console.foreground();
  const int background = console.background();
  console.setColor(4, 0);
  console.locate(43, 32);
  console.printText("Press any Key");
  console.waitKey();
  startPage(game, player, heading);
  console.setColor(foreground, background);
}

// Keeps a listing on the screen: the next `rows` rows go on a fresh page when they would not fit.
void makeRoom(Game& game, int player, int rows, const char* heading) {
  if (game.console.cursorRow() + rows - 1 > kLastListingRow) turnPage(game, player, heading);
}

void summaryLine(Console& console, std::string_view label, Number amount) {
  console.locate(std::nullopt, 3);
  console.printText(label);
  console.locate(std::nullopt, 25);
  console.printText(formatPictureInRoom("##################,", amount, 19), true);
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

  startPage(game, player, kPurchasedHeading);
  bool anyShort = false;
  for (int stock = 1; stock <= kStockCount; ++stock) {
    console.setColor(1);
    const double shares = state.shares(stock, player);
    if (shares < 0) anyShort = true;
    if (shares <= 0) continue;
    const bool margined = state.marginDebt(stock, player) > 0;
    makeRoom(game, player, margined ? 2 : 1, kPurchasedHeading);
    writePositionStart(game, stock, player, shares);
    writePositionValue(game, stock, player);
    if (margined) {
      console.locate(std::nullopt, 6);
      console.setColor(4);
      console.printText("Margined for ");
      console.setColor(14);
      console.printText(formatPictureInRoom("$###########,", state.marginDebt(stock, player), 30),
                        true);
    }
  }
  emptyLine(console);

  if (anyShort) {
    console.setColor(1, 3);
    // The heading stays with its first position: two blank rows, the heading, a blank row and
    // the position's two rows; on a fresh page the heading comes with the page.
    if (console.cursorRow() + 6 - 1 > kLastListingRow) {
      turnPage(game, player, kShortedHeading);
    } else {
      emptyLine(console);
      emptyLine(console);
      console.setColor(15, 0);
      console.printText(kShortedHeading, true);
      emptyLine(console);
    }
    for (int stock = 1; stock <= kStockCount; ++stock) {
      console.setColor(1);
      const double shares = state.shares(stock, player);
      if (shares >= 0) continue;
      makeRoom(game, player, 2, kShortedHeading);
      writePositionStart(game, stock, player, std::abs(shares));
      writePositionValue(game, stock, player);
      console.locate(std::nullopt, 6);
      console.setColor(4);
      console.printText("Short credit of ");
      console.setColor(14);
      console.printText(
          formatPictureInRoom("$##############,", state.positionShortCredit(stock, player), 30),
          true);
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

  // The summary stands below a listing that ends on row 33 or above, and on a page of its own
  // after a longer one.
  if (console.cursorRow() > kLastSummaryRow) turnPage(game, player, nullptr);
  updateNetAssets(game.state);
  emptyLine(console);
  summaryLine(console, "Cash on hand     (+)", state.cash[player]);
  summaryLine(console, "Purchased assets (+)", purchasedAssets);
  summaryLine(console, "Short credits    (+)", state.shortCredit[player]);
  summaryLine(console, "Total margin     (-)", -totalMargin);
  summaryLine(console, "Shorted shares   (-)", shortedShares);
  summaryLine(console, "Net Asset Value", state.netAssetValue[player]);

  console.setColor(4, 0);
  console.locate(43, 32);
  console.printText("Press any Key.");
  console.waitKey();
}

}  // namespace bourse::trading
