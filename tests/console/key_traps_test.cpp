// The console's key traps (a handler run at the next poll for its key) and its pauses, which a
// key ends early.
#include <gtest/gtest.h>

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

TEST(Traps, APressDuringAPauseEndsItAndRunsTheHandler) {
  TestGame t;
  int runs = 0;
  t.console.onKey(5, [&] { ++runs; });
  t.console.keyTrapOn(5);
  t.terminal.pressAt(0.5, keys::kF5);
  t.console.pause(2);
  EXPECT_EQ(t.clock.monotonicMicros(), 500'000);
  EXPECT_EQ(runs, 1);
}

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
