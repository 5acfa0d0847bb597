// Internal to the trading room: the pieces its dialogues share: the stock and share count
// questions, the trade report, the refusals, and the stock table with a player's holdings
// marked.  The player question is public (trading.hpp).
#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/lines.hpp"
#include "console/number_forms.hpp"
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
// "You must trade in round lots" / "of ten shares.", then 2 seconds.
void roundLotWarning(Game& game);
// A share count of -10 or less would book a trade of the other direction.  Such a count gets
// "Give 10 shares or more, or" / "-1 to -9 for all you can." (the refusal's colours and 2
// seconds), and true; any other count false, with nothing shown.
bool refusedNegativeCount(Game& game, double count);
// A trade whose booking would make one of the player's figures infinite or NaN (a huge account
// near the end of what the books can hold) gets "That trade is too large" / "for the books to
// hold." (the refusal's colours and 2 seconds), and true; nothing is booked.  Any other trade
// false, with nothing shown.
bool refusedAsTooLarge(Game& game, int player, const std::function<void(GameState&)>& booking);
// One of nine retorts in the automatic player's voice (one draw), then a wait.
void refuseAutomaticPlayer(Game& game);

// The stock question of every trade, from the current row: "Which stock # do you want" at
// column 48, an empty line, and the prompt at column 48.  Returns the entry as typed (single
// precision); the caller judges it.
double askStockNumber(Game& game, std::string_view prompt);

// The share count question of every trade, from the current row: "How many shares of" at
// column 48, an empty line, then in colour 15 the stock's name, " @" and its price in the plain
// number form, and an empty line in colour 7; then `question` at column 48 and an empty line
// when there is one; and the prompt at column 48.  Returns the entry as typed, in double
// precision, so that an all-entry can take exactly the shares held; the caller judges it.
double askShareCount(Game& game, int stock, std::string_view question, std::string_view prompt);

// The report of a completed trade, on a cleared message window at column 48.
struct TradeReport {
  // When given, the player's name on row 3 and the headline on row 5; else the headline on row 3.
  std::optional<int> player;
  std::string headline;  // in colour 12, which the rest of the report keeps unless `details`
                         // changes it
  // The lines between the headline and the holding, from the row after the headline.
  std::function<void(Console&)> details;
  std::string holding;  // after an empty line: "You now own ..." or "You are now short ..."
  Number worth;         // after an empty line: "shares worth $" and this, in its picture
};
void reportTrade(Game& game, const TradeReport& report);
// The room of a line written from column 48 of the message window to the column before its right
// edge.
inline constexpr std::size_t kReportRoom = 32;
// A picture (as printUsing takes it) filled with one number, in at most `room` characters: a
// count or amount too large for the window shows in the short form instead of wrapping.
std::string pictured(std::string_view picture, Number value, std::size_t room = kReportRoom);

// The main screen's stock table (heading on row 1, stock s on row s + 1), each stock row in 1 on
// 3 unless `marked` holds for it, then in the given colours.  Draws over whatever the left panel
// shows; the cursor and colours are left as the last row left them.
void drawMarkedStockTable(Game& game, const std::function<bool(int stock)>& marked,
                          int markedForeground, int markedBackground);

}  // namespace bourse::trading
