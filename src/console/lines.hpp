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

// The text at the given column of the current row, ending the row.
inline void lineAt(Console& console, int column, std::string_view text) {
  console.locate(std::nullopt, column);
  console.printText(text, true);
}

}  // namespace bourse
