// The purchase and short searches: their random start, their passes round the 40 stocks and
// their changing demand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "analyst/internal.hpp"
#include "office_fixture.hpp"

namespace bourse {
namespace {

using test::Office;

// Makes the search's one draw start it at the given stock.
void startAt(Office& office, int stock) {
  // The draw picks the start as floor(draw * 40) + 1, so stock 35 needs a draw from 0.85 up to but
  // not including 0.875. The test draws from a copy, which leaves that draw still to come for the
  // search itself.
  office.chooseRandomState(
      [stock](RandomSource& r) { return std::floor(r.next() * 40.0) + 1 == stock; });
}

void rate(Office& office, int stock, float volatility, float outlook) {
  office.state().volatility(stock) = volatility;
  office.state().outlook(stock) = outlook;
}

using Search = std::function<int(Game&)>;

struct SearchCase {
  const char* what;
  Search search;
  int start;
  // Runs on a fresh office, so a stock it doesn't touch keeps volatility 5 and outlook 5, a sum of
  // 10.
  std::function<void(Office&)> ratings;
  int found;  // 0: the search gives up
};

// A purchase needs an outlook above 3 and a sum of both ratings above a demand that starts at 13
// and falls. A short needs an outlook below a demand that starts at -3 and rises, and a volatility
// above that demand's absolute value.
TEST(Searches, FindTheStockTheirDemandLeadsTo) {
  const SearchCase cases[] = {
      {"purchase: the first stock from the start that beats 13", analyst::purchaseSearch, 35,
       [](Office& o) {
         // The sum of 20 would do, but stock 10 lies before the start, and stock 36 with 14 is met
         // first.
         rate(o, 10, 15, 5);
         rate(o, 36, 9, 5);
       },
       36},
      {"purchase: wraps past stock 40 and lowers its demand to 10", analyst::purchaseSearch, 35,
       [](Office& o) {
         for (int s = 1; s <= 40; ++s) rate(o, s, 4, 4);
         rate(o, 1, 20, 3);  // beats every demand but its outlook is not above 3
         rate(o, 38, 5.5f, 4);
         // The sum of 10.5 beats a demand of 10, while stock 38 with 9.5 and stock 20 with exactly
         // 10 do not.
         rate(o, 2, 5.5f, 5);
         rate(o, 20, 5.5f, 4.5f);
       },
       2},
      {"purchase: a stock met before stock 40 in the first pass", analyst::purchaseSearch, 3,
       [](Office& o) {
         for (int s = 1; s <= 40; ++s) rate(o, s, 4, 4);
         rate(o, 40, 10, 4);
       },
       40},
      {"purchase: no outlook above 3 gives up", analyst::purchaseSearch, 17,
       [](Office& o) {
         for (int s = 1; s <= 40; ++s) rate(o, s, 30, 3);
       },
       0},
      {"purchase: lowers its demand far below 0 for the one stock with a good outlook",
       analyst::purchaseSearch, 26,
       [](Office& o) {
         for (int s = 1; s <= 40; ++s) rate(o, s, 0, 0);
         // The sum is -56, so the demand has to fall to -57 before this stock is taken.
         rate(o, 25, -60, 4);
       },
       25},
      {"purchase: gives up where the demand stops dropping in single precision",
       analyst::purchaseSearch, 7,
       [](Office& o) {
         for (int s = 1; s <= 40; ++s) rate(o, s, 30, 3);
         // In single precision -16777216 - 1 rounds back to -16777216, so the demand can fall no
         // further, and a sum equal to it does not beat it.
         rate(o, 6, -16777220.0f, 4);  // a good outlook, but its sum never beats -16777216
       },
       0},
      {"short: outlook below -3 and volatility above 3 at once", analyst::shortSearch, 30,
       [](Office& o) { rate(o, 33, 3.5f, -10); }, 33},
      {"short: wraps and raises its demand to -2", analyst::shortSearch, 34,
       [](Office& o) {
         rate(o, 33, 3.5f, -10);  // would do at -3 but lies before the start
         rate(o, 5, 3, -10);      // volatility 3 is enough once the demand is -2
         // Also meets the demand of -2, but stock 5 comes first after the wrap.
         rate(o, 12, 2.5f, -2.5f);
       },
       5},
      {"short: raises its demand above 0", analyst::shortSearch, 1,
       [](Office& o) {
         for (int s = 1; s <= 40; ++s) rate(o, s, 1.5f, 5);
         rate(o, 9, 4, 1.5f);  // met at 2
         rate(o, 8, 2, 1);     // never: volatility 2 is not above 2
       },
       9},
      {"short: raises its demand to 21 for a volatile stock", analyst::shortSearch, 20,
       [](Office& o) {
         for (int s = 1; s <= 40; ++s) rate(o, s, 1, 50);
         // Outlook 20 is below 21 and volatility 30 is above it; at a demand of 20 the outlook
         // would not yet be below.
         rate(o, 14, 30, 20);
       },
       14},
      {"short: gives up when no stock is volatile enough", analyst::shortSearch, 40,
       [](Office& o) {
         // At a demand of 5 the outlook is not below it, and from there on volatility 5 is not
         // above it.
         for (int s = 1; s <= 40; ++s) rate(o, s, 5, 5);
       },
       0},
      {"short: gives up with every volatility 0", analyst::shortSearch, 40,
       [](Office& o) {
         for (int s = 1; s <= 40; ++s) rate(o, s, 0, -50);
       },
       0},
  };
  for (const SearchCase& c : cases) {
    Office office;
    c.ratings(office);
    startAt(office, c.start);
    // A second source, moved on by one draw, gives the state the office must be in after the
    // search.
    RandomSource draws = test::sourceAt(office.randomState());
    draws.next();
    // The cursor is put on a known row, so that a single line feed shows as row 11.
    office.console.locate(10, 1);
    EXPECT_EQ(c.search(office.game), c.found) << c.what;
    EXPECT_EQ(office.randomState(), draws.state()) << c.what << ": one draw";
    EXPECT_EQ(office.console.cursorRow(), 11) << c.what << ": one empty line";
  }
}

}  // namespace
}  // namespace bourse
