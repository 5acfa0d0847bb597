// A chart of series of values in a rectangle of the grid (see chart.hpp).
#include "screen/chart.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace bourse::screen {

namespace {

// A value axis is logarithmic when its highest value is more than this many times its lowest.
constexpr double kLogRatio = 50.0;
// The widest value label; a wider figure takes the short form with a power of ten.
constexpr std::size_t kLabelWidth = 7;

// The label of a value on an axis, in the game's short form: whole numbers as digits without
// commas ("1250"), small fractions with up to two decimals ("2.5", "0.25"), and figures of more
// than seven digits with a power of ten ("1E9", "-1.2E10").
std::string valueLabel(double value) {
  if (std::fabs(value) < 100 && value != std::nearbyint(value)) {
    std::string text = shortFigure(value, kLabelWidth, FieldShape{2, false, true});
    text.erase(0, text.find_first_not_of(' '));
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
  }
  return shortNumber(value, kLabelWidth);
}

// One value axis: the range of the values of its series and how it maps them onto rows.
struct Scale {
  bool present = false;
  double lowest = 0;
  double highest = 0;
  double lowestAboveZero = 0;
  bool logarithmic = false;
  bool zeros = false;  // a value of 0 (or below) among those of a logarithmic axis
  int top = 0;
  int bottom = 0;

  void take(double value) {
    if (!std::isfinite(value)) return;
    if (!present) {
      present = true;
      lowest = highest = value;
    }
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
    if (value > 0 && (lowestAboveZero == 0 || value < lowestAboveZero)) lowestAboveZero = value;
  }

  void decide() {
    logarithmic =
        present && lowest >= 0 && lowestAboveZero > 0 && highest > kLogRatio * lowestAboveZero;
    zeros = logarithmic && lowest <= 0;
  }

  int rowOf(double value) const {
    if (logarithmic) {
      if (value <= 0) return bottom;
      // Zeros keep the bottom line to themselves; the values above 0 share the rows above it.
      const int lowRow = zeros ? bottom - 1 : bottom;
      const double span = std::log(highest) - std::log(lowestAboveZero);
      const double share = (std::log(value) - std::log(lowestAboveZero)) / span;
      return lowRow - static_cast<int>(std::lround(bounded(share) * (lowRow - top)));
    }
    if (highest == lowest) return lowest == 0 ? bottom : (top + bottom) / 2;
    // Halved first, so that a range from -1e308 to 1e308 does not overflow.
    const double share = (value / 2 - lowest / 2) / (highest / 2 - lowest / 2);
    return bottom - static_cast<int>(std::lround(bounded(share) * (bottom - top)));
  }

  // A share of the axis from 0 to 1, whatever rounding did at the ends.
  static double bounded(double share) {
    return std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
  }

  // The values labelled on the axis, most important first: the highest, the lowest, and 0 or the
  // lowest above it where the axis has both.
  std::vector<double> labelledValues() const {
    if (!present) return {};
    std::vector<double> values{highest, lowest};
    if (zeros) values.push_back(lowestAboveZero);
    if (!logarithmic && lowest < 0 && highest > 0) values.push_back(0);
    return values;
  }

  int labelWidth() const {
    int width = 0;
    for (double value : labelledValues()) {
      width = std::max(width, static_cast<int>(valueLabel(value).size()));
    }
    return width;
  }
};

struct Scales {
  Scale left;
  Scale right;
  const Scale& of(const ChartSeries& series) const { return series.ownScale ? right : left; }
};

Scales scalesOf(const Chart& chart) {
  Scales scales;
  for (const ChartSeries& series : chart.series) {
    Scale& scale = series.ownScale ? scales.right : scales.left;
    for (double value : series.values) scale.take(value);
  }
  scales.left.decide();
  scales.right.decide();
  return scales;
}

std::string legendEntry(const ChartSeries& series) {
  return std::string(1, series.mark) + " " + series.label;
}

constexpr int kLegendGap = 3;

// The legend's rows: the series' entries side by side, a new row where the next would not fit.
std::vector<std::vector<std::size_t>> legendRows(const Chart& chart, int width) {
  std::vector<std::vector<std::size_t>> rows;
  int used = 0;
  for (std::size_t s = 0; s < chart.series.size(); ++s) {
    const int length = static_cast<int>(legendEntry(chart.series[s]).size());
    if (rows.empty() || used + kLegendGap + length > width) {
      rows.emplace_back();
      used = length;
    } else {
      used += kLegendGap + length;
    }
    rows.back().push_back(s);
  }
  return rows;
}

bool hasPointLabels(const Chart& chart) {
  return std::any_of(chart.pointLabels.begin(), chart.pointLabels.end(),
                     [](const std::string& label) { return !label.empty(); });
}

ChartLayout layoutWith(const ChartArea& area, const Chart& chart, const Scales& scales) {
  ChartLayout layout{};
  int row = area.top;
  if (!chart.title.empty()) ++row;
  row += static_cast<int>(legendRows(chart, area.right - area.left + 1).size());
  ++row;  // the row above the axes, where a logarithmic one says so
  layout.plotTop = row;
  layout.axisRow = hasPointLabels(chart) ? area.bottom - 1 : area.bottom;
  layout.plotBottom = layout.axisRow - 1;
  layout.plotLeft = area.left + scales.left.labelWidth() + 1;
  if (scales.right.present) {
    layout.plotRight = area.right - scales.right.labelWidth() - 1;
  } else {
    layout.plotRight = chart.closedRight ? area.right - 1 : area.right;
  }
  return layout;
}

// Writes text from row, column, cut off at the edges of the area.
class Pen {
 public:
  Pen(Console& console, const ChartArea& area) : console_(console), area_(area) {}

  void write(int row, int column, std::string_view text, int foreground, int background) {
    if (row < area_.top || row > area_.bottom) return;
    if (column < area_.left) {
      const auto cut = static_cast<std::size_t>(area_.left - column);
      if (cut >= text.size()) return;
      text.remove_prefix(cut);
      column = area_.left;
    }
    if (column > area_.right) return;
    text = text.substr(0, static_cast<std::size_t>(area_.right - column + 1));
    console_.setColor(foreground, background);
    console_.locate(row, column);
    console_.printText(text);
  }

  void put(int row, int column, char character, int foreground, int background) {
    write(row, column, std::string_view(&character, 1), foreground, background);
  }

 private:
  Console& console_;
  const ChartArea& area_;
};

int centredColumn(int left, int right, std::size_t length) {
  return left + std::max(0, (right - left + 1 - static_cast<int>(length)) / 2);
}

void drawLegend(Pen& pen, const ChartArea& area, const Chart& chart, int firstRow) {
  int row = firstRow;
  for (const std::vector<std::size_t>& entries : legendRows(chart, area.right - area.left + 1)) {
    int length = 0;
    for (std::size_t s : entries) {
      length +=
          static_cast<int>(legendEntry(chart.series[s]).size()) + (length > 0 ? kLegendGap : 0);
    }
    int column = centredColumn(area.left, area.right, static_cast<std::size_t>(length));
    for (std::size_t s : entries) {
      const std::string entry = legendEntry(chart.series[s]);
      pen.write(row, column, entry, chart.series[s].colour, chart.background);
      column += static_cast<int>(entry.size()) + kLegendGap;
    }
    ++row;
  }
}

// One value axis: its line (with a tick at each label), its labels, and "log" above it.
void drawValueAxis(Pen& pen, const Chart& chart, const Scale& scale, const ChartLayout& layout,
                   int axisColumn, bool onTheRight) {
  for (int row = layout.plotTop; row <= layout.plotBottom; ++row) {
    pen.put(row, axisColumn, kChartVertical, chart.textColour, chart.background);
  }
  pen.put(layout.axisRow, axisColumn, onTheRight ? kChartRightCorner : kChartCorner,
          chart.textColour, chart.background);
  if (scale.logarithmic) {
    pen.write(layout.plotTop - 1, onTheRight ? axisColumn : axisColumn - 2, "log", chart.textColour,
              chart.background);
  }
  std::vector<int> labelledRows;
  for (double value : scale.labelledValues()) {
    const int row = scale.rowOf(value);
    if (std::find(labelledRows.begin(), labelledRows.end(), row) != labelledRows.end()) continue;
    labelledRows.push_back(row);
    const std::string label = valueLabel(value);
    const int column = onTheRight ? axisColumn + 1 : axisColumn - static_cast<int>(label.size());
    pen.write(row, column, label, chart.textColour, chart.background);
    pen.put(row, axisColumn, onTheRight ? kChartRightTick : kChartLeftTick, chart.textColour,
            chart.background);
  }
}

std::size_t pointCount(const Chart& chart) {
  std::size_t count = 0;
  for (const ChartSeries& series : chart.series) count = std::max(count, series.values.size());
  return count;
}

int columnOf(const ChartLayout& layout, std::size_t point, std::size_t count) {
  if (count <= 1) return layout.plotLeft;
  const double step =
      static_cast<double>(layout.plotRight - layout.plotLeft) / static_cast<double>(count - 1);
  return layout.plotLeft + static_cast<int>(std::lround(static_cast<double>(point) * step));
}

void drawPointLabels(Pen& pen, const ChartArea& area, const Chart& chart, const ChartLayout& layout,
                     std::size_t count) {
  int lastEnd = area.left - 2;
  for (std::size_t i = 0; i < count && i < chart.pointLabels.size(); ++i) {
    const std::string& label = chart.pointLabels[i];
    if (label.empty()) continue;
    const int column = columnOf(layout, i, count);
    const int length = static_cast<int>(label.size());
    const int start = std::min(column - (length - 1) / 2, area.right - length + 1);
    if (start <= lastEnd + 1 || start < area.left) continue;
    pen.write(area.bottom, start, label, chart.textColour, chart.background);
    pen.put(layout.axisRow, column, kChartBottomTick, chart.textColour, chart.background);
    lastEnd = start + length - 1;
  }
}

void drawSeries(Pen& pen, const Chart& chart, const ChartSeries& series, const Scale& scale,
                const ChartLayout& layout, std::size_t count) {
  std::optional<int> lastRow;
  int lastColumn = 0;
  for (std::size_t i = 0; i < series.values.size(); ++i) {
    const double value = series.values[i];
    if (!std::isfinite(value)) {
      lastRow.reset();
      continue;
    }
    const int row = scale.rowOf(value);
    const int column = columnOf(layout, i, count);
    // Between two points further apart than a column, the mark follows the straight line.
    if (lastRow) {
      for (int c = lastColumn + 1; c < column; ++c) {
        const double share = static_cast<double>(c - lastColumn) / (column - lastColumn);
        const int between = *lastRow + static_cast<int>(std::lround(share * (row - *lastRow)));
        pen.put(between, c, series.mark, series.colour, chart.background);
      }
    }
    pen.put(row, column, series.mark, series.colour, chart.background);
    lastRow = row;
    lastColumn = column;
  }
}

}  // namespace

ChartLayout chartLayout(const ChartArea& area, const Chart& chart) {
  return layoutWith(area, chart, scalesOf(chart));
}

void drawChart(Console& console, const ChartArea& wanted, const Chart& chart) {
  // Only the part of the area on the screen is drawn.
  const ChartArea area{std::max(wanted.top, 1), std::max(wanted.left, 1),
                       std::min(wanted.bottom, console.rows()),
                       std::min(wanted.right, console.columns())};
  const int row = console.cursorRow();
  const int column = console.cursorColumn();
  const int foreground = console.foreground();
  const int background = console.background();

  Pen pen(console, area);
  const std::string blanks(static_cast<std::size_t>(std::max(0, area.right - area.left + 1)), ' ');
  for (int r = area.top; r <= area.bottom; ++r) {
    pen.write(r, area.left, blanks, chart.textColour, chart.background);
  }
  int nextRow = area.top;
  if (!chart.title.empty()) {
    pen.write(nextRow++, centredColumn(area.left, area.right, chart.title.size()), chart.title,
              chart.titleColour, chart.background);
  }

  Scales scales = scalesOf(chart);
  const ChartLayout layout = layoutWith(area, chart, scales);
  if (layout.plotBottom - layout.plotTop >= 1 && layout.plotRight - layout.plotLeft >= 1) {
    for (Scale* scale : {&scales.left, &scales.right}) {
      scale->top = layout.plotTop;
      scale->bottom = layout.plotBottom;
    }
    drawLegend(pen, area, chart, nextRow);
    for (int c = layout.plotLeft; c <= layout.plotRight; ++c) {
      pen.put(layout.axisRow, c, kChartHorizontal, chart.textColour, chart.background);
    }
    drawValueAxis(pen, chart, scales.left, layout, layout.plotLeft - 1, false);
    if (scales.right.present) {
      drawValueAxis(pen, chart, scales.right, layout, layout.plotRight + 1, true);
    } else if (chart.closedRight) {
      for (int r = layout.plotTop; r <= layout.plotBottom; ++r) {
        pen.put(r, layout.plotRight + 1, kChartVertical, chart.textColour, chart.background);
      }
      pen.put(layout.axisRow, layout.plotRight + 1, kChartRightCorner, chart.textColour,
              chart.background);
    }
    const std::size_t count = pointCount(chart);
    drawPointLabels(pen, area, chart, layout, count);
    for (auto series = chart.series.rbegin(); series != chart.series.rend(); ++series) {
      drawSeries(pen, chart, *series, scales.of(*series), layout, count);
    }
  }

  console.setColor(foreground, background);
  console.locate(row, column);
}

void drawChartPage(Console& console, const Chart& chart) {
  console.setColor(12, 7);
  const std::string rule(78, kBoxHorizontal);
  const std::string blanks(78, ' ');
  console.locate(1, 1);
  console.printText(std::string(1, kBoxTopLeft) + rule + kBoxTopRight);
  for (int row = 2; row <= 40; ++row) {
    console.locate(row, 1);
    console.printText(std::string(1, kBoxVertical) + blanks + kBoxVertical);
  }
  console.locate(41, 1);
  console.printText(std::string(1, kBoxBottomLeft) + rule + kBoxBottomRight);
  drawChart(console, ChartArea{2, 3, 39, 78}, chart);
}

}  // namespace bourse::screen
