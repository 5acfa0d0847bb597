/*
 * Plays whole turns of the computer player and checks when it starts thinking, how many searches
 * it makes, when it buys on margin and how its thinking line changes colour. A test sets up a
 * market, gives the computer a level and cash, plays the turn and then reads the game state and
 * the screen. Searches that find nothing leave no other trace, so they are counted by the random
 * draws they use. Purchases are checked both in the books and in the announcement shown for them.
 */
#include <gtest/gtest.h>

#include "computer/computer.hpp"
#include "turn_fixture.hpp"

namespace bourse {
namespace {

using test::Market;
constexpr int kX = Market::kComputer;

struct OpeningCase {
  const char* what;
  double level;
  double cash;
  double shortPower;
  bool showsThinking;
  int draws;
};

class TurnOpening : public ::testing::TestWithParam<OpeningCase> {};

// Every stock is priced 50 and rated 0, so no search finds anything: only whether the turn
// starts thinking and how many searches it starts can be seen.
TEST_P(TurnOpening, ThinksOnlyWhenItCanTrade) {
  const OpeningCase& c = GetParam();
  Market m;
  m.setComputer(c.level, c.cash);
  // Set after the computer player, so that the case's own value is the one in force.
  m.state.shortPower[kX] = c.shortPower;
  const std::uint32_t before = m.randomState();

  computer::playComputerTurn(m.game);

  EXPECT_EQ(m.screenNowHas("I'm thinking...."), c.showsThinking);
  if (c.showsThinking) {
    EXPECT_EQ(m.screenNow(3, 47, 16), "I'm thinking....");
  }
  // A search takes one draw for its start, so the distance between the two states is the number of
  // searches.
  EXPECT_EQ(test::drawsBetween(before, m.randomState()), c.draws);
  EXPECT_EQ(m.state.cash[kX], c.cash);
  // The working level must be back at 0 when the turn is over, whether or not it got as far as
  // thinking.
  EXPECT_EQ(m.state.computerWorkingLevel, 0);
  EXPECT_FALSE(m.screenNowHas("Still thinking"));
}

// A round lot is ten shares of the cheapest stock, here 10 * 50 = 500, so cash of 499 stops level
// 3 while exactly 500 lets level 4 go on. At level 6 a short power of 700 makes up for missing
// cash and 699 does not. A level of 0.4 is not 0, so there is a computer player that shows its
// thinking, but the rounded level 0 starts no search.
INSTANTIATE_TEST_SUITE_P(
    Cases, TurnOpening,
    ::testing::Values(OpeningCase{"NoComputerPlayer", 0, 5000, 5000, false, 0},
                      OpeningCase{"Level3WithoutARoundLot", 3, 499, 5000, false, 0},
                      OpeningCase{"Level4AtExactlyOneRoundLot", 4, 500, 500, true, 1},
                      OpeningCase{"Level5WithoutARoundLotGoesOn", 5, 100, 100, true, 1},
                      OpeningCase{"Level5WithShortPowerSearchesThrice", 5, 5000, 5000, true, 3},
                      OpeningCase{"Level6WithoutRoundLotOrShortPower", 6, 100, 699, false, 0},
                      OpeningCase{"Level6WithoutRoundLotButShortPower", 6, 100, 700, true, 1},
                      OpeningCase{"Level6Point5RoundsTo6", 6.5, 5000, 5000, true, 3},
                      OpeningCase{"Level9MakesNoTrade", 9, 5000, 5000, true, 0},
                      OpeningCase{"Level9PoorShowsNothing", 9, 100, 600, false, 0},
                      OpeningCase{"Level9PoorWithShortPowerThinks", 9, 100, 800, true, 0},
                      OpeningCase{"HugeLevelMakesNoTrade", 1e6, 5000, 5000, true, 0},
                      OpeningCase{"LevelRoundingTo0MakesNoTrade", 0.4, 5000, 5000, true, 0},
                      OpeningCase{"NegativeLevelMakesNoTrade", -3, 5000, 5000, true, 0},
                      OpeningCase{"NegativeLevelPoorShowsNothing", -3, 100, 5000, false, 0},
                      OpeningCase{"HugeNegativeLevel", -1e6, 5000, 5000, true, 0}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.what); });

TEST(ComputerTurn, NegativeNetAssetsEndTheTurnAtOnce) {
  Market m;
  m.setComputer(1, 5000);
  // The cash would be plenty for a trade, so the negative net assets alone end the turn, before
  // any draw.
  m.state.netAssetValue[kX] = -1;
  const std::uint32_t before = m.randomState();
  computer::playComputerTurn(m.game);
  EXPECT_EQ(m.randomState(), before);
  EXPECT_FALSE(m.screenNowHas("thinking"));
  EXPECT_EQ(m.state.cash[kX], 5000);
}

TEST(ComputerTurn, LastPlayerWithoutALevelIsAHuman) {
  Market m;
  // With one player the last seat is Ann's or whoever sits first, and level 0 there must keep the
  // turn from being played for a human.
  m.state.playerCount = 1;
  m.state.computerLevel[1] = 0;
  computer::playComputerTurn(m.game);
  EXPECT_FALSE(m.screenNowHas("thinking"));
  EXPECT_EQ(m.state.cash[1], 5000);
}

TEST(ComputerTurn, CheapestPriceBelowOneCountsAsOne) {
  // Ten shares of a stock at 0.5 would cost 5, but the cheapest price is taken as 1.
  Market m;
  m.state.price(12) = 0.5f;
  // Ten shares at the assumed price of 1 need 10 dollars, so 9 is one short. This turn leaves the
  // screen without the thinking line, which lets the same market serve for the second turn.
  m.setComputer(3, 9);
  computer::playComputerTurn(m.game);
  EXPECT_FALSE(m.screenNowHas("thinking"));
  m.setComputer(3, 10);
  computer::playComputerTurn(m.game);
  EXPECT_TRUE(m.screenNowHas("I'm thinking...."));
}

struct MarginCase {
  const char* what;
  double level;
  std::int16_t rate;
  float price;
  double sharesBought;
  double cashLeft;
  double debt;
};

class QualityPurchase : public ::testing::TestWithParam<MarginCase> {};

// One stock of the best quality, 1,000 dollars: the quality search keeps one round lot's worth
// of cash back, so at 20 dollars the cash pays for 40 shares.
TEST_P(QualityPurchase, MarginOnlyAtLevel6AndCheapMoney) {
  const MarginCase& c = GetParam();
  Market m;
  m.setStock(7, c.price, 1, 13, 15);
  m.state.interestRate[1] = c.rate;
  m.setComputer(c.level, 1000);

  computer::playComputerTurn(m.game);

  // At 20 dollars a round lot of 200 is kept back and 800 buys 40 shares. Margin doubles the
  // shares after rounding down to tens: at 9.50, 1,000 - 95 = 905 pays for 90, so 180 are bought
  // for 1,710, half in cash and half as a debt of 855.
  EXPECT_EQ(m.state.shares(7, kX), c.sharesBought);
  EXPECT_EQ(m.state.cash[kX], c.cashLeft);
  EXPECT_EQ(m.state.marginDebt(7, kX), c.debt);
  // The average is the full price, also when half of it is borrowed.
  EXPECT_EQ(m.state.averagePrice(7, kX), c.price);
  // Exactly one announcement means one purchase, and the checks below rely on there being a first
  // one to read.
  ASSERT_EQ(m.terminal.shots.size(), 1u);
  const std::string bought = "Boy Wonder bought" + plainNumber(c.sharesBought);
  EXPECT_EQ(m.shownAt(0, 3, 48, static_cast<int>(bought.size())), bought);
  EXPECT_EQ(m.shownAt(0, 5, 48, 9), "shares of");
  EXPECT_EQ(m.shownAt(0, 7, 48, 8), "Stock 7.");
  // Without margin the same eleven columns must be blank, which shows that the note is absent.
  EXPECT_EQ(m.shownAt(0, 8, 53, 11), c.debt > 0 ? "(On Margin)" : "           ");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QualityPurchase,
    ::testing::Values(MarginCase{"Level6At10Percent", 6, 10, 20, 80, 200, 800},
                      MarginCase{"Level6At11Percent", 6, 11, 20, 40, 200, 0},
                      MarginCase{"Level6StockAt9PaidInFull", 6, 10, 9, 100, 100, 0},
                      MarginCase{"Level6StockAbove9OnMargin", 6, 10, 9.5f, 180, 145, 855},
                      MarginCase{"Level5NeverOnMargin", 5, 10, 20, 40, 200, 0},
                      MarginCase{"Level4NeverOnMargin", 4, 10, 20, 40, 200, 0}),
    [](const ::testing::TestParamInfo<MarginCase>& info) { return std::string(info.param.what); });

TEST(ComputerTurn, ThinkingLineTakesTheNextColourAtEveryPassEnd) {
  // One purchase in the first pass, then every pass end shows the line once more: after the
  // 15 passes of level 3 the colour has gone 1, 2, ..., 15, 0; after the 99 of level 4 it
  // stands at 100 modulo 16.
  for (auto [level, colour] : {std::pair{3.0, 0}, std::pair{4.0, 4}}) {
    Market m;
    m.setRandomState(test::randomStateDrawing(10));
    m.setStock(11, 50, 1, 13, 15);
    m.setComputer(level, 1000);
    computer::playComputerTurn(m.game);
    // Without the purchase the count of colour changes would not apply, so the test stops here.
    ASSERT_GT(m.state.shares(11, kX), 0) << "level " << level;
    EXPECT_EQ(m.screenNow(3, 47, 18), "Still thinking....") << "level " << level;
    // The purchase adds one step to the passes: 15 + 1 = 16 gives colour 0 and 99 + 1 = 100 gives
    // 4, both modulo 16.
    EXPECT_EQ(m.console.grid().at(3, 47).foreground, colour) << "level " << level;
  }
}

}  // namespace
}  // namespace bourse
