// The automatic players, in the order F5 and the year end meet them: the fund investors and the
// computer opponent's turn before the year end, the computer's closing rules near its end.
//
// The computer player is always the last player, and only while its computerLevel is not 0.
// "A draw" is one call of the console's random source; none of these asks the players anything.
// The pieces of a turn that its strategies share are in computer/internal.hpp.
#pragma once

#include "game.hpp"

namespace bourse::computer {

// F5, first: every player named exactly "Fast", "Safe" or "Income", in player order, spends his
// cash on as many round lots of his fund (38, 39, 40) as it pays for, when that is at least one
// lot; Fast buys nothing at a price of 0 or below, Safe and Income nothing below 1.  Changes
// that player's cash and his shares and averagePrice of the fund; each purchase is shown in the
// message window with the assets box, then 1.5 seconds.  No draws.
void investForFundPlayers(Game& game);

// F5, second: the computer player's turn.  Nothing without players, without a computer player,
// or with its netAssetValue below 0.  Its level, rounded half to even after a clamp to -1..7,
// picks the strategy (1-2 the guesser, 3 the outlook search, 4 the quality search, 5-6 the
// wizard); other levels trade nothing.  A turn that cannot afford ten shares of the cheapest
// stock (its price taken as 1 to 500) ends before it starts, except at level 5, and at level 6
// while the short power is 700 or more.  Otherwise "I'm thinking...." in the message window; each
// purchase (for cash, or on margin at level 6 while the rate is below 11 and the price above 9) or
// short sale changes the computer's shares, averagePrice, cash, marginDebt, shortPower, shortCredit
// and positionShortCredit, is shown with the assets box for 1.5 seconds and followed by "Still
// thinking....".  Draws: the stocks the guesser draws and each search's starting stock.  Level 2
// reads the clock: it holds out for a good yield for three seconds.  Leaves
// computerWorkingLevel at 0.
void playComputerTurn(Game& game);

// In the year end after the payments, and in the settlement's forced sale: nothing without a
// computer player.  Stock by stock, a long holding is sold whole when its price has left the
// band of level x 0.5 + 1 around the average price, while the cash is below 0, or when it
// carries margin debt and this year's rate is above 12 (the debt repaid from the proceeds); a
// short position is bought back whole when the price has fallen below average / that band or
// risen above average x (level x 0.15 + 1) (its held credit returned to cash).  Changes the
// computer's cash, shares, averagePrice, marginDebt, shortCredit and positionShortCredit; each
// trade is shown in the message window with the assets box, then 2.5 seconds.  No draws.
void computerClosePositions(Game& game);

}  // namespace bourse::computer
