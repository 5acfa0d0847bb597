// The year end in its fixed order, and the two steps the driver does itself: the yearly dividend
// changes and the payment of dividends, salaries and interest.
#include <string>

#include "computer/computer.hpp"
#include "screen/screen.hpp"
#include "yearend/internal.hpp"
#include "yearend/yearend.hpp"

namespace bourse::yearend {
namespace {

// The last row a report may start on: its two lines then stay inside the frame (whose last
// inside row is 40), and the line end after them above the bottom of the screen.
constexpr int kLastReportStartRow = 39;
// The last column inside the report frame.
constexpr int kLastReportColumn = 43;

// One line of the dividend report: the company, the word, the percent and the new dividend.
// The first change of the year lays the report frame over the stock table; the fifteenth lays
// it again and the list starts at the top.  The frame holds thirteen reports; one that would
// start below row 39 (the fourteenth in a row, or one below the split report) would run over
// the frame's edge or push the whole screen up, so it too starts a fresh frame.
void reportDividendChange(Game& game, float changeCount, int stock, const char* word,
                          float percent) {
  GameState& s = game.state;
  Console& c = game.console;
  if (changeCount == 1 || changeCount == 15 || c.cursorRow() > kLastReportStartRow) {
    screen::drawReportFrame(game);
  }
  c.setColor(1);
  c.locate(std::nullopt, 2);
  c.printText(s.stockName[stock]);
  c.setColor(9);
  c.printText(word, true);
  c.locate(std::nullopt, 4);
  c.printText("by");
  c.printNumber(percent);
  // A dividend too wide for its picture takes the short form before the frame's right edge.
  const auto room = static_cast<std::size_t>(kLastReportColumn - c.cursorColumn() + 1);
  c.printText(formatPictureInRoom("% to $###.##", s.dividend(stock), room), true);
  c.printText("", true);
  c.locate(std::nullopt, 2);
  c.dropTypedAhead();
  c.pause(2);
}

}  // namespace

void runYearEnd(Game& game) {
  GameState& s = game.state;
  Console& c = game.console;

  s.year = static_cast<std::int16_t>(s.year + 1);
  drawInterestRate(game);
  const float marketChange = drawMarketLevel(game);
  showMarketNews(game);
  announceCompanyEvents(game);
  moveStockPrices(game, marketChange);
  splitStocks(game);
  changeDividends(game);
  payDividendsSalariesInterest(game);
  computer::computerClosePositions(game);
  settleAccounts(game);
  // The year's step of each player's road, once the books are settled for the new year.
  recordNetAssets(s);
  recordDividends(s);

  screen::drawMessageWindow(game);
  c.setColor(4, 0);
  c.locate(22, 57);
  c.printText("Press any Key.", true);
  c.dropTypedAhead();
  c.waitKey();

  requestRedraw(s);
  screen::blankLeftPanel(game);

  checkEndOfGame(game);
}

void changeDividends(Game& game) {
  GameState& s = game.state;
  Console& c = game.console;
  // Every change counts, the silent ones too: the count decides when the frame is laid.
  float changeCount = 0;

  for (int stock = 1; stock <= kCompanyCount; ++stock) {
    if (!(s.price(stock) > 0)) continue;
    const double yield = static_cast<double>(s.dividend(stock)) / s.price(stock);

    // A dividend far above what the price earns is cut.
    if (yield > (static_cast<double>(c.random()) * 100 + 3) / 100) {
      changeCount = changeCount + 1;
      const float percent = toSingle(floorOf(static_cast<double>(c.random()) * 70 + 6));
      const float amount = toSingle(static_cast<double>(s.dividend(stock)) * percent / 100);
      s.dividend(stock) = wholeCentsBelow(static_cast<double>(s.dividend(stock)) - amount);
      if (amount > 0.01f)
        reportDividendChange(game, changeCount, stock, " lowers dividend", percent);
      continue;
    }

    // A modest dividend is now and then raised; both draws are made whatever the first gives.
    const double r1 = c.random();
    const double r2 = c.random();
    if (yield < r1 * 10 / 100 && r2 * 100 < 13) {
      changeCount = changeCount + 1;
      const float percent = toSingle(floorOf(static_cast<double>(c.random()) * 50 + 5));
      float amount = toSingle(static_cast<double>(s.dividend(stock)) * percent / 100);
      // A company without dividend starts paying 10 to 59 cents (the single-precision amount
      // floored to the cent leaves some a cent lower).
      if (s.dividend(stock) == 0) amount = toSingle(floorOf(percent + 5.0) / 100);
      s.dividend(stock) = wholeCentsBelow(static_cast<double>(s.dividend(stock)) + amount);
      if (amount > 0.01f)
        reportDividendChange(game, changeCount, stock, " raises dividend", percent);
    }
  }

  valueFunds(game);
}

void payDividendsSalariesInterest(Game& game) {
  GameState& s = game.state;
  Console& c = game.console;
  screen::drawMessageWindow(game);
  c.setColor(15, 1);
  c.locate(20, 48);
  c.printText("Paying dividends and salaries", true);
  c.locate(std::nullopt, 52);
  c.printText("and charging interest.", true);

  const double lastRate = s.interestRate[s.year - 1];
  for (int p = 1; p <= s.playerCount; ++p) {
    // Cash earns, and a debt costs, two thirds of last year's rate; a short position pays the
    // dividend; margin debt costs last year's full rate.
    ledger::payYearIncome(s, p, lastRate, kCashInterestShare);
    updateNetAssets(game.state);
    screen::drawAssetsBox(game);
    c.pause(2.5 / s.playerCount);
  }

  c.setColor(15, 1);
  const std::string blanks(29, ' ');
  c.locate(20, 48);
  c.printText(blanks);
  c.locate(21, 48);
  c.printText(blanks);
}

}  // namespace bourse::yearend
