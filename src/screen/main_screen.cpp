// The main screen: what the players look at between actions, and the frames reports lay over it.
#include <array>
#include <string>

#include "screen/screen.hpp"

namespace bourse::screen {

namespace {

// A double-line frame `inside` cells wide between its two sides, `height` rows high, drawn from
// the cursor's column on each row with a line end after every row.
void drawFrame(Console& console, int top, int left, int inside, int height) {
  const std::string blanks(static_cast<std::size_t>(inside), ' ');
  const std::string rule(static_cast<std::size_t>(inside), kBoxHorizontal);
  console.locate(top, left);
  console.printText(std::string(1, kBoxTopLeft) + rule + kBoxTopRight, true);
  for (int row = top + 1; row < top + height - 1; ++row) {
    console.locate(row, left);
    console.printText(std::string(1, kBoxVertical) + blanks + kBoxVertical, true);
  }
  console.locate(top + height - 1, left);
  console.printText(std::string(1, kBoxBottomLeft) + rule + kBoxBottomRight, true);
}

// A player's net assets, cash and short power: through their pictures when they fit, else in
// the short form of the whole field after the "$" (sixteen places for the net assets, fourteen
// for cash and short power), right-aligned: the commas go first, then the power of ten with as
// many digits as the field holds.
std::string assetsFigure(std::string_view picture, double value) {
  const Number values[] = {value};
  std::string text = formatPicture(picture, values);
  if (text.find('%') == std::string::npos) return text;
  const std::size_t dollar = picture.find('$') + 1;
  const std::size_t width = picture.size() - dollar;
  return std::string(picture.substr(0, dollar)) +
         shortFigure(value, width, FieldShape{0, true, false});
}

}  // namespace

void drawMainScreen(const Game& game, std::span<const std::string_view> keyBarLabels) {
  Console& console = game.console;
  console.setColor(0, 3);
  console.clearScreen();
  drawMessageWindow(game);
  drawAssetsBox(game);
  drawKeyBar(game, keyBarLabels);
  drawStockTable(game);
  drawMarketLine(game);
}

void drawMessageWindow(const Game& game) {
  game.console.setColor(15, 1);
  drawFrame(game.console, 1, 45, 34, 24);
}

void drawAssetsBox(const Game& game) {
  Console& console = game.console;
  const GameState& state = game.state;
  console.setColor(15, 4);
  drawFrame(console, 25, 45, 34, 17);

  // The two heading words are written over by "Cash" and "Short", giving "Name/Cash" and
  // "Assets/Short" in two colours.
  console.setColor(14, 4);
  console.locate(26, 49);
  console.printText("Name/             Assets/", true);
  console.setColor(0, 7);
  console.locate(26, 54);
  console.printText("Cash", true);
  console.locate(26, 74);
  console.printText("Short", true);
  console.printText("", true);

  for (int p = 1; p <= state.playerCount; ++p) {
    console.setColor(14, 4);
    console.locate(std::nullopt, 46);
    console.printNumber(p);
    console.printText(state.playerName[p]);
    console.locate(std::nullopt, 62);
    // A figure too wide for its picture takes the short form and stays inside the box.
    console.printText(assetsFigure("$###############,", state.netAssetValue[p]), true);
    console.setColor(0, 7);
    console.locate(std::nullopt, 47);
    console.printText(assetsFigure("$#############,", state.cash[p]));
    console.printText(assetsFigure("  $#############,", state.shortPower[p]), true);
  }
  // Back onto the row of the last entry.
  console.locate(console.cursorRow() - 1);
}

void drawKeyBar(const Game& game, std::span<const std::string_view> labels) {
  std::string bar = " ";
  for (std::string_view label : labels) {
    bar += label;
    bar += ' ';
  }
  game.console.locate(43, 1);
  game.console.setColor(15, 4);
  game.console.printText(bar);
}

void drawStockTable(const Game& game) {
  Console& console = game.console;
  console.locate(1, 1);
  console.setColor(12, 1);
  console.printText("  #   Stock Name          Div.    %    Price", true);
  console.locate(2, 1);
  console.setColor(1, 3);
  for (int s = 1; s <= kStockCount; ++s) drawStockRow(game, s);
}

void drawStockRow(const Game& game, int s) {
  Console& console = game.console;
  const GameState& state = game.state;
  // The numbers end in column 3 whether they have one digit or two.
  console.locate(s + 1, s < 10 ? 2 : 1);
  console.printNumber(s);
  console.locate(std::nullopt, 5);
  console.printText(state.stockName[s]);
  // Each figure keeps to its column, up to the next one: one too wide for that takes the short
  // form.  The price keeps to its own four places, leaving the blank before the frame.
  console.locate(std::nullopt, 26);
  console.printText(formatPictureInRoom("##.##", state.dividend(s), 6));
  console.locate(std::nullopt, 33);
  // A bankrupt stock (price 0) has no yield to divide out; it shows 0.0%.
  if (state.price(s) > 0) {
    const float yield = toSingle(double{state.dividend(s)} / double{state.price(s)} * 100);
    console.printText(formatPictureInRoom("###.#%", yield, 6));
  } else {
    console.printUsing("###.#%", {0});
  }
  console.locate(std::nullopt, 40);
  console.printText(formatPictureInRoom("####", state.price(s), 4), true);
}

// The market line's room, from column 46 to the column before the window's right edge (the "%"
// is written over the blank that ends the rate).  A line that fills it shows in full, the "%"
// against the edge, as it always has; only a wider one takes the short form.
constexpr std::size_t kMarketLineRoom = 34;

void drawMarketLine(const Game& game) {
  Console& console = game.console;
  const GameState& state = game.state;
  // No colour of its own: on the main screen it follows the stock table's 1 on 3.
  console.locate(2, 46);
  console.printText(" Market:");
  // A market level too wide for the line (a wild game's market in the millions) takes the short
  // form, so that the "%" still stands inside the window's right edge.
  const float level = state.marketLevel[state.year];
  const std::string rate = plainNumber(state.interestRate[state.year]);
  std::string market = plainNumber(level);
  const std::size_t room = kMarketLineRoom - 8 - 14 - rate.size();
  if (market.size() > room) {
    market.assign(1, ' ');
    market.append(shortNumber(level, room - 2));
    market.push_back(' ');
  }
  console.printText(market);
  console.printText("-- Interest is");
  console.printText(rate);
  // The percent sign goes over the blank that ends the number.
  console.locate(2, console.cursorColumn() - 1);
  console.printText("%", true);
  console.locate(std::nullopt, 55);
  console.setColor(0, 3);
  console.printText("This is year");
  console.printNumber(state.year);
  console.printText(".", true);
  console.printText("", true);
}

void drawReportFrame(const Game& game) {
  Console& console = game.console;
  console.setColor(1, 7);
  drawFrame(console, 1, 1, 42, 41);
  console.locate(2, 2);
}

void drawHistoryFrame(const Game& game) {
  game.console.setColor(12, 7);
  drawFrame(game.console, 1, 1, 42, 41);
}

void clearAboveKeyBar(const Game& game) {
  Console& console = game.console;
  const std::string blanks(static_cast<std::size_t>(console.columns()), ' ');
  for (int row = 1; row < console.rows(); ++row) {
    console.locate(row, 1);
    console.printText(blanks);
  }
  console.locate(1, 1);
}

void blankLeftPanel(const Game& game) {
  Console& console = game.console;
  console.locate(1, 1);
  console.setColor(1, 3);
  const std::string blanks(44, ' ');
  for (int row = 1; row <= 41; ++row) console.printText(blanks, true);
}

void drawAlertWindow(const Game& game) {
  game.console.setColor(15, 4);
  drawFrame(game.console, 1, 45, 34, 24);
}

}  // namespace bourse::screen
