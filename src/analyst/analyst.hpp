// The analyst's office: ratings, recommendations and the complete listing, sold for fees.  The
// answers themselves are in analyst/internal.hpp.
#pragma once

#include "game.hpp"

namespace bourse::analyst {

// What each request costs, paid before it is heard, and what the complete listing costs on top.
inline constexpr double kRequestFee = 30;
inline constexpr double kListingFee = 250;
// In this many answers out of a hundred the analysis of a stock is made up.
inline constexpr double kMadeUpAnswersInAHundred = 10;

// F6: the whole visit.  Asks which player visits with the trading room's player question (no
// player, or an automatic one with its retort, ends the visit).  After the welcome, while the
// player has $30, each request is paid before it is heard (cash and netAssetValue down by 30,
// told to the game's listener, the assets box drawn) and answered: 1 the analysis of the stock
// he names (0 asks for a purchase recommendation), 2 a purchase recommendation, 3 a short
// recommendation, 4 the complete listing for $250 more; until he answers "n" to "Would you like
// another?".  A player without $30 is sent away.  Draws: those of the answers.  Leaves the
// message window clear (with the market line after a player is sent away).
void runAnalystOffice(Game& game);

}  // namespace bourse::analyst
