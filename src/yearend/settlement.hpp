// The settlement of accounts at each year end, the Feds and the court.
#pragma once

#include "game.hpp"

namespace bourse::yearend {

void settleAccounts(Game& game);
void coverMarginCall(Game& game, int player);
void fedsInvestigation(Game& game, int player);

}  // namespace bourse::yearend
