// Placeholder until the computer's closing rules are built; delete this file when they exist.
#include "computer/computer.hpp"

namespace bourse::computer {
void computerClosePositions(Game&) {}
}  // namespace bourse::computer
