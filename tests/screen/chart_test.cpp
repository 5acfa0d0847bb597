#include "screen/chart.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.hpp"
#include "support/test_game.hpp"

namespace bourse {
namespace {

using screen::Chart;
using screen::ChartArea;
using screen::ChartLayout;
using screen::ChartSeries;

// The test game's console; the chart is judged on the screen it presents.
struct ChartScreen : test::TestGame {
  ChartScreen() : TestGame(test::Keep::Screens) {
    // Every cell outside the chart holds a mark of its own, so a stray write shows.
    console.setColor(2, 5);
    for (int row = 1; row <= 43; ++row) {
      console.locate(row, 1);
      console.printText(std::string(80, '~'));
    }
  }

  const ScreenGrid& draw(const ChartArea& area, const Chart& chart) {
    screen::drawChart(console, area, chart);
    console.present();
    return terminal.shots.back().grid;
  }
};

// Rows top to bottom of the area as the terminal shows them in each kind of locale.
std::vector<std::string> picture(const ScreenGrid& grid, const ChartArea& area, bool utf8) {
  std::vector<std::string> rows;
  for (int row = area.top; row <= area.bottom; ++row) {
    std::string text;
    for (int column = area.left; column <= area.right; ++column) {
      const std::uint8_t c = grid.at(row, column).character;
      text += utf8 ? cp437ToUtf8(c) : std::string(1, cp437ToAscii(c));
    }
    rows.push_back(text);
  }
  return rows;
}

std::string joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// Every cell outside the area is still the filler.
int cellsChangedOutside(const ScreenGrid& grid, const ChartArea& area) {
  int changed = 0;
  for (int row = 1; row <= grid.rows(); ++row) {
    for (int column = 1; column <= grid.columns(); ++column) {
      const bool inside =
          row >= area.top && row <= area.bottom && column >= area.left && column <= area.right;
      if (!inside && !(grid.at(row, column) == Cell{'~', 2, 5})) ++changed;
    }
  }
  return changed;
}

// The rows of a column that hold the mark, top first.
std::vector<int> rowsWithMark(const ScreenGrid& grid, const ChartLayout& layout, int column,
                              char mark) {
  std::vector<int> rows;
  for (int row = layout.plotTop; row <= layout.plotBottom; ++row) {
    if (grid.at(row, column).character == static_cast<std::uint8_t>(mark)) rows.push_back(row);
  }
  return rows;
}

// The text on the left of the value axis on a row, without the blanks before it.
std::string leftLabelAt(const ScreenGrid& grid, const ChartArea& area, const ChartLayout& layout,
                        int row) {
  std::string text;
  for (int column = area.left; column < layout.plotLeft - 1; ++column) {
    text += static_cast<char>(grid.at(row, column).character);
  }
  return text.substr(std::min(text.size(), text.find_first_not_of(' ')));
}

// --- One series: where its points and its labels stand -----------------------------------------

struct SeriesCase {
  const char* what;
  std::vector<double> values;
  bool logarithmic;
  const char* highestLabel;
  const char* lowestLabel;
};

void PrintTo(const SeriesCase& c, std::ostream* out) {
  *out << c.what;
}

class OneSeries : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(OneSeries, PointsStandWhereTheirValuesSayAndTheEndsAreLabelled) {
  const SeriesCase& c = GetParam();
  ChartScreen s;
  const ChartArea area{3, 5, 24, 60};
  Chart chart;
  chart.title = "Test";
  chart.series.push_back(ChartSeries{"Price", c.values, kChartBlock, 4});
  const ScreenGrid& grid = s.draw(area, chart);
  const ChartLayout layout = screen::chartLayout(area, chart);
  const std::string shown = joined(picture(grid, area, true));

  EXPECT_EQ(cellsChangedOutside(grid, area), 0) << shown;
  ASSERT_GE(layout.plotBottom - layout.plotTop, 10) << shown;

  // Each point is the one mark in its column, read back from the screen.
  const std::size_t n = c.values.size();
  const int width = layout.plotRight - layout.plotLeft;
  std::vector<int> rows;
  for (std::size_t i = 0; i < n; ++i) {
    const int column =
        n == 1 ? layout.plotLeft
               : layout.plotLeft + static_cast<int>(std::lround(static_cast<double>(i) * width /
                                                                static_cast<double>(n - 1)));
    const std::vector<int> found = rowsWithMark(grid, layout, column, kChartBlock);
    ASSERT_EQ(found.size(), 1u) << "point " << i << "\n" << shown;
    rows.push_back(found[0]);
  }
  double highest = c.values[0];
  double lowest = c.values[0];
  for (double v : c.values) {
    highest = std::max(highest, v);
    lowest = std::min(lowest, v);
  }
  for (std::size_t i = 0; i < n; ++i) {
    // The highest point on the top line, the lowest (a zero among them) on the bottom line.
    if (highest != lowest && c.values[i] == highest) {
      EXPECT_EQ(rows[i], layout.plotTop) << i;
    }
    if (highest != lowest && c.values[i] == lowest) {
      EXPECT_EQ(rows[i], layout.plotBottom) << i;
    }
    if (c.values[i] == 0) {
      EXPECT_EQ(rows[i], layout.plotBottom) << i;
    }
    // A higher value never stands lower.
    for (std::size_t j = 0; j < n; ++j) {
      if (c.values[i] > c.values[j]) {
        EXPECT_LE(rows[i], rows[j]) << i << " over " << j;
      }
    }
  }
  // The bottom line holds only the zeros when a logarithmic axis has them.
  if (c.logarithmic && lowest == 0) {
    for (std::size_t i = 0; i < n; ++i) {
      if (c.values[i] > 0) {
        EXPECT_LT(rows[i], layout.plotBottom) << i;
      }
    }
  }
  // A flat series stands across the middle.
  if (highest == lowest && highest != 0) {
    EXPECT_GT(rows[0], layout.plotTop);
    EXPECT_LT(rows[0], layout.plotBottom);
  }

  const int highRow = highest == lowest ? rows[0] : layout.plotTop;
  EXPECT_EQ(leftLabelAt(grid, area, layout, highRow), c.highestLabel) << shown;
  EXPECT_EQ(leftLabelAt(grid, area, layout, highest == lowest ? rows[0] : layout.plotBottom),
            c.lowestLabel)
      << shown;
  const std::string above = test::textOf(grid, layout.plotTop - 1, area.left, 20);
  EXPECT_EQ(above.find("log") != std::string::npos, c.logarithmic) << shown;
}

const double kGap = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Chart, OneSeries,
    ::testing::Values(
        SeriesCase{"rising", {10, 12, 15, 19, 24, 30, 37, 45}, false, "45", "10"},
        SeriesCase{"falling", {90, 80, 72, 65, 50, 31, 20}, false, "90", "20"},
        SeriesCase{"flat", {40, 40, 40, 40, 40}, false, "40", "40"},
        SeriesCase{"one point", {75}, false, "75", "75"},
        SeriesCase{
            "wide range on a log axis", {1, 3, 10, 40, 200, 1000, 30000}, true, "30000", "1"},
        SeriesCase{"just 50 times stays linear", {2, 10, 100}, false, "100", "2"},
        SeriesCase{"a zero, linear", {60, 45, 30, 12, 0, 0}, false, "60", "0"},
        SeriesCase{"a zero on a log axis", {5, 40, 400, 2000, 0}, true, "2000", "0"},
        SeriesCase{"a billion", {1, 1000, 1e6, 1e9}, true, "1E9", "1"},
        SeriesCase{"all zero", {0, 0, 0}, false, "0", "0"},
        SeriesCase{"fractions", {0.25, 1.5, 2.75}, false, "2.75", "0.25"},
        SeriesCase{"fractions above ten", {12.5, 40, 99.5}, false, "99.5", "12.5"},
        SeriesCase{"below one", {-0.5, 0.004}, false, "0", "-0.5"},
        SeriesCase{"just below zero", {-0.001, -0.75}, false, "0", "-0.75"},
        SeriesCase{"below zero", {-3000, 1500, 9000}, false, "9000", "-3000"},
        SeriesCase{"too wide for the axis", {-12345678900, 25e10}, false, "2.5E11", "-1.2E10"}),
    [](const auto& info) { return test::caseName(info.param.what); });

TEST(Chart, ALogAxisLabelsZeroAndTheLowestAboveIt) {
  ChartScreen s;
  const ChartArea area{1, 1, 20, 40};
  Chart chart;
  chart.series.push_back(ChartSeries{"Price", {5, 40, 400, 2000, 0}, kChartBlock, 4});
  const ScreenGrid& grid = s.draw(area, chart);
  const ChartLayout layout = screen::chartLayout(area, chart);
  EXPECT_EQ(leftLabelAt(grid, area, layout, layout.plotBottom), "0");
  EXPECT_EQ(leftLabelAt(grid, area, layout, layout.plotBottom - 1), "5");
  EXPECT_EQ(grid.at(layout.plotBottom - 1, layout.plotLeft).character,
            static_cast<std::uint8_t>(kChartBlock));
}

TEST(Chart, AGapLeavesTheColumnEmptyAndBreaksTheLine) {
  ChartScreen s;
  const ChartArea area{1, 1, 20, 40};
  Chart chart;
  chart.series.push_back(ChartSeries{"Price", {10, 20, kGap, 40, 50}, kChartBlock, 4});
  const ScreenGrid& grid = s.draw(area, chart);
  const ChartLayout layout = screen::chartLayout(area, chart);
  const int step = (layout.plotRight - layout.plotLeft) / 4;
  ASSERT_EQ(step * 4, layout.plotRight - layout.plotLeft) << joined(picture(grid, area, true));
  // From the second point to the fourth nothing is drawn.
  for (int column = layout.plotLeft + step + 1; column < layout.plotLeft + 3 * step; ++column) {
    EXPECT_TRUE(rowsWithMark(grid, layout, column, kChartBlock).empty()) << column;
  }
  // Between the first two the line is joined.
  for (int column = layout.plotLeft; column <= layout.plotLeft + step; ++column) {
    EXPECT_EQ(rowsWithMark(grid, layout, column, kChartBlock).size(), 1u) << column;
  }
}

// --- The whole picture, in a UTF-8 locale and in plain ASCII ------------------------------------

TEST(Chart, TwoScalesShowInBlocksAndLinesOrInPlainAscii) {
  ChartScreen s;
  const ChartArea area{2, 3, 13, 34};
  Chart chart;
  chart.title = "Ace Minerals";
  chart.series.push_back(ChartSeries{"Price", {10, 20, 30, 40, 50, 60}, kChartBlock, 4});
  chart.series.push_back(
      ChartSeries{"Market", {1000, 1100, 1000, 900, 1000, 1100}, kChartDot, 1, true});
  chart.pointLabels = {"1", "", "", "", "5", "6"};
  const ScreenGrid& grid = s.draw(area, chart);

  const std::vector<std::string> utf8 = {
      "          Ace Minerals          ", "       ▄ Price   · Market       ",
      "                                ", "60┤     ·               ▄▄▄├1100",
      "  │   ·· ·         ▄▄▄▄▄·· │    ", "  │ ··    ··    ▄▄▄   ··   │    ",
      "  │·        · ▄▄     ·     │    ", "  │       ▄▄▄▄·    ··      │    ",
      "  │   ▄▄▄▄     ·· ·        │    ", "10┤▄▄▄           ·         ├900 ",
      "  └┬─────────────────┬────┬┘    ", "   1                 5    6     ",
  };
  const std::vector<std::string> ascii = {
      "          Ace Minerals          ", "       * Price   . Market       ",
      "                                ", "60+     .               ***+1100",
      "  |   .. .         *****.. |    ", "  | ..    ..    ***   ..   |    ",
      "  |.        . **     .     |    ", "  |       ****.    ..      |    ",
      "  |   ****     .. .        |    ", "10+***           .         +900 ",
      "  ++-----------------+----++    ", "   1                 5    6     ",
  };
  EXPECT_EQ(joined(picture(grid, area, true)), joined(utf8));
  EXPECT_EQ(joined(picture(grid, area, false)), joined(ascii));
  EXPECT_EQ(cellsChangedOutside(grid, area), 0);

  // Each series in its own colour, the words and axes in the text colour, all on the background.
  const auto colourAt = [&](int row, int column) {
    const Cell& cell = grid.at(area.top + row, area.left + column);
    return std::pair<int, int>{cell.foreground, cell.background};
  };
  EXPECT_EQ(colourAt(0, 10), (std::pair<int, int>{4, 7}));  // the title
  EXPECT_EQ(colourAt(1, 7), (std::pair<int, int>{4, 7}));   // the price's legend entry
  EXPECT_EQ(colourAt(1, 17), (std::pair<int, int>{1, 7}));  // the market's
  EXPECT_EQ(colourAt(9, 3), (std::pair<int, int>{4, 7}));   // a price point
  EXPECT_EQ(colourAt(3, 8), (std::pair<int, int>{1, 7}));   // a market point
  EXPECT_EQ(colourAt(9, 0), (std::pair<int, int>{0, 7}));   // a value label
  EXPECT_EQ(colourAt(10, 2), (std::pair<int, int>{0, 7}));  // the corner of the axes
  EXPECT_EQ(colourAt(3, 20), (std::pair<int, int>{0, 7}));  // a blank of the plot
}

TEST(Chart, LeavesTheCursorAndTheColoursAsTheyWere) {
  ChartScreen s;
  s.console.locate(30, 17);
  s.console.setColor(14, 3);
  Chart chart;
  chart.title = "Title";
  chart.series.push_back(ChartSeries{"Price", {1, 2, 3}, kChartBlock, 4});
  s.draw(ChartArea{1, 1, 20, 40}, chart);
  EXPECT_EQ(s.console.cursorRow(), 30);
  EXPECT_EQ(s.console.cursorColumn(), 17);
  EXPECT_EQ(s.console.foreground(), 14);
  EXPECT_EQ(s.console.background(), 3);
}

// The standings' use: six players' net assets, numbered marks, values below zero and in the
// billions, a legend too long for one row.
TEST(Chart, SixSeriesWithNumberMarksKeepInsideTheirArea) {
  ChartScreen s;
  const ChartArea area{2, 2, 30, 61};
  Chart chart;
  chart.title = "Net assets";
  const char* names[] = {"Ann", "Jean E. Uss 13", "Fast", "Safe", "Income", "Bob"};
  for (int p = 0; p < 6; ++p) {
    std::vector<double> values;
    for (int year = 1; year <= 40; ++year) {
      values.push_back((p - 1) * 1e9 + year * 1e7);
    }
    chart.series.push_back(
        ChartSeries{std::string(names[p]) + " $", values, static_cast<char>('1' + p), p + 9});
  }
  for (int year = 1; year <= 40; ++year) {
    chart.pointLabels.push_back(year == 1 || year % 5 == 0 ? std::to_string(year) : "");
  }
  const ScreenGrid& grid = s.draw(area, chart);
  const std::string shown = joined(picture(grid, area, true));
  EXPECT_EQ(cellsChangedOutside(grid, area), 0) << shown;
  const ChartLayout layout = screen::chartLayout(area, chart);
  // The legend takes two rows, every entry whole.
  EXPECT_EQ(layout.plotTop, area.top + 4) << shown;
  for (int p = 0; p < 6; ++p) {
    const std::string entry = std::string(1, static_cast<char>('1' + p)) + " " + names[p] + " $";
    EXPECT_TRUE(test::gridHas(grid, entry)) << entry << "\n" << shown;
    // Every series shows its mark inside the plot; the first one on top where they meet.
    bool found = false;
    for (int row = layout.plotTop; row <= layout.plotBottom && !found; ++row) {
      for (int column = layout.plotLeft; column <= layout.plotRight; ++column) {
        found = found || grid.at(row, column).character == '1' + p;
      }
    }
    EXPECT_TRUE(found) << p + 1 << "\n" << shown;
  }
  EXPECT_EQ(leftLabelAt(grid, area, layout, layout.plotTop), "4.4E9") << shown;
  EXPECT_EQ(leftLabelAt(grid, area, layout, layout.plotBottom), "-9.9E8") << shown;
  EXPECT_TRUE(shown.find("40") != std::string::npos) << shown;
}

TEST(Chart, PointLabelsThatWouldTouchAreLeftOut) {
  ChartScreen s;
  const ChartArea area{1, 1, 12, 30};
  Chart chart;
  std::vector<double> values;
  for (int i = 1; i <= 61; ++i) {
    values.push_back(i);
    chart.pointLabels.push_back(std::to_string(i));
  }
  chart.series.push_back(ChartSeries{"Price", values, kChartBlock, 4});
  const ScreenGrid& grid = s.draw(area, chart);
  const std::string labels = test::textOf(grid, area.bottom, area.left, 30);
  // Each label stands alone, with a blank at least on either side.
  EXPECT_EQ(labels.find("1 "), 3u) << labels;
  EXPECT_EQ(labels.find_first_not_of(" 0123456789"), std::string::npos) << labels;
  for (std::size_t i = 2; i < labels.size(); ++i) {
    // No two labels run together: a digit after a blank starts a label, one after a digit of
    // the same label; three-digit runs never happen.
    EXPECT_FALSE(labels[i] != ' ' && labels[i - 1] != ' ' && labels[i - 2] != ' ') << labels;
  }
  EXPECT_EQ(cellsChangedOutside(grid, area), 0);
}

// Values at the ends of what a double holds, and an area reaching off the screen: the chart keeps
// to the screen and nothing scrolls.
TEST(Chart, ExtremeValuesAndAnAreaOffTheScreenStayOnIt) {
  const double huge = std::numeric_limits<double>::max();
  const double infinite = std::numeric_limits<double>::infinity();
  for (const std::vector<double>& values : std::vector<std::vector<double>>{
           {-huge, huge}, {infinite, 1, 2}, {kGap, kGap}, {0, huge}, {1e-300, 1e300}}) {
    ChartScreen s;
    Chart chart;
    chart.title = "Wild";
    chart.series.push_back(ChartSeries{"Price", values, kChartBlock, 4});
    chart.pointLabels = {"1", "2", "3"};
    const ChartArea area{30, 60, 50, 100};
    const ScreenGrid& grid = s.draw(area, chart);
    EXPECT_EQ(s.console.scrollCount(), 0);
    EXPECT_EQ(cellsChangedOutside(grid, ChartArea{30, 60, 43, 80}), 0);
    int marks = 0;
    for (int row = 30; row <= 43; ++row) {
      for (int column = 60; column <= 80; ++column) {
        marks += grid.at(row, column).character == static_cast<std::uint8_t>(kChartBlock);
      }
    }
    const int finite = static_cast<int>(
        std::count_if(values.begin(), values.end(), [](double v) { return std::isfinite(v); }));
    EXPECT_GE(marks, finite) << values.size();
  }
}

// A rectangle too small for a chart shows its title and leaves the rest blank.
TEST(Chart, AnAreaTooSmallGetsTheTitleOnly) {
  for (const ChartArea& area : {ChartArea{5, 5, 7, 40}, ChartArea{5, 5, 30, 7}}) {
    ChartScreen s;
    Chart chart;
    chart.title = "Ace";
    chart.series.push_back(ChartSeries{"Price", {1, 2, 3}, kChartBlock, 4});
    chart.pointLabels = {"1", "2", "3"};
    const ScreenGrid& grid = s.draw(area, chart);
    EXPECT_EQ(cellsChangedOutside(grid, area), 0);
    std::string rest;
    for (int row = area.top + 1; row <= area.bottom; ++row) {
      rest += test::textOf(grid, row, area.left, area.right - area.left + 1);
    }
    EXPECT_EQ(rest, std::string(rest.size(), ' ')) << joined(picture(grid, area, true));
    EXPECT_TRUE(test::textOf(grid, area.top, area.left, 40).find("Ace") != std::string::npos);
  }
}

}  // namespace
}  // namespace bourse
