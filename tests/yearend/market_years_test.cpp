// Whole market years in a row, as the year end runs them: rate, level, news, company events,
// price moves and splits.  Whatever the dice, the game stays sound.
#include <gtest/gtest.h>

#include <random>

#include "support/invariants.hpp"
#include "support/test_game.hpp"
#include "yearend/yearend.hpp"

namespace bourse {
namespace {

using test::TestGame;

TEST(MarketYears, TenYearsOfMovesKeepTheGameSound) {
  std::mt19937 dice(77);
  std::uniform_real_distribution<float> unit(0, 1);
  for (int game = 0; game < 60; ++game) {
    TestGame t;
    t.setUpSimpleGame(3);
    GameState& s = t.state();
    s.wildness = game % 3 == 0 ? 1 : 9;
    for (int stock = 1; stock <= kCompanyCount; ++stock) {
      s.price(stock) = std::floor(unit(dice) * 150 + 1);
      s.priceHistory(stock, 1) = s.price(stock);
      s.dividend(stock) = std::floor(unit(dice) * 300) / 100;
      s.volatility(stock) = unit(dice) * 11;
      s.outlook(stock) = unit(dice) * 13 - 2;
    }
    for (int k = 1; k <= kFundSlots; ++k) {
      for (int f = kFirstFund; f <= kLastFund; ++f) {
        s.fundComponent(k, f) = static_cast<std::int16_t>(k + 5 * (f - kFirstFund));
      }
    }
    s.shares(4, 1) = 100;
    s.shares(7, 2) = -50;
    s.positionShortCredit(7, 2) = 1000;
    s.shortCredit[2] = 1000;
    s.shares(38, 3) = 20;
    t.console.randomSource().setState(static_cast<std::uint32_t>(unit(dice) * 16777216));

    for (int year = 2; year <= 11; ++year) {
      s.year = static_cast<std::int16_t>(year);
      yearend::drawInterestRate(t.game);
      const float change = yearend::drawMarketLevel(t.game);
      yearend::showMarketNews(t.game);
      yearend::announceCompanyEvents(t.game);
      yearend::moveStockPrices(t.game, change);
      yearend::splitStocks(t.game);

      const std::vector<std::string> faults = test::stateFaults(s);
      ASSERT_TRUE(faults.empty()) << "game " << game << " year " << year << ": " << faults.front();
      ASSERT_TRUE(test::screenFaults(t.console.grid()).empty());
      ASSERT_GE(s.interestRate[year], 5);
      ASSERT_LE(s.interestRate[year], 20);
      ASSERT_GE(s.marketLevel[year], 0);
      for (int stock = 1; stock <= kCompanyCount; ++stock) {
        // A split halves this year's entry with the price, so the two stay equal.
        ASSERT_EQ(s.priceHistory(stock, year), s.price(stock));
        ASSERT_GE(s.dividend(stock), 0);
      }
    }
  }
}

}  // namespace
}  // namespace bourse
