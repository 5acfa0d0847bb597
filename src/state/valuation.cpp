// The valuation: what each player is worth today and how much more he may sell short.
#include "console/numbers.hpp"
#include "state/state.hpp"

namespace bourse {

void updateNetAssets(GameState& state) {
  for (int p = 1; p <= state.playerCount; ++p) {
    // The running sums are single precision: every addition is rounded to single as it is
    // stored, so a large portfolio loses its small change here just as the figures always have.
    float longValue = 0;
    float shortValue = 0;
    for (int s = 1; s <= kStockCount; ++s) {
      const double held = state.shares(s, p);
      if (held > 0) {
        longValue = toSingle(longValue + held * state.price(s));
      } else if (held < 0) {
        shortValue = toSingle(shortValue + held * state.price(s));
      }
      // Margin debt outlives the shares it bought: it is owed whether or not any are left.
      longValue = toSingle(longValue - state.marginDebt(s, p));
    }
    state.netAssetValue[p] =
        state.cash[p] + double{longValue} + state.shortCredit[p] + double{shortValue};
    state.shortPower[p] =
        double{longValue} + double{shortValue} + state.cash[p] - state.shortCredit[p];
  }
}

}  // namespace bourse
