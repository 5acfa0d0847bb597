/*
 * Sets up a small game, draws it on a test console and reads rows, colours and box characters back
 * from the grid. A test changes the state first, then calls a drawing function, then checks cells,
 * because a later state change shows only after another draw. Rows and columns count from 1, and
 * textAt takes a row, a first column and a length. The expected layout is the stock table on the
 * left down to row 41, the message window at columns 45 to 80 down to row 24, the assets box under
 * it on rows 25 to 41, and the key bar on row 43.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "console/curses/monochrome.hpp"
#include "play/play.hpp"
#include "screen/screen.hpp"
#include "support/test_game.hpp"

namespace bourse {
namespace {

using test::TestGame;

// The count must not be negative: the cast would turn it into a huge size and the string
// constructor would throw.
std::string blanks(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

// --- The stock table ---------------------------------------------------------------------------

struct StockRowCase {
  const char* what;
  // Also fixes the screen row: the heading takes row 1, so stock n is read from row n + 1.
  int stock;
  float price;
  float dividend;
  std::string row;  // columns 1 to 45 (45 is the message window's frame unless a price overflows)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StockRowCase. Without it a failing case would be listed as raw bytes instead of its description.
void PrintTo(const StockRowCase& c, std::ostream* out) {
  *out << c.what;
}

class StockRow : public ::testing::TestWithParam<StockRowCase> {};

// Overwrites the price and dividend of a single stock after the setup and draws the whole screen,
// so the row is checked as the player sees it. The yield is not an input: the screen derives it
// from the two figures, as in 1.5 / 30 * 100 = 5.0%.
TEST_P(StockRow, ShowsNumberNameDividendYieldAndPrice) {
  const StockRowCase& c = GetParam();
  TestGame t;
  t.setUpSimpleGame();
  t.state().price(c.stock) = c.price;
  t.state().dividend(c.stock) = c.dividend;
  screen::drawMainScreen(t.game, play::keyBarLabels());
  // Reads 45 columns, one more than the table's 44, so that a row running over its width would
  // show up as a damaged frame side.
  EXPECT_EQ(t.textAt(c.stock + 1, 1, 45), c.row) << c.what;
  EXPECT_EQ(t.foregroundAt(c.stock + 1, 5), 1);
  EXPECT_EQ(t.backgroundAt(c.stock + 1, 5), 3);
}

// A string rather than a bare character: adding a character to a string literal would move a
// pointer instead of joining text.
const std::string kFrameSide(1, kBoxVertical);

// Each row is spelled out blank by blank because alignment is what is tested. The short form keeps
// only the digits that fit its room: 18,682 has five digits for four places and becomes 2E4, while
// 9999 still stands in full. Yields follow from the given figures, such as 881.1 / 18682 * 100 =
// 4.7%.
INSTANTIATE_TEST_SUITE_P(
    MainScreen, StockRow,
    ::testing::Values(StockRowCase{"bankrupt: price 0, no yield to divide out", 1, 0, 0,
                                   "  1 Stock 1               0.00    0.0%    0 " + kFrameSide},
                      StockRowCase{"no dividend at a positive price", 4, 50, 0,
                                   "  4 Stock 4               0.00    0.0%   50 " + kFrameSide},
                      StockRowCase{"1.5 on 30 yields 5%", 2, 30, 1.5f,
                                   "  2 Stock 2               1.50    5.0%   30 " + kFrameSide},
                      StockRowCase{"a yield rounded to one place", 5, 3, 1,
                                   "  5 Stock 5               1.00   33.3%    3 " + kFrameSide},
                      // 0.35 / 4 * 100 is just below 8.75 and becomes 8.75 as a single.
                      StockRowCase{"a yield rounded to single before it is shown", 7, 4, 0.35f,
                                   "  7 Stock 7               0.35    8.8%    4 " + kFrameSide},
                      // A price keeps to its four places and the blank before the frame.
                      StockRowCase{"the largest price that fits", 3, 9999, 2,
                                   "  3 Stock 3               2.00    0.0% 9999 " + kFrameSide},
                      StockRowCase{"a price of 10,000 takes the short form", 3, 10000, 2,
                                   "  3 Stock 3               2.00    0.0%  1E4 " + kFrameSide},
                      StockRowCase{"a fund priced 18,682", 39, 18682, 881.1f,
                                   " 39 Stock 39             881.10   4.7%  2E4 " + kFrameSide},
                      StockRowCase{"a price of 120,000", 3, 120000, 3.86f,
                                   "  3 Stock 3               3.86    0.0%  1E5 " + kFrameSide},
                      // Too wide for their pictures: the cents before the whole digits, and the
                      // yield keeps its "%" and the blank before the price.
                      StockRowCase{"a dividend of 123.45 keeps its cents in its column", 6, 1000,
                                   123.45f,
                                   "  6 Stock 6              123.45  12.3% 1000 " + kFrameSide},
                      StockRowCase{"a dividend of 1234.56 keeps a decimal", 6, 9999, 1234.56f,
                                   "  6 Stock 6              1234.6  12.3% 9999 " + kFrameSide},
                      StockRowCase{"a yield of 1500% keeps its percent sign", 8, 1, 15,
                                   "  8 Stock 8              15.00   1500%    1 " + kFrameSide},
                      StockRowCase{"a yield of 123456% takes a power of ten", 8, 1, 1234.56f,
                                   "  8 Stock 8              1234.6 1.2E5%    1 " + kFrameSide},
                      StockRowCase{"two-digit numbers end in column 3 too", 12, 50, 1,
                                   " 12 Stock 12              1.00    2.0%   50 " + kFrameSide},
                      StockRowCase{"the last one-digit number", 9, 50, 1,
                                   "  9 Stock 9               1.00    2.0%   50 " + kFrameSide},
                      StockRowCase{"the first two-digit number", 10, 50, 1,
                                   " 10 Stock 10              1.00    2.0%   50 " + kFrameSide}));

// Besides the heading this pins the table's lower end: stock 40 stands on row 41, and row 42 stays
// blank across all 80 columns, between the panels and the key bar.
TEST(MainScreen, StockTableHeadingInLightRedOnBlue) {
  TestGame t;
  t.setUpSimpleGame();
  screen::drawMainScreen(t.game, play::keyBarLabels());
  EXPECT_EQ(t.textAt(1, 1, 44), "  #   Stock Name          Div.    %    Price");
  EXPECT_EQ(t.foregroundAt(1, 3), 12);
  EXPECT_EQ(t.backgroundAt(1, 3), 1);
  EXPECT_EQ(t.textAt(41, 1, 5), " 40 S");
  EXPECT_EQ(t.row(42), blanks(80));
}

// --- The market line and the key bar -----------------------------------------------------------

TEST(MainScreen, MarketLineShowsLevelRateAndYear) {
  TestGame t;
  t.setUpSimpleGame();
  t.state().year = 3;
  // Level and rate are stored by year, so the index has to match the year set above for these
  // values to reach the line.
  t.state().marketLevel[3] = 1234;
  t.state().interestRate[3] = 7;
  screen::drawMainScreen(t.game, play::keyBarLabels());
  // No blank between the rate and the percent sign: it is written over the number's blank.
  EXPECT_EQ(t.textAt(2, 46, 34), " Market: 1234 -- Interest is 7%   ");
  EXPECT_EQ(t.foregroundAt(2, 47), 1);
  EXPECT_EQ(t.backgroundAt(2, 47), 3);
  // The 16 characters of the sentence are centred in the 34 columns inside the window: 9 + 16 + 9.
  EXPECT_EQ(t.textAt(3, 46, 34), blanks(9) + "This is year 3 ." + blanks(9));
  EXPECT_EQ(t.foregroundAt(3, 55), 0);
  EXPECT_EQ(t.backgroundAt(3, 55), 3);
  // The rest of the message window is its blank inside.
  EXPECT_EQ(t.textAt(4, 46, 34), blanks(34));
  EXPECT_EQ(t.backgroundAt(4, 46), 1);
}

// The widest market level the line holds in full (its "%" against the window's edge, as the line
// has always stood), and wider ones, which take the short form so that the "%" stays inside the
// window's edge.
TEST(MainScreen, AWideMarketKeepsTheLineInsideTheWindow) {
  // The text before the number, the number and the rest share 34 columns. Five digits leave one
  // blank before the edge and six leave none. 1076764 has seven, so it is shown as 1.08E6, which
  // again takes six. The escape for the edge stands last in each literal, since a hex digit after
  // it would be read as part of it.
  const struct {
    float level;
    const char* line;
  } cases[] = {{99999, " Market: 99999 -- Interest is 10% \xba"},
               {102277, " Market: 102277 -- Interest is 10%\xba"},
               {999999, " Market: 999999 -- Interest is 10%\xba"},
               {1076764, " Market: 1.08E6 -- Interest is 10%\xba"}};
  for (const auto& c : cases) {
    TestGame t;
    t.setUpSimpleGame();
    t.state().year = 3;
    t.state().marketLevel[3] = c.level;
    t.state().interestRate[3] = 10;
    screen::drawMainScreen(t.game, play::keyBarLabels());
    // Reads 35 columns instead of 34 to take in the window's right edge at column 80.
    EXPECT_EQ(t.textAt(2, 46, 35), c.line) << c.level;
  }
}

// The bar fills the bottom row to its last column, where a console may scroll. The heading is
// therefore read again at the end: a scroll would have pushed it off row 1.
TEST(MainScreen, KeyBarOnTheBottomRow) {
  TestGame t;
  t.setUpSimpleGame();
  screen::drawMainScreen(t.game, play::keyBarLabels());
  EXPECT_EQ(t.row(43),
            " F1-Port F2-Open F3-Close F4-Margin F5-Next Year F6-Analysis F7-History F8-Quit ");
  EXPECT_EQ(t.foregroundAt(43, 1), 15);
  EXPECT_EQ(t.backgroundAt(43, 80), 4);
  // Writing the last cell of the screen did not scroll it.
  EXPECT_EQ(t.textAt(1, 1, 4), "  # ");
}

TEST(MainScreen, DrawingTwiceGivesTheSameScreen) {
  TestGame t;
  t.setUpSimpleGame(3);
  // Stock 7, player 2: a holding makes the state differ from the plain setup.
  t.state().shares(7, 2) = 30;
  screen::drawMainScreen(t.game, play::keyBarLabels());
  // Has to be a copy. A reference would follow the second drawing and compare the grid with
  // itself.
  const ScreenGrid first = t.console.grid();
  screen::drawMainScreen(t.game, play::keyBarLabels());
  EXPECT_TRUE(first == t.console.grid());
}

// --- The assets box ----------------------------------------------------------------------------

struct AssetsCase {
  int players;
  // Equals 27 + 2 * players, since the entries start on row 28 and take two rows each.
  int lastEntryRow;
};

class AssetsBox : public ::testing::TestWithParam<AssetsCase> {};

// Rebuilds every player's entry from the state and compares both its rows, then checks that the
// rows left over are blank but still in the box's colour.
TEST_P(AssetsBox, OneTwoRowEntryPerPlayerThenBlankRows) {
  const AssetsCase c = GetParam();
  TestGame t;
  t.setUpSimpleGame(c.players);
  screen::drawMainScreen(t.game, play::keyBarLabels());

  EXPECT_EQ(t.textAt(26, 46, 34), "   Name/Cash         Assets/Short ");
  EXPECT_EQ(t.foregroundAt(26, 49), 14);
  EXPECT_EQ(t.backgroundAt(26, 54), 7);
  EXPECT_EQ(t.textAt(27, 46, 34), blanks(34));
  for (int p = 1; p <= c.players; ++p) {
    // Player 1 gets rows 28 and 29, player 6 rows 38 and 39.
    const int first = 26 + 2 * p;
    const std::string name = t.state().playerName[p];
    std::string entry = std::to_string(p);
    entry.insert(entry.begin(), ' ');
    entry += ' ';
    entry += name;
    // Pads number and name to 16 columns, which with the 18 of the net assets picture make up the
    // box's inner width of 34.
    entry.resize(16, ' ');
    entry += "$           5,000 ";
    EXPECT_EQ(t.textAt(first, 46, 34), entry);
    EXPECT_EQ(t.foregroundAt(first, 46), 14);
    EXPECT_EQ(t.backgroundAt(first, 46), 4);
    // Cash on the left and short power on the right; both are 5,000 for a player who has not
    // traded.
    EXPECT_EQ(t.textAt(first + 1, 46, 34), " $         5,000  $         5,000 ");
    EXPECT_EQ(t.foregroundAt(first + 1, 47), 0);
    EXPECT_EQ(t.backgroundAt(first + 1, 47), 7);
    // Only the figures from column 47 on have the light background; the column before them keeps
    // the box's own colour.
    EXPECT_EQ(t.backgroundAt(first + 1, 46), 4);
  }
  // Row 41 holds the bottom edge, so row 40 is the last one that can be blank. With six players it
  // is the only one left.
  for (int row = c.lastEntryRow + 1; row <= 40; ++row) {
    EXPECT_EQ(t.textAt(row, 46, 34), blanks(34)) << "row " << row;
    EXPECT_EQ(t.backgroundAt(row, 46), 4);
  }
  // Where char is signed, a code above 127 is negative and would not equal the unsigned byte in
  // the cell, hence the cast.
  EXPECT_EQ(t.console.grid().at(41, 45).character, static_cast<std::uint8_t>(kBoxBottomLeft));
  EXPECT_EQ(t.console.grid().at(41, 80).character, static_cast<std::uint8_t>(kBoxBottomRight));
}

INSTANTIATE_TEST_SUITE_P(MainScreen, AssetsBox,
                         ::testing::Values(AssetsCase{1, 29}, AssetsCase{2, 31},
                                           AssetsCase{6, 39}));

// Draws the box alone, with no main screen before it, so the cursor position comes from the box
// itself.
TEST(AssetsBox, LeavesTheCursorOnTheLastEntryRow) {
  for (int players : {1, 6}) {
    TestGame t;
    t.setUpSimpleGame(players);
    screen::drawAssetsBox(t.game);
    EXPECT_EQ(t.console.cursorRow(), 27 + 2 * players);
  }
}

TEST(AssetsBox, NegativeFiguresKeepTheirSignInsideTheDollarPicture) {
  TestGame t;
  t.setUpSimpleGame(1);
  t.state().cash[1] = -1234;
  // The box shows stored figures, so a change of cash has to be valued before drawing. With no
  // holdings, net assets, cash and short power all come to -1,234.
  updateNetAssets(t.state());
  screen::drawAssetsBox(t.game);
  EXPECT_EQ(t.textAt(28, 62, 17), "$          -1,234");
  EXPECT_EQ(t.textAt(29, 47, 32), "$        -1,234  $        -1,234");
}

// A figure too wide for its picture would run over the box's edge written in full behind the
// "%": it takes the short form in the picture's room instead, and the edge stays.
TEST(AssetsBox, FiguresTooWideForThePictureStayInsideTheBox) {
  struct Case {
    double cash;
    const char* assets;  // columns 62 to 78
    const char* line;    // columns 47 to 78
  };
  // A figure loses its commas before it goes over to a power of ten. -12,114,671,600 is 15
  // characters long: it fits the sixteen places of the net assets with commas, but in the fourteen
  // places below it is written as -12114671600. -531390868385510 fills sixteen places exactly, so
  // only the lower row shortens it, to -5.31390868E14.
  const Case cases[] = {
      {-12'114'671'600.0, "$ -12,114,671,600", "$  -12114671600  $  -12114671600"},
      {-1'234'567'890'123.0, "$  -1234567890123", "$-1234567890123  $-1234567890123"},
      {1.25e22, "$         1.25E22", "$       1.25E22  $       1.25E22"},
      // Each field holds as many digits as it has places: sixteen for the net assets, fourteen
      // for cash and short power.
      {-1.1026673716e15, "$-1.1026673716E15", "$-1.10266737E15  $-1.10266737E15"},
      {-531'390'868'385'510.0, "$-531390868385510", "$-5.31390868E14  $-5.31390868E14"},
      {27'508'982'234'567'890.0, "$2.75089822346E16", "$2.750898223E16  $2.750898223E16"},
  };
  for (const Case& c : cases) {
    TestGame t;
    t.setUpSimpleGame(1);
    t.state().cash[1] = c.cash;
    updateNetAssets(t.state());
    screen::drawAssetsBox(t.game);
    EXPECT_EQ(t.textAt(28, 62, 17), c.assets) << c.cash;
    EXPECT_EQ(t.textAt(29, 47, 32), c.line) << c.cash;
    // Column 80 is the box's right edge, which an overlong figure would overwrite on either row.
    EXPECT_EQ(t.console.grid().at(28, 80).character, static_cast<std::uint8_t>(kBoxVertical));
    EXPECT_EQ(t.console.grid().at(29, 80).character, static_cast<std::uint8_t>(kBoxVertical));
  }
}

TEST(AssetsBox, DrawsTheFiguresAsTheyStandAndChangesNone) {
  TestGame t;
  t.setUpSimpleGame(1);
  t.state().netAssetValue[1] = 1;  // stale: the holdings below are worth 5,000
  t.state().cash[1] = 4000;
  t.state().shares(1, 1) = 20;  // 20 at 50
  // A full copy of the state, taken after the changes above and before drawing, to compare against
  // afterwards.
  const GameState before = t.state();
  screen::drawAssetsBox(t.game);
  // Showing 1 and not 5,000 proves that drawing does not value the holdings again; callers have to
  // do that first.
  EXPECT_EQ(t.textAt(28, 62, 17), "$               1");
  EXPECT_EQ(t.state().netAssetValue[1], 1);
  EXPECT_EQ(t.state().shortPower[1], before.shortPower[1]);
}

// --- Frames ------------------------------------------------------------------------------------

struct FrameCase {
  const char* name;
  // A plain function pointer, so that every drawing function with this signature can be a row of
  // the table below.
  void (*draw)(const Game&);
  // The top has no field: the test expects each frame to begin on row 1.
  int left;
  int right;
  int bottom;
  int foreground;
  int background;
};

class Frame : public ::testing::TestWithParam<FrameCase> {};

// Draws the main screen first and the frame over it. The blank inside then proves that the frame
// clears what it covers, and the intact key bar that it stays within its bounds.
TEST_P(Frame, DoubleLineBoxInItsColours) {
  const FrameCase& c = GetParam();
  TestGame t;
  t.setUpSimpleGame();
  screen::drawMainScreen(t.game, play::keyBarLabels());
  c.draw(t.game);
  const ScreenGrid& grid = t.console.grid();
  // Converts the cell's byte back to char so that it compares equal to the box constants.
  auto at = [&](int row, int column) { return static_cast<char>(grid.at(row, column).character); };
  EXPECT_EQ(at(1, c.left), kBoxTopLeft) << c.name;
  EXPECT_EQ(at(1, c.right), kBoxTopRight) << c.name;
  EXPECT_EQ(at(c.bottom, c.left), kBoxBottomLeft) << c.name;
  EXPECT_EQ(at(c.bottom, c.right), kBoxBottomRight) << c.name;
  for (int column = c.left + 1; column < c.right; ++column) {
    EXPECT_EQ(at(1, column), kBoxHorizontal) << c.name;
    EXPECT_EQ(at(c.bottom, column), kBoxHorizontal) << c.name;
  }
  for (int row = 2; row < c.bottom; ++row) {
    EXPECT_EQ(at(row, c.left), kBoxVertical) << c.name << " row " << row;
    EXPECT_EQ(at(row, c.right), kBoxVertical) << c.name << " row " << row;
    // The inside excludes both sides: for columns 45 to 80 that is 80 - 45 - 1 = 34 characters.
    EXPECT_EQ(t.textAt(row, c.left + 1, c.right - c.left - 1), blanks(c.right - c.left - 1))
        << c.name << " row " << row;
  }
  // Samples the top, a middle row and the bottom, with the foreground taken from the left side and
  // the background from the right.
  for (int row : {1, c.bottom / 2, c.bottom}) {
    EXPECT_EQ(t.foregroundAt(row, c.left), c.foreground) << c.name;
    EXPECT_EQ(t.backgroundAt(row, c.right), c.background) << c.name;
  }
  // What lies beside and below the frame is untouched.
  EXPECT_EQ(t.row(43).substr(0, 8), " F1-Port");
  // The frame's colours stay current on the console, so text written next without setting colours
  // appears in them.
  EXPECT_EQ(t.console.foreground(), c.foreground) << c.name;
  EXPECT_EQ(t.console.background(), c.background) << c.name;
}

// The two windows share one rectangle and differ in background only. The report and history frames
// cover the stock table, columns 1 to 44, down to row 41.
INSTANTIATE_TEST_SUITE_P(
    MainScreen, Frame,
    ::testing::Values(FrameCase{"message window", screen::drawMessageWindow, 45, 80, 24, 15, 1},
                      FrameCase{"alert window", screen::drawAlertWindow, 45, 80, 24, 15, 4},
                      FrameCase{"report frame", screen::drawReportFrame, 1, 44, 41, 1, 7},
                      FrameCase{"history frame", screen::drawHistoryFrame, 1, 44, 41, 12, 7}));

// Row 2, column 2 is the first cell inside the frame, where the text of a report can begin.
TEST(Frame, ReportFrameLeavesTheCursorInsideItsCorner) {
  TestGame t;
  t.setUpSimpleGame();
  screen::drawReportFrame(t.game);
  EXPECT_EQ(t.console.cursorRow(), 2);
  EXPECT_EQ(t.console.cursorColumn(), 2);
}

// The alert window ends on row 24 and the assets box begins on row 25, so an error of one row
// would destroy the box's top edge. The stock table is checked as the neighbour on the left.
TEST(Frame, AlertWindowLeavesTheAssetsBoxAlone) {
  TestGame t;
  t.setUpSimpleGame();
  screen::drawMainScreen(t.game, play::keyBarLabels());
  screen::drawAlertWindow(t.game);
  EXPECT_EQ(t.console.grid().at(25, 45).character, static_cast<std::uint8_t>(kBoxTopLeft));
  EXPECT_EQ(t.textAt(28, 46, 6), " 1 Ann");
  EXPECT_EQ(t.textAt(2, 1, 11), "  1 Stock 1");
}

// A cell as it is drawn without colour.
curses::MonochromeStyle withoutColour(const TestGame& t, int row, int column) {
  // The character is always a blank, so two results can differ only through the colours of their
  // cells.
  return curses::monochromeStyle(Cell{' ', static_cast<std::uint8_t>(t.foregroundAt(row, column)),
                                      static_cast<std::uint8_t>(t.backgroundAt(row, column))});
}

// Without colour an alert window is not taken for the message window it covers, and neither
// window nor the assets box melts into the stock table beside it.
TEST(MainScreen, WithoutColourTheAlertWindowDiffersFromTheMessageWindow) {
  TestGame t;
  t.setUpSimpleGame(2);
  screen::drawMainScreen(t.game, play::keyBarLabels());
  // These styles are kept as values before the alert is drawn, because it overwrites the very
  // cells, (1, 45) and (10, 60), that are sampled again afterwards.
  const curses::MonochromeStyle table = withoutColour(t, 5, 10);
  const curses::MonochromeStyle messageFrame = withoutColour(t, 1, 45);
  const curses::MonochromeStyle messageInside = withoutColour(t, 10, 60);
  const curses::MonochromeStyle assets = withoutColour(t, 25, 45);
  screen::drawAlertWindow(t.game);
  const curses::MonochromeStyle alertFrame = withoutColour(t, 1, 45);
  const curses::MonochromeStyle alertInside = withoutColour(t, 10, 60);
  EXPECT_NE(alertFrame, messageFrame);
  EXPECT_NE(alertInside, messageInside);
  for (const curses::MonochromeStyle& window : {messageFrame, messageInside, alertFrame, assets}) {
    EXPECT_NE(window, table);
  }
}

}  // namespace
}  // namespace bourse
