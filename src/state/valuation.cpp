// The valuation: what each player is worth today and how much more he may sell short.
#include <algorithm>
#include <array>
#include <cmath>

#include "console/numbers.hpp"
#include "state/state.hpp"

namespace bourse {

PlayerAssets valueAssets(const GameState& state, int p) {
  PlayerAssets assets;
  // The running sums are single precision: every addition is rounded to single as it is
  // stored, so a large portfolio loses its small change here just as the figures always have.
  float longValue = 0;
  float shortValue = 0;
  for (int s = 1; s <= kStockCount; ++s) {
    const double held = state.shares(s, p);
    if (held > 0) {
      longValue = toSingle(longValue + held * state.price(s));
      assets.longValue += held * state.price(s);
    } else if (held < 0) {
      shortValue = toSingle(shortValue + held * state.price(s));
      assets.shortValue -= held * state.price(s);
    }
    // Margin debt outlives the shares it bought: it is owed whether or not any are left.
    longValue = toSingle(longValue - state.marginDebt(s, p));
    assets.marginDebt += state.marginDebt(s, p);
  }
  assets.cash = state.cash[p];
  assets.shortCredit = state.shortCredit[p];
  assets.netAssets = state.cash[p] + double{longValue} + state.shortCredit[p] + double{shortValue};
  assets.shortPower = double{longValue} + double{shortValue} + state.cash[p] - state.shortCredit[p];
  return assets;
}

void updateNetAssets(GameState& state) {
  for (int p = 1; p <= state.playerCount; ++p) {
    const PlayerAssets assets = valueAssets(state, p);
    state.netAssetValue[p] = assets.netAssets;
    state.shortPower[p] = assets.shortPower;
  }
}

void recordNetAssets(GameState& state) {
  // Only a year of the tables has a step (a state set up by hand may stand at year 0).
  if (state.year < 1 || state.year > kLastYear) return;
  for (int p = 1; p <= state.playerCount; ++p) {
    state.netAssetHistory(state.year, p) = valueAssets(state, p).netAssets;
  }
  if (state.netAssetHistoryFirstYear == 0) state.netAssetHistoryFirstYear = state.year;
}

void recordDividends(GameState& state) {
  if (state.year < 1 || state.year > kLastYear) return;
  for (int s = 1; s <= kStockCount; ++s) state.dividendHistory(state.year, s) = state.dividend(s);
  if (state.dividendHistoryFirstYear == 0) state.dividendHistoryFirstYear = state.year;
}

std::vector<int> rankPlayers(const GameState& state) {
  std::vector<int> players;
  for (int p = 1; p <= state.playerCount; ++p) players.push_back(p);
  std::stable_sort(players.begin(), players.end(), [&state](int a, int b) {
    return toSingle(state.netAssetValue[a]) > toSingle(state.netAssetValue[b]);
  });
  return players;
}

bool shortCreditBalances(const GameState& state, int player) {
  double sum = 0;
  double largest = 0;
  for (double figure : {state.shortCredit[player], state.cash[player], state.netAssetValue[player],
                        state.shortPower[player]}) {
    largest = std::max(largest, std::fabs(figure));
  }
  for (int s = 1; s <= kStockCount; ++s) {
    sum += state.positionShortCredit(s, player);
    largest = std::max({largest, std::fabs(state.positionShortCredit(s, player)),
                        std::fabs(state.shares(s, player) * state.averagePrice(s, player))});
  }
  const double unitInTheLastPlace = std::nextafter(largest, HUGE_VAL) - largest;
  return std::fabs(state.shortCredit[player] - sum) <= 4 * unitInTheLastPlace;
}

namespace {

// Whether each of the player's figures is finite, in a fixed order.
constexpr std::size_t kAccountFigures = 5 + 4 * kStockCount;
std::array<bool, kAccountFigures> finiteFigures(const GameState& state, int player) {
  std::array<bool, kAccountFigures> finite{};
  std::size_t i = 0;
  for (double figure : {state.cash[player], state.netAssetValue[player], state.shortPower[player],
                        state.shortCredit[player], state.debtCount[player]}) {
    finite[i++] = std::isfinite(figure);
  }
  for (int s = 1; s <= kStockCount; ++s) {
    for (double figure : {state.shares(s, player), state.averagePrice(s, player),
                          state.marginDebt(s, player), state.positionShortCredit(s, player)}) {
      finite[i++] = std::isfinite(figure);
    }
  }
  return finite;
}

}  // namespace

bool bookingKeepsFiguresFinite(const GameState& state, int player,
                               const std::function<void(GameState&)>& booking) {
  GameState trial = state;
  updateNetAssets(trial);
  const std::array<bool, kAccountFigures> before = finiteFigures(trial, player);
  booking(trial);
  updateNetAssets(trial);
  const std::array<bool, kAccountFigures> after = finiteFigures(trial, player);
  for (std::size_t i = 0; i < kAccountFigures; ++i) {
    if (before[i] && !after[i]) return false;
  }
  return true;
}

}  // namespace bourse
