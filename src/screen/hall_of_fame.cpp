// The hall of fame's page: the best games of one length of play and where this one stands.
#include <algorithm>
#include <string>

#include "screen/screen.hpp"

namespace bourse::screen {

namespace {

// Text cut to the width and padded to it.
std::string cell(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}
std::string rightAligned(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text.substr(0, width);
  return std::string(width - text.size(), ' ') + text;
}

void centre(Console& console, int row, const std::string& text) {
  const std::string shown = text.substr(0, 76);
  console.locate(row, 3 + (76 - static_cast<int>(shown.size())) / 2);
  console.printText(shown);
}

// A text on two centred rows of 76, broken after the last blank or slash that fits (a path breaks
// at one of its folders), or at 76 when there is none.
void centreOnTwoRows(Console& console, int row, const std::string& text) {
  std::size_t cut = text.size();
  if (text.size() > 76) {
    cut = 76;
    for (std::size_t i = 76; i > 38; --i) {
      if (text[i - 1] == ' ' || text[i - 1] == '/') {
        cut = i;
        break;
      }
    }
  }
  centre(console, row, text.substr(0, cut));
  if (cut < text.size()) centre(console, row + 1, text.substr(cut, 76));
}

}  // namespace

void drawHallOfFame(const Game& game, const HallPage& page) {
  Console& console = game.console;
  console.setColor(0, 3);
  console.clearScreen();
  console.setColor(15, 1);
  const std::string rule(78, kBoxHorizontal);
  const std::string blanks(78, ' ');
  console.locate(1, 1);
  console.printText(std::string(1, kBoxTopLeft) + rule + kBoxTopRight);
  for (int row = 2; row < 41; ++row) {
    console.locate(row, 1);
    console.printText(std::string(1, kBoxVertical) + blanks + kBoxVertical);
  }
  console.locate(41, 1);
  console.printText(std::string(1, kBoxBottomLeft) + rule + kBoxBottomRight);

  console.setColor(14, 1);
  centre(console, 2, page.title);
  // The rows and their heading from column 3 to 78, a blank each side inside the frame.
  constexpr std::size_t kRowWidth = 76;
  console.locate(4, 3);
  console.printText(rightAligned("Place", 8) + " " + cell("Winner", 13) + " " + cell("Kind", 10) +
                    " " + rightAligned("Net assets", 13) + " " + cell("Ended", 16) + " " +
                    cell("Wild/salary", 11));

  int row = 6;
  for (const HallRow& r : page.rows) {
    if (row > 25) break;
    console.setColor(r.isNew ? 14 : 15, 1);
    console.locate(row++, 3);
    // "new" and a place of up to 100 ("100.") in eight columns.
    std::string line = r.isNew ? "new " : "    ";
    line += rightAligned(std::to_string(r.place) + ".", 4) + " ";
    line += cell(r.name, 13) + " " + cell(r.kind, 10) + " ";
    line += formatPictureInRoom("$###########,", r.netAssets, 13) + " ";
    line += cell(r.ended, 16) + " " + cell(r.settings, 11);
    console.printText(line.substr(0, kRowWidth));
  }

  console.setColor(14, 1);
  centre(console, 28, page.rankLine);
  console.setColor(15, 1);
  centreOnTwoRows(console, 30, page.notice);
  centreOnTwoRows(console, 33, page.record);

  console.setColor(0, 3);
  console.locate(43, 34);
  console.printText("Press any Key.");
}

}  // namespace bourse::screen
