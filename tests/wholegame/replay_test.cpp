// The same seed and the same keys make the same game; F8 in the middle of a year end asks the
// question and, declined, leaves the game exactly as it would have been.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/scripted_terminal.hpp"
#include "support/state_json.hpp"
#include "support/test_game.hpp"
#include "wholegame/game_player.hpp"
#include "wholegame/play.hpp"

namespace bourse::test {
namespace {

const std::string kTwoPlayersSixYears = "2\nAnn\nBob\nn\n6\n\n500\n";

// Ann and Bob trade through a six-year game and stop at the end (no extension).
struct TradersGame {
  explicit TradersGame(double seed) : seed(seed) {
    player.typeAhead(kTwoPlayersSixYears);
    player.planTrades = [this](const GameState& s) { return traders.plan(s); };
    player.atMainScreen = [this](const GameState& s) { traders.runChecks(s); };
    player.extensionAnswers = {"0\n"};
  }
  Ending play() { return playFromStart(test.game, seed); }
  std::string json() { return stateToJson(test.state()); }

  double seed;
  TestGame test;
  GamePlayer player{test.console, test.state(), test.terminal};
  TwoTraders traders;
};

TEST(Replay, TheSameSeedAndAnswersGiveTheSameGameTwice) {
  TradersGame first(4711), second(4711);
  ASSERT_EQ(first.play(), Ending::Quit);
  ASSERT_EQ(second.play(), Ending::Quit);
  EXPECT_EQ(first.player.keyLog, second.player.keyLog);
  EXPECT_EQ(first.json(), second.json());
  EXPECT_EQ(first.test.state().year, 7);
}

TEST(Replay, TheKeysOfAGameTypedAsOneScriptPlayItAgain) {
  TradersGame played(4711);
  ASSERT_EQ(played.play(), Ending::Quit);

  // Every key typed at once, before the start: the game takes them only as it asks.
  TestGame replay;
  replay.type(played.player.keyLog);
  EXPECT_EQ(playFromStart(replay.game, 4711), Ending::Quit) << replay.terminal.shownScreenText();
  EXPECT_EQ(stateToJson(replay.state()), played.json());
}

TEST(Replay, AnotherSeedGivesAnotherGame) {
  TradersGame one(4711), other(4712);
  ASSERT_EQ(one.play(), Ending::Quit);
  ASSERT_EQ(other.play(), Ending::Quit);
  EXPECT_NE(one.json(), other.json());
  EXPECT_NE(one.test.state().price(1), other.test.state().price(1));
}

// F8 pressed some seconds after F5 of year 3: the quit question comes while the year end of year
// 4 is under way, before its "Press any Key.".
void pressQuitDuringThirdYearEnd(TradersGame& game, double secondsAfterF5 = 4) {
  game.player.atF5 = [&game, secondsAfterF5](const GameState& s) {
    if (s.year != 3) return;
    const double now = game.test.clock.monotonicMicros() / 1e6;
    game.test.terminal.pressAt(now + secondsAfterF5, parseKeyScript("<F8>").front());
  };
}

// From the pause before the year end through the news, the price moves and the later steps.
class QuitDeclined : public ::testing::TestWithParam<double> {};

TEST_P(QuitDeclined, TheYearEndGoesOnAndTheGameIsUnchanged) {
  TradersGame plain(4711), interrupted(4711);
  pressQuitDuringThirdYearEnd(interrupted, GetParam());
  interrupted.player.quitAnswers = {"n"};
  ASSERT_EQ(plain.play(), Ending::Quit);
  ASSERT_EQ(interrupted.play(), Ending::Quit);

  ASSERT_EQ(interrupted.player.yearAtQuitQuestion.size(), 1u);
  EXPECT_EQ(interrupted.player.pressAnyKeyWaitsBeforeQuit[0], 2);
  EXPECT_TRUE(interrupted.player.unknownWaits.empty()) << interrupted.player.unknownWaits.front();
  EXPECT_EQ(interrupted.player.pressAnyKeyWaits, plain.player.pressAnyKeyWaits);
  EXPECT_EQ(interrupted.json(), plain.json());
}

INSTANTIATE_TEST_SUITE_P(SecondsAfterF5, QuitDeclined,
                         ::testing::Values(1.0, 4.0, 9.0, 15.0, 30.0));

TEST(QuitDuringYearEnd, TheQuestionComesAfterTheYearHasMovedOn) {
  TradersGame interrupted(4711);
  pressQuitDuringThirdYearEnd(interrupted);
  interrupted.player.quitAnswers = {"n"};
  ASSERT_EQ(interrupted.play(), Ending::Quit);
  ASSERT_EQ(interrupted.player.yearAtQuitQuestion.size(), 1u);
  EXPECT_EQ(interrupted.player.yearAtQuitQuestion[0], 4);
  EXPECT_EQ(interrupted.player.pressAnyKeyWaitsBeforeQuit[0], 2);
}

TEST(QuitDuringYearEnd, ConfirmedTheProgramEndsThere) {
  TradersGame game(4711);
  pressQuitDuringThirdYearEnd(game);
  game.player.quitAnswers = {"y"};
  EXPECT_EQ(game.play(), Ending::Quit);
  ASSERT_EQ(game.player.yearAtQuitQuestion.size(), 1u);
  EXPECT_EQ(game.test.state().year, 4);
  EXPECT_EQ(game.player.pressAnyKeyWaits, 2);
  EXPECT_TRUE(game.player.winnerScreens.empty());
}

}  // namespace
}  // namespace bourse::test
