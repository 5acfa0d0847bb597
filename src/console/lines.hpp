// The two ways the dialogues place their lines: at a column of the current row, and an empty
// line that only moves the cursor down.
#pragma once

#include <optional>
#include <string_view>

#include "console/console.hpp"

namespace bourse {

// One empty line end: the cursor moves one row down.
inline void emptyLine(Console& console) {
  console.printText("", true);
}

// A number in its plain form where the cursor stands, ending the row; when it would run past the
// last column given, it goes to the next row at the given column instead, so that a very large
// figure stays inside its window.
inline void numberLineWithin(Console& console, Number value, int lastColumn, int nextRowColumn) {
  const int width = static_cast<int>(plainNumber(value).size());
  if (console.cursorColumn() + width - 1 > lastColumn) {
    console.locate(console.cursorRow() + 1, nextRowColumn);
  }
  console.printNumber(value, true);
}

// The text at the given column of the current row, ending the row.
inline void lineAt(Console& console, int column, std::string_view text) {
  console.locate(std::nullopt, column);
  console.printText(text, true);
}

}  // namespace bourse
