// A game's history as a table for a spreadsheet: one row a year with the interest rate, the
// market level, every stock's price and dividend and every player's net asset value, as CSV
// (RFC 4180: a header row, a field with a comma, a quote or a line end quoted, quotes doubled;
// lines ended by CR LF), plain numbers without dollar signs or thousands commas.
#pragma once

#include <string>

#include "play/save/files.hpp"
#include "state/game_state.hpp"

namespace bourse::play::records {

// The history of years 1 to the state's year, each row the figures as that year opened: the
// year's interest rate and market level, each stock's price and dividend, each player's net
// asset value (the road).  A year before the dividends or the road were first recorded (a game
// saved by an older version and continued) leaves those fields empty.
std::string historyCsv(const GameState& state);

// One field as CSV writes it.
std::string csvField(const std::string& text);

// Writes the text to the path through a new file beside it, synced and renamed over it; an
// existing file is refused unless `overwrite`.  "" or why it could not.
std::string writeNewFile(save::Files& files, const std::string& path, const std::string& text,
                         bool overwrite);

}  // namespace bourse::play::records
