#include "support/screen_structure.hpp"

#include <string>

#include "play/play.hpp"
#include "screen/screen.hpp"

namespace bourse::test {
namespace {

bool isBoxCharacter(std::uint8_t c) {
  return c == static_cast<std::uint8_t>(kBoxTopLeft) ||
         c == static_cast<std::uint8_t>(kBoxTopRight) ||
         c == static_cast<std::uint8_t>(kBoxBottomLeft) ||
         c == static_cast<std::uint8_t>(kBoxBottomRight) ||
         c == static_cast<std::uint8_t>(kBoxHorizontal) ||
         c == static_cast<std::uint8_t>(kBoxVertical);
}

// A column that holds box characters on most rows of the panels carries a frame's side.
bool columnCarriesFrame(const ScreenGrid& grid, int column) {
  int count = 0;
  for (int row = 1; row <= 41; ++row) count += isBoxCharacter(grid.at(row, column).character);
  return count >= 20;
}

std::string where(int row, int column) {
  return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

void checkCell(const ScreenGrid& grid, int row, int column, char wanted, const char* frame,
               std::vector<std::string>& faults) {
  if (grid.at(row, column).character != static_cast<std::uint8_t>(wanted)) {
    faults.push_back(std::string("the ") + frame + " is broken at " + where(row, column) + ": '" +
                     cp437ToUtf8(grid.at(row, column).character) + "'");
  }
}

void checkFrame(const ScreenGrid& grid, int top, int left, int bottom, int right, const char* frame,
                std::vector<std::string>& faults) {
  const std::size_t before = faults.size();
  checkCell(grid, top, left, kBoxTopLeft, frame, faults);
  checkCell(grid, top, right, kBoxTopRight, frame, faults);
  checkCell(grid, bottom, left, kBoxBottomLeft, frame, faults);
  checkCell(grid, bottom, right, kBoxBottomRight, frame, faults);
  for (int column = left + 1; column < right; ++column) {
    checkCell(grid, top, column, kBoxHorizontal, frame, faults);
    checkCell(grid, bottom, column, kBoxHorizontal, frame, faults);
  }
  for (int row = top + 1; row < bottom; ++row) {
    checkCell(grid, row, left, kBoxVertical, frame, faults);
    checkCell(grid, row, right, kBoxVertical, frame, faults);
  }
  // One line says enough about one frame.
  if (faults.size() > before + 1) faults.resize(before + 1);
}

std::string keyBarText() {
  std::string bar = " ";
  for (std::string_view label : play::keyBarLabels()) {
    bar += label;
    bar += ' ';
  }
  return bar;
}

std::string textOf(const ScreenGrid& grid, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length && c <= grid.columns(); ++c) {
    text += static_cast<char>(grid.at(row, c).character);
  }
  return text;
}

// The key bar on row 43 and nothing on row 42.
void checkBelowThePanels(const ScreenGrid& grid, std::vector<std::string>& faults) {
  const std::string bar = keyBarText();
  if (textOf(grid, 43, 1, static_cast<int>(bar.size())) != bar) {
    faults.push_back("the key bar is not on row 43: '" + textOf(grid, 43, 1, 80) + "'");
  }
  if (textOf(grid, 42, 1, 80) != std::string(80, ' ')) {
    faults.push_back("text below the panels on row 42: '" + textOf(grid, 42, 1, 80) + "'");
  }
}

}  // namespace

std::vector<std::string> structureFaults(const ScreenGrid& grid, int scrollCount) {
  std::vector<std::string> faults;
  if (grid.columns() != 80 || grid.rows() != 43) return faults;
  if (scrollCount > 0) {
    faults.push_back("the whole screen has scrolled up " + std::to_string(scrollCount) +
                     " row(s) since it was cleared");
  }
  // The help: one frame round the whole screen, with nothing drawn on it.
  if (grid.at(43, 1).character == static_cast<std::uint8_t>(kBoxBottomLeft)) {
    checkFrame(grid, 1, 1, 43, 80, "help's frame", faults);
    return faults;
  }
  // The final standings: the table's frame, the prompt on the last row.
  if (textOf(grid, 2, 1, 80).find("The final standings") != std::string::npos) {
    checkFrame(grid, 1, 1, 13, 80, "standings' frame", faults);
    if (textOf(grid, 43, 34, 14) != "Press any Key.") {
      faults.push_back("the standings' prompt is not on row 43: '" + textOf(grid, 43, 1, 80) + "'");
    }
    return faults;
  }
  // A chart page: one frame over the panels' whole width, the key bar below it.
  if (isChartPage(grid)) {
    checkFrame(grid, 1, 1, 41, 80, "chart page's frame", faults);
    checkBelowThePanels(grid, faults);
    return faults;
  }
  // The main screen's panels: the message window (or the alert window in its place) and the
  // assets box on the right, the key bar below them.
  if (columnCarriesFrame(grid, 80)) {
    checkFrame(grid, 1, 45, 24, 80, "message window", faults);
    checkFrame(grid, 25, 45, 41, 80, "assets box", faults);
    checkBelowThePanels(grid, faults);
    // The report and history frames over the left panel.
    if (columnCarriesFrame(grid, 1)) checkFrame(grid, 1, 1, 41, 44, "left panel's frame", faults);
  }
  return faults;
}

bool isChartPage(const ScreenGrid& grid) {
  if (grid.columns() != 80 || grid.rows() != 43) return false;
  return grid.at(1, 1).character == static_cast<std::uint8_t>(kBoxTopLeft) &&
         grid.at(1, 45).character == static_cast<std::uint8_t>(kBoxHorizontal) &&
         grid.at(1, 80).character == static_cast<std::uint8_t>(kBoxTopRight);
}

}  // namespace bourse::test
