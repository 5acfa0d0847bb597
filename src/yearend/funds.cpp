// The three mutual funds.  Fast holds the five most volatile companies, Safe the five least
// volatile and Income the five with the highest dividend yield; a fund's figures are the
// averages of its components, its price and dividend scaled by a factor that keeps the price
// continuous when the components change.
#include "console/numbers.hpp"
#include "yearend/internal.hpp"
#include "yearend/yearend.hpp"

namespace bourse::yearend {
namespace {

constexpr int kFastFund = 38;
constexpr int kSafeFund = 39;
constexpr int kIncomeFund = 40;

// Fills the slots of one fund from slot 1 up: thresholds from the most to the least attractive,
// companies in stock order inside each threshold, no company twice.  Slots the scan does not
// reach keep their earlier stock.
template <typename Qualifies>
int fillFund(GameState& state, int fund, int thresholdCount, Qualifies qualifies) {
  int n = 0;
  for (int t = 0; t < thresholdCount && n < kFundSlots; ++t) {
    for (int s = 1; s <= kCompanyCount && n < kFundSlots; ++s) {
      if (!(state.price(s) > 0) || !qualifies(t, s)) continue;
      bool taken = false;
      for (int k = 1; k <= n; ++k) taken = taken || state.fundComponent(k, fund) == s;
      if (taken) continue;
      ++n;
      state.fundComponent(n, fund) = static_cast<std::int16_t>(s);
    }
  }
  return n;
}

// A slot that has never held a stock (the first composition found fewer than five) takes the
// fund's first component, so the valuation never reads stock 0.  Should the fund have found no
// component at all, the first company stands in.
void fillEmptySlots(GameState& state, int fund) {
  std::int16_t first = state.fundComponent(1, fund);
  if (first == 0) first = 1;
  for (int k = 1; k <= kFundSlots; ++k) {
    if (state.fundComponent(k, fund) == 0) state.fundComponent(k, fund) = first;
  }
}

}  // namespace

void composeFunds(Game& game) {
  GameState& state = game.state;

  // Fast: volatility above 14, then above 13, ... down to above -2.
  fillFund(state, kFastFund, 17, [&](int t, int s) { return state.volatility(s) > 14 - t; });

  // Safe: volatility from 0 to below 1, then 1 to below 2, ... up to 13 to below 14.
  fillFund(state, kSafeFund, 14, [&](int t, int s) {
    const double v = t;
    return v <= state.volatility(s) && state.volatility(s) < v + 1;
  });

  // Income: yield above 15%, then above 14%, ... down to above 4%; the threshold is lowered by
  // 0.01 in single precision, so the last one lies a little above 0.04.  The yield itself is
  // compared unrounded.
  float thresholds[12];
  float t = 0.15f;
  for (float& threshold : thresholds) {
    threshold = t;
    t = toSingle(static_cast<double>(t) - static_cast<double>(0.01f));
  }
  fillFund(state, kIncomeFund, 12, [&](int i, int s) {
    const double yield = static_cast<double>(state.dividend(s)) / state.price(s);
    return yield > thresholds[i];
  });

  for (int f = kFirstFund; f <= kLastFund; ++f) fillEmptySlots(state, f);
}

void valueFunds(Game& game) {
  GameState& state = game.state;
  if (state.year == 1) {
    for (int f = kFirstFund; f <= kLastFund; ++f) state.fundFactor[f] = 1;
  }

  // The sums are kept in the fund's own single-precision figures, rounded after each addition.
  for (int f = kFirstFund; f <= kLastFund; ++f) {
    for (int c = kPriceColumn; c <= kOutlookColumn; ++c) {
      state.stockData(f, c) = 0;
      for (int k = 1; k <= kFundSlots; ++k) {
        const int component = state.fundComponent(k, f);
        state.stockData(f, c) =
            toSingle(static_cast<double>(state.stockData(f, c)) + state.stockData(component, c));
      }
    }
  }

  for (int f = kFirstFund; f <= kLastFund; ++f) {
    for (int c = kPriceColumn; c <= kOutlookColumn; ++c) {
      state.stockData(f, c) = toSingle(static_cast<double>(state.stockData(f, c)) / 5);
    }
    const double factor = state.fundFactor[f];
    // A whole-dollar price, and a dividend cut down to the cent below.
    state.price(f) = toSingle(floorOf(state.price(f) * factor + 0.5));
    state.dividend(f) = toSingle(floorOf(state.dividend(f) * factor * 100 + 0.005) / 100);
  }

  for (int f = kFirstFund; f <= kLastFund; ++f) state.priceHistory(f, state.year) = state.price(f);
}

void rebaseFunds(Game& game) {
  GameState& state = game.state;
  for (int f = kFirstFund; f <= kLastFund; ++f) {
    double sum = 0;
    for (int k = 1; k <= kFundSlots; ++k) sum += state.price(state.fundComponent(k, f));
    state.price(f) = toSingle(floorOf(sum + 0.5));
    // A fund whose components are all worthless, or whose own price was 0, keeps its factor:
    // a factor of 0 (or a division by 0) would leave the fund at 0 for good.
    if (state.price(f) != 0 && state.fundScaledPrice[f] != 0) {
      state.fundFactor[f] =
          toSingle(static_cast<double>(state.fundScaledPrice[f]) / state.price(f));
    }
  }
  valueFunds(game);
}

}  // namespace bourse::yearend
