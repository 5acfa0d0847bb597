// The main screen: the stock table on the left, the message window and the assets box on the
// right, the market line and the function-key bar; and the frames that reports lay over it.
#pragma once

#include <span>
#include <string_view>

#include "game.hpp"

namespace bourse::screen {

// The last column inside the message window (its right edge is the screen's last column).
inline constexpr int kMessageWindowLastColumn = 79;

// Colour 0 on 3, clear, then the message window, assets box, key bar, stock table, market line.
// Like every drawing here it only reads the state: the caller values the assets first.
void drawMainScreen(const Game& game);
// The frame and blank inside of the message window; how every action clears the window.
void drawMessageWindow(const Game& game);
// The frame, the heading and one two-row entry per player, with the figures as they stand: the
// caller brings them up to date first (updateNetAssets, state/).
void drawAssetsBox(const Game& game);
void drawKeyBar(const Game& game);
void drawStockTable(const Game& game);
// Stock s's row of the stock table, on row s + 1, in the colour in force, ending the row.  The
// trading dialogues redraw the rows of a player's holdings in their own colours with it.
void drawStockRow(const Game& game, int stock);
// Market level, interest rate and year of the current year.
void drawMarketLine(const Game& game);
// The empty frame of the dividend and split reports; leaves the cursor at row 2, column 2 in
// colour 1 on 7.
void drawReportFrame(const Game& game);
// The empty frame of the price history and the company events; leaves colour 12 on 7 set.
void drawHistoryFrame(const Game& game);
// The red frame over the message window; leaves colour 15 on 4 set.
void drawAlertWindow(const Game& game);

// The final standings over the 80x43 screen (0 on 3): a frame on rows 1 to 13 with the game's
// settings and every player in the order of rankPlayers (state/) on rows 7 to 12: place, number,
// name, net asset value, cash, the long holdings' value, the short positions' value, margin
// debt and the change since the start, each in its column or the short form; below it, in a
// frame on rows 14 to 41, a chart of every player's road (netAssetHistory) from year 1 to this
// year, one series a player marked by his number; and "Press any Key." on row 43.  The caller
// values the assets first.
void drawFinalStandings(const Game& game);

// One word of the key bar: the function key and its label.
struct KeyLabel {
  int key;  // 1 to 8 are F1 to F8
  std::string_view label;
};
// The key bar's words for F1 to F8, in their order on row 43.
std::span<const KeyLabel> keyBar();

// Rows 1 to 41 of the left half blanked in 1 on 3, as the year end, the closing dialogue and the
// return from the quit question leave it; leaves the cursor at row 42 and colour 1 on 3 set.
void blankLeftPanel(const Game& game);

}  // namespace bourse::screen
