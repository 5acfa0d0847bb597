// Placeholders until these steps are built; delete this file when the real functions exist.
#include "yearend/settlement.hpp"

namespace bourse::yearend {
void settleAccounts(Game&) {}
void coverMarginCall(Game&, int) {}
void fedsInvestigation(Game&, int) {}
void closeAllPositions(Game&, int) {}
}  // namespace bourse::yearend
