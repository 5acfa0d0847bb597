// Who trades by himself: the computer player and the fund investors, asked of the state alone.
#include <gtest/gtest.h>

#include "state/state.hpp"
#include "support/test_game.hpp"

namespace bourse {
namespace {

using test::TestGame;

TEST(PlayerKinds, TheComputerIsTheLastPlayerWithALevelAndFundInvestorsGoByName) {
  struct Case {
    const char* name;
    int player;
    double level;
    bool computer;
    int fund;
  };
  const Case cases[] = {
      {"Fast", 1, 0, false, 38}, {"Safe", 2, 0, false, 39}, {"Income", 1, 0, false, 40},
      {"fast", 1, 0, false, 0},  {"Safe ", 1, 0, false, 0}, {"Incomes", 1, 0, false, 0},
      {"Robo", 3, 4, true, 0},   // the last player with a level
      {"Robo", 3, -2, true, 0},  // a negative level typed at the set-up still makes a computer
      {"Robo", 3, 0, false, 0},  // a level of 0 is a human
      {"Ann", 1, 2, false, 0},   // a level on a player who is not the last does not count
      {"Fast", 3, 5, true, 38},  // both at once: automatic either way
  };
  for (const Case& c : cases) {
    TestGame t;
    t.setUpSimpleGame(3);
    t.state().playerName[c.player] = c.name;
    t.state().computerLevel[c.player] = c.level;
    const GameState& s = t.state();
    EXPECT_EQ(isComputerPlayer(s, c.player), c.computer) << c.name << " as player " << c.player;
    EXPECT_EQ(fundOf(s, c.player), c.fund) << c.name << " as player " << c.player;
    EXPECT_EQ(isFundInvestor(s, c.player), c.fund != 0) << c.name;
    EXPECT_EQ(isAutomaticPlayer(s, c.player), c.computer || c.fund != 0) << c.name;
  }
}

TEST(PlayerKinds, NoPlayerNumberOutsideOneToSixIsAnyKind) {
  TestGame t;
  t.setUpSimpleGame(6);
  t.state().computerLevel[6] = 3;
  for (int player : {0, -1, 7, 100}) {
    EXPECT_FALSE(isComputerPlayer(t.state(), player)) << player;
    EXPECT_EQ(fundOf(t.state(), player), 0) << player;
    EXPECT_FALSE(isAutomaticPlayer(t.state(), player)) << player;
  }
}

}  // namespace
}  // namespace bourse
