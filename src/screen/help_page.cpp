// The help: a reference screen over the whole 80x43 grid, drawn from the pages the play room
// writes, and the hint on the main screen that says it is there.
#include <algorithm>
#include <string>

#include "screen/screen.hpp"

namespace bourse::screen {

namespace {

constexpr int kFirstLineRow = 6;
constexpr int kLineColumn = 4;
constexpr int kTopicsRow = 3;
constexpr int kTopicsPerRow = 5;
constexpr int kTopicWidth = 15;
constexpr int kKeysRow = 41;

// The whole screen framed, rows 1 to 43, without a line end after the last row: the bottom
// right corner is the grid's last cell, and a line end there would scroll the screen.
void drawWholeScreenFrame(Console& console) {
  const int inside = console.columns() - 2;
  const std::string rule(static_cast<std::size_t>(inside), kBoxHorizontal);
  const std::string blanks(static_cast<std::size_t>(inside), ' ');
  console.locate(1, 1);
  console.printText(std::string(1, kBoxTopLeft) + rule + kBoxTopRight);
  for (int row = 2; row < console.rows(); ++row) {
    console.locate(row, 1);
    console.printText(std::string(1, kBoxVertical) + blanks + kBoxVertical);
  }
  console.locate(console.rows(), 1);
  console.printText(std::string(1, kBoxBottomLeft) + rule + kBoxBottomRight);
}

// The text cut to the room from the column to the frame's inside edge.
std::string fitted(std::string_view text, int column, int room) {
  return std::string(text.substr(0, static_cast<std::size_t>(std::max(0, room - column + 1))));
}

// "1", ..., "9", then "0" for the tenth topic.
char topicKey(int topic) {
  return static_cast<char>('0' + (topic + 1) % 10);
}

}  // namespace

namespace {

// The text at the hint's place in the colours given; the cursor and the colours stay as they were.
// Only on the main screen's 80x43 grid: under the quit question (40 by 25) there is no hint.
void writeAtTheHint(const Game& game, std::string_view text, int foreground, int background) {
  Console& console = game.console;
  if (console.columns() != 80 || console.rows() != 43) return;
  const int row = console.cursorRow();
  const int column = console.cursorColumn();
  const int oldForeground = console.foreground();
  const int oldBackground = console.background();
  console.setColor(foreground, background);
  console.locate(kHelpHintRow, kMessageWindowLastColumn - static_cast<int>(text.size()));
  console.printText(text);
  console.locate(row, column);
  console.setColor(oldForeground, oldBackground);
}

}  // namespace

void drawHelpHint(const Game& game, std::string_view hint) {
  writeAtTheHint(game, hint, 7, 1);
}

void eraseHelpHint(const Game& game, std::string_view hint) {
  // The blanks the message window's frame leaves inside it.
  writeAtTheHint(game, std::string(hint.size(), ' '), 15, 1);
}

void drawHelpPage(Console& console, const HelpPage& page,
                  std::span<const std::string_view> topics) {
  const int lastColumn = console.columns() - 2;  // one blank inside the frame's right side
  console.setColor(15, 1);
  console.clearScreen();
  drawWholeScreenFrame(console);

  console.setColor(14, 1);
  console.locate(2, 3);
  console.printText(fitted("Bourse help: " + std::string(page.title), 3, lastColumn - 14));
  const std::string number =
      "page " + std::to_string(page.number) + " of " + std::to_string(page.count);
  console.locate(2, lastColumn - static_cast<int>(number.size()) + 1);
  console.printText(number);

  for (int t = 0; t < static_cast<int>(topics.size()) && t < 2 * kTopicsPerRow; ++t) {
    const bool current = t == page.topic;
    console.setColor(current ? 15 : 7, 1);
    console.locate(kTopicsRow + t / kTopicsPerRow, kLineColumn + (t % kTopicsPerRow) * kTopicWidth);
    std::string item = current ? "> " : "  ";
    item += topicKey(t);
    item += ' ';
    item += topics[static_cast<std::size_t>(t)];
    console.printText(item.substr(0, kTopicWidth - 1));
  }

  const int shown = std::min(static_cast<int>(page.lines.size()), kHelpPageLines);
  for (int i = 0; i < shown; ++i) {
    std::string_view line = page.lines[static_cast<std::size_t>(i)];
    const bool heading = line.starts_with("# ");
    if (heading) line.remove_prefix(2);
    console.setColor(heading ? 14 : 7, 1);
    console.locate(kFirstLineRow + i, kLineColumn);
    console.printText(fitted(line, kLineColumn, kLineColumn + kHelpLineWidth - 1));
  }

  console.setColor(11, 1);
  console.locate(kKeysRow, kLineColumn);
  console.printText(
      fitted("Space/PgDn next  PgUp back  digit/arrows: topic  Esc or q: back to the game",
             kLineColumn, lastColumn));
  console.locate(kKeysRow, kLineColumn);
}

}  // namespace bourse::screen
