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

// Colour 0 on 3, clear, then the message window, assets box, key bar (with the given words),
// stock table, market line.  Like every drawing here it only reads the state: the caller values
// the assets first.
void drawMainScreen(const Game& game, std::span<const std::string_view> keyBarLabels);
// The frame and blank inside of the message window; how every action clears the window.
void drawMessageWindow(const Game& game);
// The frame, the heading and one two-row entry per player, with the figures as they stand: the
// caller brings them up to date first (updateNetAssets, state/).
void drawAssetsBox(const Game& game);
// Row 43 in 15 on 4: a blank, then each word followed by a blank.
void drawKeyBar(const Game& game, std::span<const std::string_view> labels);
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

// Rows 1 to 42 blanked in the colours in force, the key bar on row 43 left as it is; leaves the
// cursor at row 1, column 1.
void clearAboveKeyBar(const Game& game);

// The final standings over the 80x43 screen (0 on 3): a frame on rows 1 to 13 with the game's
// settings and every player in the order of rankPlayers (state/) on rows 7 to 12: place, number,
// name, net asset value, cash, the long holdings' value, the short positions' value net of their
// short credit (so that net assets = cash + long - short - margin debt), margin debt and the
// change since the start, each in its column or the short form; below it, in a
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
  std::string record;  // where the game's record is kept, or why it is not
};
// The page over the 80x43 screen (0 on 3): a frame over rows 1 to 41, the title on row 2, the
// headings on row 4, the rows from row 6 (the new one in yellow and marked "new"), the rank
// line on row 28, the notice on rows 30 and 31, the record on rows 33 and 34, and "Press any
// Key." on row 43.
void drawHallOfFame(const Game& game, const HallPage& page);

// Rows 1 to 41 of the left half blanked in 1 on 3, as the year end, the closing dialogue and the
// return from the quit question leave it; leaves the cursor at row 42 and colour 1 on 3 set.
void blankLeftPanel(const Game& game);

// --- Help -----------------------------------------------------------------------------------

// The hint that help exists, on the last row inside the message window, ending one column before
// its right edge, in 7 on 1; it covers nothing the main screen draws, and leaves the cursor and
// the colours as they were.
void drawHelpHint(const Game& game, std::string_view hint);
// The hint's cells given back to the message window as drawMessageWindow leaves them (blanks in
// 15 on 1), the cursor and the colours as they were: an action started from the main screen
// takes its screen as the rules draw it, where "?" is a character and not the help.
void eraseHelpHint(const Game& game, std::string_view hint);
// The row of the hint.
inline constexpr int kHelpHintRow = 23;

// One page of the help: its topic's title, its lines, which topic it belongs to and where it
// stands among all the pages.  A line that starts with "# " is a heading.
struct HelpPage {
  std::string_view title;
  std::span<const std::string> lines;
  int topic;   // 0-based index into the topics
  int number;  // 1-based
  int count;
};
// The most lines a help page holds (rows 6 to 39).
inline constexpr int kHelpPageLines = 34;
// The widest line a help page holds (columns 4 to 77).
inline constexpr int kHelpLineWidth = 74;
// The whole 80x43 screen: a double frame in 15 on 1 round it, the title and the page number on
// row 2, the topics on rows 3 and 4 (each with the key that opens it; "> " marks the page's own),
// the lines from row 6, and on row 41 the keys that move through the pages.  Lines longer than
// kHelpLineWidth or past kHelpPageLines are cut off, so the frame stays whole.
void drawHelpPage(Console& console, const HelpPage& page, std::span<const std::string_view> topics);

}  // namespace bourse::screen
