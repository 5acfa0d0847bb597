// The trading room: the players' own actions between two year ends, each run by its function
// key, and the player question the analyst's office asks too.  Every booking goes through the
// ledger (state.hpp) and is told to the game's listener (noteBooked) once it is complete; every
// figure shown is valued first (updateNetAssets).  The dialogues' shared pieces are in
// internal.hpp, which no other room includes.
#pragma once

#include <optional>
#include <string_view>

#include "game.hpp"

namespace bourse::trading {

// Shares are bought and sold short in round lots of this many; a count from -1 to -(lot - 1)
// asks for as much as the player can.
inline constexpr int kRoundLot = 10;
// A stock priced below this cannot be bought on margin.
inline constexpr int kMarginFloor = 10;

// F1: one player's holdings, gains and net asset value on a screen of their own; any player may
// be chosen.  Changes nothing but the valuation of the assets.
void showPortfolio(Game& game);

// F2: buy for cash, buy on margin or sell short, in round lots of ten, as often as the player
// likes until "4) No trade now".  Neither the computer nor a fund investor may be chosen, and a
// suspended player is told so.
void openPosition(Game& game);

// F3: sell shares held or buy back shares held short, for the player asked for, until
// "3) No action now".
void closePosition(Game& game);
// The forced sale for the given player: the same menu, without the player prompt.  The settlement
// hands the player over here directly; the redraw flag is not read, so a quit confirmation
// declined in between cannot turn the forced sale into an ordinary one.  Returns when the player
// chooses "3) No action now", or at once when he is suspended or is the computer.  A number
// outside 1 to playerCount gives the ordinary dialogue with its player prompt.
void closePosition(Game& game, int forcedPlayer);

// F4: pay back from cash part or all of the margin debt of one holding; any player may be chosen,
// the automatic and the suspended ones included.
void payOffMargin(Game& game);

// F7: the yearly prices of one stock beside the market level and interest rate.  Changes nothing.
void showPriceHistory(Game& game);

// Who may be chosen at the player question: anyone (F1, F4), or only a player who does not
// trade by himself (F2, F3, the analyst).
enum class PlayerAsked { Anyone, Trader };
// The one player question: "Which Player # wants to" at column 49 of the current row and the
// prompt below it.  A number outside 1 to playerCount clears the window and gives no player; so
// does an automatic player asked for as a Trader, after his retort (one draw).  Otherwise the
// player, rounded half to even.
std::optional<int> askPlayer(Game& game, std::string_view prompt, PlayerAsked who);

}  // namespace bourse::trading
