// The computer player's yearly turn: whether it can trade at all, the choice of strategy by its
// level, and the bookings and messages of its purchases and short sales.
#include <algorithm>
#include <cmath>

#include "computer/computer.hpp"
#include "computer/internal.hpp"
#include "console/lines.hpp"
#include "screen/screen.hpp"

namespace bourse::computer {

ComputerTurn::ComputerTurn(Game& g) : game(g), state(g.state), player(g.state.playerCount) {}

int ComputerTurn::randomStock() {
  return static_cast<int>(floorOf(game.console.random() * 40.0 + 1.0));
}

namespace {

// Below this every figure of a trade and of the account is far from what the books can hold (the
// valuation sums in single precision, up to about 3.4e38): the trial booking is not needed.
constexpr double kSurelyFinite = 1e30;

bool surelyFinite(const GameState& state, int player, int stock, double k) {
  const double size = std::fabs(k) * state.price(stock);
  double largest = std::fabs(state.shares(stock, player)) * state.price(stock);
  for (double figure : {state.cash[player], state.netAssetValue[player], state.shortPower[player],
                        state.shortCredit[player]}) {
    largest = std::max(largest, std::fabs(figure));
  }
  return size < kSurelyFinite && largest < kSurelyFinite;
}

}  // namespace

bool ComputerTurn::canBuy(int stock, double k) const {
  if (!(k >= 10 && state.shares(stock, player) >= 0)) return false;
  if (surelyFinite(state, player, stock, 2 * k)) return true;
  // A purchase the books cannot hold is passed over like one the cash does not pay for; on
  // margin it would be twice the shares.
  return bookingKeepsFiguresFinite(state, player,
                                   [&](GameState& s) { ledger::buyLots(s, player, stock, k); }) &&
         bookingKeepsFiguresFinite(state, player, [&](GameState& s) {
           ledger::buyLotsOnMargin(s, player, stock, 2 * k);
         });
}

bool ComputerTurn::canShort(int stock, double k) const {
  if (!(k <= -10 && state.shares(stock, player) <= 0)) return false;
  if (surelyFinite(state, player, stock, k)) return true;
  return bookingKeepsFiguresFinite(
      state, player, [&](GameState& s) { ledger::sellShort(s, player, stock, std::fabs(k)); });
}

double affordableShares(const GameState& state, int player, int stock) {
  const double price = state.price(stock);
  return 10 * floorOf(state.cash[player] / (price * 10));
}

void ComputerTurn::purchase(int stock, double k, PurchaseMode mode) {
  Console& console = game.console;
  const int x = player;
  if (thinkingColour == -1) thinkingColour = 0;
  const double price = state.price(stock);
  // On margin the cash pays half of twice the shares and the other half is borrowed; cheap
  // stocks and dear money are always paid in full.
  const bool onMargin =
      mode == PurchaseMode::Margin && state.interestRate[state.year] < 11 && price > 9;
  if (onMargin) {
    k = 2 * k;
    ledger::buyLotsOnMargin(state, x, stock, k);
  } else {
    ledger::buyLots(state, x, stock, k);
  }

  screen::drawMessageWindow(game);
  console.locate(3, 48);
  console.printText(state.playerName[x]);
  console.printText(" bought");
  numberLineWithin(console, k, screen::kMessageWindowLastColumn, 48);
  console.locate(5, 48);
  console.printText("shares of");
  console.locate(7, 48);
  console.printText(state.stockName[stock] + ".", true);
  if (onMargin) {
    console.locate(std::nullopt, 53);
    console.printText("(On Margin)");
  }
  updateNetAssets(game.state);
  screen::drawAssetsBox(game);
  console.pause(1.5);
  screen::drawMessageWindow(game);
  showThinkingLine();
}

void ComputerTurn::shortSale(int stock, double k) {
  Console& console = game.console;
  const int x = player;
  if (thinkingColour == -1) thinkingColour = 0;
  ledger::sellShort(state, x, stock, std::fabs(k));

  screen::drawMessageWindow(game);
  console.locate(3, 48);
  console.printText(state.playerName[x]);
  console.printText(" shorted");
  numberLineWithin(console, std::fabs(k), screen::kMessageWindowLastColumn, 48);
  console.locate(5, 48);
  console.printText(" shares of ");
  console.locate(7, 48);
  console.printText(state.stockName[stock] + ".");
  updateNetAssets(game.state);
  screen::drawAssetsBox(game);
  console.pause(1.5);
  screen::drawMessageWindow(game);
  showThinkingLine();
}

void ComputerTurn::showThinkingLine() {
  if (thinkingColour < 0) return;
  thinkingColour += 1;
  if (thinkingColour == 16) thinkingColour = 0;
  game.console.locate(3, 47);
  game.console.setColor(thinkingColour);
  game.console.printText("Still thinking....");
}

namespace {

// The level as the turn holds it: rounded half to even, after a clamp to -1…7 so that any
// entry fits; every level outside 1 to 6 trades nothing, whichever side it lies on.
std::int16_t workingLevel(double level) {
  if (!(level >= -1)) level = -1;  // NaN included
  if (level > 7) level = 7;
  return toInt16(level);
}

void takeTurn(ComputerTurn& turn) {
  GameState& state = turn.state;
  Console& console = turn.game.console;
  const int x = turn.player;
  const int level = turn.level();

  // Nothing can be bought for cash when ten shares of the cheapest stock cost more than the cash.
  float cheapest = 500;
  for (int s = 1; s <= kStockCount; ++s) {
    if (state.price(s) < cheapest) cheapest = state.price(s);
  }
  if (cheapest < 1) cheapest = 1;
  const bool noRoundLot = state.cash[x] / 10 < cheapest;
  if (level < 5 && noRoundLot) return;
  // Level 6 may still sell short; level 5 always goes on.
  if (level > 5 && noRoundLot && state.shortPower[x] < 700) return;

  screen::drawMessageWindow(turn.game);
  console.locate(3, 47);
  console.printText("I'm thinking....");

  turn.thinkingColour = -1;
  turn.deadlineMicros = console.monotonicMicros() + 3'000'000;

  switch (level) {
    case 1:
    case 2:
      playGuesser(turn);
      break;
    case 3:
      runOutlookSearch(turn);
      break;
    case 4:
      runQualitySearch(turn);
      break;
    case 5:
    case 6:
      playWizard(turn);
      break;
    default:
      break;  // no such level: no trade
  }
}

}  // namespace

void playComputerTurn(Game& game) {
  GameState& state = game.state;
  const int x = state.playerCount;
  if (x < 1) return;
  if (state.netAssetValue[x] < 0 || !isComputerPlayer(state, x)) return;

  state.computerWorkingLevel = workingLevel(state.computerLevel[x]);
  ComputerTurn turn(game);
  takeTurn(turn);
  state.computerWorkingLevel = 0;
}

}  // namespace bourse::computer
