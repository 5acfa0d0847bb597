// The final standings: every player in the order of the ranking, with the figures of his books,
// the game's settings, and a screen that keeps its frame whatever the figures.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "screen/screen.hpp"
#include "support/screen_structure.hpp"
#include "support/test_game.hpp"

namespace bourse {
namespace {

using test::TestGame;

// Year 11 of a ten-year game: Ann, Bob, Fast and the computer Hal at level 3.
void finishedGame(TestGame& t) {
  t.setUpSimpleGame(4);
  GameState& s = t.state();
  s.year = 11;
  s.gameYears = 10;
  s.wildness = 5;
  s.salary = 500;
  s.playerName[3] = "Fast";
  s.playerName[4] = "Mike Rochip";
  s.computerLevel[4] = 3;
  test::holdLong(s, 3, 1, 100, 40, 2000);  // Ann: 5,000 of stock on 2,000 of margin
  test::holdShort(s, 5, 2, 30, 60);        // Bob: short 1,500 with 900 of credit
  s.cash[2] = 100;
  s.cash[4] = 20000;
  updateNetAssets(s);
}

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

TEST(Standings, RanksEveryPlayerWithTheFiguresOfHisBooks) {
  TestGame t;
  finishedGame(t);
  screen::drawFinalStandings(t.game);
  // The computer first (25,000), Ann (8,000), Fast (5,000), Bob (100 + 900 - 1,500 = -500):
  // Bob's short positions owe 600 net of their credit.
  struct Row {
    int row;
    const char* who;
    const char* figures[6];
  };
  const Row rows[] = {
      {7, "1. 4 Mike Rochip", {"20,000", "20,000", "0", "0", "0", "15,000"}},
      {8, "2. 1 Ann", {"8,000", "5,000", "5,000", "0", "2,000", "3,000"}},
      {9, "3. 3 Fast", {"5,000", "5,000", "0", "0", "0", "0"}},
      {10, "4. 2 Bob", {"-500", "100", "0", "600", "0", "-5,500"}},
  };
  const int ends[] = {30, 39, 48, 57, 66, 78};
  const int widths[] = {8, 8, 8, 8, 8, 10};
  for (const Row& r : rows) {
    EXPECT_EQ(trimmed(t.textAt(r.row, 3, 18)), r.who) << r.row;
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(trimmed(t.textAt(r.row, ends[i] - widths[i] + 1, widths[i])), r.figures[i])
          << "row " << r.row << ", figure " << i;
    }
  }
  EXPECT_EQ(trimmed(t.textAt(11, 2, 78)), "");
  // The figures are the state's: the net asset value the valuation stored.
  EXPECT_EQ(t.state().netAssetValue[2], -500);
  // The winner's row in yellow; the others white.
  EXPECT_EQ(t.foregroundAt(7, 3), 14);
  EXPECT_EQ(t.foregroundAt(8, 3), 15);
  EXPECT_TRUE(
      t.screenHas("10 years, wildness 5, salary $500, Mike Rochip the computer at level 3"));
  EXPECT_EQ(test::structureFaults(t.console.grid(), t.console.scrollCount()),
            std::vector<std::string>{});
}

// A figure of a row read back as a number ("-1,234" is -1234).
double figureAt(TestGame& t, int row, int end, int width) {
  std::string text = trimmed(t.textAt(row, end - width + 1, width));
  std::erase(text, ',');
  return std::stod(text);
}

// Every row adds up: net assets = cash + long holdings - short positions net owed - margin debt,
// within the rounding of the figures to whole dollars; a short position that lost, one that
// gained (its figure below 0), and long holdings on margin beside them.
TEST(Standings, EveryRowAddsUpToItsNetAssets) {
  struct Case {
    const char* what;
    double shares;  // of stock 5, below 0 for a short sale
    double price;
    double averagePrice;
    double cash;
    double marginDebt;  // on 40 shares of stock 3 at 100
  };
  const Case cases[] = {
      {"a short sale that lost", -230, 60, 31.26, 1114.4, 0},
      {"a short sale that gained", -100, 20, 45.5, 250, 0},
      {"shorts beside long holdings on margin", -70, 33.3, 30, 7777.7, 1234.5},
      {"long holdings on margin only", 0, 10, 10, -321, 2500},
  };
  for (const Case& c : cases) {
    TestGame t;
    t.setUpSimpleGame(2);
    GameState& s = t.state();
    s.year = 4;
    s.gameYears = 3;
    s.price(5) = c.price;
    if (c.shares < 0) test::holdShort(s, 5, 1, -c.shares, c.averagePrice);
    test::holdLong(s, 3, 1, 100, 40, c.marginDebt);
    s.cash[1] = c.cash;
    updateNetAssets(s);
    screen::drawFinalStandings(t.game);
    EXPECT_EQ(trimmed(t.textAt(6, 50, 8)), "net owed") << c.what;
    for (int row = 7; row <= 8; ++row) {
      const double net = figureAt(t, row, 30, 8);
      const double sum = figureAt(t, row, 39, 8) + figureAt(t, row, 48, 8) -
                         figureAt(t, row, 57, 8) - figureAt(t, row, 66, 8);
      EXPECT_NEAR(net, sum, 2.5) << c.what << ", row " << row << "\n" << t.screenText();
      EXPECT_NEAR(figureAt(t, row, 78, 10), net - kStartingMoney, 0.5) << c.what;
    }
  }
}

// A wildness and a level typed with all their digits: the settings take a second row rather
// than lose a figure's last digits at the frame.
TEST(Standings, LongSettingsTakeASecondRowWithEveryFigureWhole) {
  TestGame t;
  finishedGame(t);
  t.state().year = 61;
  t.state().gameYears = 60;
  t.state().salary = 10000;
  t.state().wildness = 1.234567890123456;
  t.state().playerName[4] = "Chip P. Unit";
  t.state().computerLevel[4] = 1.234567890123456e100;
  screen::drawFinalStandings(t.game);
  EXPECT_EQ(trimmed(t.textAt(3, 2, 78)), "60 years, wildness 1.234567890123456, salary $10,000,");
  EXPECT_EQ(trimmed(t.textAt(4, 2, 78)),
            "Chip P. Unit the computer at level 1.234567890123456E100");
  EXPECT_EQ(trimmed(t.textAt(6, 6, 8)), "# Player");
  EXPECT_EQ(test::structureFaults(t.console.grid(), t.console.scrollCount()),
            std::vector<std::string>{});
}

TEST(Standings, SixPlayersAndOneFitAndSettingsWithoutComputerOrSalarySaySo) {
  for (int players : {1, 6}) {
    TestGame t;
    t.setUpSimpleGame(players);
    t.state().gameYears = 1;
    t.state().year = 2;
    t.state().wildness = 2.5;
    updateNetAssets(t.state());
    screen::drawFinalStandings(t.game);
    EXPECT_TRUE(t.screenHas("1 year, wildness 2.5, no salary, no computer player")) << players;
    EXPECT_EQ(trimmed(t.textAt(6 + players, 3, 10)), std::to_string(players) + ". " +
                                                         std::to_string(players) + " " +
                                                         t.state().playerName[players]);
    if (players < 6) {
      EXPECT_EQ(trimmed(t.textAt(7 + players, 2, 78)), "") << players;
    }
    EXPECT_EQ(test::structureFaults(t.console.grid(), t.console.scrollCount()),
              std::vector<std::string>{});
  }
}

TEST(Standings, FiguresTooWideForTheirColumnsTakeTheShortForm) {
  TestGame t;
  finishedGame(t);
  GameState& s = t.state();
  s.cash[1] = 12345678901.0;
  s.cash[2] = -98765432.0;
  test::holdLong(s, 7, 3, 1e9, 50);
  updateNetAssets(s);
  screen::drawFinalStandings(t.game);
  // Fast's holding of 50 billion puts him first, then Ann's 12 billion of cash.
  EXPECT_EQ(trimmed(t.textAt(7, 3, 18)), "1. 3 Fast");
  EXPECT_EQ(trimmed(t.textAt(7, 22, 9)), "5E10");
  EXPECT_EQ(trimmed(t.textAt(7, 40, 9)), "5E10");
  EXPECT_EQ(trimmed(t.textAt(8, 22, 9)), "1.235E10");
  EXPECT_EQ(trimmed(t.textAt(8, 31, 9)), "1.235E10");
  EXPECT_EQ(trimmed(t.textAt(10, 31, 9)), "-9.877E7");  // Bob's debt of 98,765,432
  EXPECT_EQ(test::structureFaults(t.console.grid(), t.console.scrollCount()),
            std::vector<std::string>{});
}

// The road: one series a player, marked by his number, from year 1 to this year.
TEST(Standings, TheRoadChartsEveryPlayerByHisNumber) {
  TestGame t;
  finishedGame(t);
  GameState& s = t.state();
  for (int year = 1; year <= 11; ++year) {
    for (int p = 1; p <= 4; ++p) s.netAssetHistory(year, p) = 5000 + year * 1000.0 * (p - 2);
  }
  s.netAssetHistoryFirstYear = 1;
  screen::drawFinalStandings(t.game);
  EXPECT_TRUE(t.screenHas("Each player's net assets, year by year"));
  // Each mark stands in the chart, and the highest and lowest values are on its axis.
  for (char mark : {'1', '2', '3', '4'}) {
    int count = 0;
    for (int row = 18; row <= 38; ++row) {
      for (int column = 10; column <= 79; ++column) {
        count += t.console.grid().at(row, column).character == static_cast<std::uint8_t>(mark);
      }
    }
    EXPECT_GE(count, 11) << mark;
  }
  EXPECT_TRUE(t.screenHas("27000"));
  EXPECT_TRUE(t.screenHas("-6000"));
  // Under the axis: year 1, the fifth, the tenth and the last, where the road ends.
  std::vector<std::string> years;
  std::istringstream labels(t.textAt(40, 2, 78));
  for (std::string word; labels >> word;) years.push_back(word);
  EXPECT_EQ(years, (std::vector<std::string>{"1", "5", "10", "11"})) << t.screenText();
  EXPECT_EQ(test::structureFaults(t.console.grid(), t.console.scrollCount()),
            std::vector<std::string>{});
}

// A runaway player above everyone's $5,000 puts the road on a logarithmic axis; two players
// with the same road are both findable (the one drawn under says under whose); the bottom axis
// ends in its corner a blank short of the frame, as on the F7 chart.
TEST(Standings, TheRoadKeepsEveryPlayerFindableAndClosesItsAxis) {
  TestGame t;
  finishedGame(t);
  GameState& s = t.state();
  for (int year = 1; year <= 11; ++year) {
    s.netAssetHistory(year, 1) = 5000 + year * 100.0;
    s.netAssetHistory(year, 2) = 5000 + year * 100.0;  // Bob's road is Ann's
    s.netAssetHistory(year, 3) = 5000 - year * 10.0;
    s.netAssetHistory(year, 4) = 5000 * std::pow(10.0, year * 1.5);  // up to 1.6E20
  }
  s.netAssetHistoryFirstYear = 1;
  screen::drawFinalStandings(t.game);
  // Mike Rochip first, then Ann, Fast and Bob, drawn under Ann.
  EXPECT_TRUE(t.screenHas("2 Bob (under 1)")) << t.screenText();
  EXPECT_FALSE(t.screenHas("1 Ann (under")) << t.screenText();
  EXPECT_FALSE(t.screenHas("3 Fast (under")) << t.screenText();
  EXPECT_TRUE(t.screenHas("log")) << t.screenText();
  int axisRow = 0;
  for (int row = 15; row <= 40; ++row) {
    if (t.console.grid().at(row, 78).character == static_cast<std::uint8_t>(kChartRightCorner)) {
      axisRow = row;
    }
  }
  ASSERT_NE(axisRow, 0) << t.screenText();
  EXPECT_EQ(t.console.grid().at(axisRow, 79).character, ' ');
  EXPECT_EQ(t.console.grid().at(axisRow - 1, 78).character,
            static_cast<std::uint8_t>(kChartVertical));
  for (int column = 3; column <= 78; ++column) {
    if (t.console.grid().at(axisRow, column).character ==
        static_cast<std::uint8_t>(kChartCorner)) {
      EXPECT_EQ(t.console.grid().at(axisRow, column - 1).character, ' ');
    }
  }
  EXPECT_EQ(test::structureFaults(t.console.grid(), t.console.scrollCount()),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace bourse
