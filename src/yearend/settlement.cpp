// The settlement of accounts at each year end: companies at a price of 0, margin calls on long
// and short positions, forced sales, fund calls on players left in debt, and the offences that
// bring the Feds.
#include <cmath>
#include <string>
#include <string_view>

#include "computer/computer.hpp"
#include "console/lines.hpp"
#include "console/number_forms.hpp"
#include "screen/screen.hpp"
#include "trading/trading.hpp"
#include "yearend/internal.hpp"
#include "yearend/yearend.hpp"

namespace bourse::yearend {
namespace {

// Marks a player sent to a forced sale in this settlement.
constexpr double kFundCallMarked = 0.45;
// The alert window's bottom edge, and the last row inside the assets box.
constexpr int kAlertWindowBottom = 24;
constexpr int kAssetsBoxLastRow = 40;
// Where the lines after a long margin call go when there is no room below the player lines:
// the alert window, under the call's own text.
constexpr int kLongCallLinesRow = 12;

// The alert window's last column inside its right edge.
constexpr int kAlertWindowLastColumn = 79;

// Writes one amount through the picture at the cursor and ends the row; an amount too large for
// the room left before the window's right edge shows in the short form instead of wrapping over
// the frames.
void amountInWindow(Console& c, std::string_view picture, Number amount) {
  const auto room = static_cast<std::size_t>(kAlertWindowLastColumn - c.cursorColumn() + 1);
  c.printText(formatPictureInRoom(picture, amount, room), true);
}

void centredName(Game& game, int player) {
  const std::string& name = game.state.playerName[player];
  const double column = 64 - floorOf(static_cast<double>(name.size()) / 2);
  lineAt(game.console, static_cast<int>(column), name);
}

// Owners of a company at 0 lose what they paid; a margin loan on it is still repaid from cash.
void chargeBankruptcy(Game& game, int stock) {
  GameState& s = game.state;
  Console& c = game.console;
  bool anyOwner = false;
  for (int p = 1; p <= s.playerCount; ++p) anyOwner = anyOwner || s.shares(stock, p) > 0;
  if (!anyOwner) return;

  screen::drawAlertWindow(game);
  c.locate(3, 48);
  c.setColor(31);
  c.printText(s.stockName[stock] + " has", true);
  lineAt(c, 48, "gone bankrupt.  Losses");
  lineAt(c, 48, "have been incurred by");
  for (int p = 1; p <= s.playerCount; ++p) {
    if (!(s.shares(stock, p) > 0)) continue;
    emptyLine(c);
    c.setColor(7);
    lineAt(c, 48, s.playerName[p] + " losing");
    c.locate(std::nullopt, 51);
    c.setColor(15);
    amountInWindow(c, "$#############,.", s.shares(stock, p) * s.averagePrice(stock, p));
    c.setColor(7);
    ledger::writeOffBankruptHolding(s, p, stock);
  }
  updateNetAssets(game.state);
  screen::drawAssetsBox(game);
  c.dropTypedAhead();
  c.pause(9);
}

// Short sellers of a company at 0 keep the proceeds: the credit held back comes to cash.
void payShortProfits(Game& game, int stock) {
  GameState& s = game.state;
  Console& c = game.console;
  bool anyShort = false;
  for (int p = 1; p <= s.playerCount; ++p) anyShort = anyShort || s.shares(stock, p) < 0;
  if (!anyShort) return;

  screen::drawAlertWindow(game);
  c.locate(3, 48);
  c.setColor(15);
  c.printText(s.stockName[stock] + " has", true);
  lineAt(c, 48, "dropped to zero. Short");
  lineAt(c, 48, "sale profits have been");
  lineAt(c, 48, "attained by");
  for (int p = 1; p <= s.playerCount; ++p) {
    if (!(s.shares(stock, p) < 0)) continue;
    // The blank row between two sellers is left out where the seller's two lines would
    // otherwise reach the window's bottom edge (the sixth of six).
    if (c.cursorRow() + 2 < kAlertWindowBottom) emptyLine(c);
    c.setColor(7);
    lineAt(c, 48, s.playerName[p] + " gaining");
    c.locate(std::nullopt, 56);
    c.setColor(15);
    amountInWindow(c, "     $#############,.",
                   std::fabs(s.shares(stock, p)) * s.averagePrice(stock, p));
    c.setColor(7);
    ledger::keepShortProceeds(s, p, stock);
  }
  updateNetAssets(game.state);
  screen::drawAssetsBox(game);
  c.dropTypedAhead();
  c.pause(9);
}

// A margined holding whose price has fallen well below what was paid must be brought back to a
// debt of half its current value.  The call is what the debt exceeds that half by; paying it
// lowers the debt by the same sum, so the call is not made again while nothing changes.
void testLongMarginCall(Game& game, int stock, int player) {
  GameState& s = game.state;
  Console& c = game.console;
  if (!(s.marginDebt(stock, player) > 0)) return;
  if (!(s.price(stock) < kLongCallPriceShare * s.averagePrice(stock, player))) return;
  const float amount =
      toSingle(s.marginDebt(stock, player) - s.price(stock) * s.shares(stock, player) / 2);
  if (amount < kSmallestLongCall) return;

  screen::drawAlertWindow(game);
  c.locate(3, 57);
  c.setColor(31);
  c.printText("Margin Call for", true);
  centredName(game, player);
  emptyLine(c);
  c.setColor(7);
  lineAt(c, 47, "The value of " + s.stockName[stock]);
  lineAt(c, 49, "has dropped.  You must put");
  lineAt(c, 49, "up more margin in the amount");
  c.locate(std::nullopt, 49);
  c.printText("of ");
  c.setColor(15);
  amountInWindow(c, "$#############,.", amount);
  c.dropTypedAhead();
  c.pause(4);
  emptyLine(c);
  c.setColor(0);
  lineAt(c, 49, "The system's slow today....");
  c.setColor(7);
  updateNetAssets(game.state);
  screen::drawAssetsBox(game);

  ledger::payMargin(s, player, stock, amount);
  coverMarginCall(game, player);
}

// A short position whose price has risen far must have its credit brought up to half the
// current value of the borrowed shares.  The money comes out of cash, so the player's net worth
// does not change; there is no smallest call.
void testShortMarginCall(Game& game, int stock, int player) {
  GameState& s = game.state;
  Console& c = game.console;
  const double credit = s.positionShortCredit(stock, player);
  if (!(credit > 0)) return;
  const double borrowed = s.price(stock) * std::fabs(s.shares(stock, player));
  if (!(borrowed > kShortCallCreditTimes * credit)) return;
  const float amount = toSingle(borrowed / 2 - credit);

  screen::drawAlertWindow(game);
  c.locate(3, 48);
  c.setColor(31);
  c.printText("Shorted stock Margin Call for", true);
  emptyLine(c);
  centredName(game, player);
  emptyLine(c);
  c.setColor(7);
  lineAt(c, 47, "The value of " + s.stockName[stock]);
  lineAt(c, 49, "has risen.  You must put");
  lineAt(c, 49, "up more margin in the amount");
  c.locate(std::nullopt, 49);
  c.printText("of ");
  c.setColor(15);
  amountInWindow(c, "$#############,.", amount);
  c.setColor(7);
  c.dropTypedAhead();
  c.pause(9);

  ledger::chargeShortCall(s, player, stock, amount);
  coverMarginCall(game, player);
}

// A player already sent to sell stock in this settlement and still in debt is called once more.
void testFundCall(Game& game, int player) {
  GameState& s = game.state;
  Console& c = game.console;
  if (!(s.cash[player] < 0 && s.suspension[player] == 0 && s.fundCallMark[player] != 0)) return;

  screen::drawAlertWindow(game);
  c.locate(3, 49);
  c.setColor(31);
  c.printText("Insufficient Fund Call for", true);
  emptyLine(c);
  centredName(game, player);
  emptyLine(c);
  c.setColor(7);
  lineAt(c, 47, "Your cash position has");
  lineAt(c, 49, "fallen into a debt position.");
  lineAt(c, 49, "You must raise it above zero");
  c.locate(std::nullopt, 49);
  c.printText("from ");
  c.setColor(15);
  amountInWindow(c, "$#############,.", s.cash[player]);
  c.setColor(7);
  c.dropTypedAhead();
  c.pause(7);
  coverMarginCall(game, player);
}

}  // namespace

void settleAccounts(Game& game) {
  GameState& s = game.state;
  Console& c = game.console;
  screen::drawMessageWindow(game);
  c.locate(4, 58);
  c.printText("Please wait.", true);

  for (int stock = 1; stock <= kStockCount; ++stock) {
    if (s.price(stock) == 0) {
      chargeBankruptcy(game, stock);
      payShortProfits(game, stock);
    }
  }

  for (int p = 1; p <= s.playerCount; ++p) {
    if (s.suspension[p] > 0) s.suspension[p] = s.suspension[p] - 1;
    for (int stock = 1; stock <= kStockCount; ++stock) testLongMarginCall(game, stock, p);
  }

  for (int p = 1; p <= s.playerCount; ++p) {
    for (int stock = 1; stock <= kStockCount; ++stock) testShortMarginCall(game, stock, p);
  }

  for (int p = 1; p <= s.playerCount; ++p) {
    testFundCall(game, p);
    if (s.cash[p] < kOffenceLimit) {
      s.debtCount[p] = s.debtCount[p] + 1;
      fedsInvestigation(game, p);
    }
  }

  for (int p = 1; p <= s.playerCount; ++p) s.fundCallMark[p] = 0;
}

void coverMarginCall(Game& game, int player) {
  GameState& s = game.state;
  Console& c = game.console;
  if (s.cash[player] > 0) {
    emptyLine(c);
    c.locate(14, 49);
    c.printText("You had enough cash to cover", true);
    lineAt(c, 47, "the margin call.");
    updateNetAssets(game.state);
    screen::drawAssetsBox(game);
    c.dropTypedAhead();
    c.pause(3.5);
  } else if (s.cash[player] < 0) {
    // The box is drawn first, so the three lines stay up for the pause: below the player lines
    // after a long margin call (the cursor stands on the last of them), in the alert window
    // below the amount after the other calls.  With six players the box has no room left, and
    // the lines go under the long call's text in the alert window.
    const int row = c.cursorRow();
    const int foreground = c.foreground();
    const int background = c.background();
    updateNetAssets(game.state);
    screen::drawAssetsBox(game);
    c.locate(row, 1);
    c.setColor(foreground, background);
    if (row + 3 > kAssetsBoxLastRow) {
      c.locate(kLongCallLinesRow);
      c.setColor(7, 4);
    }
    emptyLine(c);
    lineAt(c, 49, "You will have to sell stock");
    lineAt(c, 47, "to cover the margin call");
    lineAt(c, 47, "and raise cash above zero.");
    // Nothing typed before or during the warning reaches the sale that follows.
    c.dropTypedAhead();
    c.refusalPause(4.5);
    // The forced sale: the player is handed over, not asked for.  The flag still carries the
    // player's number while the sale runs, as it always has.
    markForcedSale(s, player);
    // Only a computer of a positive level closes by its own rules here; one set to a negative
    // level is sent to the dialogue, which turns the computer away, as it always has been.
    if (isComputerPlayer(s, player) && s.computerLevel[player] > 0) {
      computer::computerClosePositions(game);
    } else {
      trading::closePosition(game, player);
    }
    clearRedrawFlag(s);
    s.fundCallMark[player] = kFundCallMarked;
  }
}

}  // namespace bourse::yearend
