// A chart of one or more series of values, drawn into a rectangle of the grid: a title, a legend,
// a value axis on the left (and one on the right for the series on a scale of their own), the
// points of each series in its own mark and colour, and labels along the bottom.  It draws from
// its arguments only: it knows nothing of stocks or players and changes nothing but the cells of
// its rectangle.
//
// The characters are code page 437 like every other cell (screen_grid.hpp): in a UTF-8 locale
// the axes are thin lines and kChartBlock a block; elsewhere the terminal shows "|", "-", "+",
// "*" and ".".  A series is told apart by its mark as well as its colour, so the chart reads
// without colour.
#pragma once

#include <string>
#include <vector>

#include "console/console.hpp"

namespace bourse::screen {

struct ChartSeries {
  std::string label;           // its name in the legend, after its mark
  std::vector<double> values;  // one per point along the bottom; a value not finite is a gap
  char mark = kChartBlock;     // the code-page-437 character of its points
  int colour = 0;              // the foreground of its points and of its legend entry
  bool ownScale = false;       // measured on the right-hand axis, on a scale of its own
};

struct Chart {
  std::string title;
  // The first series is the chart's main one and is drawn over the others where they meet.
  std::vector<ChartSeries> series;
  // A label under each point ("" for none); one that would touch the one before it is left out.
  std::vector<std::string> pointLabels;
  int background = 7;
  int textColour = 0;  // axes, value labels, point labels and legend words
  int titleColour = 4;
  // Without a right-hand scale, the plot is closed on the right all the same: a plain line up
  // from the bottom axis, which ends in its corner as it does under a right-hand axis.
  bool closedRight = false;
};

// A rectangle of the grid, 1-based, both ends included.
struct ChartArea {
  int top;
  int left;
  int bottom;
  int right;
};

// How the chart lays out: the rows and columns where the points go, between the axes.
struct ChartLayout {
  int plotTop;
  int plotBottom;
  int plotLeft;
  int plotRight;
  int axisRow;  // the bottom axis, just under the points
};

// The chart in the area: every cell of it blanked in the chart's background first.  A value
// axis runs from the lowest to the highest value of its series; it is logarithmic (and says
// "log" above it) when all its values are 0 or more and the highest is more than 50 times the
// lowest above 0.  Zeros then stand on the bottom line of their own.  The highest and the lowest
// value are labelled on the axis (and 0 when the values run across it).  A series of one value
// shows one point; consecutive points further apart than one column are joined by the same mark.
// The cursor and the colours are left as they were.  An area without room for two rows and two
// columns of points gets the title only.
void drawChart(Console& console, const ChartArea& area, const Chart& chart);

// Where drawChart puts the points of this chart in this area (the legend's rows and the axes'
// labels decide it).
ChartLayout chartLayout(const ChartArea& area, const Chart& chart);

// A chart as a page over the 80x43 screen: a frame over rows 1 to 41 of the full width in colour
// 12 on 7 (the history frame's colours), the chart inside it on rows 2 to 39, and row 40 left
// blank for the caller's prompt.  Rows 42 and 43 (the key bar) are not touched.
void drawChartPage(Console& console, const Chart& chart);

}  // namespace bourse::screen
