// The year-end driver: the order of its steps, the dividend changes and the yearly payments.
#include <gtest/gtest.h>

#include <cmath>

#include "yearend/year_end_fixture.hpp"
#include "yearend/yearend.hpp"

namespace bourse::test {
namespace {

// Only the listed companies keep a price; the others stand at 0 and take no part in the
// dividend changes, so the draws a test sets are the draws its companies make.
void keepOnly(GameState& s, std::initializer_list<int> stocks) {
  for (int stock = 1; stock <= kCompanyCount; ++stock) s.price(stock) = 0;
  for (int stock : stocks) s.price(stock) = 50;
}

void setUpDividends(YearEndGame& g, std::initializer_list<int> stocks,
                    const std::vector<DrawTest>& draws) {
  g.setUpSimpleGame(2);
  keepOnly(g.state(), stocks);
  g.console.randomSource().setState(stateForDraws(draws));
  g.console.locate(30, 1);
}

bool wholeCents(float dividend) {
  const double cents = static_cast<double>(dividend) * 100;
  return std::fabs(cents - std::nearbyint(cents)) < 1e-3;
}

// --- Dividend changes ---

TEST(DividendChanges, AZeroDividendIsNeverCutAndMayStartAtTenToFiftyNineCents) {
  bool raised = false;
  for (std::uint32_t seed = 0; seed < 400; ++seed) {
    YearEndGame g;
    g.setUpSimpleGame(2);
    keepOnly(g.state(), {1});
    g.state().dividend(1) = 0;
    g.console.randomSource().setState(seed * 40503u);
    yearend::changeDividends(g.game);
    const float d = g.state().dividend(1);
    if (d != 0) {
      raised = true;
      EXPECT_GE(d, 0.0999f) << "start " << seed;
      EXPECT_LE(d, 0.5901f) << "start " << seed;
      EXPECT_TRUE(wholeCents(d)) << d;
      EXPECT_FALSE(g.wasShown("lowers dividend"));
    }
  }
  EXPECT_TRUE(raised);
}

TEST(DividendChanges, AYieldOfOneHundredAndThreePercentIsAlwaysCut) {
  for (std::uint32_t seed = 0; seed < 400; ++seed) {
    YearEndGame g;
    g.setUpSimpleGame(2);
    keepOnly(g.state(), {1});
    g.state().dividend(1) = 51.5f;
    g.console.randomSource().setState(seed * 40503u);
    yearend::changeDividends(g.game);
    EXPECT_LT(g.state().dividend(1), 51.5f) << "start " << seed;
    EXPECT_TRUE(wholeCents(g.state().dividend(1)));
  }
}

// The cut test asks for a yield above the draw plus 3%: with a draw of next to nothing, a yield
// just over 3% is cut and one just under it is not (nor raised, with the raise's second draw
// against it).
TEST(DividendChanges, TheCutNeedsAYieldAboveThreePercentAtTheLeast) {
  struct Case {
    float dividend;  // on a price of 100
    bool cut;
  };
  for (const Case& c : {Case{3.06f, true}, Case{2.99f, false}}) {
    YearEndGame g;
    setUpDividends(g, {1},
                   c.cut ? std::vector<DrawTest>{drawIn(0, 0.0005), anyDraw()}
                         : std::vector<DrawTest>{drawIn(0, 0.0005), anyDraw(), atLeast(0.5)});
    g.state().price(1) = 100;
    g.state().dividend(1) = c.dividend;
    yearend::changeDividends(g.game);
    EXPECT_EQ(g.state().dividend(1) < c.dividend, c.cut) << c.dividend;
    EXPECT_EQ(g.state().dividend(1) == c.dividend, !c.cut) << c.dividend;
  }
}

TEST(DividendChanges, ATenPercentCutOfOneDollarLeavesEightyNineCentsAndIsReported) {
  YearEndGame g;
  // The cut test passes below 0.97 for a yield of 1; the percent draw gives 10.
  setUpDividends(g, {1}, {below(0.97), [](double r) { return std::floor(r * 70 + 6) == 10; }});
  g.state().price(1) = 1;
  g.state().dividend(1) = 1;
  yearend::changeDividends(g.game);
  EXPECT_EQ(g.state().dividend(1), 0.89f);
  // The first reported change lays the report frame, which leaves the cursor at row 2.
  EXPECT_EQ(g.textAt(2, 2, 23), "Stock 1 lowers dividend");
  EXPECT_EQ(g.foregroundAt(2, 2), 1);
  EXPECT_EQ(g.foregroundAt(2, 9), 9);
  EXPECT_EQ(g.textAt(3, 4, 18), "by 10 % to $  0.89");
  EXPECT_EQ(g.console.cursorRow(), 5);
  EXPECT_EQ(g.console.cursorColumn(), 2);
  EXPECT_EQ(g.clock.monotonicMicros(), 2'000'000);  // the report stands two seconds
}

TEST(DividendChanges, ASilentFirstChangeStillCountsSoTheNextReportLaysNoFrame) {
  YearEndGame g;
  // Company 1: a cent of dividend on a price far below it, cut by less than a cent, silently.
  // Company 2: a yield of 1, cut and reported as the year's second change.
  setUpDividends(g, {1, 2}, {anyDraw(), anyDraw(), below(0.97), anyDraw()});
  GameState& s = g.state();
  s.price(1) = 0.005f;
  s.dividend(1) = 0.01f;
  s.price(2) = 1;
  s.dividend(2) = 1;
  yearend::changeDividends(g.game);
  EXPECT_EQ(s.dividend(1), 0);
  EXPECT_FALSE(g.wasShown("Stock 1 lowers"));
  // Written where the cursor stood: a frame would have moved it to row 2.
  EXPECT_EQ(g.textAt(30, 2, 23), "Stock 2 lowers dividend");
}

TEST(DividendChanges, AChangeOfACentIsMadeSilentlyAndAnyMoreIsReported) {
  struct Case {
    bool cut;
    int percent;  // of a dividend of 0.10
    float after;
    bool reported;
  };
  const Case cases[] = {
      {true, 10, 0.09f, false},
      {true, 12, 0.08f, true},
      {false, 10, 0.11f, false},
      {false, 12, 0.11f, true},
  };
  for (const Case& c : cases) {
    YearEndGame g;
    // A cut needs a yield far above the price's (0.10 on 0.05); a raise one far below it
    // (0.10 on 50) with the two raise draws in its favour.
    const std::vector<DrawTest> draws =
        c.cut ? std::vector<DrawTest>{below(0.97),
                                      [&](double r) { return std::floor(r * 70 + 6) == c.percent; }}
              : std::vector<DrawTest>{anyDraw(), atLeast(0.5), below(0.1), [&](double r) {
                                        return std::floor(r * 50 + 5) == c.percent;
                                      }};
    setUpDividends(g, {1}, draws);
    g.state().price(1) = c.cut ? 0.05f : 50;
    g.state().dividend(1) = 0.1f;
    yearend::changeDividends(g.game);
    EXPECT_EQ(g.state().dividend(1), c.after) << c.cut << " " << c.percent;
    EXPECT_EQ(g.wasShown(c.cut ? "Stock 1 lowers" : "Stock 1 raises"), c.reported)
        << c.cut << " " << c.percent;
  }
}

TEST(DividendChanges, ARaiseIsReportedWithItsPercent) {
  YearEndGame g;
  // Yield 0.02: never cut; raised when r1 / 10 is above the yield and r2 is below 0.13.
  setUpDividends(g, {1}, {anyDraw(), atLeast(0.5), below(0.1), [](double r) {
                            return std::floor(r * 50 + 5) == 20;
                          }});
  g.state().dividend(1) = 1;
  yearend::changeDividends(g.game);
  EXPECT_EQ(g.state().dividend(1), 1.2f);
  EXPECT_EQ(g.textAt(2, 2, 23), "Stock 1 raises dividend");
  EXPECT_EQ(g.textAt(3, 4, 18), "by 20 % to $  1.20");
}

// A dividend too wide for its picture keeps its cents in the room before the frame's edge, and
// one wider still takes the power of ten; never a "%" before it.
TEST(DividendChanges, AHugeDividendStaysReadableInsideTheFrame) {
  const struct {
    float dividend;
    const char* line;  // columns 4 to 43, inside the frame
  } cases[] = {{1000, "by 20 % to $1200.00"}, {1e12f, "by 20 % to $1.2E12"}};
  for (const auto& c : cases) {
    YearEndGame g;
    setUpDividends(g, {1}, {anyDraw(), atLeast(0.5), below(0.1), [](double r) {
                              return std::floor(r * 50 + 5) == 20;
                            }});
    g.state().price(1) = 1e15f;
    g.state().dividend(1) = c.dividend;
    yearend::changeDividends(g.game);
    const std::string line = c.line;
    EXPECT_EQ(g.textAt(3, 4, 41), line + std::string(40 - line.size(), ' ') + kBoxVertical)
        << c.dividend;
  }
}

TEST(DividendChanges, TheSecondRaiseDrawMustBeBelowThirteenHundredths) {
  for (const bool raised : {true, false}) {
    YearEndGame g;
    const DrawTest r2 = raised ? drawIn(0.1295, 0.13) : drawIn(0.13, 0.1305);
    setUpDividends(g, {1}, {anyDraw(), atLeast(0.5), r2, anyDraw()});
    g.state().dividend(1) = 1;
    yearend::changeDividends(g.game);
    EXPECT_EQ(g.state().dividend(1) > 1, raised) << raised;
  }
}

// Companies 1 to `count` at a price of 1 with a dividend of 1: each is cut and reported, in
// stock order.  Row 43 carries a mark, so a screen pushed up shows.
void setUpReportedCuts(YearEndGame& g, int count) {
  std::vector<DrawTest> draws;
  for (int stock = 1; stock <= count; ++stock) {
    draws.push_back(below(0.97));  // the cut test of a yield of 1
    draws.push_back(anyDraw());    // its percent: 6 at least, so the cut is reported
  }
  g.setUpSimpleGame(2);
  GameState& s = g.state();
  keepOnly(s, {});
  for (int stock = 1; stock <= count; ++stock) {
    s.price(stock) = 1;
    s.dividend(stock) = 1;
  }
  g.console.randomSource().setState(stateForDraws(draws));
  g.console.locate(43, 1);
  g.console.printText("MARK");
  g.console.locate(30, 1);
}

TEST(DividendChanges, TheFourteenthReportInARowStartsAFreshFrameInsteadOfPushingTheScreenUp) {
  YearEndGame g;
  setUpReportedCuts(g, 14);
  yearend::changeDividends(g.game);
  // The thirteenth report fills the frame down to row 40.
  const int thirteenth = g.lastShown("Stock 13 lowers dividend");
  ASSERT_GE(thirteenth, 0);
  EXPECT_EQ(g.shownTextAt(thirteenth, 38, 2, 24), "Stock 13 lowers dividend");
  // The fourteenth starts again at the top, and nothing below the frame has moved.
  EXPECT_EQ(g.textAt(2, 2, 24), "Stock 14 lowers dividend");
  EXPECT_FALSE(g.screenHas("Stock 13 lowers"));
  EXPECT_EQ(g.textAt(43, 1, 4), "MARK");
  for (const auto& [at, shown] : g.terminal.shots) {
    EXPECT_EQ(static_cast<char>(shown.at(43, 1).character), 'M');
  }
}

TEST(DividendChanges, TheFifteenthChangeWipesTheFrameAndStartsAtTheTop) {
  YearEndGame g;
  // Company 1 cut and reported; companies 2 to 14 cut silently (a cent of dividend on a price
  // far below it); company 15 cut and reported as the year's fifteenth change.
  std::vector<DrawTest> draws = {below(0.97), anyDraw()};
  for (int stock = 2; stock <= 14; ++stock) {
    draws.push_back(anyDraw());
    draws.push_back(anyDraw());
  }
  draws.push_back(below(0.97));
  draws.push_back(anyDraw());
  g.setUpSimpleGame(2);
  GameState& s = g.state();
  keepOnly(s, {});
  for (int stock = 1; stock <= 15; ++stock) {
    const bool reported = stock == 1 || stock == 15;
    s.price(stock) = reported ? 1.0f : 0.005f;
    s.dividend(stock) = reported ? 1.0f : 0.01f;
  }
  g.console.randomSource().setState(stateForDraws(draws));
  yearend::changeDividends(g.game);
  EXPECT_TRUE(g.wasShown("Stock 1 lowers dividend"));
  for (int stock = 2; stock <= 14; ++stock) EXPECT_EQ(s.dividend(stock), 0) << stock;
  EXPECT_EQ(g.textAt(2, 2, 24), "Stock 15 lowers dividend");
  EXPECT_FALSE(g.screenHas("Stock 1 lowers"));
  EXPECT_EQ(g.textAt(5, 2, 10), std::string(10, ' '));
}

struct DrawCountCase {
  const char* what;
  float price;
  float dividend;
  std::vector<DrawTest> draws;
  int drawsMade;
};

void PrintTo(const DrawCountCase& c, std::ostream* out) {
  *out << c.what;
}

class DividendDraws : public ::testing::TestWithParam<DrawCountCase> {};

TEST_P(DividendDraws, EveryDrawIsMadeWhateverTheTestsGive) {
  const DrawCountCase& c = GetParam();
  YearEndGame g;
  setUpDividends(g, {1}, c.draws);
  g.state().price(1) = c.price;
  g.state().dividend(1) = c.dividend;
  const std::uint32_t start = g.console.randomSource().state();
  yearend::changeDividends(g.game);
  EXPECT_EQ(g.console.randomSource().state(), stateAfter(start, c.drawsMade)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DividendDraws,
    ::testing::Values(
        DrawCountCase{"a company at 0 draws nothing", 0, 1, {anyDraw()}, 0},
        DrawCountCase{"no change: both raise draws are made", 50, 1, {anyDraw(), below(0.1)}, 3},
        DrawCountCase{"the first raise test fails, the second is drawn all the same",
                      50,
                      10,
                      {anyDraw(), anyDraw(), below(0.13)},
                      3},
        DrawCountCase{"a raise draws its percent", 50, 1, {anyDraw(), atLeast(0.5), below(0.1)}, 4},
        DrawCountCase{"a cut draws its percent and no raise draws", 1, 1, {below(0.9)}, 2}));

// --- Payments ---

struct PaymentCase {
  const char* what;
  double cash;
  std::int16_t lastRate;
  double shares;      // of company 3
  float dividend;     // of company 3
  double marginDebt;  // on company 3
  double salary;
  double expected;
};

void PrintTo(const PaymentCase& c, std::ostream* out) {
  *out << c.what;
}

class Payments : public ::testing::TestWithParam<PaymentCase> {};

TEST_P(Payments, InterestDividendsAndSalary) {
  const PaymentCase c = GetParam();
  YearEndGame g;
  g.setUpSimpleGame(1);
  GameState& s = g.state();
  for (int stock = 1; stock <= kStockCount; ++stock) s.dividend(stock) = 0;
  s.year = 2;
  s.interestRate[1] = c.lastRate;
  s.interestRate[2] = 19;  // the coming year's rate plays no part
  s.cash[1] = c.cash;
  s.shares(3, 1) = c.shares;
  s.dividend(3) = c.dividend;
  s.marginDebt(3, 1) = c.marginDebt;
  s.salary = c.salary;
  yearend::payDividendsSalariesInterest(g.game);
  EXPECT_DOUBLE_EQ(s.cash[1], c.expected) << c.what;
}

// Two thirds of 9% is charged as 9 x 0.666667 (its single-precision value) percent.
const double kTwoThirdsOfNine = 9 * static_cast<double>(0.666667f);

INSTANTIATE_TEST_SUITE_P(
    Cases, Payments,
    ::testing::Values(PaymentCase{"cash earns two thirds of last year's rate", 1000, 9, 0, 0, 0, 0,
                                  1000 + 1000 * kTwoThirdsOfNine / 100},
                      PaymentCase{"a debt is charged the same", -1000, 9, 0, 0, 0, 0,
                                  -1000 - 1000 * kTwoThirdsOfNine / 100},
                      PaymentCase{"a holder receives the dividend", 0, 9, 100, 1.5f, 0, 0, 150},
                      PaymentCase{"a short seller pays it", 0, 9, -100, 1.5f, 0, 0, -150},
                      PaymentCase{"margin debt costs last year's full rate", 0, 9, 0, 0, 1000, 0,
                                  -90},
                      PaymentCase{"a margined holding earns the dividend on every share", 0, 10,
                                  100, 1, 1000, 0, 0},
                      PaymentCase{"the salary is paid", 0, 9, 0, 0, 0, 2000, 2000}));

TEST(Payments, TheCashFactorIsTheSinglePrecisionConstant) {
  YearEndGame g;
  g.setUpSimpleGame(1);
  GameState& s = g.state();
  for (int stock = 1; stock <= kStockCount; ++stock) s.dividend(stock) = 0;
  s.year = 2;
  s.interestRate[1] = 9;
  s.cash[1] = -1000;
  yearend::payDividendsSalariesInterest(g.game);
  EXPECT_NE(s.cash[1], -1060);  // not an exact two thirds
  EXPECT_NEAR(s.cash[1], -1060.0000286, 1e-6);
}

TEST(Payments, EveryPlayerIsPaidTheComputerToo) {
  YearEndGame g;
  g.setUpSimpleGame(3);
  GameState& s = g.state();
  s.computerLevel[3] = 2;
  s.year = 2;
  s.interestRate[1] = 0;
  s.salary = 750;
  for (int stock = 1; stock <= kStockCount; ++stock) s.dividend(stock) = 0;
  yearend::payDividendsSalariesInterest(g.game);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(s.cash[p], 5750) << "player " << p;
}

TEST(Payments, ThePauseBetweenPlayersShrinksWithTheirNumber) {
  for (int players : {1, 2, 6}) {
    YearEndGame g;
    g.setUpSimpleGame(players);
    g.state().year = 2;
    const std::int64_t before = g.clock.monotonicMicros();
    yearend::payDividendsSalariesInterest(g.game);
    // 2.5 seconds shared out among the players, one pause after each.
    EXPECT_NEAR(static_cast<double>(g.clock.monotonicMicros() - before) / 1e6, 2.5, 0.02)
        << players << " players";
  }
}

TEST(Payments, TheHeaderIsShownAndWipedAtTheEnd) {
  YearEndGame g;
  g.setUpSimpleGame(2);
  g.state().year = 2;
  yearend::payDividendsSalariesInterest(g.game);
  const int shown = g.firstShown("Paying dividends and salaries");
  ASSERT_GE(shown, 0);
  EXPECT_NE(g.terminal.shots[static_cast<std::size_t>(shown)].text().find("and charging interest."),
            std::string::npos);
  EXPECT_EQ(g.textAt(20, 48, 29), std::string(29, ' '));
  EXPECT_EQ(g.textAt(21, 48, 29), std::string(29, ' '));
  EXPECT_EQ(g.console.grid().at(20, 48).background, 1);
}

// --- The order of the year end ---

// Ann holds a company whose dividend is cut; the computer player Hal holds a margined company
// and has so little cash that the year's interest puts him in debt, so he sells it when his
// closing rules run; Bob bought the same company on margin at twice its price and gets a call.
void setUpYear(YearEndGame& g) {
  g.setUpSimpleGame(3);
  GameState& s = g.state();
  s.playerName[3] = "Hal";
  s.computerLevel[3] = 1;
  s.interestRate[1] = 10;
  s.interestRate[2] = 7;
  keepOnly(s, {1, 2});
  s.price(1) = 1;
  s.dividend(1) = 1;
  s.dividend(2) = 0;
  s.cash[1] = 0;
  s.shares(1, 1) = 100;
  s.averagePrice(1, 1) = 1;
  s.shares(2, 3) = 100;
  s.averagePrice(2, 3) = 50;
  s.marginDebt(2, 3) = 1000;
  s.cash[3] = 50;
  s.shares(2, 2) = 100;
  s.averagePrice(2, 2) = 100;
  s.marginDebt(2, 2) = 5000;
  g.console.randomSource().setState(stateForDraws({below(0.97), anyDraw()}));
}

// The first screen on which the company events' frame (light red on white) covers the left half.
int firstEventsFrame(const YearEndGame& g) {
  for (std::size_t i = 0; i < g.terminal.shots.size(); ++i) {
    const Cell& corner = g.terminal.shots[i].grid.at(1, 1);
    if (corner.character == 201 && corner.foreground == 12 && corner.background == 7) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int firstOf(const YearEndGame& g, std::initializer_list<std::string_view> texts) {
  int first = -1;
  for (std::string_view text : texts) {
    const int shot = g.firstShown(text);
    if (shot >= 0 && (first < 0 || shot < first)) first = shot;
  }
  return first;
}

TEST(YearEnd, RunsItsStepsInOrder) {
  YearEndGame g;
  setUpYear(g);
  GameState& s = g.state();
  bool waited = false;
  int wait = -1;
  g.terminal.setAnswerSource([&]() -> std::optional<std::string> {
    if (g.screenHas("3) No action now")) return std::string("3");  // a forced sale sells nothing
    if (waited) return std::nullopt;
    waited = true;
    wait = static_cast<int>(g.terminal.shots.size());
    EXPECT_EQ(g.textAt(22, 57, 14), "Press any Key.");
    EXPECT_EQ(g.foregroundAt(22, 57), 4);
    EXPECT_NE(s.redrawFlag, 9);
    return std::string("x");
  });
  yearend::runYearEnd(g.game);

  EXPECT_TRUE(waited);
  EXPECT_EQ(s.year, 2);
  EXPECT_GE(s.interestRate[2], 5);
  const int news = firstOf(g, {"Market rises", "Market drops", "Market steady at"});
  const int events = firstEventsFrame(g);
  const int moves = g.firstShown("   Stock Name           Change         Price");
  const int payments = g.firstShown("Paying dividends and salaries");
  ASSERT_GE(news, 0);
  EXPECT_LT(news, events);
  EXPECT_LT(events, moves);
  EXPECT_LT(moves, payments);
  EXPECT_LT(payments, wait);
  // Hal's interest puts him in debt, so his closing rules sell between the payments and the
  // settlement's wait.
  const int closing = g.firstShown("Hal sold");
  ASSERT_GE(closing, 0);
  EXPECT_LT(payments, closing);
  EXPECT_LT(closing, wait);
  // The year's prices are recorded, and the left panel is blanked for the redraw.
  for (int stock = 1; stock <= kStockCount; ++stock) {
    EXPECT_EQ(s.priceHistory(stock, 2), s.price(stock)) << "stock " << stock;
  }
  // The year's step of each player's road is his net asset value after the settlement.
  GameState valued = s;
  updateNetAssets(valued);
  for (int p = 1; p <= s.playerCount; ++p) {
    EXPECT_EQ(s.netAssetHistory(2, p), valued.netAssetValue[p]) << "player " << p;
    EXPECT_EQ(s.netAssetHistory(3, p), 0) << "player " << p;
  }
  EXPECT_EQ(s.redrawFlag, 9);
  for (int row = 1; row <= 41; ++row) {
    EXPECT_EQ(g.textAt(row, 1, 44), std::string(44, ' ')) << "row " << row;
  }
  EXPECT_EQ(g.console.grid().at(41, 44).background, 3);
}

TEST(YearEnd, TheQuitQuestionDeclinedLetsTheYearEndGoOn) {
  YearEndGame g;
  setUpYear(g);
  int asked = 0;
  std::size_t askedAt = 0;
  g.console.onKey(8, [&] {
    ++asked;
    askedAt = g.terminal.shots.size();
    g.state().redrawFlag = 9;  // as the F8 handler does when the players go on
  });
  g.console.keyTrapOn(8);
  g.terminal.pressAt(1.0, keys::kF8);  // during the pause after the dividend report
  g.type("x");
  yearend::runYearEnd(g.game);
  EXPECT_EQ(asked, 1);
  EXPECT_GT(g.firstShown("Paying dividends and salaries"), static_cast<int>(askedAt) - 1);
  EXPECT_TRUE(g.wasShown("Hal sold"));
  EXPECT_EQ(g.textAt(22, 57, 14), "Press any Key.");
  EXPECT_EQ(g.state().year, 2);
  EXPECT_EQ(g.state().redrawFlag, 9);
  EXPECT_EQ(g.terminal.keysLeft(), 0u);
}

}  // namespace
}  // namespace bourse::test
