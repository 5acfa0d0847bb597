// Placeholders until these steps are built; delete this file when the real functions exist.
#include "yearend/end_of_game.hpp"

namespace bourse::yearend {
void checkEndOfGame(Game&) {}
void confirmQuit(Game&) {
  throw ProgramExit{};
}
}  // namespace bourse::yearend
