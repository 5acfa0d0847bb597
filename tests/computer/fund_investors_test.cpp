/*
 * Checks how players named exactly "Fast", "Safe" or "Income" have their cash put into stock 38,
 * 39 or 40, in lots of ten shares. The tests set names, prices and money in a Market, call
 * investForFundPlayers once and then look at the outcome. Shares, cash and average price come from
 * the game state, the messages from the recorded screens and the pauses from the virtual clock.
 * Names, prices and money must be in place before the call, as the purchase follows from them.
 */
#include <gtest/gtest.h>

#include "computer/computer.hpp"
#include "turn_fixture.hpp"

namespace bourse {
namespace {

using test::Market;

// what becomes the end of the test's name, so it must be unique within the suite and free of
// blanks. A sharesBought of 0 also means that no message and no pause may occur.
struct FundCase {
  const char* what;
  const char* name;
  int fund;
  float price;
  double cash;
  double sharesBought;
};

class FundInvestor : public ::testing::TestWithParam<FundCase> {};

// Cash of 10,000 at a price of 45 pays for 222 shares, which makes 22 lots or 220 shares; they
// cost 9,900 and 100 stays in cash.
TEST_P(FundInvestor, BuysTheRoundLotsItsCashPaysFor) {
  const FundCase& c = GetParam();
  Market m;
  m.state.playerName[1] = c.name;
  m.state.price(c.fund) = c.price;
  m.setMoney(1, c.cash);

  computer::investForFundPlayers(m.game);

  EXPECT_EQ(m.state.shares(c.fund, 1), c.sharesBought);
  EXPECT_DOUBLE_EQ(m.state.cash[1], c.cash - static_cast<double>(c.price) * c.sharesBought);
  for (int s = 1; s <= kStockCount; ++s) {
    if (s != c.fund) {
      EXPECT_EQ(m.state.shares(s, 1), 0) << "stock " << s;
    }
  }
  if (c.sharesBought == 0) {
    EXPECT_TRUE(m.terminal.shots.empty()) << "a message was shown";
    EXPECT_EQ(m.clock.monotonicMicros(), 0);
  } else {
    EXPECT_EQ(m.state.averagePrice(c.fund, 1), c.price);
    EXPECT_EQ(m.clock.monotonicMicros(), 1'500'000);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FundInvestor,
    ::testing::Values(FundCase{"FastKeepsTheRest", "Fast", 38, 45, 10000, 220},
                      FundCase{"FastTooPoor", "Fast", 38, 45, 400, 0},
                      FundCase{"FastWithExactlyOneLot", "Fast", 38, 45, 450, 10},
                      FundCase{"FastADollarShortOfOneLot", "Fast", 38, 45, 449, 0},
                      FundCase{"LowerCaseFastIsOrdinary", "fast", 38, 45, 10000, 0},
                      FundCase{"FastWithABlankIsOrdinary", "Fast ", 38, 45, 10000, 0},
                      FundCase{"Safe", "Safe", 39, 20, 1000, 50},
                      FundCase{"Income", "Income", 40, 30, 1000, 30},
                      FundCase{"FastBelowOneStillBuys", "Fast", 38, 0.5f, 1000, 2000},
                      FundCase{"FastAtZeroBuysNothing", "Fast", 38, 0, 1000, 0},
                      FundCase{"FastBelowZeroBuysNothing", "Fast", 38, -2, 1000, 0},
                      FundCase{"SafeBelowOneBuysNothing", "Safe", 39, 0.5f, 1000, 0},
                      FundCase{"IncomeBelowOneBuysNothing", "Income", 40, 0.99f, 1000, 0},
                      FundCase{"IncomeBelowOneInDebtBuysNothing", "Income", 40, 0.5f, -1000, 0},
                      FundCase{"FastInDebtBuysNothing", "Fast", 38, 45, -1000, 0},
                      FundCase{"SafeAtOneBuys", "Safe", 39, 1, 100, 100}),
    [](const ::testing::TestParamInfo<FundCase>& info) { return std::string(info.param.what); });

TEST(FundInvestors, MessageNamesThePlayerTheSharesAndTheFund) {
  Market m;
  m.state.playerName[1] = "Fast";
  m.state.price(38) = 45;
  m.setMoney(1, 10000);

  computer::investForFundPlayers(m.game);

  ASSERT_EQ(m.terminal.shots.size(), 1u);
  EXPECT_EQ(m.shownAt(0, 3, 48, 15), "Fast bought 220");
  EXPECT_EQ(m.shownAt(0, 5, 48, 9), "shares of");
  EXPECT_EQ(m.shownAt(0, 7, 48, 19), "Fast Mutual Shares.");
}

// Messages come in the order of the players, not of the fund numbers: stock 40, then 38, then 39.
// Dora has no fund's name, so her cash stays untouched and she gets no message.
TEST(FundInvestors, EachInvestorBuysItsOwnFundInPlayerOrder) {
  Market m;
  m.state.playerCount = 4;
  const char* names[] = {"Income", "Dora", "Fast", "Safe"};
  for (int p = 1; p <= 4; ++p) {
    m.state.playerName[p] = names[p - 1];
    m.setMoney(p, 1000);
  }
  m.state.price(38) = 10;
  m.state.price(39) = 20;
  m.state.price(40) = 25;

  computer::investForFundPlayers(m.game);

  EXPECT_EQ(m.state.shares(40, 1), 40);
  EXPECT_EQ(m.state.cash[2], 1000);
  EXPECT_EQ(m.state.shares(38, 3), 100);
  EXPECT_EQ(m.state.shares(39, 4), 50);
  ASSERT_EQ(m.terminal.shots.size(), 3u);
  EXPECT_EQ(m.shownAt(0, 7, 48, 21), "Income Mutual Shares.");
  EXPECT_EQ(m.shownAt(1, 7, 48, 19), "Fast Mutual Shares.");
  EXPECT_EQ(m.shownAt(2, 7, 48, 19), "Safe Mutual Shares.");
}

// The cash buys 50 shares at 20 on top of 100 held at 10, so the new average is 2,000 / 150, or
// 13.33.
TEST(FundInvestors, PurchaseAveragesWithTheSharesAlreadyHeld) {
  Market m;
  m.state.playerName[1] = "Safe";
  m.state.shares(39, 1) = 100;
  m.state.averagePrice(39, 1) = 10;
  m.state.price(39) = 20;
  m.setMoney(1, 1000);

  computer::investForFundPlayers(m.game);

  EXPECT_EQ(m.state.shares(39, 1), 150);
  EXPECT_DOUBLE_EQ(m.state.averagePrice(39, 1), (10.0 * 100 + 20.0 * 50) / 150);
  EXPECT_EQ(m.state.cash[1], 0);
}

// The purchase must leave the random state alone, or the draws that follow in the game would
// shift.
TEST(FundInvestors, InvestingMakesNoDraw) {
  Market m;
  m.state.playerName[1] = "Fast";
  m.state.price(38) = 45;
  m.setMoney(1, 10000);
  const std::uint32_t before = m.randomState();
  computer::investForFundPlayers(m.game);
  EXPECT_EQ(m.randomState(), before);
}

// A count of fifteen and more digits does not fit behind the name on its row: it goes on the row
// below, inside the message window.
TEST(FundInvestor, AHugeCountStaysInsideTheMessageWindow) {
  Market m;
  m.state.playerName[1] = "Income";
  m.state.price(40) = 1;
  m.setMoney(1, 12345678901234567.0);  // seventeen digits: the count takes the long form
  computer::investForFundPlayers(m.game);
  ASSERT_FALSE(m.terminal.shots.empty());
  const ScreenGrid& shown = m.terminal.shots.front().grid;
  EXPECT_EQ(test::textOf(shown, 3, 48, 13), "Income bought");
  // Seventeen digits cut to whole lots of ten end in 60, hence the last digits of the text below.
  // That text has 22 characters with its blanks; behind "Income bought" it would run from column
  // 61 to 82, past the border in column 80.
  const std::string count = plainNumber(m.state.shares(40, 1));
  EXPECT_EQ(test::textOf(shown, 4, 48, static_cast<int>(count.size())), count);
  // The power of ten as every window writes it.
  EXPECT_EQ(count, " 1.234567890123456E16 ");
  EXPECT_EQ(shown.at(3, 80).character, static_cast<std::uint8_t>(kBoxVertical));
  EXPECT_EQ(shown.at(4, 80).character, static_cast<std::uint8_t>(kBoxVertical));
  EXPECT_EQ(test::textOf(shown, 4, 1, 3), test::textOf(shown, 5, 1, 3));  // no wrap onto the table
}

}  // namespace
}  // namespace bourse
