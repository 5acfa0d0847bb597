// The analyst's recommendations: a search round the 40 stocks from a random start, easing or
// sharpening its demand after every pass over stock 40 until some stock meets it.
#include <cmath>

#include "analyst/internal.hpp"

namespace bourse::analyst {
namespace {

// The demand is a single-precision number; far enough out it can no longer change by one.
constexpr double kLowestDemand = -16777216.0;

int randomStartingStock(Game& game) {
  const int stock = static_cast<int>(floorOf(game.console.random() * 40.0) + 1);
  game.console.printText("", true);
  return stock;
}

}  // namespace

// A stock with a good outlook (above 3) whose volatility and outlook together beat the demand,
// which starts at 13 and drops by one after each pass.
int purchaseSearch(Game& game) {
  const GameState& state = game.state;
  float demand = 13;
  int s = randomStartingStock(game);

  // The demand keeps dropping until some stock with a good outlook beats it; with no such stock
  // the analyst has nothing to say.
  bool someStockCanMeetIt = false;
  for (int stock = 1; stock <= kStockCount; ++stock) {
    const double sum = static_cast<double>(state.volatility(stock)) + state.outlook(stock);
    if (state.outlook(stock) > 3 && sum > kLowestDemand) someStockCanMeetIt = true;
  }
  if (!someStockCanMeetIt) return 0;

  for (;;) {
    const double sum = static_cast<double>(state.volatility(s)) + state.outlook(s);
    if (sum > demand && state.outlook(s) > 3) return s;
    if (s >= kStockCount) {
      s = 1;
      demand = toSingle(demand - 1.0);
    } else {
      ++s;
    }
  }
}

// A stock whose outlook is below the demand and whose volatility is above its size.  The demand
// starts at -3 and rises by one after each pass; once it is 0 or more, each rise asks for more
// volatility, and when no stock is that volatile the search gives up.
int shortSearch(Game& game) {
  const GameState& state = game.state;
  float demand = -3;
  int s = randomStartingStock(game);
  for (;;) {
    const double size = std::fabs(static_cast<double>(demand));
    if (state.outlook(s) < demand && state.volatility(s) > size) return s;
    if (s < kStockCount) {
      ++s;
      continue;
    }
    s = 1;
    const float raised = toSingle(demand + 1.0);
    if (raised == demand) return 0;  // the demand no longer changes: the next pass is the same
    demand = raised;
    if (demand >= 0) {
      bool volatileEnough = false;
      for (int stock = 1; stock <= kStockCount; ++stock) {
        if (state.volatility(stock) > demand) volatileEnough = true;
      }
      if (!volatileEnough) return 0;
    }
  }
}

}  // namespace bourse::analyst
