// The analyst's office: ratings, recommendations and the complete listing, sold for fees.
#pragma once

#include <string_view>

#include "game.hpp"

namespace bourse::analyst {

// F6: the whole visit.
void runAnalystOffice(Game& game);
// The analysis of stock k with a recommendation; the analyst's made-up answer (one in ten)
// replaces k by a random stock.
void showStockAnalysis(Game& game, int& stock);

// The analyst's ratings: the index into volatilityWord (1 to 9) and into outlookWord (1 to 10).
float volatilityIndex(float volatility);
float outlookIndex(float outlook);

// The recommendation for a volatility index and an outlook index: its two lines, both empty
// when there is none, the second empty when it has one line only.
struct Recommendation {
  std::string_view firstLine;
  std::string_view secondLine;
};
Recommendation recommendationFor(float volatilityIndex, float outlookIndex);

// The searches for a stock to recommend.  Each makes one draw for the stock it starts at and
// writes an empty line; the result is the stock found, or 0 when no stock can ever meet the
// test (the demand would change for ever).
int purchaseSearch(Game& game);
int shortSearch(Game& game);

// The $250 listing of all 40 stocks with star ratings, paid by the player; restores the stock
// table afterwards.
void showCompleteListing(Game& game, int player);

}  // namespace bourse::analyst
