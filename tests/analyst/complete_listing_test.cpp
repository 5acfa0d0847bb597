// The complete listing: yields, stars, striped rows, the explanation and the fee.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analyst/internal.hpp"
#include "office_fixture.hpp"
#include "play/play.hpp"
#include "screen/screen.hpp"

namespace bourse {
namespace {

using test::Office;
using test::Wait;

// No row of the listing has made-up stars.
void everyRowTrue(Office& office) {
  // The predicate replays the listing's draws for a candidate state and accepts it only when forty
  // draws in a row come to 10 or more out of 100. A row that is true uses up one draw, so forty
  // draws cover the forty stocks; about one state in 68 passes (0.9 to the 40th power).
  office.chooseRandomState([](RandomSource& r) {
    for (int s = 1; s <= 40; ++s) {
      if (r.next() * 100.0 < 10) return false;
    }
    return true;
  });
}

// The listing as it stood while the analyst waited for the key.
const Wait& listOnce(Office& office) {
  // The listing waits for a key before it ends, so one is typed ahead; the check on keysLeft shows
  // that it was taken.
  office.type("x");
  analyst::showCompleteListing(office.game, 1);
  EXPECT_EQ(office.terminal.keysLeft(), 0u);
  return office.lastRead();
}

TEST(CompleteListing, StarsAtEachBandEdge) {
  struct Case {
    float rating;
    const char* volatilityStars;
    const char* outlookStars;
  };
  // Each edge is tried with the edge itself and a value half a point above it, because a rating
  // exactly on an edge belongs to the lower band. The edges are 9, 7, 4 and 2 for volatility but
  // 9, 6, 3 and 0 for outlook, so a rating of 7 shows three stars in one column and four in the
  // other.
  const Case cases[] = {
      {10, "*****", "*****"},   {9.5f, "*****", "*****"}, {9, "**** ", "**** "},
      {7.5f, "**** ", "**** "}, {7, "***  ", "**** "},    {6.5f, "***  ", "**** "},
      {6, "***  ", "***  "},    {4.5f, "***  ", "***  "}, {4, "**   ", "***  "},
      {3.5f, "**   ", "***  "}, {3, "**   ", "**   "},    {2.5f, "**   ", "**   "},
      {2, "*    ", "**   "},    {0.5f, "*    ", "**   "}, {0, "*    ", "*    "},
      {-3, "*    ", "*    "},
  };
  Office office;
  int stock = 0;
  for (const Case& c : cases) {
    ++stock;
    office.state().volatility(stock) = c.rating;
    office.state().outlook(stock) = c.rating;
  }
  everyRowTrue(office);
  const Wait& shown = listOnce(office);
  stock = 0;
  for (const Case& c : cases) {
    ++stock;
    // The heading takes row 1, so stock n stands on row n + 1. The expected texts are padded to
    // five columns, which makes a star too many fail as well.
    EXPECT_EQ(shown.textAt(stock + 1, 32, 5), c.volatilityStars) << "volatility " << c.rating;
    EXPECT_EQ(shown.textAt(stock + 1, 39, 5), c.outlookStars) << "outlook " << c.rating;
  }
}

TEST(CompleteListing, YieldIsZeroForAStockAtPriceZeroOrBelow) {
  Office office;
  office.state().price(2) = 0;
  office.state().price(3) = -5;
  office.state().price(4) = 4;
  office.state().dividend(5) = 0.125f;  // 0.25% rounds half away from zero
  everyRowTrue(office);
  const Wait& shown = listOnce(office);
  // Stock 1 is left as the fixture sets it and shows the usual 2.00%. Stock 4 has the same
  // dividend at a price of 4 and comes to 25.00%.
  EXPECT_EQ(shown.textAt(2, 24, 6), " 2.00%");
  EXPECT_EQ(shown.textAt(3, 24, 6), " 0.00%");
  EXPECT_EQ(shown.textAt(4, 24, 6), " 0.00%");
  EXPECT_EQ(shown.textAt(5, 24, 6), "25.00%");
  EXPECT_EQ(shown.textAt(6, 24, 6), " 0.25%");
}

// A yield too wide for "##.##%" keeps its "%" and the blank before the volatility's stars.
TEST(CompleteListing, AHugeYieldKeepsItsPercentBeforeTheStars) {
  Office office;
  office.state().price(2) = 1;
  office.state().dividend(2) = 15;
  office.state().price(3) = 1;
  office.state().dividend(3) = 1234.5f;
  everyRowTrue(office);
  const Wait& shown = listOnce(office);
  // Eight columns are read from 24, up to the one before the stars at 32. 15 on a price of 1 is
  // 1500%, which keeps one decimal; 123450% has room for none.
  EXPECT_EQ(shown.textAt(3, 24, 8), "1500.0% ");
  EXPECT_EQ(shown.textAt(4, 24, 8), "123450% ");
}

TEST(CompleteListing, HeaderAndEveryFourthRowStriped) {
  Office office;
  everyRowTrue(office);
  const Wait& shown = listOnce(office);
  EXPECT_EQ(shown.textAt(1, 1, 44), "   Stock Name           Div%   Volat Outlook");
  EXPECT_EQ(shown.screen.at(1, 4).foreground, 15);
  EXPECT_EQ(shown.screen.at(1, 4).background, 0);
  for (int s = 1; s <= 40; ++s) {
    const int row = s + 1;
    const std::string name = "Stock " + std::to_string(s);
    EXPECT_EQ(shown.textAt(row, 2, name.size()), name) << "stock " << s;
    // These are the columns where the name, the yield and the two star fields start, so the stripe
    // is checked across the row.
    for (int column : {2, 24, 32, 39}) {
      EXPECT_EQ(shown.screen.at(row, column).foreground, 1) << "stock " << s;
      EXPECT_EQ(shown.screen.at(row, column).background, s % 4 == 0 ? 7 : 3) << "stock " << s;
    }
  }
}

TEST(CompleteListing, ARowWithMadeUpStarsKeepsItsNameAndYield) {
  Office office;
  for (int s = 1; s <= 2; ++s) {
    // A true rating of 11 gives five stars, so any fewer in the row must be made up.
    office.state().volatility(s) = 11;
    office.state().outlook(s) = 11;
  }
  // Stock 1 made up as volatility 2 or less and outlook 3 or less; stock 2 true.
  office.chooseRandomState([](RandomSource& r) {
    // The order of the draws matters: the first makes up stock 1's row, the next two give its
    // volatility and outlook, and the fourth leaves stock 2 true. Later rows are left to chance
    // and so are not checked.
    return r.next() * 100.0 < 10 && std::floor(r.next() * 14.0 - 2) <= 2 &&
           std::floor(r.next() * 11.0 + 1) <= 3 && r.next() * 100.0 >= 10;
  });
  const Wait& shown = listOnce(office);
  // A made-up volatility of 2 or less gives one star; a made-up outlook of 1 to 3 gives two.
  EXPECT_EQ(shown.textAt(2, 1, 44), " Stock 1                2.00%  *      **    ");
  EXPECT_EQ(shown.textAt(3, 1, 44), " Stock 2                2.00%  *****  ***** ");
}

TEST(CompleteListing, ExplanationBesideTheListAndTheKeyAwaited) {
  Office office;
  everyRowTrue(office);
  const Wait& shown = listOnce(office);
  struct Line {
    int row, column;
    const char* text;
  };
  const Line lines[] = {
      {3, 53, "Explanation of terms."},
      {4, 47, "We use a system of stars for"},
      {5, 47, "analyzing stocks.  Ratings range"},
      {6, 47, "from one star to five star."},
      {8, 47, "Div% = Dividend percent --"},
      {9, 54, "Cash earnings as percent"},
      {10, 54, "of stock price."},
      {12, 47, "Volat = Volatility -- a high"},
      {13, 53, "star rating means its"},
      {14, 53, "movements are more extreme"},
      {15, 53, "in bull or bear markets."},
      {17, 47, "Outlook = Longer term prospects."},
      {18, 55, "High ratings generally"},
      {19, 55, "do better in both up"},
      {20, 55, "and down markets."},
      {23, 57, "Press any Key."},
  };
  for (const Line& line : lines) {
    EXPECT_EQ(shown.textAt(line.row, line.column, std::string(line.text).size()), line.text);
  }
  EXPECT_EQ(shown.screen.at(4, 47).foreground, 7);
  EXPECT_EQ(shown.screen.at(4, 47).background, 1);
  EXPECT_EQ(shown.screen.at(23, 57).foreground, 4);
  EXPECT_EQ(shown.screen.at(23, 57).background, 0);
}

TEST(CompleteListing, TakesTheFeeWhateverTheCash) {
  Office office;
  office.state().cash[1] = 100;
  everyRowTrue(office);
  listOnce(office);
  // The fee is 250: 100 in cash becomes a debt of 150, and the other player pays nothing.
  EXPECT_EQ(office.state().cash[1], -150);
  EXPECT_EQ(office.state().cash[2], 5000);
}

// The listing clears the screen above the key bar of the main screen it was reached from, and
// keeps that bar, cell for cell, under the panels it draws again.
TEST(CompleteListing, TheKeyBarStaysOnTheBottomRow) {
  Office office;
  everyRowTrue(office);
  screen::drawMainScreen(office.game, play::keyBarLabels());
  // Text is put on the row just above the bar to show that the clearing reaches down to row 42 and
  // stops there.
  office.console.locate(42, 5);
  office.console.printText("left over");
  std::vector<Cell> bar;
  // The cells are copied before the listing runs, since it draws on the same console.
  for (int column = 1; column <= 80; ++column) bar.push_back(office.console.grid().at(43, column));
  const Wait& wait = listOnce(office);
  EXPECT_EQ(wait.textAt(43, 1, 16), " F1-Port F2-Open");
  for (int column = 1; column <= 80; ++column) {
    const Cell& cell = wait.screen.at(43, column);
    const Cell& was = bar[static_cast<std::size_t>(column - 1)];
    EXPECT_TRUE(cell.character == was.character && cell.foreground == was.foreground &&
                cell.background == was.background)
        << "column " << column;
  }
  EXPECT_EQ(wait.textAt(42, 1, 80), std::string(80, ' '));
}

}  // namespace
}  // namespace bourse
