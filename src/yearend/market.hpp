// The market moves: the interest rate, market level and news; the price steps and the change
// report; splits and stock dividends; company events.
#pragma once

#include <optional>

#include "game.hpp"

namespace bourse::yearend {

// --- Interest rate, market level and news ---
// The new year's rate, 5 to 20 and within 8 points of last year's.
void drawInterestRate(Game& game);
// Draws the year's market change, writes the year's market level, and returns the change.
float drawMarketLevel(Game& game);
// The news screen in the message window: the commentary and up to two news items, which move
// only the market index of the year.
void showMarketNews(Game& game);
// "Market rises/drops/steady" on the current row of the news screen, then 1.5 seconds.
void showMarketLine(Game& game);
// News item 1 to 22 from column 47 of the current row, with its effect on the year's level.
void runNewsItem(Game& game, int item);

// --- Price movement and the change report ---
// Every company's steps for the year, the animated report, the funds revalued after every pass
// and recomposed at the end, and the year's prices recorded.
void moveStockPrices(Game& game, float marketChange);
// One random step of a stock; always three draws.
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

// --- Splits and stock dividends ---
// Two-for-one splits of high-priced companies, reported in the report frame.
void splitStocks(Game& game);
// The cash dividend a player gets for every fund slot that holds the split stock, when the
// player holds (or is short of) that fund.
void payFundStockDividends(Game& game, int player, int stock);

// --- Company events ---
// One to six company events on the left panel, then the panel wiped.
void announceCompanyEvents(Game& game);
// One event of kind 1 to 16 for company 1 to 37, with its own draws, texts and effects.
void runCompanyEvent(Game& game, int kind, int company);

}  // namespace bourse::yearend
