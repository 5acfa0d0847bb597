// Placeholders until the computer's turn is built; delete this file when the real functions exist.
#include "computer/computer.hpp"

namespace bourse::computer {
void investForFundPlayers(Game&) {}
void playComputerTurn(Game&) {}
}  // namespace bourse::computer
