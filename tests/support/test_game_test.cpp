/*
 * Tests the test game itself: that it refuses questions about screens or waits it did not keep,
 * that kept ones carry the right order and times, and that the holding helpers write the expected
 * figures. Time is virtual, so the pauses can be checked exactly.
 */
#include "support/test_game.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace bourse::test {
namespace {

// A game that keeps no screens cannot say "never shown": asking it fails instead of passing.
TEST(TestGame, ReadingPastScreensOrWaitsItDidNotKeepFails) {
  TestGame light;
  light.console.printText("gone", true);
  light.console.pause(1);
  // Nothing is kept although a text was printed and a pause made, so a search could only answer
  // "not found"; the calls below must throw instead.
  EXPECT_TRUE(light.terminal.shots.empty());
  EXPECT_THROW(light.everShown("gone"), std::logic_error);
  EXPECT_THROW(light.lastShown("gone"), std::logic_error);
  EXPECT_THROW(light.shownTextAt(0, 1, 1, 4), std::logic_error);
  EXPECT_THROW(light.pauses(), std::logic_error);

  TestGame screens(Keep::Screens);
  // Keeping screens does not include keeping waits.
  EXPECT_THROW(screens.lastRead(), std::logic_error);
}

TEST(TestGame, KeepsTheScreensAndWaitsItIsAskedFor) {
  TestGame t(Keep::ScreensAndWaits);
  t.console.printText("first", true);
  t.console.pause(2);
  t.console.clearScreen();
  t.console.printText("second", true);
  t.console.pause(0.5);
  EXPECT_EQ(t.firstShown("first"), 0);
  EXPECT_EQ(t.lastShown("second"), 1);
  EXPECT_EQ(t.firstShown("third"), -1);
  EXPECT_EQ(t.shownAt(1, 1, "second"), 1u);
  EXPECT_EQ(t.shownTextAt(0, 1, 1, 5), "first");
  // Shot 0 stood from the first pause until the second screen replaced it.
  EXPECT_DOUBLE_EQ(t.secondsShown(0), 2.0);
  ASSERT_EQ(t.pauses().size(), 2u);
  EXPECT_TRUE(t.pauseOf(0.5).has("second"));
  EXPECT_FALSE(t.pauseOf(2).has("second"));
  EXPECT_DOUBLE_EQ(t.seconds(), 2.5);
}

TEST(TestGame, HoldingsAreWrittenIntoThePlayersBooks) {
  TestGame t;
  t.setUpSimpleGame();
  GameState& s = t.state();
  holdLong(s, 4, 2, 100, 30, 1500);
  EXPECT_EQ(s.shares(4, 2), 100);
  EXPECT_EQ(s.averagePrice(4, 2), 30);
  EXPECT_EQ(s.marginDebt(4, 2), 1500);
  EXPECT_EQ(s.shares(4, 1), 0);

  holdShort(s, 6, 1, 10, 40);       // half the proceeds of the sale
  holdShort(s, 7, 1, 10, 40, 100);  // as given
  EXPECT_EQ(s.shares(6, 1), -10);
  EXPECT_EQ(s.positionShortCredit(6, 1), 200);
  EXPECT_EQ(s.positionShortCredit(7, 1), 100);
  // The two credits add up for the player: 200 + 100.
  EXPECT_EQ(s.shortCredit[1], 300);
  EXPECT_EQ(s.shortCredit[2], 0);
}

}  // namespace
}  // namespace bourse::test
