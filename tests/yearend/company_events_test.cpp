// The company events: their draws, the half-price limit, follow-ups, dividends and texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.hpp"
#include "play/play.hpp"
#include "screen/screen.hpp"
#include "support/test_game.hpp"
#include "yearend/internal.hpp"
#include "yearend/steered_draws.hpp"
#include "yearend/yearend.hpp"

namespace bourse {
namespace {

using test::anyDraw;
using test::drawGiving;
using test::drawIn;
using test::DrawTest;
using test::stateAfter;
using test::stateForDraws;
using test::TestGame;

// The expected texts below spell out "Stock 3", so this number can't change without them. It is
// also the value that the merger test has the partner draw give first, to force a second drawing.
constexpr int kCompany = 3;
const DrawTest kNoFollowUp = drawIn(0.7, 1);  // above every follow-up's probability
const DrawTest kFollowUp = drawIn(0, 0.35);   // below every follow-up's probability

// Runs one event for company 3 with the given draws, starting on row 2 of the panel; returns
// the number of draws it made.
int runEvent(TestGame& t, int kind, const std::vector<DrawTest>& draws) {
  // The state is chosen so that the draws made from it pass the listed tests in order. A list that
  // is too short therefore leaves the later draws to chance instead of failing here.
  const std::uint32_t start = stateForDraws(draws);
  t.console.randomSource().setState(start);
  t.console.locate(2, 2);
  yearend::runCompanyEvent(t.game, kind, kCompany);
  // The count comes from the generator's state before and after the event, so draws beyond the end
  // of the list are counted too. Callers compare it with the size of their list to catch an added
  // or dropped draw.
  return test::drawsBetween(start, t.console.randomSource().state(), 100);
}

// Sets the whole game up afresh in year 2 and then the one price. Changes to dividends,
// volatility, names or other prices must come after this call and before runEvent.
void eventYear(TestGame& t, float price) {
  t.setUpSimpleGame(2);
  t.state().year = 2;
  t.state().price(kCompany) = price;
}

// The limit is floorOf(price / 2 + 1): 6 at a price of 10, 3 at 5, 2 at 3 and 1 at 0 or 1. A fall
// from 10 therefore ends at 4 at the lowest, while a fall from 0 still takes one point and ends at
// -1.
TEST(CompanyEvent, PriceMovesWithTheHalfPriceLimit) {
  struct Case {
    const char* what;
    int kind;
    float price;
    // One test for each draw the event should make, in order. The size of the list is also the
    // expected number of draws, so a draw whose value doesn't matter still needs an anyDraw() to
    // hold its place.
    std::vector<DrawTest> draws;
    float expected;
  };
  // Brokers at 3: the drawn 8 is held to 2, then 2 x 4 is added, giving 13. A downgrade at 3 adds
  // first, 1 + 2 x 2 = 5, and holds the sum to 2, giving 1. Kinds 5 and 16 hold a rise but let a
  // fall through for this company: 5 - 12 = -7, yet 5 + 9 becomes 8. Broken-off talks lose the
  // drawn percent plus 11 points: 200 x 10 / 100 + 11 = 31.
  const Case cases[] = {
      {"a rise from 0 is 1", 2, 0, {anyDraw(), kNoFollowUp}, 1},
      {"a fall from 0 ends at -1", 1, 0, {anyDraw(), kNoFollowUp}, -1},
      {"a fall from 1 ends at 0", 7, 1, {anyDraw(), kNoFollowUp}, 0},
      {"a fall of 10 from 20", 1, 20, {drawGiving(10, 10, 1), kNoFollowUp}, 10},
      {"a fall of 10 from 10 is held to 6", 1, 10, {drawGiving(10, 10, 1), kNoFollowUp}, 4},
      {"brokers lift a stock at 0 by 2b + 1",
       8,
       0,
       {anyDraw(), drawGiving(4, 3, 2), kNoFollowUp},
       9},
      {"brokers: the limit holds d, not 2b",
       8,
       3,
       {drawGiving(8, 8, 1), drawGiving(4, 3, 2), kNoFollowUp},
       13},
      {"a downgrade: the limit holds the whole drop",
       9,
       3,
       {drawGiving(1, 8, 1), drawGiving(2, 3, 2), kNoFollowUp},
       1},
      {"a downgrade of 2 x 4 + 8",
       9,
       50,
       {drawGiving(8, 8, 1), drawGiving(4, 3, 2), kNoFollowUp},
       34},
      {"a merger change of -12 from 5",
       5,
       5,
       {drawGiving(-12, -22, 10), anyDraw(), drawGiving(10, 37, 1), kNoFollowUp, kNoFollowUp},
       -7},
      {"a merger change of 9 from 5 is held to 3",
       5,
       5,
       {drawGiving(9, -22, 10), anyDraw(), drawGiving(10, 37, 1), kNoFollowUp, kNoFollowUp},
       8},
      {"financial conditions: -10 from 3", 16, 3, {drawGiving(-10, -22, 12)}, -7},
      {"financial conditions: 11 from 4 is held to 3", 16, 4, {drawGiving(11, -22, 12)}, 7},
      {"financial conditions: 0", 16, 10, {drawGiving(0, -22, 12)}, 10},
      {"broken-off talks lose 31 at 200",
       4,
       200,
       {drawGiving(10, 10, 1), drawGiving(10, 37, 1), kNoFollowUp},
       169},
      {"broken-off talks at 0", 4, 0, {anyDraw(), drawGiving(10, 37, 1), kNoFollowUp}, -1},
      // Price times e is 83,886,100, which single precision cannot hold: 838,872 points, not
      // 838,871.
      {"broken-off talks at 16,777,220 lose 5%",
       4,
       16777220,
       {drawGiving(5, 10, 1), drawGiving(10, 37, 1), kNoFollowUp},
       15938348},
      {"the CEO resigns: 14", 14, 50, {drawGiving(14, 12, 3)}, 36},
      {"charges dropped: 12", 15, 50, {drawGiving(12, 11, 2)}, 62},
      {"labour settlement: 8", 11, 50, {drawGiving(8, 8, 1)}, 58},
      {"strike threats: 8", 10, 50, {drawGiving(8, 8, 1)}, 42},
      {"management buying: 7", 6, 50, {drawGiving(7, 7, 1), kNoFollowUp}, 57},
      {"buy-out rumours: 10", 3, 50, {drawGiving(10, 10, 1), kNoFollowUp}, 60},
      // Below 0 every change is at least the price, so the limit makes it floorOf(-2.5 + 1).
      {"a rise at -5 is a change of -2", 11, -5, {anyDraw()}, -7},
      {"a fall at -5 is a change of -2", 10, -5, {anyDraw()}, -3},
  };
  // Each case gets its own game, so no price, screen text or generator state carries over from the
  // case before.
  for (const Case& c : cases) {
    TestGame t;
    eventYear(t, c.price);
    const int draws = runEvent(t, c.kind, c.draws);
    // The comparison can be exact because the expected prices are whole numbers that single
    // precision holds without rounding, the largest being 15,938,348, which is below 2 to the
    // 24th.
    EXPECT_EQ(t.state().price(kCompany), c.expected) << c.what;
    // Kinds 10, 11, 14, 15 and 16 list a single draw and so have no follow-up. A merger lists
    // five: two changes, the partner, and one follow-up chance for each company.
    EXPECT_EQ(draws, static_cast<int>(c.draws.size())) << c.what;
  }
}

// Kinds 1 and 2 move the outlook, 4 lowers the volatility, and 3, 6, 7, 8 and 9 raise it. Kind 5
// has a follow-up for each of two companies and is covered by the merger test instead.
TEST(CompanyEvent, FollowUpsChangeOutlookOrVolatilityWithTheirLine) {
  struct Case {
    int kind;
    std::vector<DrawTest> draws;
    // The last draw, which sets the size of the change, is left open, so the result is checked
    // against a range. Where the lowest and highest are both 5, the event must leave that value
    // alone.
    float lowestOutlook, highestOutlook;
    float lowestVolatility, highestVolatility;
    // Matched with its full stop, which keeps the texts of events 8 and 9 apart: "volatility
    // increase." is not found inside "volatility increases."
    const char* line;
  };
  // Company 3 starts with outlook 5 and volatility 5.
  const Case cases[] = {
      {1, {anyDraw(), kFollowUp, anyDraw()}, 1, 4, 5, 5, "Analysts suggest that outlook dims."},
      {2, {anyDraw(), kFollowUp, anyDraw()}, 6, 9, 5, 5, "Analysts project an improving outlook."},
      {3, {anyDraw(), kFollowUp, anyDraw()}, 5, 5, 6, 8.5f, "Stock becomes more volatile."},
      {4,
       {anyDraw(), drawGiving(9, 37, 1), kFollowUp, anyDraw()},
       5,
       5,
       1,
       4,
       "Analysts expect little more action."},
      {6, {anyDraw(), kFollowUp, anyDraw()}, 5, 5, 6, 8.5f, "Stock becomes more volatile."},
      {7, {anyDraw(), kFollowUp, anyDraw()}, 5, 5, 6, 8.5f, "Stock becomes more volatile."},
      {8,
       {anyDraw(), anyDraw(), kFollowUp, anyDraw()},
       5,
       5,
       6,
       8.5f,
       "Share's volatility increases."},
      {9,
       {anyDraw(), anyDraw(), kFollowUp, anyDraw()},
       5,
       5,
       6,
       8.5f,
       "Share's volatility increase."},
  };
  for (const Case& c : cases) {
    TestGame t;
    eventYear(t, 50);
    const int draws = runEvent(t, c.kind, c.draws);
    const std::string label = "event " + std::to_string(c.kind);
    EXPECT_EQ(draws, static_cast<int>(c.draws.size())) << label;
    EXPECT_GE(t.state().outlook(kCompany), c.lowestOutlook) << label;
    EXPECT_LE(t.state().outlook(kCompany), c.highestOutlook) << label;
    EXPECT_GE(t.state().volatility(kCompany), c.lowestVolatility) << label;
    EXPECT_LE(t.state().volatility(kCompany), c.highestVolatility) << label;
    EXPECT_TRUE(t.screenHas(c.line)) << label << "\n" << t.screenText();
  }
}

TEST(CompanyEvent, BrokenOffTalksNeverLeaveAVolatilityBelowZero) {
  TestGame t;
  eventYear(t, 50);
  // The cases above show this follow-up taking 5 down to between 1 and 4, a fall of at least 1.
  // From 0.5 that would end below 0 for whatever the last draw gives, so the result must be
  // exactly 0.
  t.state().volatility(kCompany) = 0.5f;
  runEvent(t, 4, {anyDraw(), drawGiving(9, 37, 1), kFollowUp, anyDraw()});
  EXPECT_EQ(t.state().volatility(kCompany), 0);
}

TEST(CompanyEvent, MergerLimitsTheSecondCompanyBySize) {
  TestGame t;
  eventYear(t, 50);
  for (int s = 1; s <= kCompanyCount; ++s) {
    // At a price of 4 the second company's limit is 3, while company 3 at 50 has a limit of 26, so
    // the test shows whose price is used. One common price also lets the loop below notice a
    // change to a company that takes no part.
    if (s != kCompany) t.state().price(s) = 4;
  }
  // The second company is drawn again while it is the first one.
  const int draws =
      runEvent(t, 5,
               {drawGiving(2, -22, 10), drawGiving(-12, -22, 10), drawGiving(kCompany, 37, 1),
                drawGiving(10, 37, 1), kFollowUp, anyDraw(), kFollowUp, anyDraw()});
  // Two changes, the rejected partner draw, the accepted one, then for each company a follow-up
  // chance and the size of its change.
  EXPECT_EQ(draws, 8);
  EXPECT_EQ(t.state().price(kCompany), 52);
  EXPECT_EQ(t.state().price(10), 1);  // -12 held to -(floorOf(4 / 2 + 1))
  // Both follow-up chances pass, so each company's volatility must rise, not just that of the
  // company the event was called for.
  EXPECT_GT(t.state().volatility(kCompany), 5);
  EXPECT_GT(t.state().volatility(10), 5);
  for (int s = 1; s <= kCompanyCount; ++s) {
    if (s != kCompany && s != 10) {
      EXPECT_EQ(t.state().price(s), 4) << s;
    }
  }
  EXPECT_EQ(t.textAt(2, 2, 18), "Stock 3 & Stock 10");
  EXPECT_EQ(t.foregroundAt(2, 2), 1);
  // The first name fills columns 2 to 8, so column 9 starts the " & " in the text colour, 9, and
  // column 12 starts the second name in the name colour, 1.
  EXPECT_EQ(t.foregroundAt(2, 9), 9);
  EXPECT_EQ(t.foregroundAt(2, 12), 1);
  EXPECT_EQ(t.textAt(3, 4, 30), "are having merger discussions.");
  // The text gives the change after the limit, -3, and not the drawn -12. A positive number has a
  // blank in the place of its sign, hence the two blanks before the 2.
  EXPECT_EQ(t.textAt(4, 4, 27), "Prices change by  2 and -3 ");
  EXPECT_EQ(t.textAt(5, 4, 13), "respectively.");
  EXPECT_EQ(t.console.cursorRow(), 7);  // and the closing empty line
}

TEST(CompanyEvent, DividendRaise) {
  struct Case {
    const char* what;
    float price;
    float dividend;
    std::vector<DrawTest> draws;
    // Equal bounds ask for that exact single-precision value. The first-dividend case has a real
    // range because its cents are left to the draw.
    float lowest, highest;
    const char* shown;
  };
  // The yield is the dividend over the price: 1 on 100 is 1%, so the drawn 50% applies in full and
  // gives 1.50. 1 on 5 is 20%, above the 10% mark, so the raise is held to 10% and gives 1.10.
  const Case cases[] = {
      {"by the drawn percent",
       100,
       1,
       {anyDraw(), drawGiving(50, 60, 10)},
       1.5f,
       1.5f,
       "rises by $  0.50. Shares"},
      {"a yield of exactly 10% is raised by the drawn percent",
       10,
       1,
       {anyDraw(), drawGiving(50, 60, 10)},
       1.5f,
       1.5f,
       "rises by $  0.50. Shares"},
      {"held to 10% above a 10% yield",
       5,
       1,
       {anyDraw(), anyDraw()},
       1.1f,
       1.1f,
       "rises by $  0.10. Shares"},
      {"a price of 0 counts as a yield above 10%",
       0,
       1,
       {anyDraw(), anyDraw()},
       1.1f,
       1.1f,
       "rises by $  0.10. Shares"},
      {"a negative price is no yield above 10%",
       -5,
       1,
       {anyDraw(), drawGiving(50, 60, 10)},
       1.5f,
       1.5f,
       "rises by $  0.50. Shares"},
      {"a first dividend of 10 to 59 cents",
       50,
       0,
       {anyDraw(), anyDraw(), anyDraw()},
       0.1f,
       0.59f,
       "rises by $"},
  };
  for (const Case& c : cases) {
    TestGame t;
    eventYear(t, c.price);
    t.state().dividend(kCompany) = c.dividend;
    const int draws = runEvent(t, 12, c.draws);
    // The percent is drawn even where the 10% hold takes its place, so those cases still count two
    // draws. A first dividend makes a third one for its cents.
    EXPECT_EQ(draws, static_cast<int>(c.draws.size())) << c.what;
    EXPECT_GE(t.state().dividend(kCompany), c.lowest) << c.what;
    EXPECT_LE(t.state().dividend(kCompany), c.highest) << c.what;
    const std::string shown = c.shown;
    // As many columns are compared as the expected text has, so "rises by $" checks just the
    // beginning where the amount is left to chance.
    EXPECT_EQ(t.textAt(5, 4, static_cast<int>(shown.size())), shown) << c.what;
    EXPECT_EQ(t.textAt(6, 4, 5), "rally") << c.what;
    // The change is drawn and limited first; a negative price makes it negative too.
    EXPECT_EQ(t.state().price(kCompany) > c.price, c.price >= 0) << c.what;
  }
  // Over many draws a first dividend covers 10 to 59 cents and is kept to whole cents.
  for (std::uint32_t seed = 1; seed < 300; ++seed) {
    TestGame t;
    eventYear(t, 50);
    t.state().dividend(kCompany) = 0;
    // The multiplier spreads the starting states apart. The event is called directly here, since
    // runEvent would look for a state to fit a list of draws, and this loop wants whatever comes.
    t.console.randomSource().setState(seed * 55001);
    yearend::runCompanyEvent(t.game, 12, kCompany);
    const float cents = t.state().dividend(kCompany) * 100;
    // The bounds leave a hundredth of a cent for single-precision rounding, as 0.10 or 0.59 times
    // 100 need not come out whole. The check for whole cents below is the tighter one.
    ASSERT_GE(cents, 9.99f);
    ASSERT_LE(cents, 59.01f);
    ASSERT_NEAR(cents, std::round(cents), 1e-3);
  }
}

TEST(CompanyEvent, DividendCutIsKeptToWholeCentsRoundedDown) {
  struct Case {
    float dividend;
    int percent;
    float after;
    // The text shows the cut, not the difference between the two dividends. 15% of 0.50 shows as
    // 0.07, while the dividend goes from 0.50 to 0.425 and is rounded down to 0.42, eight cents
    // less.
    const char* shown;
  };
  // The cut is a single-precision amount: 0.10 is a little above itself, so 1.00 less 0.10
  // rounds down to 0.89.
  const Case cases[] = {
      {1, 10, 0.89f, "its dividend by $  0.10"},
      {0.5f, 15, 0.42f, "its dividend by $  0.07"},
      {2, 50, 1, "its dividend by $  1.00"},
  };
  for (const Case& c : cases) {
    TestGame t;
    eventYear(t, 50);
    t.state().dividend(kCompany) = c.dividend;
    // The first draw belongs to the price fall and the second to the percent, so the percent's
    // test has to stand second.
    const int draws = runEvent(t, 13, {anyDraw(), drawGiving(c.percent, 60, 10)});
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(t.state().dividend(kCompany), c.after) << c.dividend;
    EXPECT_EQ(t.textAt(4, 4, 23), c.shown) << c.dividend;
    EXPECT_EQ(t.textAt(5, 4, 11), "Shares fall") << c.dividend;
    EXPECT_LT(t.state().price(kCompany), 50);
  }
}

TEST(CompanyEvent, ACutOfThreeCentsOrLessDoesNothingAtAll) {
  // 0.03 is the largest dividend that is left alone. 0.01 and 0 lie below that edge.
  for (float dividend : {0.03f, 0.01f, 0.0f}) {
    TestGame t;
    eventYear(t, 50);
    t.state().dividend(kCompany) = dividend;
    // The one anyDraw() just gives runEvent a list to find a state for; the event itself must make
    // no draw.
    const int draws = runEvent(t, 13, {anyDraw()});
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(t.state().dividend(kCompany), dividend);
    EXPECT_EQ(t.state().price(kCompany), 50);
    // runEvent puts the cursor on row 2, so an unmoved cursor and a blank row show that not even
    // an empty line was printed.
    EXPECT_EQ(t.console.cursorRow(), 2);
    EXPECT_EQ(t.row(2), std::string(80, ' '));
  }
}

TEST(CompanyEvent, LinesStartAtColumnTwoThenFourWithNamesInTheirColour) {
  TestGame t;
  eventYear(t, 50);
  runEvent(t, 8, {drawGiving(2, 8, 1), drawGiving(4, 3, 2), kNoFollowUp});
  // Column 1 stays empty and column 2 is the blank before the positive number, so the 4 stands in
  // column 3 and the name begins in column 23.
  EXPECT_EQ(t.textAt(2, 1, 29), "  4 brokers recommend Stock 3");
  EXPECT_EQ(t.foregroundAt(2, 3), 9);
  EXPECT_EQ(t.foregroundAt(2, 23), 1);
  EXPECT_EQ(t.textAt(3, 1, 31), "   increasing volume and buying");
  EXPECT_EQ(t.textAt(4, 4, 31), "in the common stock which rises");
  // The drawn 2 plus twice the 4 brokers makes 10, well inside the limit of 26 at a price of 50.
  EXPECT_EQ(t.textAt(5, 4, 11), " 10 points.");
  EXPECT_EQ(t.console.cursorRow(), 7);

  // The partner in broken-off talks is named in the text colour.
  TestGame talks;
  eventYear(talks, 50);
  runEvent(talks, 4, {anyDraw(), drawGiving(12, 37, 1), kNoFollowUp});
  EXPECT_EQ(talks.textAt(2, 2, 24), "Stock 3 breaks off take-");
  EXPECT_EQ(talks.textAt(3, 4, 24), "over talks with Stock 12");
  EXPECT_EQ(talks.foregroundAt(3, 20), 9);
  EXPECT_EQ(talks.foregroundAt(2, 2), 1);
}

TEST(CompanyEvent, FinancialConditionsOfZeroLeaveTheirThirdLineEmpty) {
  struct Case {
    std::vector<DrawTest> draws;
    // The ten characters from column 4 of the event's third row. For a change of 0 they must all
    // be blank.
    const char* third;
  };
  const Case cases[] = {
      {{drawGiving(0, -22, 12)}, "          "},
      {{drawGiving(5, -22, 12)}, "move up 5 "},
      {{drawGiving(-4, -22, 12)}, "fall 4 poi"},
  };
  for (const Case& c : cases) {
    TestGame t;
    eventYear(t, 50);
    runEvent(t, 16, c.draws);
    EXPECT_EQ(t.textAt(2, 2, 33), "Announced financial conditions at");
    EXPECT_EQ(t.textAt(3, 4, 23), "Stock 3 cause shares to");
    EXPECT_EQ(t.textAt(4, 4, 10), c.third);
    // The same row is expected in all three cases: a change of 0 still uses up its third line, so
    // rows 2 to 4 are taken, row 5 is the closing empty line and later events keep their spacing.
    EXPECT_EQ(t.console.cursorRow(), 6);
  }
}

TEST(CompanyEvent, OnlyCompaniesAndKnownKindsAreTaken) {
  TestGame t;
  eventYear(t, 50);
  // Kinds run from 1 to 16, so 0 and 17 are the nearest values outside on either side. Likewise 38
  // is one past the 37 companies a merger partner is drawn from.
  EXPECT_THROW(yearend::runCompanyEvent(t.game, 0, 1), std::out_of_range);
  EXPECT_THROW(yearend::runCompanyEvent(t.game, 17, 1), std::out_of_range);
  EXPECT_THROW(yearend::runCompanyEvent(t.game, 1, 38), std::out_of_range);
}

TEST(AnnounceCompanyEvents, OneEventThenTheLongPauseAndTheWipedPanel) {
  TestGame t;
  t.setUpSimpleGame(2);
  t.state().year = 2;
  // Starts at a value other than 0, so that the check for 0 below proves the announcement cleared
  // it.
  t.state().redrawFlag = 9;
  // One event: strike threats at company 7.
  const std::uint32_t start = stateForDraws(
      {drawGiving(1, 6, 1), drawGiving(10, 16, 1), drawGiving(7, 37, 1), drawGiving(8, 8, 1)});
  t.console.randomSource().setState(start);
  yearend::announceCompanyEvents(t.game);
  EXPECT_EQ(t.state().price(7), 42);
  // Four draws in all: the number of events, the kind, the company, and the size of the price
  // change. Any extra draw would shift every later random result of the game.
  EXPECT_EQ(t.console.randomSource().state(), stateAfter(start, 4));
  EXPECT_EQ(t.clock.monotonicMicros(), 18'000'000);  // 2 seconds for the event, then 16
  EXPECT_EQ(t.state().redrawFlag, 0);
  for (int r = 1; r <= 41; ++r) {
    ASSERT_EQ(t.textAt(r, 1, 44), std::string(44, ' ')) << r;
    ASSERT_EQ(t.backgroundAt(r, 1), 3);
    ASSERT_EQ(t.backgroundAt(r, 44), 3);
  }
}

// The first draw sets the year's number of events, one to six; each stands two seconds before
// the next, and the last sixteen more.
TEST(AnnounceCompanyEvents, OneToSixEventsEachStandTwoSeconds) {
  for (int events = 1; events <= 6; ++events) {
    TestGame t;
    t.setUpSimpleGame(2);
    t.state().year = 2;
    // Just the number of events is fixed; kinds and companies fall as they may. The total time
    // must therefore depend on the number alone: three events give 2 x 3 + 16 = 22 seconds.
    t.console.randomSource().setState(stateForDraws({drawGiving(events, 6, 1)}));
    yearend::announceCompanyEvents(t.game);
    EXPECT_EQ(t.clock.monotonicMicros(), (2 * events + 16) * 1'000'000ll) << events;
  }
}

TEST(AnnounceCompanyEvents, FundsAndPlayersAreNeverTouched) {
  for (std::uint32_t seed = 1; seed < 300; ++seed) {
    TestGame t;
    t.setUpSimpleGame(3);
    t.state().year = 2;
    for (int f = kFirstFund; f <= kLastFund; ++f) {
      // Filling the cells with f + c makes neighbouring ones differ, so a value written to or
      // copied from the wrong column shows up in the comparison.
      for (int c = 1; c <= 5; ++c) t.state().stockData(f, c) = static_cast<float>(f + c);
    }
    t.state().shares(5, 1) = 100;
    t.console.randomSource().setState(seed * 44497);
    // A full copy, taken after the funds and the holding are filled in and before the events run.
    // Taken any earlier, it would report the test's own setup as changes.
    const GameState before = t.state();
    yearend::announceCompanyEvents(t.game);
    const GameState& after = t.state();
    for (int f = kFirstFund; f <= kLastFund; ++f) {
      for (int c = 1; c <= kStockColumns; ++c) {
        ASSERT_EQ(after.stockData(f, c), before.stockData(f, c)) << "seed " << seed;
      }
    }
    for (int s = 1; s <= kCompanyCount; ++s) {
      // Columns from 5 on hold the price history, which events must not touch. The first four are
      // left out because events may change a company's current figures.
      for (int c = 5; c <= kStockColumns; ++c) {
        ASSERT_EQ(after.stockData(s, c), before.stockData(s, c)) << "history, seed " << seed;
      }
      ASSERT_GE(after.volatility(s), 0);
    }
    for (int p = 1; p <= 3; ++p) ASSERT_EQ(after.cash[p], before.cash[p]);
    ASSERT_EQ(after.shares(5, 1), 100);
  }
}

// Two long names side by side would run over the frame's right edge: the second goes on at
// column 4 of the next row, and the rest of the event follows below.
TEST(CompanyEvent, TwoLongNamesStayInsideTheFrame) {
  TestGame t;
  eventYear(t, 50);
  // Both names are 20 characters long. From column 2, the two with " & " between them would take
  // 43 columns and end in column 44, right on the frame's edge.
  t.state().stockName[kCompany] = "Pizzazz Port-o-Pizza";
  t.state().stockName[10] = "Swampy Leeky Lizards";
  // runEvent draws no frame of its own, so one has to be on the screen before the event for the
  // check of column 44 to have an edge to find.
  screen::drawHistoryFrame(t.game);
  runEvent(t, 5,
           {drawGiving(2, -22, 10), drawGiving(-2, -22, 10), drawGiving(10, 37, 1), kNoFollowUp,
            kNoFollowUp});
  // The " & " stays behind the first name, and just the second name moves down. That puts the next
  // line on row 4, one lower than in the merger test with short names.
  EXPECT_EQ(t.textAt(2, 2, 23), "Pizzazz Port-o-Pizza & ");
  EXPECT_EQ(t.textAt(3, 4, 20), "Swampy Leeky Lizards");
  EXPECT_EQ(t.foregroundAt(3, 4), 1);
  EXPECT_EQ(t.textAt(4, 4, 30), "are having merger discussions.");
  for (int row = 2; row <= 6; ++row) {
    EXPECT_EQ(t.console.grid().at(row, 44).character, static_cast<std::uint8_t>(kBoxVertical))
        << row;
  }
}

// F8 declined while the events are up: the question gives the screen back as it was, frame,
// events and cursor, and the events go on below the ones already shown.
TEST(CompanyEvent, QuitDeclinedDuringTheEventsGivesTheScreenBack) {
  TestGame t;
  eventYear(t, 50);
  play::armActionKeys(t.game);
  // Leaves F8 as the one key of the first eight whose trap can fire during the events.
  for (int key = 1; key <= 7; ++key) t.console.keyTrapOff(key);
  // The key press at 1 second and the answer at 1.5 both fall within the two seconds the first
  // event stands, so the question comes up before a second event is written.
  t.terminal.pressAt(1, keys::kF8);
  t.terminal.pressAt(1.5, "n");
  std::vector<ScreenGrid> shown;
  // Keeps a copy of each screen as it is presented, because the question is gone again by the time
  // announceCompanyEvents returns.
  t.terminal.setPresentWatcher([&](const ScreenGrid& grid) { shown.push_back(grid); });
  yearend::announceCompanyEvents(t.game);
  // The size of the list stands for "not found". The loop keeps the last screen that shows the
  // question, so the one after it is the first with the question gone.
  std::size_t question = shown.size();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].rowText(5).find("Do you really want to quit?") != std::string::npos) question = i;
  }
  // Fails both when the question was not found and when no screen follows it. Together with the
  // next check it keeps the two lookups at question - 1 and question + 1 inside the list.
  ASSERT_LT(question + 1, shown.size());
  ASSERT_GT(question, 0u);
  const ScreenGrid& before = shown[question - 1];
  const ScreenGrid& after = shown[question + 1];
  EXPECT_EQ(after.columns(), 80);
  for (int row = 1; row <= 41; ++row) {
    // The first event stands as it stood before the question.
    if (row <= 3) {
      EXPECT_EQ(after.rowText(row), before.rowText(row)) << row;
    }
    // Background 7 is that of the events' frame, so column 1 is checked over the frame's full
    // height of 41 rows and not just where the first event stands.
    EXPECT_EQ(after.at(row, 1).background, 7) << row;
  }
  EXPECT_EQ(t.state().redrawFlag, 0);
}

}  // namespace
}  // namespace bourse
