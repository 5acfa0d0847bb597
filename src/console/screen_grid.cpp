/*
 * Stores the text screen as one flat run of cells, row after row, and turns cells into printable
 * text. Clearing and scrolling work on the run directly, while rowText goes through the
 * bounds-checked at and converts one cell at a time. The two conversion functions are parallel
 * tables: both list the same box and block characters, so a character added to one needs a case in
 * the other.
 */
#include "console/screen_grid.hpp"

#include <algorithm>
#include <stdexcept>

namespace bourse {

void ScreenGrid::reset(int columns, int rows, Cell blank) {
  columns_ = columns;
  rows_ = rows;
  cells_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), blank);
}

// index has no else after calling this and goes straight on to compute an offset, so this must
// throw and never return.
void ScreenGrid::offScreen(int row, int column) {
  throw std::out_of_range("screen position " + std::to_string(row) + "," + std::to_string(column) +
                          " is off the screen");
}

void ScreenGrid::scrollUp(Cell blank) {
  // The target starts before the source, so a forward move is right for the overlap. With 80 by 43
  // cells, 80 to 3439 land on 0 to 3359 and the last 80 turn blank.
  std::move(cells_.begin() + columns_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - columns_, cells_.end(), blank);
}

std::string ScreenGrid::rowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column) text += cp437ToUtf8(at(row, column).character);
  return text;
}

std::string cp437ToUtf8(std::uint8_t character) {
  switch (character) {
    case 201:
      return "\u2554";  // ╔
    case 187:
      return "\u2557";  // ╗
    case 200:
      return "\u255A";  // ╚
    case 188:
      return "\u255D";  // ╝
    case 205:
      return "\u2550";  // ═
    case 186:
      return "\u2551";  // ║
    case 196:
      return "\u2500";  // ─
    case 179:
      return "\u2502";  // │
    case 219:
      return "\u2588";  // █
    case 176:
      return "\u2591";  // ░
    case 177:
      return "\u2592";  // ▒
    case 178:
      return "\u2593";  // ▓
    case 250:
      return "\u00B7";  // ·
    case 254:
      return "\u25A0";  // ■
    case 192:
      return "\u2514";  // └
    case 217:
      return "\u2518";  // ┘
    case 180:
      return "\u2524";  // ┤
    case 195:
      return "\u251C";  // ├
    case 194:
      return "\u252C";  // ┬
    case 220:
      return "\u2584";  // ▄
    default:
      break;
  }
  // Codes 32 to 126 are single bytes in UTF-8 too.
  if (character >= 32 && character <= 126) return std::string(1, static_cast<char>(character));
  return "?";
}

char cp437ToAscii(std::uint8_t character) {
  switch (character) {
    case 201:
    case 187:
    case 200:
    case 188:
      return '+';
    case 205:
      return '=';
    case 186:
    case 179:
      return '|';
    case 196:
      return '-';
    case 219:
    case 176:
    case 177:
    case 178:
    case 254:
      return '#';
    case 250:
      return '.';
    case 192:
    case 217:
    case 180:
    case 195:
    case 194:
      return '+';
    case 220:
      return '*';
    default:
      break;
  }
  if (character >= 32 && character <= 126) return static_cast<char>(character);
  return '?';
}

}  // namespace bourse
