// The state room: the game's one record (GameState) and the rules that read or keep its books
// without drawing anything.  Every other room reaches the figures through here.
#pragma once

#include "state/game_state.hpp"

namespace bourse {

// --- The valuation ---

// Recomputes netAssetValue and shortPower of players 1 to playerCount from their cash, shares,
// margin debt and short credit at today's prices; changes nothing else.  The figures are
// brought up to date wherever the assets box is about to be drawn (and where a rule reads them
// fresh: the portfolio's summary, the winner).
void updateNetAssets(GameState& state);

}  // namespace bourse
