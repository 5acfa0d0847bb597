// Two-for-one splits of high-priced companies, and the stock dividends the funds pass on to their
// holders when one of their components splits.
#include "console/lines.hpp"
#include "screen/screen.hpp"
#include "yearend/internal.hpp"
#include "yearend/yearend.hpp"

namespace bourse::yearend {

namespace {

// The report frame's inside ends on this row and this column.
constexpr int kLastFrameRow = 40;
constexpr int kLastFrameColumn = 43;

// Lines that would not fit in the frame go on a fresh one, from its top: the report never writes
// over the frame's edge nor pushes the whole screen up.  Lines written since the last pause are
// first left up for a moment, as when a nearly full frame is wiped between two stocks.
void keepInFrame(Game& game, int lines, bool pauseFirst) {
  Console& console = game.console;
  if (console.cursorRow() + lines - 1 <= kLastFrameRow) return;
  const int foreground = console.foreground();
  const int background = console.background();
  if (pauseFirst) console.pause(1.5);
  screen::drawReportFrame(game);
  console.setColor(foreground, background);
}

// Half of a price, a half rounded up.
float halved(float value) {
  return toSingle(floorOf(value / 2.0 + 0.51));
}

// One split of a stock: price, dividend and history halved, holdings doubled, the report lines,
// and the stock dividends of the fund holders.  `test` is the draw-made threshold t of the test
// that caused it; a high one raises the dividend as well.
void splitOnce(Game& game, int stock, float test, int& splitCount) {
  GameState& state = game.state;
  Console& console = game.console;
  ++splitCount;
  if (splitCount == 1) screen::drawReportFrame(game);
  // The name's line (a very large price goes on a line of its own) and the dividend's.
  keepInFrame(game, test > 1250 ? 3 : 2, false);

  state.price(stock) = halved(state.price(stock));
  state.dividend(stock) = toSingle(floorOf(state.dividend(stock) * 100.0 / 2 + 0.005) / 100);
  console.locate(std::nullopt, 2);
  console.printText(state.stockName[stock]);
  console.setColor(9);
  console.printText(" splits 2 / 1 to");
  numberLineWithin(console, state.price(stock), kLastFrameColumn, 4);

  if (test > 1250) {
    // A raise of 5% to 55% with the split.
    const double raise = (console.random() * 50.0 + 5) / 100 + 1;
    state.dividend(stock) = toSingle(floorOf(state.dividend(stock) * raise * 100) / 100);
    console.locate(std::nullopt, 4);
    // A dividend too wide for its picture takes the short form before the frame's right edge.
    console.printText(formatPictureInRoom("and raises dividend to $##.##", state.dividend(stock),
                                          kLastFrameColumn - 4 + 1),
                      true);
  }

  // The history is halved too, so the history report stays comparable.
  for (int y = 1; y <= state.year; ++y) {
    state.priceHistory(stock, y) = halved(state.priceHistory(stock, y));
  }
  for (int p = 1; p <= state.playerCount; ++p) {
    ledger::splitHolding(state, p, stock);
    payFundStockDividends(game, p, stock);
  }

  console.printText("", true);
  console.pause(1.5);
  // A second split of the same stock shows its name in black.
  console.setColor(0);
}

}  // namespace

void splitStocks(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  int splitCount = 0;
  for (int s = 1; s <= kCompanyCount; ++s) {
    console.setColor(1, 7);
    // The higher the price, the likelier a split, and the likelier another one after it.
    for (;;) {
      const float test = toSingle(console.random() * 2500.0 + 90);
      const float r = console.random();
      if (!(state.price(s) > r * static_cast<double>(test) + 20)) break;
      splitOnce(game, s, test, splitCount);
    }
    // A nearly full frame is wiped before the next stock.
    if (console.cursorRow() > 35) {
      console.pause(1.5);
      screen::drawReportFrame(game);
    }
  }
  valueFunds(game);
  if (splitCount > 0) {
    console.dropTypedAhead();
    console.pause(16);
  }
}

void payFundStockDividends(Game& game, int player, int stock) {
  GameState& state = game.state;
  Console& console = game.console;
  constexpr float kDividendShare = 0.1f;
  constexpr float kHalfDollar = 0.05f;
  for (int k = 1; k <= kFundSlots; ++k) {
    for (int f = kFirstFund; f <= kLastFund; ++f) {
      if (state.fundComponent(k, f) != stock || state.shares(f, player) == 0) continue;
      const double holding = state.shares(f, player);
      keepInFrame(game, 3, true);
      console.setColor(4);
      console.locate(std::nullopt, 2);
      console.printText(state.playerName[player]);
      console.setColor(6);
      console.printText(" receives stock dividend", true);
      console.locate(std::nullopt, 4);
      console.printText("of $");
      console.printNumber(floorOf(
          holding * state.price(stock) * state.fundFactor[f] * kDividendShare + kHalfDollar));
      console.printText(" from", true);
      console.locate(std::nullopt, 4);
      console.printText(state.stockName[f] + ".", true);

      // A holder short of the fund pays the dividend.
      ledger::payFundStockDividend(state, player, f, stock, kDividendShare);

      // The fund is re-anchored at its price after the split.
      const int row = console.cursorRow();
      valueFunds(game);
      state.fundScaledPrice[f] = toSingle(state.price(f) * 5.0);
      rebaseFunds(game);
      updateNetAssets(game.state);
      screen::drawAssetsBox(game);
      console.locate(row);
    }
  }
}

}  // namespace bourse::yearend
