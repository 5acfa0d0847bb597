// The model of the text screen: a grid of cells, each a code-page-437 character and its colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bourse {

// Code-page-437 box characters the game draws with.
inline constexpr char kBoxTopLeft = static_cast<char>(201);
inline constexpr char kBoxTopRight = static_cast<char>(187);
inline constexpr char kBoxBottomLeft = static_cast<char>(200);
inline constexpr char kBoxBottomRight = static_cast<char>(188);
inline constexpr char kBoxHorizontal = static_cast<char>(205);
inline constexpr char kBoxVertical = static_cast<char>(186);

// Code-page-437 characters of the charts: the axes and their ticks, and two marks for points.
inline constexpr char kChartVertical = static_cast<char>(179);     // │
inline constexpr char kChartHorizontal = static_cast<char>(196);   // ─
inline constexpr char kChartCorner = static_cast<char>(192);       // └
inline constexpr char kChartRightCorner = static_cast<char>(217);  // ┘
inline constexpr char kChartLeftTick = static_cast<char>(180);     // ┤
inline constexpr char kChartRightTick = static_cast<char>(195);    // ├
inline constexpr char kChartBottomTick = static_cast<char>(194);   // ┬
inline constexpr char kChartBlock = static_cast<char>(220);        // ▄, "*" in plain ASCII
inline constexpr char kChartDot = static_cast<char>(250);          // ·, "." in plain ASCII

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t foreground = 7;  // 0 to 15, 16 to 31 blinking
  std::uint8_t background = 0;  // 0 to 7
  bool operator==(const Cell&) const = default;
};

class ScreenGrid {
 public:
  ScreenGrid(int columns = 80, int rows = 43) { reset(columns, rows, Cell{}); }
  void reset(int columns, int rows, Cell blank);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // Rows and columns are 1-based.
  Cell& at(int row, int column) { return cells_[index(row, column)]; }
  const Cell& at(int row, int column) const { return cells_[index(row, column)]; }
  void scrollUp(Cell blank);

  // A row as text, box characters as their Unicode forms (UTF-8), trailing blanks kept.
  std::string rowText(int row) const;
  bool operator==(const ScreenGrid&) const = default;

 private:
  // Every drawing goes through here, so the check stays inline and only the refusal is not.
  std::size_t index(int row, int column) const {
    if (row < 1 || row > rows_ || column < 1 || column > columns_) offScreen(row, column);
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column - 1);
  }
  [[noreturn]] static void offScreen(int row, int column);
  int columns_ = 0;
  int rows_ = 0;
  std::vector<Cell> cells_;
};

// The Unicode form (UTF-8) of a code-page-437 character the game uses; printable ASCII stays.
std::string cp437ToUtf8(std::uint8_t character);
// The plain-ASCII stand-in for a code-page-437 character, for terminals outside a UTF-8 locale:
// frames of "+", "=" and "|", chart axes of "+", "-" and "|", blocks as "#" and the chart's
// block mark as "*"; printable ASCII stays, anything else is "?".
char cp437ToAscii(std::uint8_t character);

}  // namespace bourse
