// One stock's analysis: its words, its recommendation and the analyst's made-up answers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analyst/internal.hpp"
#include "office_fixture.hpp"

namespace bourse {
namespace {

using test::Office;

// Analyses stock 7 with a true answer (the analyst's first draw at or above one in ten).
void analyseTruly(Office& office, int stock = 7) {
  office.chooseRandomState([](RandomSource& r) { return r.next() * 100.0 >= 10; });
  // The key is queued before the call because the analysis waits for one before it returns.
  office.type("x");
  int asked = stock;
  // The stock number goes in by reference. That it comes back unchanged shows that the true answer
  // was given and not a made-up one.
  analyst::showStockAnalysis(office.game, asked);
  EXPECT_EQ(asked, stock);
}

// Reads from the given column up to column 79 and drops the trailing blanks, so a blank row gives
// an empty string. With the default column 52 that is 28 characters, and column 80 stays out.
std::string wordsOnRow(const Office& office, int row, int column = 52) {
  std::string text = office.textAt(row, column, 80 - column);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// One rating with the 1-based index it must give and that index's entry in the word lists Office
// fills. The word is without the full stop that the screen puts behind it.
struct RatingCase {
  float rating;
  float index;
  const char* word;
};

// An upper end still belongs to its range: 2 gives index 2 while 2.5 already gives 3, and 10 gives
// 8 while 10.5 gives 9.
TEST(VolatilityIndex, RangesOverlapAndTheLastMatchCounts) {
  const RatingCase cases[] = {
      {-3, 1, "extremely stable"},
      {1, 1, "extremely stable"},
      {1.5f, 2, "very stable"},
      {2, 2, "very stable"},
      {2.5f, 3, "stable"},
      {3, 3, "stable"},
      {4, 4, "moderately stable"},
      {6, 5, "average in stability"},
      {7, 6, "above average in volatility"},
      {8, 7, "very volatile"},
      {10, 8, "extremely volatile"},
      {10.5f, 9, "wildly volatile"},
  };
  for (const RatingCase& c : cases) {
    // A new office for each case keeps the screen and the random state of the last case out of
    // this one.
    Office office;
    office.state().volatility(7) = c.rating;
    // The index is tested twice, straight from the function and through the word on the screen, so
    // a wrong lookup in the word list shows up too.
    EXPECT_EQ(analyst::volatilityIndex(c.rating), c.index) << "volatility " << c.rating;
    analyseTruly(office);
    EXPECT_EQ(wordsOnRow(office, 9), std::string(c.word) + ".") << "volatility " << c.rating;
  }
}

// The lowest range takes in -1 itself, and -0.5 is already index 2. The scale differs from that of
// volatility: a rating of 1 is index 2 here but index 1 there.
TEST(OutlookIndex, RangesOverlapAndMinusOneIsShortSalePotential) {
  const RatingCase cases[] = {
      {-2, 1, "short sale potential"},
      {-1, 1, "short sale potential"},
      {-0.5f, 2, "very poor outlook"},
      {1, 2, "very poor outlook"},
      {1.5f, 3, "well below average outlook"},
      {3, 3, "well below average outlook"},
      {4, 4, "below average outlook"},
      {6, 5, "average outlook"},
      {7, 6, "moderately good outlook"},
      {8, 7, "good outlook"},
      {9, 8, "very good outlook"},
      {11, 9, "extremely good outlook"},
      {12, 10, "fantastic prospects"},
  };
  for (const RatingCase& c : cases) {
    Office office;
    office.state().outlook(7) = c.rating;
    EXPECT_EQ(analyst::outlookIndex(c.rating), c.index) << "outlook " << c.rating;
    analyseTruly(office);
    EXPECT_EQ(wordsOnRow(office, 13), std::string(c.word) + ".") << "outlook " << c.rating;
  }
}

TEST(StockAnalysis, NameCentredInWhiteOnRedAndTheTextBelowIt) {
  // The name starts at column 49 plus (29 less its length) halved and rounded down: 61 for
  // "Acme" ((29 - 4) / 2 is 12.5) and for "Acmes" (12); 57 for the 13 characters of "Acme
  // Holdings".
  struct Centred {
    const char* name;
    int column;
  };
  for (const Centred& c : {Centred{"Acmes", 61}, Centred{"Acme Holdings", 57}}) {
    Office office;
    office.state().stockName[7] = c.name;
    analyseTruly(office);
    const std::string name = c.name;
    // Takes in one cell on either side of the name, so a name one column off fails, and so does
    // one without its blanks.
    EXPECT_EQ(office.textAt(3, c.column - 1, static_cast<int>(name.size()) + 2), " " + name + " ")
        << name;
    EXPECT_EQ(office.backgroundAt(3, c.column), 4) << name;
  }
  Office office;
  office.state().stockName[7] = "Acme";
  analyseTruly(office);
  EXPECT_EQ(office.textAt(3, 60, 6), " Acme ");
  EXPECT_EQ(office.foregroundAt(3, 61), 15);
  EXPECT_EQ(office.backgroundAt(3, 61), 4);
  EXPECT_EQ(wordsOnRow(office, 5), "Analysis of this stock");
  EXPECT_EQ(wordsOnRow(office, 7), "shows that it is");
  EXPECT_EQ(wordsOnRow(office, 11), "It is considered to have");
  EXPECT_EQ(office.foregroundAt(5, 52), 7);
  EXPECT_EQ(office.backgroundAt(5, 52), 1);
  EXPECT_EQ(office.textAt(23, 57, 14), "Press any Key.");
  EXPECT_EQ(office.foregroundAt(23, 57), 4);
  EXPECT_EQ(office.backgroundAt(23, 57), 0);
  EXPECT_EQ(office.terminal.keysLeft(), 0u);  // the key was waited for
}

// Pairs of cases lie on either side of a limit. At outlook index 8, volatility index 6 is still a
// buy and 5 a hold; at volatility index 9, outlook index 6 is a hold and 5 gives no advice. On the
// short side, volatility index 9 makes outlook index 1 a very good candidate and index 2 a
// possible one.
TEST(StockAnalysis, RecommendationIsTheFirstThatApplies) {
  // Ratings chosen for the indices: volatility 11 -> 9, 6.5 -> 6, 5 -> 5; outlook 10 -> 9,
  // 8.5 -> 8, 7.5 -> 7, 6.5 -> 6, 5 -> 5, 2 -> 3, 0 -> 2, -2 -> 1.
  struct Case {
    float volatility, outlook;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {11, 10, "This stock is a strong buy.", ""},
      {11, 8.5f, "We recommend you buy this", "stock."},
      {6.5f, 8.5f, "We recommend you buy this", "stock."},
      {5, 8.5f, "We recommend you hold this", "stock if you own it."},
      {6.5f, 7.5f, "We recommend you hold this", "stock if you own it."},
      {11, 6.5f, "We recommend you hold this", "stock if you own it."},
      {11, 5, "", ""},
      {11, -2, "This is a very good short", "sale candidate."},
      {11, 0, "This may work out as a", "short sale."},
      {6.5f, -2, "This may work out as a", "short sale."},
      {6.5f, 2, "", ""},
      {5, -2, "", ""},
  };
  for (const Case& c : cases) {
    Office office;
    office.state().volatility(7) = c.volatility;
    office.state().outlook(7) = c.outlook;
    analyseTruly(office);
    const std::string label =
        "volatility " + std::to_string(c.volatility) + ", outlook " + std::to_string(c.outlook);
    // The second line of the advice is indented by two columns, hence 54. Where a case has two
    // empty strings, both rows must be blank up to column 79.
    EXPECT_EQ(wordsOnRow(office, 15, 52), c.first) << label;
    EXPECT_EQ(wordsOnRow(office, 16, 54), c.second) << label;
    EXPECT_EQ(office.textAt(15, 46, 6), std::string(6, ' ')) << label;
  }
}

TEST(StockAnalysis, OneAnswerInTenNamesARandomStockWithRandomRatings) {
  Office office;
  // A first draw just below one in ten, and a random stock other than the one asked about.
  office.chooseRandomState([](RandomSource& r) {
    const float first = r.next();
    return first * 100.0 < 10 && first * 100.0 >= 9.9 && std::floor(r.next() * 40.0 + 1) != 7;
  });
  // Replays the draws from the same starting state in the order the analysis makes them: the
  // one-in-ten decision, the stock, the outlook index, then the volatility index. The state has to
  // be read before the analysis moves it on.
  RandomSource draws = test::sourceAt(office.randomState());
  draws.next();
  // A draw of 0.5 gives stock 21, as 0.5 * 40 + 1 is 21. The two indices are made likewise, from 1
  // to 10 and from 1 to 9.
  const int stock = static_cast<int>(std::floor(draws.next() * 40.0 + 1));
  const int oi = static_cast<int>(std::floor(draws.next() * 10.0 + 1));
  const int vi = static_cast<int>(std::floor(draws.next() * 9.0 + 1));

  office.type("x");
  int asked = 7;
  analyst::showStockAnalysis(office.game, asked);
  // The made-up stock is written back to the caller's variable. Stock 7 was ruled out above so
  // that this change can be seen.
  EXPECT_EQ(asked, stock);
  const std::string name = "Stock " + std::to_string(stock);
  // The same centring rule: "Stock 12" has 8 characters, (29 - 8) / 2 is 10, so it starts at
  // column 59.
  EXPECT_EQ(office.textAt(3, 49 + (29 - static_cast<int>(name.size())) / 2, name.size()), name);
  EXPECT_EQ(wordsOnRow(office, 9), office.state().volatilityWord[vi] + ".");
  EXPECT_EQ(wordsOnRow(office, 13), office.state().outlookWord[oi] + ".");
  EXPECT_EQ(office.randomState(), draws.state());  // four draws in all
}

// The first draw lies from 10 up to 10.1 percent. Together with the test above, which takes 9.9 up
// to 10, this pins the limit at ten.
TEST(StockAnalysis, AFirstDrawOfOneInTenOrMoreGivesTheTrueAnswerWithOneDraw) {
  Office office;
  // Gives index 9, unlike the rating of 5 that Office sets for the stocks, so the word on the
  // screen must come from this stock's own rating.
  office.state().volatility(7) = 10.5f;
  office.chooseRandomState([](RandomSource& r) {
    const float first = r.next();
    return first * 100.0 >= 10 && first * 100.0 < 10.1;
  });
  RandomSource draws = test::sourceAt(office.randomState());
  draws.next();
  office.type("x");
  int asked = 7;
  analyst::showStockAnalysis(office.game, asked);
  EXPECT_EQ(asked, 7);
  EXPECT_EQ(wordsOnRow(office, 9), "wildly volatile.");
  EXPECT_EQ(office.randomState(), draws.state());
}

}  // namespace
}  // namespace bourse
