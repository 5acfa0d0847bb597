#include "console/console.hpp"

#include <gtest/gtest.h>

#include "support/test_game.hpp"

namespace bourse {
namespace {

using test::TestGame;

TEST(Console, TrappedKeyRunsItsHandlerAtTheNextPollAndNotBefore) {
  TestGame t;
  int runs = 0;
  t.console.onKey(2, [&] { ++runs; });
  t.console.keyTrapOn(2);
  t.type("<F2>x");
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(t.console.pollKey(), "");  // F2 taken: its handler runs, x waits behind it
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(t.console.pollKey(), "x");
  EXPECT_EQ(runs, 1);
}

TEST(Console, KeysTypedBehindATrappedPressGoToItsHandler) {
  TestGame t;
  std::string answered;
  t.console.onKey(2, [&] { answered = t.console.waitKey(); });
  t.console.onKey(3, [&] { answered += "+F3"; });
  t.console.keyTrapOn(2);
  t.console.keyTrapOn(3);
  t.type("<F2>x<F3>y");
  EXPECT_EQ(t.console.pollKey(), "");
  EXPECT_EQ(answered, "x");  // the action the key started read the key typed after it
  EXPECT_EQ(t.console.pollKey(), "");
  EXPECT_EQ(answered, "x+F3");
  EXPECT_EQ(t.console.pollKey(), "y");
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
}

TEST(Console, KeyWithItsTrapOffReachesTheKeyboard) {
  TestGame t;
  int runs = 0;
  t.console.onKey(2, [&] { ++runs; });
  t.console.keyTrapOn(2);
  t.console.keyTrapOff(2);
  t.type("<F2>");
  EXPECT_EQ(t.console.pollKey(), keys::kF2);
  EXPECT_EQ(runs, 0);
}

TEST(Console, PauseEndsAtOnceOnAWaitingKeyAndConsumesIt) {
  TestGame t;
  t.terminal.pressAt(0, "k");
  t.console.pause(2);
  EXPECT_EQ(t.clock.monotonicMicros(), 0);
  EXPECT_EQ(t.console.pollKey(), "");
}

TEST(Console, PauseRunsItsFullLengthWithoutKeys) {
  TestGame t;
  t.type("a");  // an answer for a later read: the pause does not take it
  t.console.pause(2);
  EXPECT_EQ(t.clock.monotonicMicros(), 2'000'000);
  EXPECT_EQ(t.console.pollKey(), "a");
}

// A wait that polls for ever on a clock that never moves ends the run with a failure that names
// the wait and shows the screen, instead of hanging the test.
TEST(ScriptedTerminal, PollingWithoutTheClockMovingEndsTheRunNamingTheWait) {
  TestGame t;
  t.console.printText("Waiting here", true);
  t.console.present();
  const int limit = ScriptedTerminal::kStillReadLimit;
  for (int i = 1; i < limit; ++i) ASSERT_FALSE(t.terminal.readKey(0, WaitKind::Pause));
  try {
    t.terminal.readKey(0, WaitKind::Pause);
    FAIL() << "no failure after " << limit << " empty polls";
  } catch (const ScriptStalled& stalled) {
    const std::string what = stalled.what();
    EXPECT_NE(what.find("a pause"), std::string::npos) << what;
    EXPECT_NE(what.find("Waiting here"), std::string::npos) << what;
  }
}

TEST(ScriptedTerminal, PollsBetweenWhichTimePassesOrKeysArriveAreProgress) {
  TestGame t;
  const int limit = ScriptedTerminal::kStillReadLimit;
  for (int i = 0; i < 2 * limit; ++i) {
    ASSERT_FALSE(t.terminal.readKey(0, WaitKind::Read));
    if (i % 1000 == 999) {
      t.clock.advance(1);
    }
  }
  for (int i = 0; i < 2 * limit; ++i) {
    ASSERT_FALSE(t.terminal.readKey(0, WaitKind::Read));
    if (i % 1000 == 999) {
      t.type("k");
      ASSERT_EQ(t.terminal.readKey(0, WaitKind::Read), "k");
    }
  }
  for (int i = 0; i < 2 * limit; ++i) {
    ASSERT_FALSE(t.terminal.readKey(0, WaitKind::Pause));
    if (i % 1000 == 999) {
      ASSERT_FALSE(t.terminal.readKey(1, WaitKind::Pause));
    }
  }
}

TEST(Console, EmptyLineGivesZeroAndCommaAsksAgain) {
  TestGame t;
  t.type("\n12,5\n7\n");
  EXPECT_EQ(t.console.inputNumber("How many"), 0.0);
  EXPECT_EQ(t.console.inputNumber("How many"), 7.0);
  EXPECT_NE(t.terminal.shownScreenText().find("Redo from start"), std::string::npos);
}

TEST(Console, EightyCharactersOnTheLastRowDoNotScroll) {
  TestGame t;
  t.console.locate(1, 1);
  t.console.printText("top");
  t.console.locate(43, 1);
  t.console.printText(std::string(80, 'x'));
  EXPECT_EQ(t.textAt(1, 1, 3), "top");
  EXPECT_EQ(t.textAt(43, 80, 1), "x");
}

// Keys pressed at a moment already past are dropped as typed ahead; the typed answers count as
// arriving when they are read, and a key still to come is kept.
TEST(Console, DroppingTypedAheadForgetsOnlyTheKeysAlreadyPressed) {
  TestGame t;
  t.terminal.pressAt(0.5, "early");
  t.terminal.pressAt(5, "late");
  t.type("typed");
  t.clock.advance(1'000'000);
  t.console.dropTypedAhead();
  EXPECT_EQ(t.terminal.droppedCount(), 1);
  EXPECT_EQ(t.console.waitKey(), "t");
  EXPECT_TRUE(t.console.pause(10));  // "late" was still to come: it ends a later wait
  EXPECT_EQ(t.clock.monotonicMicros(), 5'000'000);
}

TEST(Console, APauseTellsWhetherAKeyEndedIt) {
  TestGame t;
  EXPECT_FALSE(t.console.pause(1));
  t.terminal.pressAt(1.5, "x");
  EXPECT_TRUE(t.console.pause(2));
  EXPECT_EQ(t.clock.monotonicMicros(), 1'500'000);
}

TEST(Console, TheScreenComesBackAsItWasSaved) {
  TestGame t;
  t.console.locate(5, 10);
  t.console.setColor(14, 2);
  t.console.printText("before");
  const Console::SavedScreen saved = t.console.saveScreen();
  t.console.setTextMode(40, 25);
  t.console.setColor(7, 4);
  t.console.printText("over it");
  t.console.restoreScreen(saved);
  EXPECT_EQ(t.console.columns(), 80);
  EXPECT_EQ(t.textAt(5, 10, 6), "before");
  EXPECT_EQ(t.console.cursorRow(), 5);
  EXPECT_EQ(t.console.cursorColumn(), 16);
  EXPECT_EQ(t.console.foreground(), 14);
  EXPECT_EQ(t.console.background(), 2);
}

TEST(Console, AScrollOfTheWholeScreenIsCountedUntilItIsCleared) {
  TestGame t;
  t.console.locate(43, 1);
  t.console.printText("x", true);
  EXPECT_EQ(t.console.scrollCount(), 1);
  t.console.clearScreen();
  EXPECT_EQ(t.console.scrollCount(), 0);
}

}  // namespace
}  // namespace bourse
