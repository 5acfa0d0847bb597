// Small fixtures shared by the market tests.
#pragma once

#include <cmath>

#include "state/game_state.hpp"

namespace bourse::test {

// Gives each fund five components (Fast 1 to 5, Safe 6 to 10, Income 11 to 15), a factor of 1
// and the rounded average price of its components, as a valuation of the funds would leave them.
inline void giveFundsTheirComponents(GameState& state) {
  for (int f = kFirstFund; f <= kLastFund; ++f) {
    double sum = 0;
    for (int k = 1; k <= kFundSlots; ++k) {
      const int stock = k + kFundSlots * (f - kFirstFund);
      state.fundComponent(k, f) = static_cast<std::int16_t>(stock);
      sum += state.price(stock);
    }
    state.fundFactor[f] = 1;
    state.price(f) = static_cast<float>(std::floor(sum / kFundSlots + 0.5));
  }
}

}  // namespace bourse::test
