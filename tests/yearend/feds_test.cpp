// The Feds and the court: the odds of each step by the number of offences, the verdict texts,
// the fine, the ban and the closing of every position.
#include <gtest/gtest.h>

#include "yearend/internal.hpp"
#include "yearend/year_end_fixture.hpp"
#include "yearend/yearend.hpp"

namespace bourse::test {
namespace {

// The draws of one investigation, in order.
enum Draw { kStepIn, kIndict, kCharge, kVerdictText, kVerdict, kFine, kBan, kYears };

// Ann in debt with the given number of offences, and the random source set so that the draws
// pass the tests (one per draw, from the Feds stepping in on).
void setUpDebtor(YearEndGame& g, double offences, const std::vector<DrawTest>& draws) {
  g.setUpSimpleGame(2);
  g.state().cash[1] = -1000;
  g.state().debtCount[1] = offences;
  g.console.randomSource().setState(stateForDraws(draws));
}

TEST(Feds, StayingAwayShowsNothingAndTakesOneDraw) {
  YearEndGame g;
  setUpDebtor(g, 1, {atLeast(0.6)});
  const std::uint32_t start = g.console.randomSource().state();
  yearend::fedsInvestigation(g.game, 1);
  EXPECT_EQ(g.console.randomSource().state(), stateAfter(start, 1));
  EXPECT_FALSE(g.wasShown("The Feds step in"));
  EXPECT_FALSE(g.screenHas("The Feds step in"));
  EXPECT_EQ(g.state().cash[1], -1000);
}

struct DrawCountCase {
  const char* what;
  std::vector<DrawTest> draws;
  int drawsMade;
  std::vector<double> pauses;  // the seconds each window stands, in order
};

void PrintTo(const DrawCountCase& c, std::ostream* out) {
  *out << c.what;
}

class InvestigationDraws : public ::testing::TestWithParam<DrawCountCase> {};

// Each way through the investigation takes its own number of draws and no more, and its own
// pauses.
TEST_P(InvestigationDraws, EachStepDrawsOnce) {
  const DrawCountCase& c = GetParam();
  YearEndGame g;
  setUpDebtor(g, 1, c.draws);
  const std::uint32_t start = g.console.randomSource().state();
  yearend::fedsInvestigation(g.game, 1);
  EXPECT_EQ(g.console.randomSource().state(), stateAfter(start, c.drawsMade)) << c.what;
  // Every pause shows the screen first; nothing else is shown.
  std::vector<double> pauses;
  for (std::size_t i = 0; i < g.terminal.shots.size(); ++i) {
    pauses.push_back(g.terminal.secondsShown(i));
  }
  EXPECT_EQ(pauses, c.pauses) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, InvestigationDraws,
    ::testing::Values(DrawCountCase{"not indicted", {below(0.6), atLeast(0.99)}, 2, {3, 3, 4}},
                      DrawCountCase{"not guilty",
                                    {below(0.6), below(0.1), anyDraw(), anyDraw(), atLeast(0.99)},
                                    5,
                                    {3, 3, 2, 5, 5}},
                      DrawCountCase{"guilty, not barred",
                                    {below(0.6), below(0.1), anyDraw(), anyDraw(), below(0.1),
                                     anyDraw(), below(0.5)},
                                    7,
                                    {3, 3, 2, 5, 4, 4, 4}},
                      DrawCountCase{"guilty and barred",
                                    {below(0.6), below(0.1), anyDraw(), anyDraw(), below(0.1),
                                     anyDraw(), atLeast(0.51)},
                                    8,
                                    {3, 3, 2, 5, 4, 4, 5, 4}}));

struct IndictmentCase {
  double offences;
  double draw;  // the indictment draw
  bool indicted;
};

class Indictment : public ::testing::TestWithParam<IndictmentCase> {};

// Indicted when the offences exceed r * 6 - 1.5: below 2.5/6 for one offence, 5.5/6 for four.
TEST_P(Indictment, FollowsTheOffences) {
  const IndictmentCase c = GetParam();
  YearEndGame g;
  const double d = c.draw;
  setUpDebtor(g, c.offences,
              {below(0.6), [d](double r) { return std::fabs(r - d) < 0.002; }, anyDraw(), anyDraw(),
               atLeast(0.99)});  // acquitted, if it comes to a trial
  yearend::fedsInvestigation(g.game, 1);
  EXPECT_TRUE(g.wasShown("The Feds step in....."));
  EXPECT_TRUE(g.wasShown("(gulp)"));
  EXPECT_EQ(g.wasShown("evidence for charges."), !c.indicted);
  EXPECT_EQ(g.wasShown("NEWS FLASH!"), c.indicted);
}

INSTANTIATE_TEST_SUITE_P(ByOffences, Indictment,
                         ::testing::Values(IndictmentCase{1, 0.41, true},
                                           IndictmentCase{1, 0.42, false},
                                           IndictmentCase{4, 0.91, true},
                                           IndictmentCase{4, 0.925, false},
                                           IndictmentCase{5, 0.999, true}));

TEST(Feds, InsufficientEvidenceIsWrittenWhereTheWindowSays) {
  YearEndGame g;
  setUpDebtor(g, 1, {below(0.6), atLeast(0.5)});
  yearend::fedsInvestigation(g.game, 1);
  EXPECT_EQ(g.textAt(2, 48, 21), "The Feds step in.....");
  EXPECT_EQ(g.textAt(5, 48, 6), "(gulp)");
  EXPECT_EQ(g.textAt(7, 48, 21), "There is insufficient");
  EXPECT_EQ(g.textAt(8, 50, 21), "evidence for charges.");
  EXPECT_EQ(g.state().cash[1], -1000);
}

struct TrialCase {
  double offences;
  double verdictDraw;
  bool guilty;
};

class Trial : public ::testing::TestWithParam<TrialCase> {};

// Guilty when r * 5 - 1 is below the offences: always from four offences on.
TEST_P(Trial, GuiltByOffences) {
  const TrialCase c = GetParam();
  YearEndGame g;
  const double d = c.verdictDraw;
  setUpDebtor(g, c.offences,
              {below(0.6), below(0.01), anyDraw(), anyDraw(),
               [d](double r) { return std::fabs(r - d) < 0.002; }, atLeast(0.5), below(0.5)});
  yearend::fedsInvestigation(g.game, 1);
  EXPECT_EQ(g.screenHas("You are fined"), c.guilty);
  EXPECT_EQ(g.state().cash[1] < -1000, c.guilty);
}

INSTANTIATE_TEST_SUITE_P(ByOffences, Trial,
                         ::testing::Values(TrialCase{1, 0.395, true}, TrialCase{1, 0.405, false},
                                           TrialCase{3, 0.795, true}, TrialCase{3, 0.805, false},
                                           TrialCase{4, 0.998, true}));

struct ChargeCase {
  int charge;  // 1 to 5
  const char* text;
};

class Charges : public ::testing::TestWithParam<ChargeCase> {};

TEST_P(Charges, TheDrawNamesTheCharge) {
  const ChargeCase c = GetParam();
  YearEndGame g;
  const int n = c.charge;
  setUpDebtor(g, 1,
              {below(0.6), below(0.1),
               [n](double r) { return static_cast<int>(std::floor(r * 5 + 1)) == n; }, anyDraw(),
               atLeast(0.99)});
  yearend::fedsInvestigation(g.game, 1);
  EXPECT_EQ(g.textAt(2, 57, 11), "NEWS FLASH!");
  EXPECT_EQ(g.foregroundAt(2, 57), 30);
  EXPECT_EQ(g.textAt(4, 55, 3), "Ann");
  EXPECT_EQ(g.textAt(6, 48, 16), "is indicted for ");
  EXPECT_EQ(g.textAt(7, 50, static_cast<int>(std::string(c.text).size())), c.text);
}

INSTANTIATE_TEST_SUITE_P(AllFive, Charges,
                         ::testing::Values(ChargeCase{1, "fraud."},
                                           ChargeCase{2, "illegal trading activity."},
                                           ChargeCase{3, "grand larceny."},
                                           ChargeCase{4, "misallocation of funds."},
                                           ChargeCase{5, "not paying your debts."}));

struct VerdictCase {
  int text;  // 1 to 4
  bool guilty;
  const char* first;
  const char* last;
  int lastRow;
  int lastColumn;
};

class Verdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, TextsAndPlaces) {
  const VerdictCase c = GetParam();
  YearEndGame g;
  const int v = c.text;
  setUpDebtor(g, 2,
              {below(0.6), below(0.1), anyDraw(),
               [v](double r) { return static_cast<int>(std::floor(r * 4 + 1)) == v; },
               c.guilty ? below(0.5) : atLeast(0.65), anyDraw(), below(0.5)});
  yearend::fedsInvestigation(g.game, 1);
  const std::string first = c.first;
  const std::string last = c.last;
  EXPECT_EQ(g.textAt(10, 50, static_cast<int>(first.size())), first);
  EXPECT_EQ(g.textAt(c.lastRow, c.lastColumn, static_cast<int>(last.size())), last);
}

INSTANTIATE_TEST_SUITE_P(
    GuiltyAndNot, Verdicts,
    ::testing::Values(
        VerdictCase{1, true, "GUILTY as charged!", "GUILTY as charged!", 10, 50},
        VerdictCase{2, true, "The evidence is over-", "whelming.  GUILTY!", 11, 50},
        VerdictCase{3, true, "The jury is unconvinced", "by your testimony.  GUILTY!", 11, 50},
        VerdictCase{4, true, "Justice prevails over your", "sob stories.  GUILTY!", 11, 50},
        VerdictCase{1, false, "NOT GUILTY by reason of", "again!", 13, 52},
        VerdictCase{2, false, "The trial judge declares", "chance.  Don't blow it!", 13, 52},
        VerdictCase{3, false, "In an unusual turn of", "and finds you NOT GUILTY.", 13, 52},
        VerdictCase{4, false, "One hold out on the jury", "crime.  NOT GUILTY!", 13, 52}));

TEST(Feds, ABanDrawOfExactlyOneHalfIsNoBan) {
  // Five offences: indicted and found guilty whatever the draws; only the ban draw is steered.
  for (const bool barred : {false, true}) {
    YearEndGame g;
    const DrawTest ban =
        barred ? [](float r) { return r > 0.5f && r < 0.501f; } : [](float r) { return r == 0.5f; };
    setUpDebtor(g, 5, {below(0.6), anyDraw(), anyDraw(), anyDraw(), anyDraw(), anyDraw(), ban});
    g.state().shares(1, 1) = 10;
    yearend::fedsInvestigation(g.game, 1);
    EXPECT_EQ(g.wasShown("and are barred from trading"), barred) << barred;
    EXPECT_EQ(g.state().shares(1, 1), barred ? 0 : 10) << barred;
  }
}

TEST(Feds, OneOffenceBanIsExactlyOneYearAndClosesEveryPosition) {
  YearEndGame g;
  // Fine draw just above 0.5: a fine share just above 10% of the debt of 1,000, rounded up: 101.
  setUpDebtor(g, 1,
              {below(0.6), below(0.4), anyDraw(), anyDraw(), below(0.4),
               [](double r) { return r > 0.5 && r < 0.504; }, atLeast(0.51), anyDraw()});
  GameState& s = g.state();
  s.shares(1, 1) = 10;  // price 50: +500
  s.averagePrice(1, 1) = 40;
  s.marginDebt(1, 1) = 150;
  s.shares(2, 1) = -10;  // price 50: -500, credit 200 back
  s.averagePrice(2, 1) = 40;
  s.positionShortCredit(2, 1) = 200;
  s.shortCredit[1] = 200;
  yearend::fedsInvestigation(g.game, 1);

  EXPECT_EQ(g.textAt(12, 48, 13), "You are fined");
  EXPECT_EQ(g.textAt(13, 50, 18), "$              101");
  EXPECT_EQ(g.textAt(15, 48, 27), "and are barred from trading");
  EXPECT_EQ(g.textAt(16, 50, 14), "for  1  years.");
  EXPECT_EQ(g.textAt(17, 48, 23), "We are closing all your");
  EXPECT_EQ(g.textAt(18, 50, 22), "positions immediately!");
  EXPECT_EQ(s.suspension[1], 0);
  EXPECT_EQ(s.cash[1], -1000 - 101 + 500 - 150 - 500 + 200);
  for (int stock = 1; stock <= 2; ++stock) {
    EXPECT_EQ(s.shares(stock, 1), 0);
    EXPECT_EQ(s.averagePrice(stock, 1), 0);
    EXPECT_EQ(s.marginDebt(stock, 1), 0);
    EXPECT_EQ(s.positionShortCredit(stock, 1), 0);
  }
  EXPECT_EQ(s.shortCredit[1], 0);
}

TEST(Feds, ANothingFineIsStillAnnounced) {
  YearEndGame g;
  // Five offences: indicted and found guilty whatever the draws.
  setUpDebtor(g, 5, {below(0.6)});
  // During the pause after the verdict (from 13 to 17 seconds in) the random source is put
  // where its next draw, the fine's, is exactly 0.
  const std::uint32_t zeroNext = stateForDraws({[](double r) { return r == 0; }});
  g.console.onKey(9, [&g, zeroNext] { g.console.randomSource().setState(zeroNext); });
  g.console.keyTrapOn(9);
  g.terminal.pressAt(14, keys::kF9);
  yearend::fedsInvestigation(g.game, 1);
  EXPECT_EQ(g.textAt(12, 48, 13), "You are fined");
  EXPECT_EQ(g.textAt(13, 50, 18), "$                0");
  EXPECT_EQ(g.state().cash[1], -1000);
}

TEST(Feds, TheFineNeverPassesTheWholeDebt) {
  YearEndGame g;
  // Eight offences and a high draw: r * 0.2 * 8 is above 1, so the fine is the debt itself.
  setUpDebtor(g, 8,
              {below(0.6), anyDraw(), anyDraw(), anyDraw(), anyDraw(), atLeast(0.9), below(0.5)});
  g.state().cash[1] = -1234.5;
  yearend::fedsInvestigation(g.game, 1);
  EXPECT_EQ(g.state().cash[1], -1234.5 - 1235);
}

TEST(Feds, TheFineIsASinglePrecisionAmount) {
  YearEndGame g;
  // The whole debt of 100,000,001 as the fine; in single precision it is 100,000,000.
  setUpDebtor(g, 8,
              {below(0.6), anyDraw(), anyDraw(), anyDraw(), anyDraw(), atLeast(0.9), below(0.5)});
  g.state().cash[1] = -100000001;
  yearend::fedsInvestigation(g.game, 1);
  EXPECT_EQ(g.state().cash[1], -100000001.0 - 100000000.0);
  EXPECT_EQ(g.textAt(13, 50, 18), "$      100,000,000");
}

// A fine of a debt gone wild (1e21) keeps to the window: the short form instead of wrapping.
TEST(Feds, AHugeFineStaysInsideTheWindow) {
  YearEndGame g;
  setUpDebtor(g, 8,
              {below(0.6), anyDraw(), anyDraw(), anyDraw(), anyDraw(), atLeast(0.9), below(0.5)});
  g.state().cash[1] = -1e21;
  yearend::fedsInvestigation(g.game, 1);
  const int shot = g.firstShown("You are fined");
  ASSERT_GE(shot, 0);
  EXPECT_EQ(g.shownTextAt(shot, 13, 50, 31), "$             1E21            \xba");
}

struct BanCase {
  double offences;
  double running;  // the ban still running
  double yearsDraw;
  double suspension;
  const char* line;
};

class Bans : public ::testing::TestWithParam<BanCase> {};

TEST_P(Bans, LengthAndLine) {
  const BanCase c = GetParam();
  YearEndGame g;
  const double d = c.yearsDraw;
  setUpDebtor(g, c.offences,
              {below(0.6), below(0.1), anyDraw(), anyDraw(), below(0.1), anyDraw(), atLeast(0.51),
               [d](double r) { return std::fabs(r - d) < 0.002; }});
  g.state().suspension[1] = c.running;
  yearend::fedsInvestigation(g.game, 1);
  EXPECT_EQ(g.state().suspension[1], c.suspension);
  const std::string line = c.line;
  EXPECT_EQ(g.textAt(16, 50, static_cast<int>(line.size())), line);
}

INSTANTIATE_TEST_SUITE_P(
    Sentences, Bans,
    ::testing::Values(
        BanCase{3, 0, 0.9, 2, "for  3  years."}, BanCase{3, 0, 0.1, 0, "for  1  years."},
        BanCase{11, 0, 0.95, 100, "for life."}, BanCase{11, 0, 0.85, 9, "for  10  years."},
        // a short new sentence leaves a longer running one as it was
        BanCase{3, 5, 0.1, 5, "for  1  years."}, BanCase{3, 1, 0.9, 2, "for  3  years."}));

TEST(Feds, NoBanOnAHighDrawLeavesThePositionsOpen) {
  YearEndGame g;
  setUpDebtor(g, 2,
              {below(0.6), below(0.1), anyDraw(), anyDraw(), below(0.1), anyDraw(), below(0.5)});
  g.state().shares(1, 1) = 10;
  yearend::fedsInvestigation(g.game, 1);
  EXPECT_TRUE(g.screenHas("You are fined"));
  EXPECT_EQ(g.state().shares(1, 1), 10);
  EXPECT_EQ(g.state().suspension[1], 0);
}

}  // namespace
}  // namespace bourse::test
