// The main screen: the stock table on the left, the message window and the assets box on the
// right, the market line and the function-key bar; and the frames that reports lay over it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// A page of the hall of fame: a title, one row for each game shown (best first), the line that
// says where this game stands, and a notice (a damaged file kept aside, a hall that could not be
// written) or nothing.
struct HallRow {
  std::size_t place = 0;
  std::string name;      // the game's winner
  std::string kind;      // "human", "computer 3", "fund"
  double netAssets = 0;  // the winner's
  std::string ended;     // the date and time it ended
  std::string settings;  // wildness and salary
  bool isNew = false;    // this game's row: marked, not by colour alone
};
struct HallPage {
  std::string title;
  std::vector<HallRow> rows;  // at most 20
  std::string rankLine;
  std::string notice;
};
// The page over the 80x43 screen (0 on 3): a frame over rows 1 to 41, the title on row 2, the
// headings on row 4, the rows from row 6 (the new one in yellow and marked "new"), the rank
// line on row 28, the notice on rows 30 and 31, and "Press any Key." on row 43.
void drawHallOfFame(const Game& game, const HallPage& page);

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
