// The final standings: every player ranked by net asset value with what the value is made of, the
// game's settings, and each player's road year by year.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "screen/chart.hpp"
#include "screen/screen.hpp"

namespace bourse::screen {

namespace {

constexpr int kTableTop = 1;
constexpr int kTableBottom = 13;
constexpr int kRoadTop = 14;
constexpr int kRoadBottom = 41;
// Each player's series in its own colour on the chart's white, besides his number as its mark.
constexpr int kRoadColours[kMaxPlayers] = {1, 4, 2, 5, 6, 8};
constexpr int kFirstPlayerRow = 7;
// Each figure stands right-aligned in eight columns (the change since the start in ten) ending
// at these columns, with a blank before it.
constexpr int kFigureColumns[] = {30, 39, 48, 57, 66, 78};
constexpr std::size_t kFigureWidths[] = {8, 8, 8, 8, 8, 10};

// A double-line frame over the full width from row `top` to row `bottom`, blank inside.
void drawWideFrame(Console& console, int top, int bottom) {
  const std::string rule(78, kBoxHorizontal);
  const std::string blanks(78, ' ');
  console.locate(top, 1);
  console.printText(std::string(1, kBoxTopLeft) + rule + kBoxTopRight);
  for (int row = top + 1; row < bottom; ++row) {
    console.locate(row, 1);
    console.printText(std::string(1, kBoxVertical) + blanks + kBoxVertical);
  }
  console.locate(bottom, 1);
  console.printText(std::string(1, kBoxBottomLeft) + rule + kBoxBottomRight);
}

// Text centred on the row between the frame's sides.
void centre(Console& console, int row, const std::string& text) {
  const int length = static_cast<int>(std::min<std::size_t>(text.size(), 78));
  console.locate(row, 2 + (78 - length) / 2);
  console.printText(text.substr(0, 78));
}

// A whole-dollar figure with thousands commas in the width, or the short form.
std::string figure(double value, std::size_t width) {
  return formatPictureInRoom(std::string(width - 1, '#') + ",", value, width);
}

// The text without the blanks around it.
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  if (first == std::string::npos) return text;
  return text.substr(first, last - first + 1);
}
// A plain number without its blanks ("5", "2.5").
std::string bare(Number value) {
  return trimmed(plainNumber(value));
}

// The game's settings on one line; when a long wildness or level (typed as 1.234567890123456)
// would take it past the frame, the computer's part goes on a second line, so that no figure
// loses its last digits.
std::vector<std::string> settingsLines(const GameState& state) {
  std::string line = std::to_string(state.gameYears) + (state.gameYears == 1 ? " year" : " years");
  line += ", wildness " + bare(state.wildness);
  if (state.salary > 0) {
    line += ", salary $" + trimmed(formatPictureInRoom("######,", state.salary, 12));
  } else {
    line += ", no salary";
  }
  const int computer = state.playerCount;
  std::string last;
  if (computer >= 1 && isComputerPlayer(state, computer)) {
    last = state.playerName[computer] + " the computer at level " +
           bare(state.computerLevel[computer]);
  } else {
    last = "no computer player";
  }
  if (line.size() + 2 + last.size() <= 78) return {line + ", " + last};
  return {line + ",", last};
}

void drawFigure(Console& console, int row, int column, double value) {
  const std::string text = figure(value, kFigureWidths[column]);
  console.locate(row, kFigureColumns[column] - static_cast<int>(text.size()) + 1);
  console.printText(text);
}

// Every player's net asset value as each year opened, from year 1 to this one; a year before the
// road was first recorded is a gap.  The winner's series first, so it is drawn over the others.
Chart roadChart(const GameState& state, const std::vector<int>& ranking) {
  Chart chart;
  chart.title = "Each player's net assets, year by year";
  chart.background = 7;
  chart.closedRight = true;
  const int lastYear = std::clamp<int>(state.year, 1, kLastYear);
  for (int p : ranking) {
    ChartSeries series;
    series.label = state.playerName[p];
    series.mark = static_cast<char>('0' + p);
    series.colour = kRoadColours[p - 1];
    for (int year = 1; year <= lastYear; ++year) {
      const bool recorded =
          state.netAssetHistoryFirstYear >= 1 && year >= state.netAssetHistoryFirstYear;
      series.values.push_back(recorded ? state.netAssetHistory(year, p)
                                       : std::numeric_limits<double>::quiet_NaN());
    }
    chart.series.push_back(std::move(series));
  }
  // A road that is another's at every year lies under the one drawn over it (the better
  // placed): its legend entry says under which, so that each player can be found.
  const auto sameRoad = [](const ChartSeries& a, const ChartSeries& b) {
    return std::equal(
        a.values.begin(), a.values.end(), b.values.begin(), b.values.end(),
        [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); });
  };
  for (std::size_t later = 1; later < chart.series.size(); ++later) {
    for (std::size_t earlier = 0; earlier < later; ++earlier) {
      if (sameRoad(chart.series[earlier], chart.series[later])) {
        chart.series[later].label += " (under ";
        chart.series[later].label += chart.series[earlier].mark;
        chart.series[later].label += ")";
        break;
      }
    }
  }
  // Year 1, every fifth and the last, where the road ends.
  for (int year = 1; year <= lastYear; ++year) {
    chart.pointLabels.push_back(
        year == 1 || year % 5 == 0 || year == lastYear ? std::to_string(year) : "");
  }
  return chart;
}

}  // namespace

void drawFinalStandings(const Game& game) {
  Console& console = game.console;
  const GameState& state = game.state;
  console.setColor(0, 3);
  console.clearScreen();

  console.setColor(15, 1);
  drawWideFrame(console, kTableTop, kTableBottom);
  console.setColor(14, 1);
  centre(console, 2, "The final standings");
  console.setColor(15, 1);
  int settingsRow = 3;
  for (const std::string& line : settingsLines(state)) centre(console, settingsRow++, line);

  // Two rows of headings, each word right-aligned over its column.  The short positions stand
  // net of the credit their sales left with the broker, so that every row adds up: net assets =
  // cash + long holdings - short positions net owed - margin debt.
  constexpr const char* kHeadings[2][6] = {
      {"Net", "", "Long", "Short", "Margin", "Change"},
      {"assets", "Cash", "holdings", "net owed", "debt", "since start"}};
  console.setColor(14, 1);
  console.locate(6, 6);
  console.printText("# Player");
  for (int line = 0; line < 2; ++line) {
    for (int column = 0; column < 6; ++column) {
      const std::string heading = kHeadings[line][column];
      console.locate(5 + line, kFigureColumns[column] - static_cast<int>(heading.size()) + 1);
      console.printText(heading);
    }
  }

  const std::vector<int> ranking = rankPlayers(state);
  int row = kFirstPlayerRow;
  for (std::size_t place = 0; place < ranking.size(); ++place, ++row) {
    const int p = ranking[place];
    const PlayerAssets assets = valueAssets(state, p);
    // The winner's row stands out in yellow; his place, 1, says it without colour.
    console.setColor(place == 0 ? 14 : 15, 1);
    console.locate(row, 3);
    console.printText(std::to_string(place + 1) + ".");
    console.locate(row, 6);
    console.printText(std::to_string(p) + " " + state.playerName[p].substr(0, 13));
    drawFigure(console, row, 0, state.netAssetValue[p]);
    drawFigure(console, row, 1, assets.cash);
    drawFigure(console, row, 2, assets.longValue);
    // What buying the short positions back would cost beyond their credit (below 0 when they
    // gained).
    drawFigure(console, row, 3, assets.shortValue - assets.shortCredit);
    drawFigure(console, row, 4, assets.marginDebt);
    drawFigure(console, row, 5, state.netAssetValue[p] - kStartingMoney);
  }

  console.setColor(12, 7);
  drawWideFrame(console, kRoadTop, kRoadBottom);
  // A blank column inside the frame on each side, as on the F7 chart's page.
  drawChart(console, ChartArea{kRoadTop + 1, 3, kRoadBottom - 1, 78}, roadChart(state, ranking));

  console.setColor(0, 3);
  console.locate(43, 34);
  console.printText("Press any Key.");
}

}  // namespace bourse::screen
