// The three mutual funds: which companies make them up, and their figures.
#pragma once

#include "game.hpp"

namespace bourse::yearend {

// Chooses the five component companies of each fund.
void composeFunds(Game& game);
// Columns 1 to 4 of stocks 38 to 40 from their components, and the funds' price history of the
// current year.
void valueFunds(Game& game);
// A new fund factor so that each fund keeps its recorded scaled price, then valueFunds.
void rebaseFunds(Game& game);

}  // namespace bourse::yearend
