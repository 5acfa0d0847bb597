// The fund investors: human players named "Fast", "Safe" or "Income" put all their cash into
// round lots of their fund every year end.
#include "computer/computer.hpp"
#include "computer/internal.hpp"
#include "console/lines.hpp"
#include "screen/screen.hpp"

namespace bourse::computer {

namespace {

// The most round lots of the fund the player's cash pays for.  "Fast" buys nothing at a price of
// 0 or below, "Safe" and "Income" nothing below a price of 1: their rule takes 1 off such a price,
// which stops a purchase with cash of 0 or more, and a player in debt does not buy a
// near-worthless fund with money he does not have either.
double fundShares(const GameState& state, int player, int fund) {
  const double price = state.price(fund);
  if (fund == 38 ? price <= 0 : price < 1) return 0;
  return affordableShares(state, player, fund);
}

void buyFund(Game& game, int player, int fund, double k) {
  GameState& state = game.state;
  Console& console = game.console;
  ledger::buyLots(state, player, fund, k);

  screen::drawMessageWindow(game);
  console.locate(3, 48);
  console.printText(state.playerName[player]);
  console.printText(" bought");
  numberLineWithin(console, k, screen::kMessageWindowLastColumn, 48);
  console.locate(5, 48);
  console.printText("shares of");
  console.locate(7, 48);
  console.printText(state.stockName[fund] + ".");
  updateNetAssets(game.state);
  screen::drawAssetsBox(game);
  console.pause(1.5);
}

}  // namespace

void investForFundPlayers(Game& game) {
  GameState& state = game.state;
  for (int p = 1; p <= state.playerCount; ++p) {
    const int fund = fundOf(state, p);
    if (fund == 0) continue;
    const double k = fundShares(state, p, fund);
    if (k < 10) continue;
    // A purchase the books cannot hold (an account near the end of what they can count) is not
    // made.
    if (!bookingKeepsFiguresFinite(state, p,
                                   [&](GameState& s) { ledger::buyLots(s, p, fund, k); })) {
      continue;
    }
    buyFund(game, p, fund, k);
  }
}

}  // namespace bourse::computer
