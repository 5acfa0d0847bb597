// The players' own actions: opening and closing positions, paying off margin, the portfolio and
// the price history of a stock.
#pragma once

#include <optional>
#include <string_view>

#include "game.hpp"

namespace bourse::trading {

// F2: buy for cash, buy on margin, sell short.
void openPosition(Game& game);
// F3: sell, buy back shorts, for the player asked for.
void closePosition(Game& game);
// The forced sale for the given player: the same menu, without the player prompt.  The settlement
// hands the player over here directly; the redraw flag is not read, so a quit confirmation
// declined in between cannot turn the forced sale into an ordinary one.  Returns when the player
// chooses "3) No action now", or at once when he is suspended.  A number outside 1 to playerCount
// gives the ordinary dialogue with its player prompt.
void closePosition(Game& game, int forcedPlayer);
// F4: pay back margin debt.
void payOffMargin(Game& game);
// F1: one player's holdings, gains and net asset value.
void showPortfolio(Game& game);
// F7: the yearly prices of one stock beside the market level and interest rate.
void showPriceHistory(Game& game);

// One of nine retorts in the automatic player's voice, then a wait.
void refuseAutomaticPlayer(Game& game);

// Who may be chosen at the player question: anyone (F1, F4), or only a player who does not
// trade by himself (F2, F3, the analyst).
enum class PlayerAsked { Anyone, Trader };
// The one player question: "Which Player # wants to" at column 49 of the current row and the
// prompt below it.  A number outside 1 to playerCount clears the window and gives no player; so
// does an automatic player asked for as a Trader, after his retort.  Otherwise the player,
// rounded half to even.
std::optional<int> askPlayer(Game& game, std::string_view prompt, PlayerAsked who);

// "You must trade in round lots" / "of ten shares.", then 2 seconds.
void roundLotWarning(Game& game);
// A share count of -10 or less would book a trade of the other direction.  Such a count gets
// "Give 10 shares or more, or" / "-1 to -9 for all you can." (the refusal's colours and 2
// seconds), and true; any other count false, with nothing shown.
bool refusedNegativeCount(Game& game, double count);

}  // namespace bourse::trading
