// The yearly price steps of the companies and the animated change report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/curses/monochrome.hpp"
#include "support/test_game.hpp"
#include "yearend/internal.hpp"
#include "yearend/market_fixture.hpp"
#include "yearend/steered_draws.hpp"
#include "yearend/yearend.hpp"

namespace bourse {
namespace {

using test::anyDraw;
using test::drawIn;
using test::stateAfter;
using test::stateForDraws;
using test::TestGame;

// A second year in which only the companies given a volatility of 0 or more take steps.
void quietMarket(TestGame& t) {
  t.setUpSimpleGame(2);
  t.state().year = 2;
  for (int s = 1; s <= kCompanyCount; ++s) t.state().volatility(s) = -1;
  test::giveFundsTheirComponents(t.state());
}

TEST(StepDirection, TheFourCasesTurnTheRandomPartsAgainstTheMarket) {
  struct Case {
    float u;
    float change;
    float outlook;
    float direction;
  };
  const Case cases[] = {
      // A poor outlook in a falling or flat market: against it above 3|O| + 73 + |X|.
      {82, -5, -1, -1},
      {81, -5, -1, 1},
      {77, 0, -1, -1},
      {76, 0, -1, 1},
      // A good outlook in a falling market: above 80 + |X| - 5|O|.
      {76, -5, 2, -1},
      {75, -5, 2, 1},
      {86, -5, 0, -1},  // an outlook of 0 in a falling market takes this case
      // An outlook of 0 or less in a rising market: below 80 + |X| - 5|O|.
      {79, 5, -1, -1},
      {80, 5, -1, 1},
      {84, 5, 0, -1},
      {86, 5, 0, 1},
      // A good outlook in a rising or flat market: above 1.7|O| + 62 + X.
      {71, 5, 2, -1},
      {70, 5, 2, 1},
      {64, 0, 1, -1},
      {63, 0, 1, 1},
      // An outlook of 0 in a flat market takes none of them.
      {1, 0, 0, 1},
      {100.9f, 0, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(yearend::stepDirection(c.u, c.change, c.outlook), c.direction)
        << "u " << c.u << " change " << c.change << " outlook " << c.outlook;
  }
}

TEST(StepSwing, AQuarterOfThePriceEnlargedForCheapStocks) {
  struct Case {
    float price;
    float swing;  // for a draw of one half
  };
  const Case cases[] = {
      {3, 0},                     // below 4: no swing
      {8, 3},                     // quarter 2, times 3
      {9, 3},                     // quarter 2, times 3 only: 9 is not above 9
      {9.5f, 4.5},                // quarter 2, times 3 and times 1.5
      {10, 1.5},                  // quarter 2, times 1.5 only: 10 is not below 10
      {12, 2.25},                 // quarter 3, times 1.5
      {15.5f, 2.25},              // quarter 3, times 1.5: still below 16
      {16, 2},                    // quarter 4, no factor
      {20, 2.5},     {-4, -1.5},  // a price an event left below 0: a negative quarter, tripled
  };
  for (const Case& c : cases) {
    EXPECT_EQ(yearend::swingOf(c.price, 0.5f), c.swing) << "price " << c.price;
  }
}

TEST(StepDivisor, ScalesTheStepUnevenlyWithTheVolatility) {
  struct Case {
    float volatility;
    double factor;  // v divided by the divisor at a price of 1
  };
  for (const Case& c :
       {Case{0.3f, 0.41}, Case{1, 0.41}, Case{2, 0.67}, Case{5, 0.82}, Case{10, 1.13}}) {
    EXPECT_NEAR(std::max(1.0f, c.volatility) / yearend::stepDivisor(c.volatility, 1), c.factor,
                0.005)
        << c.volatility;
  }
  // The price enters by its root, and a price below 1 counts as 1.
  EXPECT_DOUBLE_EQ(yearend::stepDivisor(5, 16), 4 * yearend::stepDivisor(5, 1));
  EXPECT_DOUBLE_EQ(yearend::stepDivisor(5, 0), yearend::stepDivisor(5, 1));
  EXPECT_DOUBLE_EQ(yearend::stepDivisor(5, -7), yearend::stepDivisor(5, 1));
  // Close to the root of 1.75 the divisor all but vanishes: very large jumps.
  const float nearRoot = static_cast<float>(std::sqrt(1.75));
  EXPECT_GT(yearend::stepDivisor(nearRoot, 1), 0);
  EXPECT_LT(yearend::stepDivisor(nearRoot, 1), 0.001);
}

TEST(StepDivisor, ADivisorOfZeroMakesNoStep) {
  EXPECT_FALSE(yearend::scaleStep(2, 0, 3).has_value());
  EXPECT_EQ(yearend::scaleStep(2, 4, 2), 1.0f);
  EXPECT_EQ(yearend::scaleStep(2, 4, 0.5f), 0.5f);  // a volatility below 1 counts as 1
}

TEST(StepChange, AFlatMarketHalvesTheRandomPartsAndHasNoMarketPart) {
  // A price of 2 has no swing, so only the extra part moves it: 0.5 x 5 x direction x 1/2.
  const double divisor = std::sqrt(12.0);  // volatility 0 counts as 1, price 2
  EXPECT_NEAR(*yearend::stepChange(2, 0, 0, 9, 0, 0.9f, 0.7f, 0.5f), 1.25 / divisor, 1e-6);
  // With a good outlook and a high first draw the parts turn down even in a flat market.
  EXPECT_NEAR(*yearend::stepChange(2, 0, 1, 9, 0, 0.7f, 0.7f, 0.5f), -1.25 / divisor, 1e-6);
}

TEST(StepChange, AGoodOutlookTurnsUpInAFallingMarket) {
  // The market move is 2 x -10 / 200 = -0.1; the extra move, 0.5 x 5 turned twice (by the
  // direction and by the market's sign), comes out as a rise of 2.5.
  const double divisor = std::sqrt(12.0);
  EXPECT_NEAR(*yearend::stepChange(2, 0, 2, 9, -10, 0.99f, 0.3f, 0.5f), 2.4 / divisor, 1e-6);
  // With a low first draw the extra part follows the market down.
  EXPECT_NEAR(*yearend::stepChange(2, 0, 2, 9, -10, 0.1f, 0.3f, 0.5f), -2.6 / divisor, 1e-6);
}

TEST(StepChange, TheSwingGrowsWithThePriceAndTheVolatility) {
  // Price 40, volatility 0, wildness 9, market +10, outlook 5: market move 40 x 10 / 200 = 2;
  // swing 0.5 x 10 = 5; extra1 = 40 x 1 x 5 / 200 = 1; extra2 = 0; divisor root(6) x root(40).
  const double divisor = std::sqrt(6.0) * std::sqrt(40.0);
  EXPECT_NEAR(*yearend::stepChange(40, 0, 5, 9, 10, 0, 0.5f, 0), 3 / divisor, 1e-6);
  // Volatility 15: market move 2 x (1 + 15/18); extra1 1 x (1 + 15/15); times v = 15 over the
  // divisor root(8 x (15 - 1.75/15)) x root(40).
  const double divisor15 = std::sqrt(8 * (15 - 1.75 / 15)) * std::sqrt(40.0);
  EXPECT_NEAR(*yearend::stepChange(40, 15, 5, 9, 10, 0, 0.5f, 0),
              (2 * (1 + 15.0 / 18) + 2) / divisor15 * 15, 1e-5);
}

TEST(MoveOneStep, AlwaysMakesThreeDraws) {
  struct Case {
    float price;
    float volatility;
    float outlook;
    float change;
  };
  const Case cases[] = {{50, 5, 5, 10},  {0, 0, -2, -20},       {-7, 3, 0, 0},
                        {3, 11, 11, 30}, {1, 1.3228756f, 0, 5}, {1e9f, 25, 5, 30}};
  for (const Case& c : cases) {
    for (std::uint32_t seed : {1u, 77777u, 9999999u}) {
      TestGame t;
      quietMarket(t);
      t.state().price(4) = c.price;
      t.state().volatility(4) = c.volatility;
      t.state().outlook(4) = c.outlook;
      t.console.randomSource().setState(seed);
      yearend::moveOneStep(t.game, 4, c.change);
      EXPECT_EQ(t.console.randomSource().state(), stateAfter(seed, 3)) << "price " << c.price;
      EXPECT_GE(t.state().price(4), 0);
      EXPECT_EQ(t.state().price(4), std::floor(t.state().price(4)));
    }
  }
}

TEST(MoveOneStep, ABankruptStockIsLiftedToOneAndMayComeBack) {
  struct Case {
    test::DrawTest direction;  // u above 80.5 turns a good outlook down in a +10 market
    test::DrawTest extra;
    float expected;
  };
  const Case cases[] = {
      {drawIn(0, 0.5), drawIn(0.9, 1), 3},   // up about 2
      {drawIn(0, 0.5), drawIn(0, 0.1), 1},   // back at 1
      {drawIn(0.81, 1), drawIn(0.9, 1), 0},  // down again
  };
  for (const Case& c : cases) {
    TestGame t;
    quietMarket(t);
    t.state().price(9) = 0;
    t.state().volatility(9) = 0;
    t.state().outlook(9) = 5;
    t.console.randomSource().setState(stateForDraws({c.direction, anyDraw(), c.extra}));
    yearend::moveOneStep(t.game, 9, 10);
    EXPECT_EQ(t.state().price(9), c.expected);
  }
}

TEST(MoveOneStep, APriceIsHeldAtOneBillion) {
  // A volatile stock in the wildest game: one step up would take it far past a billion.
  TestGame t;
  quietMarket(t);
  t.state().wildness = 1;
  t.state().price(2) = 500'000'000;
  t.state().volatility(2) = 25;
  t.state().outlook(2) = 5;
  t.console.randomSource().setState(stateForDraws({drawIn(0, 0.5), drawIn(0.5, 1), anyDraw()}));
  yearend::moveOneStep(t.game, 2, 30);
  EXPECT_EQ(t.state().price(2), 1'000'000'000.0f);
  // However the dice fall from there, the price stays a whole number from 0 to a billion.
  for (int i = 0; i < 200; ++i) {
    yearend::moveOneStep(t.game, 2, 30);
    ASSERT_TRUE(std::isfinite(t.state().price(2)));
    ASSERT_GE(t.state().price(2), 0);
    ASSERT_LE(t.state().price(2), 1'000'000'000.0f);
  }
}

// The number of steps a company of the given volatility takes in a year whose most volatile
// company has volatility `highest`, counted by the draws made (three per step).
int stepsTaken(float highest, float volatility) {
  TestGame t;
  quietMarket(t);
  t.state().volatility(1) = highest;
  t.state().volatility(2) = volatility;
  t.console.randomSource().setState(4242);
  yearend::moveStockPrices(t.game, 5);
  return test::drawsBetween(4242, t.console.randomSource().state(), 1000) / 3;
}

TEST(MoveStockPrices, StepsGrowWithTheVolatility) {
  struct Case {
    float highest;
    float volatility;
    int steps;  // of the second company
    int highestSteps;
  };
  const Case cases[] = {
      // top 11.37: rising levels 0 to 10, falling ones 10.37 down to 2.37.
      {10.37f, 3.2f, 3, 11},  // 0, 2, 2.37
      {10.37f, 1.5f, 1, 11},  // 0
      {10.37f, 2.37f, 3, 11},
      {10.37f, 2.36f, 2, 11},
      {10.37f, 0.5f, 1, 11},
      {10.37f, 0, 1, 11},
      // An even whole number stays the top: levels 0 to 10 and 9 down to 1.
      {10, 1, 2, 11},
      {10, 0.99f, 1, 11},
      // An odd one is raised by 1: top 12, levels 0 to 12 and 11 down to 1.
      {11, 1, 2, 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stepsTaken(c.highest, c.volatility), c.steps + c.highestSteps)
        << c.highest << " / " << c.volatility;
  }
}

TEST(MoveStockPrices, EveryVolatilityZeroMeansOnePassAtLevelZero) {
  TestGame t;
  t.setUpSimpleGame(2);
  t.state().year = 2;
  for (int s = 1; s <= kCompanyCount; ++s) t.state().volatility(s) = 0;
  test::giveFundsTheirComponents(t.state());
  t.console.randomSource().setState(99);
  yearend::moveStockPrices(t.game, -12);
  EXPECT_EQ(t.console.randomSource().state(), stateAfter(99, 3 * kCompanyCount));
  // 37 rows of 0.15 seconds, then the report stays 15 seconds.
  EXPECT_EQ(t.clock.monotonicMicros(), 37 * 150'000 + 15'000'000);
}

TEST(MoveStockPrices, AKeyCutsTheFinalPauseShort) {
  TestGame t;
  quietMarket(t);
  t.state().volatility(1) = 0;
  t.terminal.pressAt(1.0, "x");
  yearend::moveStockPrices(t.game, 5);
  EXPECT_EQ(t.clock.monotonicMicros(), 1'000'000);
  EXPECT_EQ(t.console.pollKey(), "");  // the key was taken by the pause
}

TEST(MoveStockPrices, RecordsTheYearsPricesAndStopsDeadStocksDividends) {
  TestGame t;
  quietMarket(t);
  // Left below 0 by a company event and taking no step this year.
  t.state().price(6) = -3;
  t.state().dividend(6) = 0.4f;
  t.state().price(7) = 0;
  t.state().dividend(7) = 0.2f;
  t.state().volatility(1) = 4;
  yearend::moveStockPrices(t.game, 8);
  EXPECT_EQ(t.state().dividend(6), 0);
  EXPECT_EQ(t.state().dividend(7), 0);
  EXPECT_EQ(t.state().dividend(8), 1);
  EXPECT_EQ(t.state().fundScaledPrice[38], 5 * t.state().price(38));
  for (int s = 1; s <= kStockCount; ++s) {
    EXPECT_EQ(t.state().priceHistory(s, 2), t.state().price(s)) << s;
  }
}

TEST(MoveStockPrices, FundsAreRecomposedAtThePriceTheirOldComponentsReached) {
  // Only company 1, the first of Fast's five (all at 50), moves; the others stay.
  TestGame t;
  quietMarket(t);
  t.state().volatility(1) = 4;
  t.console.randomSource().setState(31337);
  yearend::moveStockPrices(t.game, 8);
  const float moved = t.state().price(1);
  ASSERT_NE(moved, 50);
  const float reached = std::floor((moved + 4 * 50) / 5 + 0.5f);
  EXPECT_EQ(t.state().fundScaledPrice[38], 5 * reached);
  // Recomposition changes what the fund holds, not its price.
  EXPECT_EQ(t.state().price(38), reached);
  EXPECT_EQ(t.state().priceHistory(38, 2), reached);
  EXPECT_EQ(t.state().price(39), 50);
}

TEST(MoveStockPrices, PricesStayWholeFiniteAndNotBelowZeroOverManyYears) {
  std::mt19937 dice(2026);
  std::uniform_real_distribution<float> unit(0, 1);
  for (int game = 0; game < 60; ++game) {
    TestGame t;
    t.setUpSimpleGame(2);
    t.state().year = 2;
    t.state().wildness = 1 + std::floor(unit(dice) * 9);
    for (int s = 1; s <= kCompanyCount; ++s) {
      t.state().price(s) = std::floor(unit(dice) * 300) - 5;
      t.state().priceHistory(s, 1) = t.state().price(s);
      t.state().volatility(s) = unit(dice) * 13;
      t.state().outlook(s) = unit(dice) * 14 - 3;
    }
    test::giveFundsTheirComponents(t.state());
    t.console.randomSource().setState(static_cast<std::uint32_t>(unit(dice) * 16777216));
    const float change = std::floor(unit(dice) * 61) - 30;
    yearend::moveStockPrices(t.game, change);
    for (int s = 1; s <= kCompanyCount; ++s) {
      const float price = t.state().price(s);
      ASSERT_TRUE(std::isfinite(price)) << "game " << game << " stock " << s;
      ASSERT_GE(price, 0) << "game " << game << " stock " << s;
      ASSERT_EQ(price, std::floor(price)) << "game " << game << " stock " << s;
      ASSERT_TRUE(std::isfinite(t.state().volatility(s)));
      if (price == 0) {
        ASSERT_EQ(t.state().dividend(s), 0);
      }
    }
  }
}

// The price a fund must show: the average of its five components' prices, summed and divided
// in the fund's own single-precision figure, scaled by its factor and rounded to whole dollars.
float roundedScaledAverage(const GameState& state, int fund) {
  float sum = 0;
  for (int k = 1; k <= kFundSlots; ++k) {
    sum = static_cast<float>(static_cast<double>(sum) + state.price(state.fundComponent(k, fund)));
  }
  const float average = static_cast<float>(static_cast<double>(sum) / 5);
  return static_cast<float>(
      std::floor(static_cast<double>(average) * state.fundFactor[fund] + 0.5));
}

TEST(MoveStockPrices, AfterEveryYearPricesAreWholeAndFundsFollowTheirComponents) {
  std::mt19937 dice(7312);
  std::uniform_real_distribution<float> unit(0, 1);
  for (int game = 0; game < 40; ++game) {
    TestGame t;
    t.setUpSimpleGame(2);
    GameState& s = t.state();
    s.wildness = game % 4 == 0 ? 1 : 1 + std::floor(unit(dice) * 9);
    for (int stock = 1; stock <= kCompanyCount; ++stock) {
      // A few companies start below 0, as a company event can leave them.
      s.price(stock) = std::floor(unit(dice) * 300) - 5;
      s.priceHistory(stock, 1) = s.price(stock);
      s.dividend(stock) = std::floor(unit(dice) * 400) / 100;
      s.volatility(stock) = unit(dice) * 13;
      s.outlook(stock) = unit(dice) * 14 - 3;
    }
    // Funds composed and valued as at the start of a game, then four year ends in a row, so
    // that every fund has been rebased onto new components with a factor other than 1.
    yearend::composeFunds(t.game);
    yearend::valueFunds(t.game);
    t.console.randomSource().setState(static_cast<std::uint32_t>(unit(dice) * 16777216));
    for (int year = 2; year <= 5; ++year) {
      s.year = static_cast<std::int16_t>(year);
      const float change = std::floor(unit(dice) * 61) - 30;
      yearend::moveStockPrices(t.game, change);
      const std::string label = "game " + std::to_string(game) + " year " + std::to_string(year);
      for (int stock = 1; stock <= kStockCount; ++stock) {
        for (int c = 1; c <= kStockColumns; ++c) {
          ASSERT_TRUE(std::isfinite(s.stockData(stock, c))) << label << " stock " << stock;
        }
        const float price = s.price(stock);
        ASSERT_GE(price, 0) << label << " stock " << stock;
        ASSERT_EQ(price, std::floor(price)) << label << " stock " << stock;
        ASSERT_EQ(s.priceHistory(stock, year), price) << label << " stock " << stock;
        if (price == 0) {
          ASSERT_EQ(s.dividend(stock), 0) << label << " stock " << stock;
        }
      }
      for (int f = kFirstFund; f <= kLastFund; ++f) {
        ASSERT_TRUE(std::isfinite(s.fundFactor[f])) << label << " fund " << f;
        ASSERT_TRUE(std::isfinite(s.fundScaledPrice[f])) << label << " fund " << f;
        ASSERT_EQ(s.price(f), roundedScaledAverage(s, f)) << label << " fund " << f;
        // Recomposed at the price it reached in the last pass.
        if (s.fundScaledPrice[f] > 0) {
          ASSERT_EQ(s.price(f) * 5, s.fundScaledPrice[f]) << label << " fund " << f;
        }
      }
    }
  }
}

TEST(ChangeReport, RowShowsTheChangeAgainstLastYearInItsColours) {
  struct Case {
    float last;
    float price;
    bool held;
    const char* word;
    const char* change;
    const char* now;
    int wordColour;
  };
  const Case cases[] = {
      {50, 55, false, "rallies          ", "  5", "to   55", 0},
      {50, 45, false, "drops            ", "  5", "to   45", 4},
      {50, 50, false, "unchanged        ", "d    ", "at   50", 1},
      // A figure too wide for its field takes the short form in its room: the change up to
      // column 35, keeping the blank before "to", the price in its four places up to column 43,
      // keeping the blank before the frame.
      {50, 1050, true, "rallies          ", "1000 ", "to 1050 ", 0},
      {1000, 2163, true, "rallies          ", "1163 ", "to 2163 ", 0},
      {12000, 3, true, "drops            ", "1E4  ", "to    3 ", 4},
      {1, 100'000'000, false, "rallies          ", "1E8  ", "to  1E8 ", 0},
      {1, 110'000, false, "rallies          ", "1E5  ", "to  1E5 ", 0},
      {100'000'000, 1, false, "drops            ", "1E8  ", "to    1 ", 4},
      {1, 9999, false, "rallies          ", "9998 ", "to 9999 ", 0},
      {1, 12345, false, "rallies          ", "1E4  ", "to  1E4 ", 0},
      {9445, 10327, true, "rallies          ", "882  ", "to  1E4 ", 0},
  };
  for (const Case& c : cases) {
    TestGame t;
    t.setUpSimpleGame(2);
    t.state().year = 2;
    t.state().priceHistory(3, 1) = c.last;
    t.state().price(3) = c.price;
    if (c.held) t.state().shares(3, 2) = -10;  // a short position counts as held
    yearend::showChangeRow(t.game, 3);
    const std::string label = std::to_string(c.price);
    EXPECT_EQ(t.textAt(4, 2, 10), "Stock 3   ") << label;
    EXPECT_EQ(t.foregroundAt(4, 2), c.held ? 15 : 1) << label;
    EXPECT_EQ(t.backgroundAt(4, 2), c.held ? 1 : 3) << label;
    // The change word is padded to 17 characters; the change and the price overwrite its tail.
    EXPECT_EQ(t.textAt(4, 24, 8), std::string(c.word).substr(0, 8)) << label;
    EXPECT_EQ(t.foregroundAt(4, 24), c.wordColour) << label;
    EXPECT_EQ(t.backgroundAt(4, 24), c.held ? 1 : 3) << label;
    const std::string change = c.change;
    EXPECT_EQ(t.textAt(4, 32, static_cast<int>(change.size())), change) << label;
    const std::string now = c.now;
    EXPECT_EQ(t.textAt(4, 37, static_cast<int>(now.size())), now) << label;
    EXPECT_EQ(t.textAt(4, 45, 1), " ") << label;  // nothing past the left panel
    EXPECT_EQ(t.clock.monotonicMicros(), 150'000);
  }
}

TEST(ChangeReport, AKeyCutsARowsPauseShort) {
  TestGame t;
  t.setUpSimpleGame(2);
  t.state().year = 2;
  t.terminal.pressAt(0, "x");
  yearend::showChangeRow(t.game, 1);
  EXPECT_EQ(t.clock.monotonicMicros(), 0);
}

TEST(ChangeReport, FullReportHasTheHeaderAndAllFortyRowsWithoutPauses) {
  TestGame t;
  t.setUpSimpleGame(2);
  t.state().year = 2;
  t.state().price(40) = 20;
  t.state().priceHistory(40, 1) = 25;
  t.state().shares(39, 1) = 100;
  yearend::showChangeReport(t.game);
  EXPECT_EQ(t.row(1).substr(0, 44), "   Stock Name           Change         Price");
  EXPECT_EQ(t.foregroundAt(1, 4), 12);
  EXPECT_EQ(t.backgroundAt(1, 4), 1);
  EXPECT_EQ(t.textAt(2, 2, 7), "Stock 1");
  EXPECT_EQ(t.textAt(38, 2, 8), "Stock 37");
  EXPECT_EQ(t.textAt(40, 2, 8), "Stock 39");
  EXPECT_EQ(t.foregroundAt(40, 2), 15);
  EXPECT_EQ(t.textAt(41, 24, 5), "drops");
  EXPECT_EQ(t.textAt(41, 37, 7), "to   20");
  EXPECT_EQ(t.console.cursorRow(), 42);
  EXPECT_EQ(t.clock.monotonicMicros(), 0);
}

// "unchanged" on a held row is grey on the row's blue, readable; elsewhere blue on cyan.
TEST(ChangeReport, UnchangedIsReadableOnAHeldRow) {
  for (const bool held : {false, true}) {
    TestGame t;
    t.setUpSimpleGame(2);
    t.state().year = 2;
    t.state().priceHistory(3, 1) = 50;
    t.state().price(3) = 50;
    if (held) t.state().shares(3, 1) = 10;
    yearend::showChangeRow(t.game, 3);
    EXPECT_EQ(t.textAt(4, 24, 9), "unchanged");
    EXPECT_EQ(t.foregroundAt(4, 24), held ? 7 : 1);
    EXPECT_NE(t.foregroundAt(4, 24), t.backgroundAt(4, 24));
  }
}

// A key during the animation ends the remaining step pauses of the report: the moves, the draws
// and the whole report are as without it, and the 15-second hold at the end still waits.
TEST(ChangeReport, AKeyHurriesTheRestOfTheAnimation) {
  auto run = [](bool withKey) {
    TestGame t;
    t.setUpSimpleGame(2);
    t.state().year = 2;
    for (int s = 1; s <= kCompanyCount; ++s) {
      t.state().volatility(s) = 4;  // passes at 0, 2, 4, 3 and 1: 185 steps of 0.15 seconds
      t.state().priceHistory(s, 1) = t.state().price(s);
    }
    t.console.randomSource().setState(12345);
    if (withKey) t.terminal.pressAt(0.2, "x");
    yearend::moveStockPrices(t.game, 5);
    std::vector<float> prices;
    for (int s = 1; s <= kStockCount; ++s) prices.push_back(t.state().price(s));
    return std::make_tuple(t.clock.monotonicMicros(), prices, t.console.randomSource().state(),
                           t.row(20));
  };
  const auto [calmTime, calmPrices, calmDraws, calmRow] = run(false);
  const auto [hurriedTime, hurriedPrices, hurriedDraws, hurriedRow] = run(true);
  EXPECT_EQ(calmTime, 185 * 150'000 + 15'000'000);
  EXPECT_EQ(hurriedTime, 200'000 + 15'000'000);
  EXPECT_EQ(hurriedPrices, calmPrices);
  EXPECT_EQ(hurriedDraws, calmDraws);
  EXPECT_EQ(hurriedRow, calmRow);
}

// A cell as it is drawn without colour.
curses::MonochromeStyle withoutColour(const TestGame& t, int row, int column) {
  return curses::monochromeStyle(Cell{' ', static_cast<std::uint8_t>(t.foregroundAt(row, column)),
                                      static_cast<std::uint8_t>(t.backgroundAt(row, column))});
}

// Without colour the report still tells held rows from the others, and on each a rise, a fall
// and no change from one another: every row and word that differs in colour differs in its
// attributes.
TEST(ChangeReport, WithoutColourHeldRowsAndEveryChangeStillDiffer) {
  struct Shown {
    std::string what;
    curses::MonochromeStyle name, word;
    int nameColours, wordColours;
  };
  std::vector<Shown> shown;
  for (const bool held : {false, true}) {
    for (const float price : {55.0F, 45.0F, 50.0F}) {
      TestGame t;
      t.setUpSimpleGame(2);
      t.state().year = 2;
      t.state().priceHistory(3, 1) = 50;
      t.state().price(3) = price;
      if (held) t.state().shares(3, 1) = 10;
      yearend::showChangeRow(t.game, 3);
      shown.push_back({t.textAt(4, 24, 9) + (held ? " held" : ""), withoutColour(t, 4, 2),
                       withoutColour(t, 4, 24), t.foregroundAt(4, 2) * 8 + t.backgroundAt(4, 2),
                       t.foregroundAt(4, 24) * 8 + t.backgroundAt(4, 24)});
    }
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const Shown& a = shown[i];
      const Shown& b = shown[j];
      ASSERT_NE(a.wordColours, b.wordColours) << a.what << " / " << b.what;
      EXPECT_NE(a.word, b.word) << a.what << " / " << b.what;
      if (a.nameColours != b.nameColours) {
        EXPECT_NE(a.name, b.name) << a.what << " / " << b.what;
      }
    }
  }
  EXPECT_NE(shown[0].name, shown[3].name);  // a held row and one that is not
}

}  // namespace
}  // namespace bourse
