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

// "Which Player # wants to" at column 49 of the current row and the prompt below it.  A number
// outside 1 to playerCount clears the window, an automatic player gets a retort; both give no
// player.  Otherwise the player, rounded half to even.
std::optional<int> askTradingPlayer(Game& game, std::string_view prompt);

// "You must trade in round lots" / "of ten shares.", then 2 seconds.
void roundLotWarning(Game& game);

}  // namespace bourse::trading
