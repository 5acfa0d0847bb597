// The built-in stock table: the forty stock names and the analyst's rating words.
#include "setup/setup.hpp"

namespace bourse::setup {
namespace {

// Fixed word lists are copied into the game state, where they are then looked up by number. An
// entry's position is its meaning: element i becomes number i + 1, so reordering a list renames
// stocks or ratings. The last three stock names land on 38 to 40, the numbers the rest of the game
// treats as funds.
constexpr const char* kStockNames[kStockCount] = {
    "Ace Minerals",         "Acme Holdings, Inc.",  "Big Mountain Ranches", "Tailorwise Clothiers",
    "Capital Car Company",  "Dakota Dad's Travel",  "Deep Oil Drillers",    "Dinky Circuits",
    "Sparky Janitorial",    "Crisp Crackers",       "Serenity Hospice Co.", "Bucket Supply",
    "Roasty Coffee Co.",    "Petunia Gardens",      "Heavy Duty Products",  "Hot Potato Cafes",
    "Ingenious Methods",    "Pizzazz Port-o-Pizza", "Swampy Leeky Lizards", "Overseas Imports",
    "Champ Sporting Goods", "Lifelike Movies",      "Sunnyday Health Care", "Pencil School Supply",
    "Mad House Comedians",  "Skillet Kitchens",     "Breezy Resorts",       "Overroad Delivery",
    "Risky Ventures",       "Rock'n'Roll Music",    "Solid Banking Corp.",  "Pixel's World Games",
    "Super Widgets",        "Unusual Research",     "West Utility Corp.",   "Yucko Slop Removal",
    "Zenith Investments",   "Fast Mutual Shares",   "Safe Mutual Shares",   "Income Mutual Shares",
};

// Ordered from calmest to wildest, so a higher index must mean a more volatile stock.
constexpr const char* kVolatilityWords[9] = {
    "extremely stable",  "very stable",          "stable",
    "moderately stable", "average in stability", "above average in volatility",
    "very volatile",     "extremely volatile",   "wildly volatile",
};

// Ordered from worst to best; the first entry becomes word 1 and the last word 10.
constexpr const char* kOutlookWords[10] = {
    "short sale potential",  "very poor outlook", "well below average outlook",
    "below average outlook", "average outlook",   "moderately good outlook",
    "good outlook",          "very good outlook", "extremely good outlook",
    "fantastic prospects",
};

}  // namespace

// The state's tables count from 1 and the arrays from 0, hence the - 1 in each loop: stock 38
// takes kStockNames[37], "Fast Mutual Shares".
void loadStockTable(GameState& state) {
  for (int s = 1; s <= kStockCount; ++s) state.stockName[s] = kStockNames[s - 1];
  for (int w = 1; w <= 9; ++w) state.volatilityWord[w] = kVolatilityWords[w - 1];
  for (int w = 1; w <= 10; ++w) state.outlookWord[w] = kOutlookWords[w - 1];
}

}  // namespace bourse::setup
