// The main screen: the stock table on the left, the message window and the assets box on the
// right, the market line and the function-key bar; the frames that reports lay over it; and the
// main loop with its function-key handlers.
#pragma once

#include "game.hpp"

namespace bourse::screen {

// Colour 0 on 3, clear, then the message window, assets box, key bar, stock table, market line.
void drawMainScreen(Game& game);
// The frame and blank inside of the message window; how every action clears the window.
void drawMessageWindow(Game& game);
// The frame, updateNetAssets, the heading and one two-row entry per player.
void drawAssetsBox(Game& game);
// Recomputes netAssetValue and shortPower of players 1 to playerCount; draws nothing.
void updateNetAssets(Game& game);
void drawKeyBar(Game& game);
void drawStockTable(Game& game);
// Market level, interest rate and year of the current year.
void drawMarketLine(Game& game);
// The empty frame of the dividend and split reports; leaves the cursor at row 2, column 2 in
// colour 1 on 7.
void drawReportFrame(Game& game);
// The empty frame of the price history and the company events; leaves colour 12 on 7 set.
void drawHistoryFrame(Game& game);
// The red frame over the message window; leaves colour 15 on 4 set.
void drawAlertWindow(Game& game);

// Binds F1 to F8 to their handlers and switches their traps on.
void armActionKeys(Game& game);
// Draws the main screen and waits for keys, forever; the program leaves it only by ProgramExit.
[[noreturn]] void mainLoop(Game& game);

}  // namespace bourse::screen
