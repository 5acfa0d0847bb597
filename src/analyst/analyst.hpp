// The analyst's office: ratings, recommendations and the complete listing, sold for fees.
#pragma once

#include "game.hpp"

namespace bourse::analyst {

// F6: the whole visit.
void runAnalystOffice(Game& game);
// The analysis of stock k with a recommendation; the search for a recommendation may replace k.
void showStockAnalysis(Game& game, int& stock);

}  // namespace bourse::analyst
