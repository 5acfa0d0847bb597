#include "support/year_watch.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "console/scripted_terminal.hpp"

namespace bourse::test {
namespace {

// A stand-in for the main loop and the year end: the main screen waits with F5 armed, the year
// end moves the year on and waits with the action keys off.
class Watched : public ::testing::Test {
 protected:
  VirtualClock clock;
  ScriptedTerminal scripted{clock};
  YearEndWatch terminal{scripted};
  Console console{terminal, clock};
  GameState state;
  std::vector<int> yearsDumped;

  void SetUp() override {
    terminal.watch(console, state, [&](const GameState& s) { yearsDumped.push_back(s.year); });
    console.onKey(5, [] {});
  }
  void mainScreenWait() {
    console.keyTrapOn(5);
    scripted.type("k");
    console.waitKey();
  }
  void yearEnd() {
    console.keyTrapOff(5);
    ++state.year;
    scripted.type("k");
    console.waitKey();  // "Press any Key." during the year end
    console.pause(2);
  }
};

TEST_F(Watched, OneDumpAtTheFirstMainScreenWaitOfEachNewYear) {
  state.year = 1;
  mainScreenWait();
  mainScreenWait();
  EXPECT_TRUE(yearsDumped.empty());
  yearEnd();
  EXPECT_TRUE(yearsDumped.empty());
  mainScreenWait();
  mainScreenWait();
  EXPECT_EQ(yearsDumped, std::vector<int>{2});
  yearEnd();
  yearEnd();
  mainScreenWait();
  EXPECT_EQ(yearsDumped, (std::vector<int>{2, 4}));
}

TEST_F(Watched, WaitsBeforeTheGameStartsAreNotYearEnds) {
  // The set-up dialogue reads keys with the action keys off and the year still 0.
  scripted.type("x");
  console.waitKey();
  state.year = 1;
  mainScreenWait();
  EXPECT_TRUE(yearsDumped.empty());
}

}  // namespace
}  // namespace bourse::test
