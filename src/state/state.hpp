// The state room: the game's one record (GameState) and the rules that read or keep its books
// without drawing anything.  Every other room reaches the figures through here.
#pragma once

#include "state/game_state.hpp"

namespace bourse {

// --- The redraw flag ---

// Asks for the main screen to be drawn again: set when an action ends and when a quit
// confirmation is declined.
inline void requestRedraw(GameState& state) {
  state.redrawFlag = kRedrawRequested;
}
inline bool redrawRequested(const GameState& state) {
  return state.redrawFlag == kRedrawRequested;
}
// The settlement's forced sale of the given player (1 to 6) is running.
inline void markForcedSale(GameState& state, int player) {
  state.redrawFlag = static_cast<std::int16_t>(player);
}
// Neither a redraw asked for nor a forced sale running.
inline void clearRedrawFlag(GameState& state) {
  state.redrawFlag = 0;
}

// --- The player kinds ---

// The computer player: the last player, with a level other than 0 (a negative level typed at
// the set-up counts too).  False for a number outside 1 to 6.
bool isComputerPlayer(const GameState& state, int player);
// The fund a fund investor puts his cash into: 38 for a player named exactly "Fast", 39 for
// "Safe", 40 for "Income"; 0 for every other player (and for a number outside 1 to 6).
int fundOf(const GameState& state, int player);
inline bool isFundInvestor(const GameState& state, int player) {
  return fundOf(state, player) != 0;
}
// A player who trades by himself, whom nobody may open or close positions for: the computer
// player or a fund investor.
inline bool isAutomaticPlayer(const GameState& state, int player) {
  return isComputerPlayer(state, player) || isFundInvestor(state, player);
}

// --- The valuation ---

// Recomputes netAssetValue and shortPower of players 1 to playerCount from their cash, shares,
// margin debt and short credit at today's prices; changes nothing else.  The figures are
// brought up to date wherever the assets box is about to be drawn (and where a rule reads them
// fresh: the portfolio's summary, the winner).
void updateNetAssets(GameState& state);

}  // namespace bourse
