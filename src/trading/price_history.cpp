// F7: the recorded price of one stock for every year so far, beside the market level and the
// interest rate, in a frame over the left panel, thirty years to a page; then the same years as a
// chart over the whole screen.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screen/chart.hpp"
#include "screen/screen.hpp"
#include "trading/internal.hpp"
#include "trading/trading.hpp"

namespace bourse::trading {

namespace {

// A page starts its years on row 6 and puts a separator after every fifth year, so thirty years
// fill the frame's inside down to row 40; the separator after the last of them would fall on
// the frame's bottom edge and is left out, like the page's pause.
constexpr int kYearsPerPage = 30;

void startPage(Game& game, int stock) {
  Console& console = game.console;
  screen::drawHistoryFrame(game);
  console.locate(2, 13);
  console.setColor(4);
  console.printText(game.state.stockName[stock], true);
  emptyLine(console);
  console.locate(std::nullopt, 2);
  console.setColor(15, 0);
  console.printText("   Year     Price    Market    Int. Rate  ", true);
  emptyLine(console);
}

// The prompts sit at row 22 from column 57, in the message window beside the frame.
void waitAtPageEnd(Console& console, std::string_view prompt, bool endOfLine) {
  console.setColor(4, 0);
  console.locate(22, 57);
  console.printText(prompt, endOfLine);
  console.waitKey();
}

// The year under a point of the chart: every year of a short history; of a longer one the first,
// every fifth and the last (the chart leaves out a label that would touch the one before).
std::string yearLabel(int year, int lastYear) {
  if (lastYear <= 12 || year == 1 || year % 5 == 0 || year == lastYear) {
    return std::to_string(year);
  }
  return "";
}

// The price as recorded each year (a split halves the years before it, as in the table) on the
// left scale, the market level on a scale of its own on the right.  It draws nothing at random.
void showPriceChart(Game& game, int stock) {
  const GameState& state = game.state;
  screen::Chart chart;
  chart.title = state.stockName[stock];
  std::vector<double> prices;
  std::vector<double> levels;
  for (int year = 1; year <= state.year; ++year) {
    prices.push_back(state.priceHistory(stock, year));
    levels.push_back(state.marketLevel[year]);
    chart.pointLabels.push_back(yearLabel(year, state.year));
  }
  chart.series.push_back(screen::ChartSeries{"Price", prices, kChartBlock, 4});
  chart.series.push_back(screen::ChartSeries{"Market level", levels, kChartDot, 1, true});
  screen::drawChartPage(game.console, chart);
  Console& console = game.console;
  console.setColor(4, 0);
  console.locate(40, 34);
  console.printText("Press any Key.");
  console.waitKey();
}

}  // namespace

void showPriceHistory(Game& game) {
  Console& console = game.console;
  GameState& state = game.state;
  console.setColor(7, 1);
  console.locate(5, 49);
  console.printText("For which stock # would you", true);
  console.locate(std::nullopt, 49);
  const double entry = console.inputNumber("like a history", Precision::Single);
  if (entry < 1 || entry > kStockCount) {
    screen::drawMessageWindow(game);
    return;
  }
  const int stock = wholeNumber(entry);

  for (int year = 1; year <= state.year; ++year) {
    if (year % kYearsPerPage == 1) startPage(game, stock);
    console.setColor(6, 7);
    console.locate(std::nullopt, 6);
    console.printUsing("##", {static_cast<std::int16_t>(year)});
    // The price column ends on column 17 whatever the price: one too wide for its three places
    // grows to the left, over the blanks after the year up to column 9, and takes the short form
    // beyond that, so it never reaches the market column.
    const std::string price = formatPictureInRoom("###", state.priceHistory(stock, year), 9);
    console.locate(std::nullopt, 18 - static_cast<int>(price.size()));
    console.printText(price);
    console.locate(std::nullopt, 23);
    // The market level may run on to the blank before the interest rate.
    console.printText(formatPictureInRoom("#####", state.marketLevel[year], 12));
    console.locate(std::nullopt, 36);
    console.printUsing("##%", {state.interestRate[year]}, true);
    const bool pageFull = year % kYearsPerPage == 0;
    if (year % 5 == 0 && !pageFull) {
      lineAt(console, 2, "- - - - - - - - - - - - - - - - - - - - -");
    }
    // The page's pause comes only when another page follows.
    if (pageFull && year < state.year) {
      emptyLine(console);
      waitAtPageEnd(console, "Press any Key", false);
      console.setColor(1, 1);
      console.locate(22, 57);
      console.printText("             ");
    }
  }

  waitAtPageEnd(console, "Press any Key.", true);
  showPriceChart(game, stock);
}

}  // namespace bourse::trading
