/*
 * Tests two messages of the trading screen: the retort when a player refuses automatic play, and
 * the warning about round lots. Each test builds its own TradingGame, calls the trading function
 * directly and reads back text, colours and elapsed virtual seconds. The retorts depend on chance,
 * so the random source is put in a chosen state before the call.
 */
#include <gtest/gtest.h>

#include <string>

#include "trading/internal.hpp"
#include "trading_game.hpp"

namespace bourse {
namespace {

using test::TradingGame;

struct Retort {
  int k;
  const char* firstLine;
  const char* secondLine;  // "" for none
  double seconds;
};

// Adds nothing to the fixture but the Retort parameter. The instantiated tests carry the prefix
// NineRetorts/, so the plain TEST further down can use the same suite name.
class RefuseAutomaticPlayer : public ::testing::TestWithParam<Retort> {};

TEST_P(RefuseAutomaticPlayer, OneDrawPicksTheRetort) {
  const Retort& r = GetParam();
  TradingGame t;
  t.console.randomSource().setState(test::randomStateDrawing(r.k, 9));
  // This is a copy, so advancing it by one draw leaves the game's own source alone and gives the
  // state expected after the call.
  RandomSource after = t.console.randomSource();
  after.next();
  trading::refuseAutomaticPlayer(t.game);
  EXPECT_EQ(t.console.randomSource().state(), after.state());  // exactly one draw

  EXPECT_EQ(t.textAt(4, 50, std::string(r.firstLine).size()), r.firstLine);
  EXPECT_EQ(t.foregroundAt(4, 50), 4);
  EXPECT_EQ(t.backgroundAt(4, 50), 7);
  const std::string second = r.secondLine;
  if (second.empty()) {
    // With no second line, the cells below the first must still be blank.
    EXPECT_EQ(t.textAt(5, 50, 20), std::string(20, ' '));
  } else {
    EXPECT_EQ(t.textAt(5, 50, second.size()), second);
    EXPECT_EQ(t.backgroundAt(5, 50), 7);
  }
  EXPECT_DOUBLE_EQ(t.seconds(), r.seconds);
}

INSTANTIATE_TEST_SUITE_P(
    NineRetorts, RefuseAutomaticPlayer,
    ::testing::Values(Retort{1, "I'll trade myself, thanks!", "", 3.5},
                      Retort{2, "Mind your own business!", "", 3.5},
                      Retort{3, "Trying to cheat, huh?!", "Get lost!", 5.1},
                      Retort{4, "When it comes to money,", "you'll try anything!", 3.5},
                      Retort{5, "Your attitude about MY", "trading needs changing!", 3.5},
                      Retort{6, "I think I can handle my", "own affairs, thanks!", 3.5},
                      Retort{7, "Do you want me to take", "you to court for cheating?", 3.5},
                      Retort{8, "Get your filthy hands off", "my stock certificates!", 3.5},
                      Retort{9, "Your masquerade of me did", "not work. Don't try again!", 3.5}));

TEST(RefuseAutomaticPlayer, GetLostComesAfterItsOwnPause) {
  TradingGame t;
  t.console.randomSource().setState(test::randomStateDrawing(3, 9));
  trading::refuseAutomaticPlayer(t.game);
  auto first = t.shownAt(4, 50, "Trying to cheat, huh?!");
  ASSERT_TRUE(first);
  // The final screen holds both lines, so only the earlier shot can prove that the second one was
  // held back.
  EXPECT_NE(t.textOf(t.shot(*first), 5, 50, 9), "Get lost!");
  EXPECT_DOUBLE_EQ(t.secondsShown(*first), 1.6);
  auto second = t.shownAt(5, 50, "Get lost!");
  ASSERT_TRUE(second);
  EXPECT_DOUBLE_EQ(t.secondsShown(*second), 3.5);
}

TEST(RoundLotWarning, TwoLinesInWhiteOnRedForTwoSeconds) {
  TradingGame t;
  trading::roundLotWarning(t.game);
  EXPECT_EQ(t.textAt(6, 49, 28), "You must trade in round lots");
  EXPECT_EQ(t.textAt(8, 49, 14), "of ten shares.");
  // Row 7 between the two lines must stay empty.
  EXPECT_EQ(t.textAt(7, 49, 28), std::string(28, ' '));
  EXPECT_EQ(t.foregroundAt(6, 49), 15);
  EXPECT_EQ(t.backgroundAt(8, 49), 4);
  // The warning must leave the console's colours at 7 on 1, or later text would be printed in
  // white on red.
  EXPECT_EQ(t.console.foreground(), 7);
  EXPECT_EQ(t.console.background(), 1);
  EXPECT_DOUBLE_EQ(t.seconds(), 2.0);
}

TEST(RoundLotWarning, AKeyEndsItEarly) {
  TradingGame t;
  // The key comes at half a second, well inside the two-second pause, so the clock must stop at
  // 0.5.
  t.terminal.pressAt(0.5, "x");
  trading::roundLotWarning(t.game);
  EXPECT_DOUBLE_EQ(t.seconds(), 0.5);
}

}  // namespace
}  // namespace bourse
