// The new year's interest rate and market level, and the news screen.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/test_game.hpp"
#include "yearend/internal.hpp"
#include "yearend/steered_draws.hpp"
#include "yearend/yearend.hpp"

namespace bourse {
namespace {

using test::anyDraw;
using test::drawGiving;
using test::drawIn;
using test::stateAfter;
using test::stateForDraws;
using test::TestGame;

// A game in its second year: last year's rate and level as given.
void secondYear(TestGame& t, int lastRate, float lastLevel) {
  t.setUpSimpleGame(2);
  t.state().year = 2;
  t.state().interestRate[1] = static_cast<std::int16_t>(lastRate);
  t.state().marketLevel[1] = lastLevel;
}

int rowOf(const TestGame& t, const std::string& text) {
  for (int r = 1; r <= 43; ++r) {
    if (t.row(r).find(text) != std::string::npos) return r;
  }
  return 0;
}

int countOnScreen(const TestGame& t, const std::string& text) {
  int count = 0;
  for (int r = 1; r <= 43; ++r) {
    if (t.row(r).find(text) != std::string::npos) ++count;
  }
  return count;
}

TEST(InterestRate, StaysWithinEightPointsOfLastYearAndReachesBothEnds) {
  struct Case {
    int lastRate;
    int lowest;
    int highest;
  };
  for (const Case& c : {Case{5, 5, 13}, Case{20, 12, 20}, Case{12, 5, 20}}) {
    std::set<int> seen;
    for (std::uint32_t seed = 0; seed < 3000; ++seed) {
      TestGame t;
      secondYear(t, c.lastRate, 1000);
      t.console.randomSource().setState(seed * 5573);
      yearend::drawInterestRate(t.game);
      seen.insert(t.state().interestRate[2]);
    }
    EXPECT_EQ(*seen.begin(), c.lowest) << "last year " << c.lastRate;
    EXPECT_EQ(*seen.rbegin(), c.highest) << "last year " << c.lastRate;
    EXPECT_EQ(static_cast<int>(seen.size()), c.highest - c.lowest + 1);
  }
}

TEST(InterestRate, DrawsAgainUntilTheRateIsCloseEnough) {
  TestGame t;
  secondYear(t, 5, 1000);
  // 20 is too far from 5; the second draw gives 6.
  const std::uint32_t start = stateForDraws({drawGiving(20, 16, 5), drawGiving(6, 16, 5)});
  t.console.randomSource().setState(start);
  yearend::drawInterestRate(t.game);
  EXPECT_EQ(t.state().interestRate[2], 6);
  EXPECT_EQ(t.console.randomSource().state(), stateAfter(start, 2));
}

TEST(MarketLevel, ChangeFollowsTheDrawsAndTheRateMove) {
  struct Case {
    int points;  // 1 to 30
    bool rises;
    int lastRate;
    int rate;
    float lastLevel;
    float change;
    float level;
    // The direction draw lies in [low, high); when not given, well inside its side: below 0.67
    // for a rise, 0.69 or above for a fall.
    double low = -1;
    double high = -1;
  };
  const Case cases[] = {
      {10, true, 10, 10, 1000, 10, 1100},
      {10, false, 10, 10, 1000, -10, 900},
      {6, true, 7, 10, 1000, 0, 1000},     // a rise eaten up by a 3-point rate rise
      {30, false, 10, 8, 1000, -26, 740},  // a fall softened by a 2-point rate fall
      // 1.15 is a little below itself in binary: 200 x 1.15 lands just under 230.
      {1, true, 12, 5, 200, 15, 229},
      {5, false, 5, 6, 0, -7, 0},  // a level of 0 stays 0
      // The market rises on draws below 0.68.
      {10, true, 10, 10, 1000, 10, 1100, 0.6745, 0.6755},
      {10, true, 10, 10, 1000, 10, 1100, 0.6795, 0.68},
      {10, false, 10, 10, 1000, -10, 900, 0.6801, 0.6805},
  };
  for (const Case& c : cases) {
    TestGame t;
    secondYear(t, c.lastRate, c.lastLevel);
    t.state().interestRate[2] = static_cast<std::int16_t>(c.rate);
    const test::DrawTest direction = c.low >= 0 ? drawIn(c.low, c.high)
                                     : c.rises  ? drawIn(0, 0.67)
                                                : drawIn(0.69, 1);
    const std::uint32_t start = stateForDraws({drawGiving(c.points, 30, 1), direction});
    t.console.randomSource().setState(start);
    const float change = yearend::drawMarketLevel(t.game);
    EXPECT_EQ(change, c.change) << c.points << (c.rises ? " up" : " down") << " " << c.low;
    EXPECT_EQ(t.state().marketLevel[2], c.level) << c.points << (c.rises ? " up" : " down");
    EXPECT_EQ(t.console.randomSource().state(), stateAfter(start, 2));
  }
}

TEST(MarketLine, ComparesThisYearsLevelWithLastYears) {
  struct Case {
    float lastLevel;
    float level;
    const char* text;
  };
  const Case cases[] = {
      {1000, 1012, "Market rises 12 to 1012 ."},
      {1000, 990, "Market drops 10 to 990 ."},
      {1000, 1000, "Market steady at  1000 ."},
      // The widest line held in full, and a market gone wild that takes the short form before the
      // window's edge.
      {1000000, 2000000, "Market rises 1000000 to 2000000 ."},
      {12345678, 24691356, "Market rises 1.235E7 to 2.469E7 ."},
  };
  for (const Case& c : cases) {
    TestGame t;
    secondYear(t, 7, c.lastLevel);
    t.state().marketLevel[2] = c.level;
    t.console.locate(10, 1);
    yearend::showMarketLine(t.game);
    EXPECT_EQ(t.textAt(10, 47, static_cast<int>(std::string(c.text).size())), c.text);
    EXPECT_EQ(t.foregroundAt(10, 47), 7);
    EXPECT_EQ(t.console.cursorRow(), 11);
    EXPECT_EQ(t.clock.monotonicMicros(), 1'500'000);
  }
}

// The news screen of a year with the commentary (or not) and no news items.
struct QuietYear {
  TestGame t;
  std::uint32_t start = 0;
  QuietYear(bool commentary, int lastRate, int rate, float lastLevel, float level) {
    secondYear(t, lastRate, lastLevel);
    t.state().interestRate[2] = static_cast<std::int16_t>(rate);
    t.state().marketLevel[2] = level;
    start = stateForDraws({commentary ? drawIn(0, 0.48) : drawIn(0.49, 1), drawIn(0, 0.33)});
    t.console.randomSource().setState(start);
    yearend::showMarketNews(t.game);
  }
};

TEST(MarketNews, WithoutItemsShowsTheHeaderTheCommentaryAndOneMarketLine) {
  QuietYear year(true, 9, 7, 1000, 1100);
  TestGame& t = year.t;
  EXPECT_EQ(t.textAt(2, 57, 13), " Year 2 News ");
  EXPECT_EQ(t.foregroundAt(2, 57), 0);
  EXPECT_EQ(t.backgroundAt(2, 57), 3);
  EXPECT_EQ(t.textAt(4, 47, 22), "Interest rates decline");
  EXPECT_EQ(t.textAt(5, 49, 22), "supporting the market.");
  EXPECT_EQ(t.backgroundAt(5, 49), 1);
  EXPECT_EQ(t.textAt(7, 47, 26), "Market rises 100 to 1100 .");
  for (int r = 8; r <= 23; ++r) EXPECT_EQ(t.textAt(r, 46, 34), std::string(34, ' ')) << r;
  EXPECT_EQ(t.console.randomSource().state(), stateAfter(year.start, 2));
  // The commentary's pause and the market line's.
  EXPECT_EQ(t.clock.monotonicMicros(), 3'000'000);
}

TEST(MarketNews, NoCommentaryDrawnMeansTheMarketLineComesFirst) {
  QuietYear year(false, 9, 7, 1000, 1100);
  EXPECT_EQ(year.t.textAt(4, 47, 26), "Market rises 100 to 1100 .");
  EXPECT_FALSE(year.t.screenHas("Interest rates decline"));
  EXPECT_EQ(year.t.clock.monotonicMicros(), 1'500'000);
}

TEST(MarketNews, CommentaryWeighsTheLevelAgainstTheRates) {
  struct Case {
    int lastRate;
    int rate;
    float level;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {9, 7, 1100, "Interest rates decline", "supporting the market."},
      {7, 9, 1100, "Market shrugs off higher", "interest rates."},
      {7, 9, 900, "Market succumbs to higher", "interest rates."},
      {9, 7, 900, "Lower interest rates are", "unable to support the market."},
      {7, 7, 1100, "", ""},  // an equal rate: only the empty line
      {9, 7, 1000, "", ""},  // an equal level
  };
  for (const Case& c : cases) {
    QuietYear year(true, c.lastRate, c.rate, 1000, c.level);
    TestGame& t = year.t;
    const std::string first = c.first;
    if (first.empty()) {
      EXPECT_EQ(t.textAt(4, 46, 34), std::string(34, ' '));
      EXPECT_EQ(t.textAt(5, 47, 7), "Market ");  // after the commentary's empty line
    } else {
      EXPECT_EQ(t.textAt(4, 47, static_cast<int>(first.size())), first);
      EXPECT_EQ(t.textAt(5, 49, static_cast<int>(std::string(c.second).size())), c.second);
      EXPECT_EQ(t.textAt(7, 47, 7), "Market ");
    }
  }
}

TEST(MarketNews, TheSameItemIsNeverShownTwiceInAYear) {
  TestGame t;
  secondYear(t, 7, 1000);
  t.state().marketLevel[2] = 1000;
  // No commentary, two items: item 5, then item 5 again (drawn anew), then item 7.
  const std::uint32_t start =
      stateForDraws({drawIn(0.49, 1), drawIn(0.67, 1), drawGiving(5, 22, 1), anyDraw(),
                     drawGiving(5, 22, 1), drawGiving(7, 22, 1), anyDraw()});
  t.console.randomSource().setState(start);
  yearend::showMarketNews(t.game);
  EXPECT_EQ(countOnScreen(t, "Unemployment moves lower"), 1);
  EXPECT_EQ(countOnScreen(t, "Foreign investors find the"), 1);
  // Commentary, count, first item and its size, the repeated draw, second item and its size.
  EXPECT_EQ(t.console.randomSource().state(), stateAfter(start, 7));
  // Each item is followed by its market line, showing the level as the item left it.
  const int first = rowOf(t, "Unemployment moves lower");
  const int second = rowOf(t, "Foreign investors find the");
  EXPECT_EQ(first, 6);
  EXPECT_EQ(t.textAt(first + 1, 49, 20), "as economic stimulus");
  EXPECT_EQ(t.textAt(first + 4, 47, 13), "Market rises ");
  EXPECT_EQ(second, first + 6);
  // Every market line stands a second and a half, and each item a second and a half more after
  // its line: the first line, then two items with theirs.
  EXPECT_EQ(t.clock.monotonicMicros(), 1'500'000 + 2 * (1'500'000 + 1'500'000));
}

TEST(MarketNews, ItemsOverManyYearsAreDistinctAndMoveNothingButTheIndex) {
  for (std::uint32_t seed = 1; seed < 400; ++seed) {
    TestGame t;
    secondYear(t, 8, 1000);
    t.state().interestRate[2] = 10;
    t.state().marketLevel[2] = 960;
    t.console.randomSource().setState(seed * 40961);
    const GameState before = t.state();
    yearend::showMarketNews(t.game);
    const GameState& after = t.state();
    for (int s = 1; s <= kStockCount; ++s) {
      for (int c = 1; c <= kStockColumns; ++c) {
        ASSERT_EQ(after.stockData(s, c), before.stockData(s, c)) << "seed " << seed;
      }
    }
    for (int y = 1; y <= kLastYear; ++y) {
      ASSERT_EQ(after.interestRate[y], before.interestRate[y]);
      if (y != 2) {
        ASSERT_EQ(after.marketLevel[y], before.marketLevel[y]);
      }
    }
    ASSERT_EQ(after.cash[1], before.cash[1]);
    // Every item's first line is its own; no line appears twice.
    std::set<std::string> lines;
    for (int r = 6; r <= 24; ++r) {
      std::string text = t.textAt(r, 47, 30);
      if (text == std::string(30, ' ') || text.rfind("Market ", 0) == 0) continue;
      ASSERT_TRUE(lines.insert(text).second) << "seed " << seed << "\n" << t.screenText();
    }
  }
}

struct ItemCase {
  int item;
  std::vector<test::DrawTest> draws;
  float lastLevel;
  float level;
  float lowest;  // the level after the item lies between these
  float highest;
  const char* third;
};

TEST(NewsItem, MovesTheIndexByItsSizeAndSign) {
  // A draw of exactly 0 gives the smallest size, 4%, a little under 0.04 in single precision, so
  // a rise of 900 by it gives 935, not 936.  (The draw after a 0 is always about 0.15.)
  const test::DrawTest zero = drawIn(0, 1e-9);
  const test::DrawTest almostOne = drawIn(0.999999, 1);
  const ItemCase cases[] = {
      {1, {zero}, 1000, 1000, 960, 960, "nervous and wary."},
      {3, {zero}, 1000, 900, 935, 935, "encouraging investors."},
      {19, {zero}, 1000, 1000, 940, 940, "make outrageous demands."},
      {19, {almostOne}, 1000, 1000, 850, 850, "make outrageous demands."},
      // A negative sign (probability 50 in 99) raises the market.
      {2, {zero, drawIn(0, 0.5)}, 1000, 1000, 1039, 1039, "the market unevenly."},
      {2, {anyDraw(), drawIn(0.4960, 0.5040)}, 1000, 1000, 1039, 1120, "the market unevenly."},
      {2, {anyDraw(), drawIn(0.51, 1)}, 1000, 1000, 880, 960, "the market unevenly."},
      {12, {zero, drawIn(0, 0.5)}, 1000, 1000, 1039, 1039, "taxes and economic stimulus."},
      {12, {anyDraw(), drawIn(0.51, 1)}, 1000, 1000, 880, 960, "taxes and economic stimulus."},
      // In item 13 the sign is negative with probability 49 in 99.
      {13, {zero, drawIn(0, 0.49)}, 1000, 1000, 1039, 1039, "rally."},
      {13, {anyDraw(), drawIn(0.4948, 0.49494)}, 1000, 1000, 1039, 1120, "rally."},
      {13, {anyDraw(), drawIn(0.49496, 0.4951)}, 1000, 1000, 880, 960, "fall."},
      // Item 22 turns the year round; it reports where the market now stands against last year.
      {22, {zero}, 1000, 1100, 1056, 1056, "rebounds from its lows."},
      {22, {almostOne}, 1000, 1100, 968, 968, "falls."},
      {22, {zero}, 1000, 900, 935, 935, "falls."},
      {22, {almostOne}, 1000, 900, 1007, 1007, "rebounds from its lows."},
      {22, {anyDraw()}, 1000, 1000, 1000, 1000, "falls."},
  };
  for (const ItemCase& c : cases) {
    TestGame t;
    secondYear(t, 7, c.lastLevel);
    t.state().marketLevel[2] = c.level;
    const std::uint32_t start = stateForDraws(c.draws);
    t.console.randomSource().setState(start);
    t.console.locate(6, 47);
    yearend::runNewsItem(t.game, c.item);
    const std::string label = "item " + std::to_string(c.item);
    EXPECT_GE(t.state().marketLevel[2], c.lowest) << label;
    EXPECT_LE(t.state().marketLevel[2], c.highest) << label;
    EXPECT_EQ(t.state().marketLevel[2], floorOf(t.state().marketLevel[2])) << label;
    EXPECT_EQ(t.textAt(8, 49, static_cast<int>(std::string(c.third).size())), c.third) << label;
    EXPECT_NE(t.textAt(6, 47, 5), "     ") << label;
    EXPECT_NE(t.textAt(7, 49, 5), "     ") << label;
    EXPECT_EQ(t.console.randomSource().state(), stateAfter(start, static_cast<int>(c.draws.size())))
        << label;
  }
}

TEST(NewsItem, NumbersOutsideTheTableAreRefused) {
  TestGame t;
  secondYear(t, 7, 1000);
  EXPECT_THROW(yearend::runNewsItem(t.game, 0), std::out_of_range);
  EXPECT_THROW(yearend::runNewsItem(t.game, 23), std::out_of_range);
}

}  // namespace
}  // namespace bourse
