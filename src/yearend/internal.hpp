// Internal to the year-end room: the pieces of its steps that its own files share and that its
// tests reach one by one.  No other room includes this; the room's table of contents is
// yearend/yearend.hpp.
#pragma once

#include <optional>

#include "console/numbers.hpp"
#include "game.hpp"

namespace bourse::yearend {

// A dividend of the given dollars kept to whole cents, the cents below: how the company events
// and the yearly dividend changes store a company's new dividend.
inline float wholeCentsBelow(double dollars) {
  return toSingle(floorOf(dollars * 100) / 100);
}

// --- Market news ---

// "Market rises/drops N to L." or "Market steady at L." in colour 7 from column 47 of the current
// row, against last year's level, then 1.5 seconds.
void showMarketLine(Game& game);
// News item 1 to 22 from column 47 of the current row (its three lines, the further ones at
// column 49): one draw for the size of the move, one more for the sign of items 2, 12 and 13;
// changes only marketLevel[year].
void runNewsItem(Game& game, int item);

// --- Company events ---

// Requires the cursor on the row the event starts on.  One event of kind 1 to 16 for company 1
// to 37: its own draws, its lines (the first at column 2, the rest at column 4) and a blank row
// after them, its changes of price, dividend, volatility and outlook.  A dividend cut for a
// company paying 3 cents or less does nothing at all.
void runCompanyEvent(Game& game, int kind, int company);

// --- Price moves and the change report ---

// One random step of a stock: always three draws; a price below 1 is first lifted to 1, and the
// new price, rounded to whole dollars, lies between 0 and kHighestPrice.  Changes only the price.
void moveOneStep(Game& game, int stock, float marketChange);
// What one step adds to a price before it is rounded, for the step's three draws in their order
// (direction, swing, extra part).  A price below 1 is taken as 1 where the size of the step is
// worked out.  Nothing when the volatility makes the step's divisor 0: the price then stays.
std::optional<float> stepChange(float price, float volatility, float outlook, double wildness,
                                float marketChange, float r1, float r2, float r3);
// The divisor that scales a step to the stock: the root of |8 x (v - 1.75 / v)| times the root of
// the price, v the volatility but at least 1 and the price at least 1.
double stepDivisor(float volatility, float price);
// A step's change divided by its divisor and multiplied by the volatility (at least 1); nothing
// when the divisor is 0.
std::optional<float> scaleStep(float step, double divisor, float volatility);
// The random swing of a step for the draw r: a quarter of the price times r, enlarged for cheap
// stocks (times 3 below 10, times 1.5 above 9 and below 16).
float swingOf(float price, float r);
// 1 when the random parts of a step go with the market, -1 when they go against it, for the
// draw u (1 to just under 101), the market change and the stock's outlook.
float stepDirection(float u, float marketChange, float outlook);
// A step never takes a price above this; beyond it single precision would run out.
inline constexpr double kHighestPrice = 1'000'000'000.0;
// The report row of a stock on row stock + 1, then 0.15 seconds unless the report has been
// hurried.  True when a key ended that pause: the report is hurried from then on.
bool showChangeRow(Game& game, int stock, bool hurried = false);
// The header and the rows of all 40 stocks, without pauses.
void showChangeReport(Game& game);

// --- Funds ---

// Requires fundScaledPrice set for each fund.  Sets each fund's price to the rounded sum of its
// components' prices and its fundFactor so that the fund keeps its scaled price (a factor is
// kept when either price is 0), then valueFunds.
void rebaseFunds(Game& game);

// --- Splits ---

// The cash dividend a player gets for every fund slot that holds the split stock, when the
// player holds (or is short of) that fund: its report lines at the current row, the cash (a short
// holder pays), the fund's averagePrice for the player, the fund re-anchored at its price
// (fundScaledPrice, fundFactor) and the assets box drawn; the cursor is put back on its row.
void payFundStockDividends(Game& game, int player, int stock);

// --- The settlement, the Feds and the court ---

// After a margin or fund call has been charged: with cash above 0 the player is told it was
// covered; with cash below 0 he must sell, and the forced sale runs at once (the close dialogue
// for a human, the computer's closing rules for the computer player) with redrawFlag holding his
// number, which is 0 again afterwards, and fundCallMark marks him.  With cash exactly 0 nothing.
void coverMarginCall(Game& game, int player);
// Requires the offence already counted in debtCount.  The Feds step in 30 times in 50 (one
// draw); then one draw for the evidence; an indictment draws its charge, its verdict text and
// the verdict; a guilty player draws his fine (taken from cash, at most the whole debt) and
// whether he is barred; a ban draws its years, sets suspension to the longer of the old and the
// new sentence (100 for life) and closes all his positions (ledger::closeAll).  All on alert
// windows with pauses.
void fedsInvestigation(Game& game, int player);

}  // namespace bourse::yearend
