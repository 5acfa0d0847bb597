// Setting up a new game: the built-in stock table, then the companies' starting figures and the
// new-game dialogue.  What only the dialogue and its tests share is in setup/internal.hpp.
#pragma once

#include <cstddef>
#include <string_view>

#include "game.hpp"

namespace bourse::setup {

// At most this many people play (the computer joins only when fewer do), each named in at most
// kMaxNameLength characters; each starts with kStartingMoney (state/game_state.hpp), and the
// yearly salary is at most kMaxSalary.
inline constexpr int kMaxHumanPlayers = kMaxPlayers;
inline constexpr std::size_t kMaxNameLength = 13;
inline constexpr double kMaxSalary = 10000;

// Writes the built-in stockName of stocks 1 to 40 and the analyst's rating words
// (volatilityWord 1 to 9, outlookWord 1 to 10) into the state; nothing else.  No draws.
void loadStockTable(GameState& state);

// Requires the stock table loaded and the 40-column screen.  Sets year to 1 and draws the
// starting price (with its priceHistory of year 1), dividend, volatility and outlook of each
// company, four draws per company in stock order; composes and values the funds.  Then asks, on
// the 40-column screen: the player count (0 to 6), each name (at most 13 characters), whether the
// computer may play when fewer than six play (on "y" it joins as the last player, with one draw
// for its name and its level as typed), the years (0 to 60), the wildness (below 1 means 9) and
// the salary (below 0, or 10,000 and more, means 10,000); from the count again while that leaves
// no player.  Refusals show for 4 seconds.  Every player starts with cash, netAssetValue and
// shortPower at 5,000.  Leaves the 40-column screen as the last answer left it.
void newGameSetup(Game& game);

// True when the name is one of the twelve the computer player is given (a saved game's computer
// player must bear one).
bool isComputerName(std::string_view name);

}  // namespace bourse::setup
