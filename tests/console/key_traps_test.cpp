// The console's key traps (a handler run at the next poll for its key) and its pauses, which a
// key ends early.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "console/keys.hpp"
#include "support/test_game.hpp"

namespace bourse {
namespace {

using test::TestGame;

TEST(Traps, APendingPressIsForgottenWhenItsTrapIsSwitchedOff) {
  TestGame t;
  int runs = 0;
  t.console.onKey(4, [&] {
    ++runs;
    // A second press while the handler runs is marked pending; switching the trap off forgets it.
    t.type("<F4>");
    EXPECT_EQ(t.console.pollKey(), "");
    t.console.keyTrapOff(4);
    t.console.keyTrapOn(4);
  });
  t.console.keyTrapOn(4);
  t.type("<F4>");
  EXPECT_EQ(t.console.pollKey(), "");  // the press is taken and its handler runs
  EXPECT_EQ(runs, 1);
  t.type("x");
  EXPECT_EQ(t.console.pollKey(), "x");
  t.console.pollEvents();
  EXPECT_EQ(runs, 1);
}

TEST(Traps, HandlerRunsOnlyAtAPollAndOnlyOnce) {
  TestGame t;
  int runs = 0;
  t.console.onKey(1, [&] { ++runs; });
  t.console.keyTrapOn(1);
  t.type("<F1>");
  EXPECT_EQ(t.console.pollKey(), "");  // the press is taken and marked, its handler runs
  EXPECT_EQ(runs, 1);
  t.console.pollEvents();
  EXPECT_EQ(runs, 1);
}

TEST(Traps, AKeyWithoutATrapStaysInTheBufferForTheNextRead) {
  TestGame t;
  int runs = 0;
  t.console.onKey(12, [&] { ++runs; });  // bound but never switched on
  t.type("<F12>");
  EXPECT_EQ(t.console.waitKey(), keys::kF12);
  EXPECT_EQ(runs, 0);
}

// A trapped key pressed during a pause runs its handler at once (the quit question, say, which
// the players take their time to decline); the pause then goes on for the time it had left when
// the key was pressed, with the screen the handler drew over put back, and a key still ends it.
struct TrapInPause {
  double pause;
  double pressedAt;
  double handlerTakes;
  std::optional<double> keyAt;  // an ordinary key after the handler
  double endsAt;
  bool endedByKey;
};

class TrapDuringPause : public ::testing::TestWithParam<TrapInPause> {};

TEST_P(TrapDuringPause, RunsTheHandlerAndThePauseGoesOnForTheTimeItHadLeft) {
  const TrapInPause& c = GetParam();
  TestGame t(test::Keep::Screens);
  t.console.printText("The message");
  int runs = 0;
  t.console.onKey(8, [&] {
    ++runs;
    const Console::SavedScreen covered = t.console.saveScreen();
    t.console.clearScreen();
    t.console.printText("Do you really want to quit?");
    t.console.present();
    t.clock.advance(std::llround(c.handlerTakes * 1e6));
    t.console.restoreScreen(covered);
  });
  t.console.keyTrapOn(8);
  t.terminal.pressAt(c.pressedAt, keys::kF8);
  if (c.keyAt) t.terminal.pressAt(*c.keyAt, "x");
  const bool ended = t.console.pause(c.pause);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(t.seconds(), c.endsAt);
  EXPECT_EQ(ended, c.endedByKey);
  // The pause's screen is shown again after the question.
  const int question = t.firstShown("Do you really want to quit?");
  ASSERT_GE(question, 0);
  EXPECT_GE(t.lastShown("The message"), question + 1);
}

INSTANTIATE_TEST_SUITE_P(Traps, TrapDuringPause,
                         ::testing::Values(TrapInPause{2, 0.5, 0, std::nullopt, 2, false},
                                           TrapInPause{2, 0.5, 10, std::nullopt, 12, false},
                                           TrapInPause{15, 14, 3, std::nullopt, 18, false},
                                           TrapInPause{9, 1, 4, 6, 6, true},
                                           TrapInPause{1.5, 0, 2, std::nullopt, 3.5, false}));

TEST(Traps, AHandlerIsNotEnteredAgainWhileItRuns) {
  TestGame t;
  int depth = 0;
  int deepest = 0;
  int runs = 0;
  t.console.onKey(2, [&] {
    ++runs;
    ++depth;
    deepest = std::max(deepest, depth);
    if (runs == 1) {
      t.type("<F2>a");
      EXPECT_EQ(t.console.waitKey(), "a");  // the second F2 waits until this one has returned
    }
    --depth;
  });
  t.console.keyTrapOn(2);
  t.type("<F2>");
  t.console.pollKey();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(deepest, 1);
}

TEST(Pauses, AKeyPressedMidwayEndsThePauseThenAndIsConsumed) {
  TestGame t;
  t.terminal.pressAt(1.25, "k");
  t.console.pause(3);
  EXPECT_EQ(t.clock.monotonicMicros(), 1'250'000);
  t.type("z");
  EXPECT_EQ(t.console.pollKey(), "z");
}

TEST(Pauses, TheScreenIsShownBeforeThePause) {
  TestGame t;
  t.console.printText("frame one");
  const int before = t.terminal.presentCount();
  t.console.pause(1);
  EXPECT_GT(t.terminal.presentCount(), before);
  EXPECT_EQ(t.terminal.shownScreen().rowText(1).substr(0, 9), "frame one");
}

}  // namespace
}  // namespace bourse
