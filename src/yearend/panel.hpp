// Small pieces of screen writing several year-end steps share.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game.hpp"

namespace bourse::yearend {

// One empty line end: the cursor moves one row down.
inline void emptyLine(Console& console) {
  console.printText("", true);
}

// The text at the given column of the current row, ending the row.
inline void lineAt(Console& console, int column, std::string_view text) {
  console.locate(std::nullopt, column);
  console.printText(text, true);
}

// Rows 1 to 41 of the left panel blanked in 1 on 3; the stock table is drawn there again later.
inline void blankLeftPanel(Console& console) {
  console.locate(1, 1);
  console.setColor(1, 3);
  const std::string blanks(44, ' ');
  for (int row = 1; row <= 41; ++row) console.printText(blanks, true);
}

}  // namespace bourse::yearend
