// Placeholders until the room is built; delete this file when the real functions exist.
#include "setup/setup.hpp"

namespace bourse::setup {
void startUp(Game&) { throw ProgramExit{}; }
void startUpWithSeed(Game&, double) { throw ProgramExit{}; }
void loadStockTable(GameState&) {}
void newGameSetup(Game&) {}
}  // namespace bourse::setup
