// The year's price moves of the companies and the animated change report over the left panel.
#include <algorithm>
#include <cmath>
#include <string>

#include "screen/screen.hpp"
#include "yearend/internal.hpp"
#include "yearend/yearend.hpp"

namespace bourse::yearend {

namespace {

constexpr int kUnchangedOnHeldRow = 7;

// The change runs from column 32 up to column 35, leaving the blank before the price's word on
// column 37; the price keeps to its own four places up to column 43, leaving the blank before
// the frame on column 44.
constexpr std::size_t kChangeWidth = 4;
constexpr std::size_t kPriceWidth = 7;

// A figure through its picture; one too wide for its room takes the short form.
void printChangeField(Console& console, std::string_view picture, Number value, std::size_t room) {
  console.printText(formatPictureInRoom(picture, value, room));
}

bool heldByAnyPlayer(const GameState& state, int stock) {
  for (int p = 1; p <= state.playerCount; ++p) {
    if (state.shares(stock, p) != 0) return true;
  }
  return false;
}

// The report row of a stock on the current row: its name, the change against last year's price
// and the price now.  Held stocks stand out in bright white on blue.
void writeChangeRow(Game& game, int stock) {
  GameState& state = game.state;
  Console& console = game.console;
  const int row = console.cursorRow();
  const bool held = heldByAnyPlayer(state, stock);
  console.setColor(1, 3);
  if (held) console.setColor(15, 1);
  console.locate(row, 2);
  console.printText(state.stockName[stock] + "   ");
  console.locate(row, 24);
  const float price = state.price(stock);
  const float last = state.priceHistory(stock, state.year - 1);
  if (price != last) {
    if (price > last) {
      console.setColor(0);
      console.printText("rallies          ");
    } else {
      console.setColor(4);
      console.printText("drops            ");
    }
    console.locate(row, 32);
    // Worked out in double: two large single prices would otherwise lose the change's last
    // digits.
    printChangeField(console, "###", std::abs(floorOf(static_cast<double>(price) - last + 0.5)),
                     kChangeWidth);
    console.locate(row, 37);
    printChangeField(console, "to ####", price, kPriceWidth);
    console.printText("", true);
  } else {
    // Blue on a held row's blue would not be seen: there it is grey.
    console.setColor(held ? kUnchangedOnHeldRow : 1);
    console.printText("unchanged        ");
    console.locate(row, 37);
    printChangeField(console, "at ####", price, kPriceWidth);
    console.printText("", true);
  }
}

// One pass over the companies at level k: every company at least that volatile takes a step and
// shows it; then the funds follow and the whole report and the assets are brought up to date.
// Once a key has hurried the report, the steps are shown without their pauses.
void runPass(Game& game, float level, float marketChange, bool& hurried) {
  GameState& state = game.state;
  for (int s = 1; s <= kCompanyCount; ++s) {
    if (state.volatility(s) >= level) {
      moveOneStep(game, s, marketChange);
      if (showChangeRow(game, s, hurried)) hurried = true;
    }
  }
  valueFunds(game);
  showChangeReport(game);
  updateNetAssets(game.state);
  screen::drawAssetsBox(game);
}

}  // namespace

float stepDirection(float u, float marketChange, float outlook) {
  const double x = marketChange;
  const double o = outlook;
  // A poor outlook seldom turns up in a falling market.
  if (x <= 0 && o < 0 && u > 3 * std::abs(o) + 73 + std::abs(x)) return -1;
  // A good outlook often turns up in a falling market.
  if (x < 0 && o >= 0 && u > 80 + std::abs(x) - 5 * std::abs(o)) return -1;
  // An outlook of 0 or less usually turns down in a rising market.
  if (x > 0 && o <= 0 && u < 80 + std::abs(x) - 5 * std::abs(o)) return -1;
  // A good outlook seldom turns down in a rising market.
  if (x >= 0 && o > 0 && u > 1.7 * std::abs(o) + 62 + x) return -1;
  return 1;
}

float swingOf(float price, float r) {
  const float quarter = toSingle(floorOf(price / 4.0));
  float swing = toSingle(r * static_cast<double>(quarter));
  if (price < 10) swing = toSingle(swing * 3.0);
  if (price > 9 && price < 16) swing = toSingle(swing * 1.5);
  return swing;
}

std::optional<float> stepChange(float price, float volatility, float outlook, double wildness,
                                float marketChange, float r1, float r2, float r3) {
  const double p = price;
  const double v0 = volatility;
  const double x = marketChange;
  // The market part always has the sign of the market change.
  float step = toSingle(p * x / 200 * (1 + v0 / (wildness * 2)));
  const float u = toSingle(r1 * 100.0 + 1);
  const float marketSign = marketChange == 0 ? 0.5f : static_cast<float>(signOf(x));
  const float direction = stepDirection(u, marketChange, outlook);
  const float swing = swingOf(price, r2);
  const float extra1 = toSingle(p * (1 + v0 / 15) * swing * direction * marketSign / 200);
  const float extra2 = toSingle(r3 * 5.0 * direction * marketSign);
  step = toSingle(static_cast<double>(step) + extra1 + extra2);
  return scaleStep(step, stepDivisor(volatility, price), volatility);
}

double stepDivisor(float volatility, float price) {
  const double v = volatility > 1 ? volatility : 1.0f;
  // The size of the step is worked out from a price of at least 1, so a stock at 0 can come back.
  const double lifted = price < 1 ? 1.0f : price;
  return std::sqrt(std::abs(8 * (v - 1.75 / v))) * std::sqrt(lifted);
}

std::optional<float> scaleStep(float step, double divisor, float volatility) {
  const double v = volatility > 1 ? volatility : 1.0f;
  if (divisor == 0) return std::nullopt;
  return toSingle(step / divisor * v);
}

void moveOneStep(Game& game, int stock, float marketChange) {
  GameState& state = game.state;
  Console& console = game.console;
  // Three draws, whatever the tests of the step give: direction, swing, extra part.
  const float r1 = console.random();
  const float r2 = console.random();
  const float r3 = console.random();
  const std::optional<float> step =
      stepChange(state.price(stock), state.volatility(stock), state.outlook(stock), state.wildness,
                 marketChange, r1, r2, r3);
  if (state.price(stock) < 1) state.price(stock) = 1;
  if (!step) return;
  double next = floorOf(state.price(stock) + static_cast<double>(*step) + 0.5);
  if (next < 0) next = 0;
  // Beyond this single precision runs out within a few steps (infinity, then nonsense).
  if (next > kHighestPrice) next = kHighestPrice;
  state.price(stock) = toSingle(next);
}

bool showChangeRow(Game& game, int stock, bool hurried) {
  game.console.locate(stock + 1, 2);
  writeChangeRow(game, stock);
  return !hurried && game.console.pause(0.15);
}

void showChangeReport(Game& game) {
  Console& console = game.console;
  console.locate(1, 1);
  console.setColor(12, 1);
  console.printText("   Stock Name           Change         Price", true);
  console.locate(2, 1);
  for (int s = 1; s <= kStockCount; ++s) writeChangeRow(game, s);
}

void moveStockPrices(Game& game, float marketChange) {
  GameState& state = game.state;
  Console& console = game.console;

  // The most volatile company sets how many passes there are: its volatility plus 1, or
  // unchanged when that volatility is an even whole number.
  float top = 0;
  for (int s = 1; s <= kCompanyCount; ++s) top = std::max(top, state.volatility(s));
  if (floorOf(top / 2.0) != top / 2.0) top = toSingle(top + 1.0);

  showChangeReport(game);
  // Rising passes at levels 0, 2, 4, ... up to top, then falling ones from top - 1 down to 1.
  bool hurried = false;
  for (float k = 0; k <= top; k = toSingle(k + 2.0)) runPass(game, k, marketChange, hurried);
  for (float k = toSingle(top - 1.0); k >= 1; k = toSingle(k - 2.0)) {
    runPass(game, k, marketChange, hurried);
  }

  // The funds are recomposed at the prices they have reached.
  for (int f = kFirstFund; f <= kLastFund; ++f) {
    state.fundScaledPrice[f] = toSingle(state.price(f) * 5.0);
  }
  composeFunds(game);
  rebaseFunds(game);

  // A company that has gone to nothing pays nothing.
  for (int s = 1; s <= kStockCount; ++s) {
    if (state.price(s) <= 0) state.dividend(s) = 0;
    state.priceHistory(s, state.year) = state.price(s);
  }
  console.pause(15);
}

}  // namespace bourse::yearend
