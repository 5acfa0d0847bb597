// The year-end driver and the yearly payments.
#pragma once

#include "game.hpp"

namespace bourse::yearend {

// The whole year end, in its fixed order; run by F5 with F1 to F7 switched off.
void runYearEnd(Game& game);
void changeDividends(Game& game);
void payDividendsSalariesInterest(Game& game);

}  // namespace bourse::yearend
