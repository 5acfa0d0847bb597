#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "support/test_game.hpp"
#include "yearend/internal.hpp"
#include "yearend/yearend.hpp"

namespace bourse {
namespace {

using test::TestGame;

constexpr int kFast = 38;
constexpr int kSafe = 39;
constexpr int kIncome = 40;

using Slots = std::array<int, kFundSlots>;

// A company that differs from the plain background.
struct Company {
  int stock;
  float price;
  float dividend;
  float volatility;
};

// Every company at price 100, dividend 1 (a 1% yield: never in Income) and volatility 5.5
// (in no Fast band above 6, in no Safe band below 5) or the given background volatility, then
// the given companies.
void setCompanies(GameState& state, const std::vector<Company>& companies,
                  float background = 5.5f) {
  for (int s = 1; s <= kCompanyCount; ++s) {
    state.price(s) = 100;
    state.dividend(s) = 1;
    state.volatility(s) = background;
    state.outlook(s) = 0;
  }
  for (const Company& c : companies) {
    state.price(c.stock) = c.price;
    state.dividend(c.stock) = c.dividend;
    state.volatility(c.stock) = c.volatility;
  }
}

Slots slotsOf(const GameState& state, int fund) {
  Slots slots{};
  for (int k = 1; k <= kFundSlots; ++k) slots[k - 1] = state.fundComponent(k, fund);
  return slots;
}

void setSlots(GameState& state, int fund, const Slots& slots) {
  for (int k = 1; k <= kFundSlots; ++k) {
    state.fundComponent(k, fund) = static_cast<std::int16_t>(slots[k - 1]);
  }
}

struct CompositionCase {
  const char* name;
  std::vector<Company> companies;
  int fund;
  Slots before;  // the slots from an earlier year (0: never filled)
  Slots expected;
  float background = 5.5f;
};

TEST(ComposeFunds, TakesBandsInOrderAndLowerStockNumbersFirst) {
  const CompositionCase cases[] = {
      {"Fast: above 10 in stock order, then above 9 whatever the exact values",
       {{7, 100, 1, 10.5f},
        {3, 100, 1, 10.2f},
        {20, 100, 1, 9.9f},
        {2, 100, 1, 9.8f},
        {30, 100, 1, 9.1f}},
       kFast,
       {31, 32, 33, 34, 35},
       {3, 7, 2, 20, 30}},
      {"Fast: exactly 10 is not above 10, and lower numbers of its band fill the fund first",
       {{9, 100, 1, 10.0f},
        {8, 100, 1, 10.01f},
        {1, 100, 1, 9.5f},
        {2, 100, 1, 9.5f},
        {3, 100, 1, 9.5f},
        {4, 100, 1, 9.5f}},
       kFast,
       {31, 32, 33, 34, 35},
       {8, 1, 2, 3, 4}},
      {"Fast: a bankrupt stock is never taken, however volatile",
       {{1, 0, 0, 11},
        {2, -3, 0, 11},
        {5, 100, 1, 10.5f},
        {6, 100, 1, 10.5f},
        {10, 100, 1, 9.5f},
        {11, 100, 1, 8.5f},
        {12, 100, 1, 8.5f}},
       kFast,
       {31, 32, 33, 34, 35},
       {5, 6, 10, 11, 12}},
      {"Safe: band 0 to 1 first, then 1 to 2; below 0 never",
       {{5, 100, 1, 0.5f},
        {2, 100, 1, 0.9f},
        {10, 100, 1, 1.2f},
        {4, 100, 1, 1.0f},
        {8, 100, 1, 2.7f},
        {1, 100, 1, -0.5f}},
       kSafe,
       {31, 32, 33, 34, 35},
       {2, 5, 4, 10, 8}},
      {"Safe: up to just below 14 is taken, 14 or more never; the other slots keep their stocks",
       {{3, 100, 1, 0.2f}, {6, 100, 1, 13.9f}, {1, 100, 1, -0.1f}},
       kSafe,
       {31, 32, 33, 34, 35},
       {3, 6, 33, 34, 35},
       14.0f},
      {"Income: bands of one point; 13% is in its own band, exactly 5% only in the last",
       {{12, 100, 15.5f, 5.5f},
        {30, 100, 14.9f, 5.5f},
        {4, 100, 14.2f, 5.5f},
        {1, 100, 5, 5.5f},
        {9, 100, 13, 5.5f},
        {20, 100, 6, 5.5f}},
       kIncome,
       {31, 32, 33, 34, 35},
       {12, 4, 30, 9, 20}},
      {"Income: fewer than five above 4% keeps the earlier stocks in the other slots",
       {{7, 100, 6, 5.5f}, {3, 100, 4, 5.5f}, {17, 50, 2.01f, 5.5f}},
       kIncome,
       {31, 32, 33, 34, 35},
       {7, 17, 33, 34, 35}},
      {"Income: a worthless stock with a dividend is not taken",
       {{1, 0, 5, 5.5f}, {2, 10, 1, 5.5f}},
       kIncome,
       {31, 32, 33, 34, 35},
       {2, 32, 33, 34, 35}},
  };
  for (const CompositionCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    setCompanies(t.state(), c.companies, c.background);
    for (int f = kFirstFund; f <= kLastFund; ++f) setSlots(t.state(), f, {31, 32, 33, 34, 35});
    setSlots(t.state(), c.fund, c.before);
    yearend::composeFunds(t.game);
    EXPECT_EQ(slotsOf(t.state(), c.fund), c.expected);
  }
}

TEST(ComposeFunds, OneStockCanSitInTwoFunds) {
  TestGame t;
  setCompanies(t.state(), {{15, 100, 14, 13.5f}});
  yearend::composeFunds(t.game);
  EXPECT_EQ(t.state().fundComponent(1, kFast), 15);
  EXPECT_EQ(t.state().fundComponent(1, kIncome), 15);
}

TEST(ComposeFunds, FirstCompositionFillsUnreachedSlotsWithTheFirstComponent) {
  TestGame t;
  // Only stocks 8 and 5 yield above 4%; the slots have never held a stock.
  setCompanies(t.state(), {{8, 100, 9, 5.5f}, {5, 100, 7, 5.5f}});
  yearend::composeFunds(t.game);
  EXPECT_EQ(slotsOf(t.state(), kIncome), (Slots{8, 5, 8, 8, 8}));
  t.state().year = 1;
  yearend::valueFunds(t.game);  // reads no stock 0
  EXPECT_EQ(t.state().price(kIncome), 100);
  EXPECT_EQ(t.state().dividend(kIncome), toSingle((9.0 + 7 + 9 + 9 + 9) / 5));
}

TEST(ComposeFunds, FirstCompositionWithNoQualifierFallsBackToTheFirstCompany) {
  TestGame t;
  setCompanies(t.state(), {});  // every yield 1%
  yearend::composeFunds(t.game);
  EXPECT_EQ(slotsOf(t.state(), kIncome), (Slots{1, 1, 1, 1, 1}));
  t.state().year = 1;
  yearend::valueFunds(t.game);
  EXPECT_EQ(t.state().price(kIncome), 100);
}

TEST(ComposeFunds, IncomeThresholdsAreLoweredInSinglePrecision) {
  // 0.15 lowered by 0.01 ten times in single precision lies a little above 0.05, so a yield
  // of exactly 5% only qualifies at the last threshold, which lies a little above 0.04.
  float t = 0.15f;
  for (int i = 0; i < 10; ++i) t = static_cast<float>(static_cast<double>(t) - 0.01f);
  ASSERT_GT(static_cast<double>(t), 0.05);

  TestGame game;
  // Stock 3 yields 5% exactly and stock 4 a hair more (5000.001 in single precision over
  // 100000, below the lowered threshold): both only make the last band, after stock 1 which
  // is just above 4%.  Stock 2 is clearly above the tenth threshold.
  setCompanies(game.state(), {{1, 10000, 400.01f, 5.5f},
                              {3, 100, 5, 5.5f},
                              {4, 100000, 5000.001f, 5.5f},
                              {2, 1000, 50.01f, 5.5f}});
  setSlots(game.state(), kIncome, {31, 32, 33, 34, 35});
  yearend::composeFunds(game.game);
  EXPECT_EQ(slotsOf(game.state(), kIncome), (Slots{2, 1, 3, 4, 35}));
}

// Five components for each fund at the given prices (stocks 1-5, 6-10, 11-15).
void setComponents(GameState& state, const std::array<Slots, 3>& prices) {
  for (int f = kFirstFund; f <= kLastFund; ++f) {
    for (int k = 1; k <= kFundSlots; ++k) {
      const int stock = (f - kFirstFund) * kFundSlots + k;
      state.fundComponent(k, f) = static_cast<std::int16_t>(stock);
      state.price(stock) = static_cast<float>(prices[f - kFirstFund][k - 1]);
    }
  }
}

TEST(ValueFunds, YearOneAveragesWithFactorOneAndRoundsThePriceToWholeDollars) {
  TestGame t;
  t.state().year = 1;
  for (int f = kFirstFund; f <= kLastFund; ++f) t.state().fundFactor[f] = 2;
  setComponents(t.state(),
                {Slots{10, 11, 12, 13, 15}, Slots{10, 10, 10, 10, 12}, Slots{10, 10, 10, 11, 12}});
  yearend::valueFunds(t.game);
  EXPECT_EQ(t.state().fundFactor[kFast], 1);
  EXPECT_EQ(t.state().price(kFast), 12);    // 12.2
  EXPECT_EQ(t.state().price(kSafe), 10);    // 10.4
  EXPECT_EQ(t.state().price(kIncome), 11);  // 10.6
  for (int f = kFirstFund; f <= kLastFund; ++f) {
    EXPECT_EQ(t.state().priceHistory(f, 1), t.state().price(f));
  }
}

TEST(ValueFunds, LaterYearsKeepTheFactorAndScalePriceAndDividendOnly) {
  TestGame t;
  t.state().year = 3;
  setComponents(t.state(), {Slots{10, 11, 12, 13, 15}, Slots{1, 1, 1, 1, 1}, Slots{1, 1, 1, 1, 1}});
  for (int k = 1; k <= kFundSlots; ++k) {
    t.state().dividend(k) = 1;
    t.state().volatility(k) = static_cast<float>(k);       // average 3
    t.state().outlook(k) = static_cast<float>(2 * k - 1);  // average 5
  }
  t.state().fundFactor[kFast] = 1.5f;
  yearend::valueFunds(t.game);
  EXPECT_EQ(t.state().fundFactor[kFast], 1.5f);
  EXPECT_EQ(t.state().price(kFast), 18);  // 12.2 x 1.5 = 18.3
  EXPECT_EQ(t.state().dividend(kFast), 1.5f);
  EXPECT_EQ(t.state().volatility(kFast), 3);
  EXPECT_EQ(t.state().outlook(kFast), 5);
  EXPECT_EQ(t.state().priceHistory(kFast, 3), 18);
  EXPECT_EQ(t.state().priceHistory(kFast, 1), 0);  // only the current year is recorded
}

TEST(ValueFunds, DividendIsCutDownToTheCent) {
  struct Case {
    float componentDividend;  // all five the same
    float factor;
    float expected;
  };
  const Case cases[] = {
      {1.237f, 1, 1.23f},  // rounding to the nearest cent would give 1.24
      {0.999f, 1, 0.99f},
      {2.5f, 1, 2.5f},
      {0.01f, 0.5f, 0},  // half a cent
      {1.0f, 1.239f, 1.23f},
      // The amount in cents comes to 99.99500000004: with 0.005 added as the exact decimal it
      // reaches 100 cents; with 0.005 in single precision it would stay at 99.
      {0.8018290400505066f, 1.2470862865447998f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.componentDividend);
    TestGame t;
    t.state().year = 2;
    setComponents(t.state(), {Slots{10, 10, 10, 10, 10}, Slots{10, 10, 10, 10, 10},
                              Slots{10, 10, 10, 10, 10}});
    for (int s = 1; s <= 5; ++s) t.state().dividend(s) = c.componentDividend;
    t.state().fundFactor[kFast] = c.factor;
    yearend::valueFunds(t.game);
    EXPECT_EQ(t.state().dividend(kFast), c.expected);
  }
}

TEST(ValueFunds, SumsAreRoundedToSingleAfterEachAddition) {
  TestGame t;
  t.state().year = 2;
  setComponents(t.state(),
                {Slots{10, 10, 10, 10, 10}, Slots{10, 10, 10, 10, 10}, Slots{10, 10, 10, 10, 10}});
  // Each small outlook is below half a unit of the last place of 1 in single precision, so
  // a single-precision running sum stays at 1; a double sum would not.
  t.state().outlook(1) = 1;
  for (int s = 2; s <= 5; ++s) t.state().outlook(s) = 3e-8f;
  yearend::valueFunds(t.game);
  EXPECT_EQ(t.state().outlook(kFast), 0.2f);
  ASSERT_NE(toSingle((1.0 + 4 * static_cast<double>(3e-8f)) / 5), 0.2f);
}

TEST(ValueFunds, TheAverageIsStoredInSingleBeforeItIsScaled) {
  TestGame t;
  t.state().year = 2;
  // Prices summing to 7: the average 1.4 is 1.39999998 in single, and 2.5 times that falls
  // just short of 3.5, so the fund is priced 3 (the exact average would give 4).
  setComponents(t.state(), {Slots{1, 1, 1, 2, 2}, Slots{1, 1, 1, 2, 2}, Slots{1, 1, 1, 2, 2}});
  t.state().fundFactor[kFast] = 2.5f;
  yearend::valueFunds(t.game);
  EXPECT_EQ(t.state().price(kFast), 3);
}

struct RebaseCase {
  int recordedPrice;  // the fund price recorded before the change of components
  Slots componentPrices;
};

TEST(RebaseFunds, FundKeepsExactlyTheRecordedPrice) {
  std::vector<RebaseCase> cases = {
      {37, {3, 7, 11, 150, 1}},    {1, {150, 150, 150, 150, 150}}, {9999, {1, 1, 1, 1, 2}},
      {123, {17, 23, 29, 31, 37}}, {5000, {149, 3, 77, 91, 12}},
  };
  // And a sweep of awkward ratios.
  for (int p = 1; p <= 3000; p += 7) {
    cases.push_back({p, {1 + p % 149, 1 + (p * 7) % 150, 1 + (p * 13) % 97, 3, 1 + p % 11}});
  }
  for (const RebaseCase& c : cases) {
    SCOPED_TRACE(c.recordedPrice);
    TestGame t;
    t.state().year = 4;
    setComponents(t.state(), {c.componentPrices, c.componentPrices, c.componentPrices});
    for (int f = kFirstFund; f <= kLastFund; ++f) {
      t.state().fundFactor[f] = 0.77f;
      t.state().fundScaledPrice[f] = static_cast<float>(5 * c.recordedPrice);
    }
    yearend::rebaseFunds(t.game);
    for (int f = kFirstFund; f <= kLastFund; ++f) {
      ASSERT_EQ(t.state().price(f), c.recordedPrice) << "fund " << f;
      ASSERT_EQ(t.state().priceHistory(f, 4), c.recordedPrice);
    }
    // The factor is the recorded scaled price over the components' price sum.
    double sum = 0;
    for (int price : c.componentPrices) sum += price;
    ASSERT_EQ(t.state().fundFactor[kFast], toSingle(5.0 * c.recordedPrice / sum));
  }
}

TEST(RebaseFunds, TheFundMovesWithItsNewComponentsAfterwards) {
  TestGame t;
  t.state().year = 4;
  setComponents(t.state(), {Slots{20, 20, 20, 20, 20}, Slots{1, 1, 1, 1, 1}, Slots{1, 1, 1, 1, 1}});
  t.state().fundScaledPrice[kFast] = 5 * 60;
  yearend::rebaseFunds(t.game);
  ASSERT_EQ(t.state().price(kFast), 60);
  for (int s = 1; s <= 5; ++s) t.state().price(s) = 30;  // components up by half
  yearend::valueFunds(t.game);
  EXPECT_EQ(t.state().price(kFast), 90);
}

TEST(RebaseFunds, WorthlessComponentsOrAZeroRecordedPriceKeepTheFactor) {
  TestGame t;
  t.state().year = 6;
  setComponents(t.state(), {Slots{0, 0, 0, 0, 0}, Slots{10, 20, 30, 40, 50}, Slots{1, 2, 3, 4, 5}});
  t.state().fundFactor[kFast] = 1.7f;
  t.state().fundScaledPrice[kFast] = 400;
  t.state().fundFactor[kSafe] = 0.6f;
  t.state().fundScaledPrice[kSafe] = 0;
  t.state().fundFactor[kIncome] = 2;
  t.state().fundScaledPrice[kIncome] = 75;
  yearend::rebaseFunds(t.game);
  EXPECT_EQ(t.state().fundFactor[kFast], 1.7f);
  EXPECT_EQ(t.state().price(kFast), 0);
  EXPECT_EQ(t.state().fundFactor[kSafe], 0.6f);
  EXPECT_EQ(t.state().price(kSafe), 18);  // 30 x 0.6
  EXPECT_EQ(t.state().fundFactor[kIncome], 5);
  EXPECT_EQ(t.state().price(kIncome), 15);
  // Once the components are worth something again, the fund follows them.
  for (int s = 1; s <= 5; ++s) t.state().price(s) = 10;
  yearend::valueFunds(t.game);
  EXPECT_EQ(t.state().price(kFast), 17);
}

}  // namespace
}  // namespace bourse
