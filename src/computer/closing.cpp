// The computer player's rules for closing its positions: profits taken and losses cut at price
// bands that widen with its level, every long holding sold while it is in debt, and margined
// holdings sold when credit for the coming year is dear.
#include <cmath>

#include "computer/computer.hpp"
#include "screen/screen.hpp"

namespace bourse::computer {
namespace {

// The interest rate above which the computer will not carry margin debt into the year.
constexpr int kDearCreditRate = 12;

void announceClosing(Game& game, int stock, double count, const char* verb,
                     const char* sharesLine) {
  GameState& s = game.state;
  Console& c = game.console;
  const int k = s.playerCount;
  screen::drawMessageWindow(game);
  c.locate(3, 48);
  c.printText(s.playerName[k] + verb, true);
  c.locate(5, 48);
  c.printNumber(count, true);
  c.locate(7, 48);
  c.printText(sharesLine, true);
  c.locate(9, 48);
  c.printText(s.stockName[stock] + ".", true);
  updateNetAssets(game.state);
  screen::drawAssetsBox(game);
  c.pause(2.5);
}

// Sells the whole long holding; the margin debt on it is repaid from the proceeds.
void sellHolding(Game& game, int stock) {
  const double n = ledger::sellAll(game.state, game.state.playerCount, stock);
  announceClosing(game, stock, n, " sold", "shares of");
}

// Buys back the whole short position; the short credit held for it comes back to cash.
void buyBackShort(Game& game, int stock) {
  const double n = ledger::buyBackAll(game.state, game.state.playerCount, stock);
  announceClosing(game, stock, n, " bought", "shares back of");
}

}  // namespace

void computerClosePositions(Game& game) {
  GameState& s = game.state;
  if (s.playerCount < 1 || s.playerCount > kMaxPlayers) return;
  const int k = s.playerCount;
  if (!isComputerPlayer(s, k)) return;
  // The level enters the bands as a single-precision number.
  const float level = toSingle(s.computerLevel[k]);
  const double longBand = level * 0.5 + 1;
  const double shortLossBand = static_cast<double>(level) * static_cast<double>(0.15f) + 1;
  const bool creditIsDear = s.interestRate[s.year] > kDearCreditRate;

  for (int stock = 1; stock <= kStockCount; ++stock) {
    const double held = s.shares(stock, k);
    const double price = s.price(stock);
    const double average = s.averagePrice(stock, k);
    if (held > 0) {
      if (price > average * longBand || price < average / longBand || s.cash[k] < 0 ||
          (s.marginDebt(stock, k) != 0 && creditIsDear)) {
        sellHolding(game, stock);
      }
    } else if (held < 0) {
      if (price < average / longBand || price > average * shortLossBand) {
        buyBackShort(game, stock);
      }
    }
  }
}

}  // namespace bourse::computer
