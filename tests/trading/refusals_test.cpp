// Refusals that name their reason: every entry a trade dialogue or the pay-off cannot carry out
// is answered with what is wrong, in the refusals' colours, for their two seconds, and books
// nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "console/curses/monochrome.hpp"
#include "trading/internal.hpp"
#include "trading/trading.hpp"
#include "trading_game.hpp"

namespace bourse {
namespace {

using test::TradingGame;

constexpr char kOddLot[] = "You must trade in round lots";

struct RefusalCase {
  const char* what;
  std::function<void(GameState&)> books;  // Ann's holdings before; stock 1 is priced 50
  const char* keys;
  void (*action)(Game&);
  const char* firstLine;   // at row 6, column 49
  const char* secondLine;  // at row 8, column 49
};

void openPosition(Game& game) {
  trading::openPosition(game);
}
void closePosition(Game& game) {
  trading::closePosition(game);
}
void payOffMargin(Game& game) {
  trading::payOffMargin(game);
}

constexpr char kNegative1[] = "Give 10 shares or more, or";
constexpr char kNegative2[] = "-1 to -9 for all you can.";

const RefusalCase kRefusals[] = {
    {"a purchase of -20", [](GameState&) {},
     "1\n1"
     "1\n-20\n"
     "0\n4",
     openPosition, kNegative1, kNegative2},
    {"a margin purchase of -10", [](GameState&) {},
     "1\n2"
     "1\n-10\n"
     "0\n4",
     openPosition, kNegative1, kNegative2},
    {"a short sale of -20", [](GameState&) {},
     "1\n3"
     "1\n-20\n"
     "0\n4",
     openPosition, kNegative1, kNegative2},
    {"a sale of -20", [](GameState& s) { s.shares(1, 1) = 100; },
     "1\n1"
     "1\n-20\n"
     "0\n3",
     closePosition, kNegative1, kNegative2},
    {"a buy-back of -30",
     [](GameState& s) {
       s.shares(1, 1) = -100;
       s.positionShortCredit(1, 1) = 2500;
       s.shortCredit[1] = 2500;
     },
     "1\n2"
     "1\n-30\n"
     "0\n3",
     closePosition, kNegative1, kNegative2},
    {"a short sale of -1 with short power below 0", [](GameState& s) { s.shortPower[1] = -1000; },
     "1\n3"
     "1\n-1\n"
     "0\n4",
     openPosition, "You do not have enough short", "credit for that many shares!"},
    {"a short sale of -1 of a stock priced 0", [](GameState& s) { s.price(1) = 0; },
     "1\n3"
     "1\n-1\n"
     "0\n4",
     openPosition, "That stock has no price", "to sell short at."},
    {"a buy-back of -1 that cash and credit do not cover",
     [](GameState& s) {
       s.shares(1, 1) = -100;
       s.positionShortCredit(1, 1) = 6000;
       s.shortCredit[1] = 6000;
       s.cash[1] = -6000;  // with the credit: 0, not ten shares' worth
     },
     "1\n2"
     "1\n-1\n"
     "3",
     closePosition, "Your cash and short credit", "do not cover ten shares."},
    {"a pay-off of -1 with cash below 0",
     [](GameState& s) {
       s.shares(6, 1) = 100;
       s.marginDebt(6, 1) = 3000;
       s.cash[1] = -200;
     },
     "1\n"
     "6\n"
     "-1\n",
     payOffMargin, "Your cash is below 0: there", "is nothing to pay it with."},
};

TEST(Refusals, NameTheirReasonForTwoSecondsAndBookNothing) {
  for (const RefusalCase& c : kRefusals) {
    TradingGame t;
    t.state().price(1) = 50;
    c.books(t.state());
    const GameState before = t.state();
    t.type(c.keys);
    c.action(t.game);

    const auto shown = t.shownAt(6, 49, c.firstLine);
    ASSERT_TRUE(shown) << c.what;
    const ScreenGrid& g = t.shot(*shown);
    EXPECT_EQ(TradingGame::textOf(g, 8, 49, static_cast<int>(std::string(c.secondLine).size())),
              c.secondLine)
        << c.what;
    EXPECT_EQ(g.at(6, 49).foreground, 15) << c.what;
    EXPECT_EQ(g.at(6, 49).background, 4) << c.what;
    EXPECT_DOUBLE_EQ(t.secondsShown(*shown), 2.0) << c.what;
    EXPECT_FALSE(t.everShown(kOddLot)) << c.what;
    EXPECT_EQ(t.terminal.keysLeft(), 0u) << c.what;

    const GameState& after = t.state();
    EXPECT_EQ(after.cash[1], before.cash[1]) << c.what;
    EXPECT_EQ(after.shortCredit[1], before.shortCredit[1]) << c.what;
    for (int stock : {1, 6}) {
      EXPECT_EQ(after.shares(stock, 1), before.shares(stock, 1)) << c.what;
      EXPECT_EQ(after.marginDebt(stock, 1), before.marginDebt(stock, 1)) << c.what;
      EXPECT_EQ(after.positionShortCredit(stock, 1), before.positionShortCredit(stock, 1))
          << c.what;
    }
  }
}

// A count from -1 to -9 on a stock not held short has nothing to buy back and ends as before,
// without a word: the reason is on the screen (no highlighted row).
TEST(Refusals, AnAllEntryForAStockNotHeldShortStaysSilent) {
  TradingGame t;
  t.type(
      "1\n2"
      "1\n-1\n"
      "3");
  trading::closePosition(t.game);
  EXPECT_FALSE(t.everShown("Your cash and short credit"));
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
  EXPECT_EQ(t.state().cash[1], 5000);
}

// A cell as it is drawn without colour.
curses::MonochromeStyle withoutColour(const TradingGame& t, int row, int column) {
  return curses::monochromeStyle(Cell{' ', static_cast<std::uint8_t>(t.foregroundAt(row, column)),
                                      static_cast<std::uint8_t>(t.backgroundAt(row, column))});
}

// Without colour a refusal still stands out of the message window it is written in: apart from
// the window around it and from the dialogue's own words, in the colours the dialogue goes on in.
TEST(Refusals, WithoutColourARefusalStandsOutOfTheWindow) {
  TradingGame t;
  trading::roundLotWarning(t.game);
  ASSERT_EQ(t.textAt(6, 49, 8), "You must");
  const curses::MonochromeStyle refusal = withoutColour(t, 6, 49);
  const curses::MonochromeStyle window = withoutColour(t, 12, 60);
  const curses::MonochromeStyle words =
      curses::monochromeStyle(Cell{'x', static_cast<std::uint8_t>(t.console.foreground()),
                                   static_cast<std::uint8_t>(t.console.background())});
  EXPECT_NE(refusal, window);
  EXPECT_NE(refusal, words);
}

}  // namespace
}  // namespace bourse
