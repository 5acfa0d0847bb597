// The automatic players: the fund investors, the computer opponent's turn and its rules for
// closing positions.
#pragma once

#include "game.hpp"

namespace bourse::computer {

// The players named "Fast", "Safe" and "Income" put their cash into their fund.
void investForFundPlayers(Game& game);
// The computer player trades by its level; nothing when there is none.
void playComputerTurn(Game& game);
// The computer player closes positions by its price bands, debt and interest rules.
void computerClosePositions(Game& game);

}  // namespace bourse::computer
