/*
 * Asks the questions of a trade and shows its outcome in the message window. The caller takes a
 * player from askPlayer, then raw entries from askStockNumber and askShareCount, which it must
 * test itself; showRefusal answers a bad entry, and reportTrade comes after the booking. The
 * questions write from the current row, so the cursor has to be placed before they are called.
 */
#include <string>

#include "screen/screen.hpp"
#include "trading/internal.hpp"
#include "trading/trading.hpp"

namespace bourse::trading {

void drawMarkedStockTable(Game& game, const std::function<bool(int stock)>& marked,
                          int markedForeground, int markedBackground) {
  // The full table goes down first and the marked rows are drawn over it; in the other order it
  // would wipe out the marks.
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
  console.refusalPause(2);
}

std::optional<int> askPlayer(Game& game, std::string_view prompt, PlayerAsked who) {
  Console& console = game.console;
  lineAt(console, 49, "Which Player # wants to");
  console.locate(std::nullopt, 49);
  const double entry = console.inputNumber(prompt, Precision::Single);
  // Tested before rounding: 0.6 is refused instead of becoming player 1, while 2.5 passes and
  // becomes 2.
  if (entry < 1 || entry > game.state.playerCount) {
    screen::drawMessageWindow(game);
    return std::nullopt;
  }
  const int player = wholeNumber(entry);
  if (who == PlayerAsked::Trader && isAutomaticPlayer(game.state, player)) {
    refuseAutomaticPlayer(game);
    return std::nullopt;
  }
  return player;
}

double askStockNumber(Game& game, std::string_view prompt) {
  Console& console = game.console;
  lineAt(console, 48, "Which stock # do you want");
  emptyLine(console);
  console.locate(std::nullopt, 48);
  return console.inputNumber(prompt, Precision::Single);
}

double askShareCount(Game& game, int stock, std::string_view question, std::string_view prompt) {
  Console& console = game.console;
  lineAt(console, 48, "How many shares of");
  console.setColor(15);
  emptyLine(console);
  console.locate(std::nullopt, 48);
  // The price in the plain number form; one too wide for the room left before the window's edge
  // (a fund priced in the tens of millions) in the short form, so the line never wraps.
  const std::string head = game.state.stockName[stock] + " @";
  const float price = game.state.price(stock);
  std::string number = plainNumber(price);
  // A 12-character name makes a head of 14 and leaves 18 for the number. The minimum of 2 keeps
  // the unsigned subtraction from wrapping on a long name and leaves the short form one character
  // after its space.
  const std::size_t room = kReportRoom > head.size() + 2 ? kReportRoom - head.size() : 2;
  if (number.size() > room) {
    number.assign(1, ' ');
    number.append(shortNumber(price, room - 1));
  }
  console.printText(head + number, true);
  console.setColor(7);
  emptyLine(console);
  if (!question.empty()) {
    lineAt(console, 48, question);
    emptyLine(console);
  }
  console.locate(std::nullopt, 48);
  return console.inputNumber(prompt, Precision::Double);
}

// Callers that append " shares" pass kReportRoom - 7, so picture and word together stay within 32
// characters.
std::string pictured(std::string_view picture, Number value, std::size_t room) {
  return formatPictureInRoom(picture, value, room);
}

void reportTrade(Game& game, const TradeReport& report) {
  Console& console = game.console;
  screen::drawMessageWindow(game);
  if (report.player) {
    console.locate(3, 48);
    console.printText(game.state.playerName[*report.player], true);
  }
  console.locate(report.player ? 5 : 3, 48);
  console.setColor(12);
  console.printText(report.headline, true);
  // Calling an empty std::function throws, so a report without extra lines skips this.
  if (report.details) report.details(console);
  emptyLine(console);
  lineAt(console, 48, report.holding);
  emptyLine(console);
  console.locate(std::nullopt, 48);
  console.printText(pictured("shares worth $##############,", report.worth), true);
}

}  // namespace bourse::trading
