// Levels 1 and 2, the guesser: draws stocks until one is affordable and buys as many round lots
// of it as the cash pays for.  Level 2 holds out for a dividend yield of 7.5 percent until three
// seconds have passed since it started thinking.
#include <cmath>

#include "computer/internal.hpp"

namespace bourse::computer {

namespace {

// Whether drawing can ever end: a stock below 1 ends it at once, an affordable one with a
// purchase.  Without either the draws would go on for ever.
bool drawingCanEnd(const ComputerTurn& turn) {
  for (int s = 1; s <= kStockCount; ++s) {
    if (turn.state.price(s) < 1) return true;
    if (turn.canBuy(s, affordableShares(turn.state, turn.player, s))) return true;
  }
  return false;
}

}  // namespace

void playGuesser(ComputerTurn& turn) {
  GameState& state = turn.state;
  if (!drawingCanEnd(turn)) return;
  for (;;) {
    const int stock = turn.randomStock();
    if (state.price(stock) < 1) return;
    const double k = affordableShares(state, turn.player, stock);
    if (!turn.canBuy(stock, k)) continue;
    const double yield = static_cast<double>(state.dividend(stock)) / state.price(stock);
    if (turn.level() == 2 && yield < 0.075 &&
        turn.game.console.busyClockMicros() < turn.deadlineMicros) {
      continue;
    }
    turn.purchase(stock, k);
    return;
  }
}

}  // namespace bourse::computer
