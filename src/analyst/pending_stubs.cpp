// Placeholders until the room is built; delete this file when the real functions exist.
#include "analyst/analyst.hpp"

namespace bourse::analyst {
void runAnalystOffice(Game&) {}
void showStockAnalysis(Game&, int&) {}
}  // namespace bourse::analyst
