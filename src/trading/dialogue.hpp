// Small pieces the trading dialogues share: line placement in the message window, the whole
// number of an entry, and the stock table with a player's holdings marked.
#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <string_view>

#include "console/lines.hpp"
#include "game.hpp"

namespace bourse::trading {

// An entry used as a player or stock number: rounded half to even.  The callers test the range
// of the entry first, so the result is always a valid number.
inline int wholeNumber(double entry) {
  return static_cast<int>(std::nearbyint(entry));
}

// A two-line refusal on a cleared message window, in 15 on 4: the first line on row 6 and the
// second on row 8, both at the given column; 2 seconds, then colour 7 on 1.
void showRefusal(Game& game, int column, std::string_view firstLine, std::string_view secondLine);

// The question every share count starts with, from the current row: "How many shares of" at
// column 48, an empty line, then in colour 15 the stock's name, " @" and its price in the plain
// number form, and an empty line in colour 7.  The caller writes the prompt below it.
void askHowManySharesOf(Game& game, int stock);

// The main screen's stock table (heading on row 1, stock s on row s + 1), each stock row in 1 on
// 3 unless `marked` holds for it, then in the given colours.  Draws over whatever the left panel
// shows; the cursor and colours are left as the last row left them.
void drawMarkedStockTable(Game& game, const std::function<bool(int stock)>& marked,
                          int markedForeground, int markedBackground);

}  // namespace bourse::trading
