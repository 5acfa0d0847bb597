// Who a player is: a person, the computer opponent or a fund investor.
#include "state/state.hpp"

namespace bourse {

bool isComputerPlayer(const GameState& state, int player) {
  if (player < 1 || player > kMaxPlayers) return false;
  return player == state.playerCount && state.computerLevel[player] != 0;
}

int fundOf(const GameState& state, int player) {
  if (player < 1 || player > kMaxPlayers) return 0;
  // The names must match exactly: "fast" or "Safe " is an ordinary player.
  const std::string& name = state.playerName[player];
  if (name == "Fast") return 38;
  if (name == "Safe") return 39;
  if (name == "Income") return 40;
  return 0;
}

}  // namespace bourse
