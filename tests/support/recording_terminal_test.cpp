/*
 * Runs a real console on the recording terminal under a virtual clock, so pauses take exact times
 * and can be compared without tolerance for a real clock. One test covers shots and their
 * durations, the other the waits kept once the console is watched.
 */
#include "support/recording_terminal.hpp"

#include <gtest/gtest.h>

namespace bourse::test {
namespace {

// The order of the members matters: the terminal refers to the clock, and the console to both.
struct Recorded {
  VirtualClock clock;
  RecordingTerminal terminal{clock};
  Console console{terminal, clock};
};

TEST(RecordingTerminal, KeepsEachScreenShownWithItsMomentAndHowLongItStood) {
  Recorded r;
  r.console.printText("first", true);
  r.console.pause(2);
  r.console.clearScreen();
  r.console.printText("second", true);
  r.console.pause(0.5);
  // Only the two pauses presented a screen; printing and clearing added no shots.
  ASSERT_EQ(r.terminal.shots.size(), 2u);
  EXPECT_EQ(r.terminal.shots[0].atMicros, 0);
  EXPECT_EQ(r.terminal.shots[1].atMicros, 2'000'000);
  EXPECT_EQ(r.terminal.firstShotWith("second"), 1u);
  EXPECT_EQ(r.terminal.firstShotWith(1, 1, "first"), 0u);
  EXPECT_FALSE(r.terminal.firstShotWith("third"));
  EXPECT_DOUBLE_EQ(r.terminal.secondsShown(0), 2.0);
  // The clock now stands at 2.5 seconds and the last shot began at 2.0.
  EXPECT_DOUBLE_EQ(r.terminal.secondsShown(1), 0.5);
  EXPECT_EQ(r.terminal.shots[0].text().substr(0, 6), "first\n");
}

TEST(RecordingTerminal, AWatchedConsoleGivesEveryWaitTheScreenAsDrawnEvenWithoutAPresent) {
  Recorded r;
  EXPECT_EQ(r.console.pollKey(), "");
  EXPECT_TRUE(r.terminal.waits.empty());  // not watching yet
  r.terminal.watch(r.console);
  r.console.printText("drawn, not shown", true);
  r.terminal.type("k");
  EXPECT_EQ(r.console.pollKey(), "k");  // a poll presents nothing
  EXPECT_TRUE(r.terminal.shots.empty());
  // One wait, not two: the poll made before watch left none.
  ASSERT_EQ(r.terminal.waits.size(), 1u);
  EXPECT_EQ(r.terminal.waits[0].kind, WaitKind::Read);
  EXPECT_EQ(r.terminal.waits[0].timeoutMicros, 0);
  EXPECT_TRUE(r.terminal.waits[0].has("drawn, not shown"));
  EXPECT_EQ(r.terminal.waits[0].textAt(1, 1, 5), "drawn");
}

}  // namespace
}  // namespace bourse::test
