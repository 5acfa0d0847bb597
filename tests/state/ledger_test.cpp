// The ledger's bookings, each on a small set of books and read back figure by figure, without
// any dialogue.
#include <gtest/gtest.h>

#include <functional>

#include "state/state.hpp"
#include "support/test_game.hpp"

namespace bourse {
namespace {

using test::holdLong;
using test::holdShort;
using test::TestGame;

// Player 1's books in stock 1 (every company is priced 50 in the simple game).
struct Books {
  // Every case starts from 5,000, which setUpSimpleGame gives to each player.
  double cash;
  // Negative for a short position: 100 shares sold short read as -100.
  double shares;
  double averagePrice;
  double marginDebt;
  // The account's total over all its short positions; positionShortCredit is the part held for
  // stock 1 alone. The two differ once another position holds credit too, as in the case that ends
  // with 500 against 0.
  double shortCredit;
  double positionShortCredit;
  // Selling short uses it up: a sale of 5,000 takes it from 5,000 to 0. Purchases, sales of held
  // shares and buy-backs in the table leave it alone.
  double shortPower;
};

// The two-index tables take the stock first and the player second, which (1, 1) does not show. The
// values must follow the field order of Books, since nothing but position ties them to their
// names.
Books booksOf(const GameState& s) {
  return {s.cash[1],          s.shares(1, 1),   s.averagePrice(1, 1),
          s.marginDebt(1, 1), s.shortCredit[1], s.positionShortCredit(1, 1),
          s.shortPower[1]};
}

// Figures are compared exactly, without a tolerance, so an expected value must be the very double
// the booking yields. EXPECT rather than ASSERT lets one run report every wrong figure of a case.
void expectBooks(const Books& got, const Books& want, const char* what) {
  EXPECT_EQ(got.cash, want.cash) << what;
  EXPECT_EQ(got.shares, want.shares) << what;
  EXPECT_EQ(got.averagePrice, want.averagePrice) << what;
  EXPECT_EQ(got.marginDebt, want.marginDebt) << what;
  EXPECT_EQ(got.shortCredit, want.shortCredit) << what;
  EXPECT_EQ(got.positionShortCredit, want.positionShortCredit) << what;
  EXPECT_EQ(got.shortPower, want.shortPower) << what;
}

// One booking with the state it starts from and the books it must leave. A booking that returns a
// count has it checked inside its own lambda, because only the state is compared afterwards.
struct BookingCase {
  const char* what;
  std::function<void(GameState&)> before;  // player 1 starts with 5,000 cash and nothing else
  std::function<void(GameState&)> book;
  // In the order cash, shares, average price, margin debt, account credit, position credit, short
  // power.
  Books after;
};

// Worked figures at the price of 50: 100 shares at 40 plus 100 at 50 average 9,000 / 200 = 45.
// With 0.5 held, a person buying 10 gets floor(0.5 + 10 + 0.1) = 10 shares, yet the whole cost of
// 525 is spread over them, giving 52.5. Selling 50 of 100 shares against a debt of 1,001 repays
// 500.5, so cash is 5,000 + 2,500 - 500.5 = 6,999.5, and the 500.5 still owed is cut to 500.
// Buying back 40 of 100 costs 2,000 and frees 2,500 × 40 / 100 = 1,000.
const BookingCase kBookings[] = {
    {"a cash purchase takes its cost from cash and averages the price",
     [](GameState& s) { holdLong(s, 1, 1, 100, 40); },
     [](GameState& s) { ledger::buy(s, 1, 1, 100); },
     {0, 200, 45, 0, 0, 0, 5000}},
    {"a margin purchase pays half from cash and borrows the other half",
     [](GameState&) {},
     [](GameState& s) { ledger::buyOnMargin(s, 1, 1, 100); },
     {2500, 100, 50, 2500, 0, 0, 5000}},
    {"a person's purchase floors the holding after adding a tenth",
     [](GameState& s) { holdLong(s, 1, 1, 0.5, 50); },
     [](GameState& s) { ledger::buy(s, 1, 1, 10); },
     {4500, 10, (25 + 500) / 10.0, 0, 0, 0, 5000}},
    {"an automatic player's lots are added exactly",
     [](GameState& s) { holdLong(s, 1, 1, 0.5, 50); },
     [](GameState& s) { ledger::buyLots(s, 1, 1, 10); },
     {4500, 10.5, 50, 0, 0, 0, 5000}},
    {"the computer's margin lots: half of their cost from cash, half borrowed",
     [](GameState&) {},
     [](GameState& s) { ledger::buyLotsOnMargin(s, 1, 1, 20); },
     {4500, 20, 50, 500, 0, 0, 5000}},
    {"a short sale pays half the proceeds and holds half back as credit",
     [](GameState&) {},
     [](GameState& s) { ledger::sellShort(s, 1, 1, 100); },
     {7500, -100, 50, 0, 2500, 2500, 0}},
    {"a short sale adds to a short position at the averaged price",
     [](GameState& s) { holdShort(s, 1, 1, 100, 30, 1500); },
     [](GameState& s) { ledger::sellShort(s, 1, 1, 100); },
     {7500, -200, 40, 0, 4000, 4000, 0}},
    {"selling half of a margined holding repays half the debt",
     [](GameState& s) { holdLong(s, 1, 1, 100, 40, 2000); },
     [](GameState& s) { ledger::sell(s, 1, 1, 50); },
     {6500, 50, 40, 1000, 0, 0, 5000}},
    {"the debt left after a part sale is kept in whole dollars",
     [](GameState& s) { holdLong(s, 1, 1, 100, 40, 1001); },
     [](GameState& s) { ledger::sell(s, 1, 1, 50); },
     {6999.5, 50, 40, 500, 0, 0, 5000}},
    {"selling every share repays the whole debt and clears the average",
     [](GameState& s) { holdLong(s, 1, 1, 100, 40, 2000); },
     [](GameState& s) { ledger::sell(s, 1, 1, 100); },
     {8000, 0, 0, 0, 0, 0, 5000}},
    {"the computer sells its whole holding and repays the debt",
     [](GameState& s) { holdLong(s, 1, 1, 100, 40, 2000); },
     [](GameState& s) { EXPECT_EQ(ledger::sellAll(s, 1, 1), 100); },
     {8000, 0, 0, 0, 0, 0, 5000}},
    {"buying back part of a short frees its share of the credit",
     [](GameState& s) { holdShort(s, 1, 1, 100, 50, 2500); },
     [](GameState& s) { ledger::buyBack(s, 1, 1, 40); },
     {4000, -60, 50, 0, 1500, 1500, 5000}},
    {"buying back the whole short frees all the credit and clears the average",
     [](GameState& s) { holdShort(s, 1, 1, 100, 50, 2500); },
     [](GameState& s) { ledger::buyBack(s, 1, 1, 100); },
     {2500, 0, 0, 0, 0, 0, 5000}},
    {"the computer buys back its whole short position",
     [](GameState& s) { holdShort(s, 1, 1, 100, 50, 2500); },
     [](GameState& s) { EXPECT_EQ(ledger::buyBackAll(s, 1, 1), 100); },
     {2500, 0, 0, 0, 0, 0, 5000}},
    {"paying margin moves cash onto the debt",
     [](GameState& s) { holdLong(s, 1, 1, 100, 40, 2000); },
     [](GameState& s) { ledger::payMargin(s, 1, 1, 500); },
     {4500, 100, 40, 1500, 0, 0, 5000}},
    {"a short margin call puts cash up as more credit",
     [](GameState& s) { holdShort(s, 1, 1, 100, 20, 1000); },
     [](GameState& s) { ledger::chargeShortCall(s, 1, 1, 1500); },
     {3500, -100, 20, 0, 2500, 2500, 5000}},
    {"a bankrupt holding is lost and its margin loan still repaid",
     [](GameState& s) { holdLong(s, 1, 1, 100, 30, 1000); },
     [](GameState& s) { ledger::writeOffBankruptHolding(s, 1, 1); },
     {4000, 0, 0, 0, 0, 0, 5000}},
    {"a short seller of a bankrupt company keeps the proceeds",
     [](GameState& s) {
       // Cash rises by this position's credit of 2,500, and the account's credit falls by the same
       // amount, from 3,000 to 500.
       holdShort(s, 1, 1, 100, 50, 2500);
       s.shortCredit[1] = 3000;  // 500 more held for another position
     },
     [](GameState& s) { ledger::keepShortProceeds(s, 1, 1); },
     {7500, 0, 0, 0, 500, 0, 5000}},
    {"the court closes every position and sets the short credit to 0",
     [](GameState& s) {
       holdLong(s, 1, 1, 100, 40, 1000);
       // A short in a second stock, so that the closing has to go through more than one position
       // and handle both signs.
       s.shares(2, 1) = -100;
       s.positionShortCredit(2, 1) = 2500;
       // Cash gets back the position's 2,500 and not this 3,000: 5,000 + 5,000 - 1,000 - 5,000 +
       // 2,500 = 6,500.
       s.shortCredit[1] = 3000;  // not the sum of the positions' credit: set to 0 all the same
     },
     [](GameState& s) {
       ledger::closeAll(s, 1);
       // The common check reads stock 1 only, so the position in stock 2 is checked here.
       EXPECT_EQ(s.shares(2, 1), 0);
       EXPECT_EQ(s.positionShortCredit(2, 1), 0);
     },
     {5000 + 5000 - 1000 - 5000 + 2500, 0, 0, 0, 0, 0, 5000}},
    {"a fee may take the cash below 0",
     [](GameState&) {},
     [](GameState& s) { ledger::chargeFee(s, 1, 5250); },
     {-250, 0, 0, 0, 0, 0, 5000}},
    {"a split doubles the holding and halves its average price",
     [](GameState& s) { holdLong(s, 1, 1, 100, 40, 800); },
     [](GameState& s) { ledger::splitHolding(s, 1, 1); },
     {5000, 200, 20, 800, 0, 0, 5000}},
    {"the year's income: interest on cash, dividends, margin interest, then the salary",
     [](GameState& s) {
       // The expected interest of 50 is 5% of this opening cash alone; dividends and salary come
       // in after it and earn none this year. The debt of 200 costs 20.
       s.cash[1] = 1000;
       holdLong(s, 1, 1, 100, 40, 200);  // a dividend of 1 a share
       s.salary = 500;
     },
     [](GameState& s) { ledger::payYearIncome(s, 1, 10, 0.5f); },
     {1000 + 50 + 100 - 20 + 500, 100, 40, 200, 0, 0, 5000}},
    {"a new account",
     [](GameState&) {},
     [](GameState& s) { ledger::openAccount(s, 1, 1234); },
     {1234, 0, 0, 0, 0, 0, 1234}},
};

TEST(Ledger, EachBookingLeavesTheBooksAsTheRulesSay) {
  for (const BookingCase& c : kBookings) {
    // A fresh game for each case, so no booking carries over into the next.
    TestGame t;
    t.setUpSimpleGame(2);
    c.before(t.state());
    // A copy, not a reference, taken after the case's own set-up: only what the booking itself
    // changes can then show as a difference.
    const GameState untouched = t.state();
    c.book(t.state());
    expectBooks(booksOf(t.state()), c.after, c.what);
    // Nobody else's books move, and no booking values the assets.
    EXPECT_EQ(t.state().cash[2], untouched.cash[2]) << c.what;
    EXPECT_EQ(t.state().shares(1, 2), untouched.shares(1, 2)) << c.what;
    // Opening an account is exempt from this check and is recognised by its closing cash of 1,234,
    // so no other case should end on that figure.
    if (c.after.cash != 1234) {
      EXPECT_EQ(t.state().netAssetValue[1], untouched.netAssetValue[1]) << c.what;
    }
  }
}

TEST(Ledger, TheAnalystsRequestFeeLowersTheNetAssetsWithTheCash) {
  TestGame t;
  t.setUpSimpleGame(2);
  GameState& s = t.state();
  // Working the value out afresh would give 4,970; taking the fee off the stored figure gives
  // 6,970, so the two ways cannot be confused.
  s.netAssetValue[1] = 7000;  // stale on purpose: the fee comes off the figure as it stands
  ledger::payRequestFee(s, 1, 30);
  EXPECT_EQ(s.cash[1], 4970);
  EXPECT_EQ(s.netAssetValue[1], 6970);
  EXPECT_EQ(s.shortPower[1], 5000);
  EXPECT_EQ(s.cash[2], 5000);
  EXPECT_EQ(s.netAssetValue[2], 5000);
}

TEST(Ledger, AFundStockDividendPaysTheHolderAndLowersTheFundsAveragePrice) {
  TestGame t;
  t.setUpSimpleGame(1);
  GameState& s = t.state();
  // Set apart from the average of 25 below, so the result shows which one is used: the new average
  // is (100 × 20 - 50 × 0.5) / 100 = 19.75, reckoned from the price.
  s.price(38) = 20;
  s.fundFactor[38] = 2;
  s.shares(38, 1) = 100;
  s.averagePrice(38, 1) = 25;
  ledger::payFundStockDividend(s, 1, 38, 1, 0.5f);
  // 100 fund shares × the price of 50 × the factor 2 × 0.5 = 5,000, which doubles the cash.
  EXPECT_EQ(s.cash[1], 5000 + 100 * 50 * 2 * 0.5);
  EXPECT_EQ(s.averagePrice(38, 1), (100 * 20 - 50 * 0.5) / 100);
  EXPECT_EQ(s.shares(38, 1), 100);
}

// Where a person's dialogue and the computer book a whole closing differently, the difference
// shows in the last digit: a person's whole sale repays the debt itself and the computer's
// debt × n ÷ n; a person's whole buy-back frees credit × n ÷ n and the computer's the credit
// itself.  0.1 × 3 ÷ 3 is not 0.1 in doubles.
TEST(Ledger, TheComputersWholeClosingKeepsItsOwnArithmetic) {
  const double exact = 0.1;
  const double roundTrip = 0.1 * 3 / 3;
  // If the two values were equal, the cases below could not tell the two ways of reckoning apart,
  // so the test stops here.
  ASSERT_NE(exact, roundTrip);
  struct Case {
    const char* what;
    bool longSide;
    std::function<void(GameState&)> person;
    std::function<void(GameState&)> computer;
    double personCash;
    double computerCash;
  };
  const Case cases[] = {
      {"a whole sale", true, [](GameState& s) { ledger::sell(s, 1, 1, 3); },
       [](GameState& s) { ledger::sellAll(s, 1, 1); }, -exact, -roundTrip},
      {"a whole buy-back", false, [](GameState& s) { ledger::buyBack(s, 1, 1, 3); },
       [](GameState& s) { ledger::buyBackAll(s, 1, 1); }, roundTrip, exact},
  };
  for (const Case& c : cases) {
    // One state for the person and one for the computer, set up alike. Cash starts at 0 here: on
    // top of 5,000 a difference in the last digit of 0.1 would be rounded away.
    GameState books[2];
    for (GameState& s : books) {
      s.playerCount = 1;
      s.price(1) = 0;  // no proceeds: the cash shows the debt or credit alone
      // Three shares, to match the 3 in roundTrip and the 3 that the person's calls close.
      s.shares(1, 1) = c.longSide ? 3 : -3;
      if (c.longSide) {
        s.marginDebt(1, 1) = 0.1;
      } else {
        s.positionShortCredit(1, 1) = 0.1;
        // The account's total must agree with its single position, as both are drawn down by the
        // buy-back.
        s.shortCredit[1] = 0.1;
      }
    }
    c.person(books[0]);
    c.computer(books[1]);
    EXPECT_EQ(books[0].cash[1], c.personCash) << c.what;
    EXPECT_EQ(books[1].cash[1], c.computerCash) << c.what;
    for (const GameState& s : books) {
      EXPECT_EQ(s.shares(1, 1), 0) << c.what;
      EXPECT_EQ(s.averagePrice(1, 1), 0) << c.what;
    }
  }
}

// The average is weighted by signed shares: (40 × 100 + 50 × 100) / 200 = 45, and two short lots
// give the same because the signs cancel. With -100 and 100 the share count is 0, and the answer
// is 0 instead of a division by zero.
TEST(Ledger, AveragedPriceOfAPositionClosedToNothingIsZero) {
  EXPECT_EQ(ledger::averagedPrice(40, 100, 50, 100), 45);
  EXPECT_EQ(ledger::averagedPrice(40, -100, 50, -100), 45);
  EXPECT_EQ(ledger::averagedPrice(40, -100, 50, 100), 0);
}

}  // namespace
}  // namespace bourse
