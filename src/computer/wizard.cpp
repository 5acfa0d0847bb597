// Levels 5 and 6, the wizard: first it sells short the stocks with a poor outlook while its
// short power lasts, then it buys one stock with a high dividend yield for a third of its cash,
// and last it runs the quality search.
#include <cmath>

#include "computer/internal.hpp"

namespace bourse::computer {

namespace {

// The most short sales of one turn.  The recorded whole games sell at most 38 times in a turn,
// the long wild games of the soak (some 1,700 of them) at most 263; every sale stands a second
// and a half on the screen.
constexpr int kMostShortSales = 1000;

// One short search over all its thresholds.  Returns true when it sold short; it then stops.
bool runShortSearch(ComputerTurn& turn) {
  GameState& state = turn.state;
  const int x = turn.player;
  const double shortPower = state.shortPower[x];
  // A large short power is not staked all at once.
  const double budget = shortPower > 200000 ? shortPower / 1.75 : shortPower;
  turn.startSearch();
  for (int outlookCeiling = -4; outlookCeiling <= 0; ++outlookCeiling) {
    for (int volatilityFloor = 12; volatilityFloor >= 1; --volatilityFloor) {
      const bool sold = turn.runPass([&](int s) {
        if (!(state.volatility(s) >= volatilityFloor && state.outlook(s) <= outlookCeiling)) {
          return Examination::EndTest;
        }
        const double price = state.price(s);
        const double k = -10 * floorOf(budget / (price * 10));
        if (!turn.canShort(s, k)) return Examination::TooDear;
        turn.shortSale(s, k);
        return Examination::EndSearch;
      });
      if (sold) return true;
    }
  }
  return false;
}

// The first stock met with a high yield, a fair outlook and some life gets a third of the cash.
void runDividendSearch(ComputerTurn& turn) {
  GameState& state = turn.state;
  const int x = turn.player;
  turn.startSearch();
  // The yield floor is a single-precision real stepped down by 0.005: 0.125 to 0.06, fourteen
  // values; the fifteenth lies just below 0.055.
  for (float yieldFloor = 0.125f; yieldFloor >= 0.055;
       yieldFloor = toSingle(static_cast<double>(yieldFloor) + -0.005f)) {
    for (int outlookFloor = 10; outlookFloor >= 6; --outlookFloor) {
      for (int volatilityFloor = 9; volatilityFloor >= 4; --volatilityFloor) {
        const bool bought = turn.runPass([&](int s) {
          const double price = state.price(s);
          const double yield = state.dividend(s) / price;
          if (!(yield >= yieldFloor && state.volatility(s) >= volatilityFloor &&
                state.outlook(s) >= outlookFloor)) {
            return Examination::EndTest;
          }
          const double k = 10 * floorOf(state.cash[x] / (price * 30));
          if (!turn.canBuy(s, k)) return Examination::TooDear;
          turn.purchase(s, k);
          return Examination::EndSearch;
        });
        if (bought) return;
      }
    }
  }
}

}  // namespace

void playWizard(ComputerTurn& turn) {
  GameState& state = turn.state;
  const int x = turn.player;
  if (state.shortPower[x] > 1000) {
    // Another round while the short power lasts, as the assets box reckons it after each sale.
    // The box sums the positions in single precision: in a huge account a sale worth less than
    // half a unit in the last place of that sum does not show in it, and the short power stays
    // where it was, sale after sale, until enough of them add up to one such unit (a day of
    // sales with 1e14 shares held).  The rounds stop at a number of sales no ordinary game
    // comes near, so that a year end always ends.
    int sales = 0;
    while (runShortSearch(turn) && state.shortPower[x] > 1000 && ++sales < kMostShortSales) {
    }
    runDividendSearch(turn);
  }
  runQualitySearch(turn);
}

}  // namespace bourse::computer
