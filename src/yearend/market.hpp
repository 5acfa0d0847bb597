// The market moves: the interest rate, market level and news; the price steps and the change
// report; splits and stock dividends; company events.
#pragma once

#include "game.hpp"

namespace bourse::yearend {

// --- Interest rate, market level and news ---
void drawInterestRate(Game& game);
// Draws the year's market change, writes the year's market level, and returns the change.
float drawMarketLevel(Game& game);
void showMarketNews(Game& game);
void showMarketLine(Game& game);

// --- Price movement and the change report ---
void moveStockPrices(Game& game, float marketChange);
void moveOneStep(Game& game, int stock, float marketChange);
void showChangeRow(Game& game, int stock);
void showChangeReport(Game& game);

// --- Splits and stock dividends ---
void splitStocks(Game& game);
void payFundStockDividends(Game& game, int player, int stock);

// --- Company events ---
void announceCompanyEvents(Game& game);

}  // namespace bourse::yearend
