// Internal to the analyst's office: the answers the visit gives, which its own files share and
// its tests reach one by one.  No other room includes this; the room's table of contents is
// analyst/analyst.hpp.
#pragma once

#include <string_view>

#include "game.hpp"

namespace bourse::analyst {

// The analysis of stock k in the message window, with a recommendation where the ratings give
// one, until a key.  One draw; in one answer in ten it is made up, with three more draws: k is
// replaced by a random stock and the ratings by random ones.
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

// The $250 listing of all 40 stocks with star ratings over the whole screen, paid by the player
// whatever his cash (one draw per stock, three when its ratings are made up), until a key;
// restores the stock table afterwards.
void showCompleteListing(Game& game, int player);

}  // namespace bourse::analyst
