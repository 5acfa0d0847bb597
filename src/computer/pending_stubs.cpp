// Placeholders until the room is built; delete this file when the real functions exist.
#include "computer/computer.hpp"

namespace bourse::computer {
void investForFundPlayers(Game&) {}
void playComputerTurn(Game&) {}
void computerClosePositions(Game&) {}
}  // namespace bourse::computer
