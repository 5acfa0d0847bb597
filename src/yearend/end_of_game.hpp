// The end of the game and quitting.
#pragma once

#include "game.hpp"

namespace bourse::yearend {

// The last step of the year end: when the chosen years are played, the winner and the offer to
// extend.  Returns when the game goes on; throws ProgramExit when the players quit.
void checkEndOfGame(Game& game);
// F8: "Do you really want to quit?".  Returns when the players go on; throws ProgramExit on "Y".
void confirmQuit(Game& game);

}  // namespace bourse::yearend
