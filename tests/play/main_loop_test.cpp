#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/keys.hpp"
#include "play/play.hpp"
#include "screen/screen.hpp"
#include "support/recording_terminal.hpp"
#include "support/test_game.hpp"

namespace bourse {
namespace {

using play::ActionKey;
using test::TestGame;

// A key table like the game's, whose actions only write down that they ran; a test replaces
// the actions it needs.
struct StandInKeys {
  std::vector<std::string> log;
  std::vector<ActionKey> table;

  StandInKeys() {
    for (const ActionKey& key : play::actionKeys()) {
      const int number = key.key;
      table.push_back({number, key.label,
                       [this, number](Game&) { log.push_back("F" + std::to_string(number)); },
                       key.holdsActionKeys, key.character});
    }
  }
  void replace(int key, std::function<void(Game&)> action) {
    table[static_cast<std::size_t>(key - 1)].action = std::move(action);
  }
};

// The key bar shows F1 to F8 in their order, each label naming its own key; the help key has
// no word of its own there.
TEST(MainLoop, TheKeyBarShowsTheTablesFunctionKeysInTheirOrder) {
  const auto table = play::actionKeys();
  const auto labels = play::keyBarLabels();
  ASSERT_EQ(labels.size(), 8u);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(table[i].key, static_cast<int>(i) + 1) << labels[i];
    EXPECT_EQ(table[i].label, labels[i]);
    EXPECT_TRUE(labels[i].starts_with("F" + std::to_string(i + 1) + "-")) << labels[i];
  }
  ASSERT_EQ(table.size(), 9u);
  EXPECT_EQ(table[8].key, 9);
  EXPECT_EQ(table[8].character, '?');
  EXPECT_TRUE(table[8].label.empty());
  EXPECT_TRUE(table[8].holdsActionKeys);
}

// Which of the traps 1 to 8 and 31 are on, as a text such as "11111111 1".
std::string trapStates(const Console& console) {
  std::string states;
  // Key n gives character n - 1, so "00000001 0" reads as trap 8 on, traps 1 to 7 off and trap 31
  // off.
  for (int key = 1; key <= 8; ++key) states += console.keyTrapIsOn(key) ? '1' : '0';
  states += ' ';
  states += console.keyTrapIsOn(31) ? '1' : '0';
  return states;
}

// --- Ordinary keys -----------------------------------------------------------------------------

class OrdinaryKey : public ::testing::TestWithParam<std::string> {};

TEST_P(OrdinaryKey, OnlyRedrawsTheMainScreen) {
  TestGame t;
  t.setUpSimpleGame();
  StandInKeys keys;
  play::armActionKeys(t.game, keys.table);
  // The key arrives after the first drawing, together with a price change that only a redraw
  // can show.
  bool given = false;
  // The loop asks here each time it needs a key. The first call changes the price and hands over
  // the key under test; the second has nothing to give, which ends the loop with ScriptExhausted.
  t.terminal.setAnswerSource([&]() -> std::optional<std::string> {
    if (given) return std::nullopt;
    given = true;
    // The old price is already on the screen, so the first drawing came before the key.
    EXPECT_EQ(t.textAt(2, 40, 4), "  50");
    t.state().price(1) = 77;
    return GetParam();
  });
  EXPECT_THROW(play::mainLoop(t.game), ScriptExhausted);
  EXPECT_TRUE(given);
  EXPECT_EQ(t.textAt(2, 40, 4), "  77");
  EXPECT_TRUE(keys.log.empty());
  EXPECT_EQ(t.state().redrawFlag, 0);
  EXPECT_EQ(t.state().cash[1], 5000);
  // Trap 31 is still off, as no action ran; the tests below that check it after an action of F1 to
  // F7 find it on.
  EXPECT_EQ(trapStates(t.console), "11111111 0");
}

INSTANTIATE_TEST_SUITE_P(MainLoop, OrdinaryKey,
                         ::testing::Values("a", keys::kEnter, keys::kUp, keys::kEscape,
                                           keys::kF10));

// --- F1 to F7 ----------------------------------------------------------------------------------

class ActionKeyPress : public ::testing::TestWithParam<int> {};

TEST_P(ActionKeyPress, RunsItsActionWithTheOtherActionKeysOffThenRedraws) {
  const int key = GetParam();
  TestGame t;
  t.setUpSimpleGame();
  StandInKeys keys;
  std::string trapsDuringAction;
  // The action notes the traps while it is running, since the loop has armed them again by the
  // time mainLoop ends, and changes a price so that a later redraw can be told from the first
  // drawing.
  keys.replace(key, [&](Game& game) {
    keys.log.push_back("ran");
    trapsDuringAction = trapStates(game.console);
    game.state.price(1) = 77;
  });
  play::armActionKeys(t.game, keys.table);
  t.terminal.typeKey(keys::functionKey(key));
  EXPECT_THROW(play::mainLoop(t.game), ScriptExhausted);
  EXPECT_EQ(keys.log, std::vector<std::string>{"ran"});
  EXPECT_EQ(trapsDuringAction, "00000001 0");  // F8 alone stays armed
  EXPECT_EQ(trapStates(t.console), "11111111 1");
  EXPECT_EQ(t.textAt(2, 40, 4), "  77");  // redrawn after the action
  EXPECT_EQ(t.state().redrawFlag, 0);
}

// Range leaves out its upper end, so the keys are 1 to 7. F8 is tested separately below.
INSTANTIATE_TEST_SUITE_P(MainLoop, ActionKeyPress, ::testing::Range(1, 8));

// The game's own F5: with nobody automatic to trade, two seconds pass on the main screen before
// the year end draws the new year and shows its news.
TEST(MainLoop, F5WaitsTwoSecondsBeforeTheYearEnd) {
  TestGame t(test::Keep::ScreensAndWaits);
  t.setUpSimpleGame();
  Game& game = t.game;
  test::RecordingTerminal& terminal = t.terminal;
  play::armActionKeys(game);
  terminal.typeKey(keys::kF5);
  EXPECT_THROW(play::mainLoop(game), ScriptExhausted);  // at the year end's "Press any Key."

  ASSERT_EQ(game.state.year, 2);
  const auto news = std::find_if(terminal.waits.begin(), terminal.waits.end(),
                                 [](const auto& wait) { return wait.has("News"); });
  ASSERT_NE(news, terminal.waits.end());
  EXPECT_EQ(news->atMicros, 2'000'000);
  // The two seconds are one pause, on the main screen.
  const auto pause = std::find_if(terminal.waits.begin(), news, [](const auto& wait) {
    return wait.kind == WaitKind::Pause && wait.timeoutMicros > 0;
  });
  ASSERT_NE(pause, news);
  EXPECT_EQ(pause->atMicros, 0);
  EXPECT_EQ(pause->timeoutMicros, 2'000'000);
  EXPECT_TRUE(pause->has("F1-Port"));
}

// A level-6 computer holding a hundred million million shares, with short power to spare that
// its single-precision sums cannot see spent: its short sales stop at their bound, and the
// year end takes minutes of the clock, not a day.
TEST(MainLoop, F5WithAHugeComputerAccountEndsWithinMinutes) {
  TestGame t;
  t.setUpSimpleGame();
  GameState& s = t.state();
  constexpr int kComputer = 2;
  s.playerName[kComputer] = "Boy Wonder";
  s.computerLevel[kComputer] = 6;
  for (int stock = 2; stock <= 10; ++stock) s.outlook(stock) = -2;
  s.shares(1, kComputer) = 1e14;
  s.averagePrice(1, kComputer) = 50;
  s.cash[kComputer] = 1500.25;
  updateNetAssets(s);
  play::armActionKeys(t.game);
  t.terminal.setAnswerSource([] { return std::optional<std::string>(" "); });
  t.type("<F5>");
  int mainScreens = 0;
  EXPECT_THROW(play::mainLoop(t.game,
                              [&](Game&) {
                                if (++mainScreens == 2) throw ScriptExhausted("the new year");
                              }),
               ScriptExhausted);

  ASSERT_EQ(s.year, 2);
  // A thousand sales of a second and a half each, and the year end's own waits.
  EXPECT_LT(t.clock.monotonicMicros(), 30ll * 60 * 1'000'000) << t.clock.monotonicMicros();
}

// Keys typed ahead, as a player types them one after the other: those behind an action key are
// the action's answers, and the main screen takes none of them.
struct TypedAheadCase {
  const char* script;
  std::vector<std::string> log;
};

class TypedAhead : public ::testing::TestWithParam<TypedAheadCase> {};

TEST_P(TypedAhead, KeysBehindAnActionKeyGoToTheAction) {
  const TypedAheadCase& c = GetParam();
  TestGame t;
  t.setUpSimpleGame();
  StandInKeys keys;
  // Takes a single key, so the scripts give F1 one key and no newline, while F2 below reads a
  // number that a newline must end.
  keys.replace(1, [&](Game& game) { keys.log.push_back("F1 read " + game.console.waitKey()); });
  keys.replace(2, [&](Game& game) {
    const double player = game.console.inputNumber("Which Player # wants to");
    keys.log.push_back("F2 read " + std::to_string(static_cast<int>(player)));
  });
  play::armActionKeys(t.game, keys.table);
  t.type(c.script);
  EXPECT_THROW(play::mainLoop(t.game), ScriptExhausted);
  EXPECT_EQ(keys.log, c.log) << c.script;
  // Nothing typed is left over, so each key was taken either by the main screen or by an action.
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
  EXPECT_EQ(trapStates(t.console), "11111111 1");
}

// In the third script F1 takes x, F2 takes 1 with its newline, and the second F1 takes F3 as a
// plain key because F3's trap is off during the action. In the last one, a goes to the main screen
// before F1 starts and reads b.
INSTANTIATE_TEST_SUITE_P(MainLoop, TypedAhead,
                         ::testing::Values(TypedAheadCase{"<F1>x", {"F1 read x"}},
                                           TypedAheadCase{"<F2>2\n", {"F2 read 2"}},
                                           TypedAheadCase{"<F1>x<F2>1\n<F1><F3>",
                                                          {"F1 read x", "F2 read 1",
                                                           "F1 read " + std::string(keys::kF3)}},
                                           TypedAheadCase{"a<F1>b", {"F1 read b"}}));

TEST(MainLoop, F3DuringThePortfolioWaitEndsThatWaitAndStartsNothing) {
  TestGame t;
  t.setUpSimpleGame();
  StandInKeys keys;
  keys.replace(1, [&](Game& game) {
    screen::drawMessageWindow(game);
    game.console.locate(23, 47);
    game.console.printText("Press any Key.");
    // F3 comes back from waitKey() like a plain key, because its trap is off while F1's action
    // runs.
    keys.log.push_back(game.console.waitKey() == keys::kF3 ? "F1 ended by F3" : "F1 ended");
  });
  play::armActionKeys(t.game, keys.table);
  t.type("<F1>");
  t.terminal.pressAt(1.0, keys::kF3);
  EXPECT_THROW(play::mainLoop(t.game), ScriptExhausted);
  EXPECT_EQ(keys.log, std::vector<std::string>{"F1 ended by F3"});
  EXPECT_FALSE(t.screenHas("Press any Key."));
  EXPECT_TRUE(t.screenHas(" Market:"));
}

TEST(MainLoop, AnActionThatWaitsForKeysIsFollowedByARedraw) {
  // The key arrives while the main screen waits, and the action waits for keys of its own.
  TestGame t;
  t.setUpSimpleGame();
  StandInKeys keys;
  keys.replace(4, [&](Game& game) {
    screen::drawMessageWindow(game);
    game.console.locate(5, 49);
    game.console.printText("Pay off which stock");
    game.console.waitKey();
    game.state.price(1) = 77;
    keys.log.push_back("paid");
  });
  play::armActionKeys(t.game, keys.table);
  t.terminal.pressAt(0.5, keys::kF4);
  t.terminal.pressAt(1.0, "x");
  EXPECT_THROW(play::mainLoop(t.game), ScriptExhausted);
  EXPECT_EQ(keys.log, std::vector<std::string>{"paid"});
  EXPECT_FALSE(t.screenHas("Pay off which stock"));
  EXPECT_EQ(t.textAt(2, 40, 4), "  77");
}

TEST(MainLoop, TwoQuickPressesOfAnActionKeyRunItOnce) {
  TestGame t;
  t.setUpSimpleGame();
  StandInKeys keys;
  keys.replace(5, [&](Game& game) {
    keys.log.push_back("year end");
    game.console.pause(2);
  });
  play::armActionKeys(t.game, keys.table);
  t.type("<F5>");
  t.terminal.pressAt(0.5, keys::kF5);  // ends the pause as a plain key
  EXPECT_THROW(play::mainLoop(t.game), ScriptExhausted);
  EXPECT_EQ(keys.log, std::vector<std::string>{"year end"});
  // The second press cut the two-second pause at half a second. Had it been kept for later, a
  // second run would have added a log entry and a pause of its own.
  EXPECT_EQ(t.clock.monotonicMicros(), 500'000);
}

// --- F8 ----------------------------------------------------------------------------------------

TEST(MainLoop, QuitDeclinedInsideAnActionLetsTheActionGoOn) {
  TestGame t;
  t.setUpSimpleGame();
  StandInKeys keys;
  keys.replace(8, [](Game& game) { play::actionKeys()[7].action(game); });  // the real F8
  keys.replace(2, [&](Game& game) {
    screen::drawMessageWindow(game);
    game.console.locate(5, 49);
    game.console.printText("Which Player # wants to");
    // F8 at 0.5 seconds interrupts this wait, and its question takes the "n" at 1.0. The wait then
    // goes on and returns the "x" typed at 1.5.
    const std::string key = game.console.waitKey();
    // Back here after "n": on the screen the action had drawn, the cursor where it was, F1 to
    // F7 still held.
    keys.log.push_back("went on after " + key);
    keys.log.push_back(std::to_string(game.console.columns()) + " " + trapStates(game.console));
    // The text starts in column 49 and is 23 characters long, so the cursor belongs in column 49 +
    // 23 = 72 of row 5.
    keys.log.push_back(t.textAt(5, 49, 23) + " " + std::to_string(game.console.cursorRow()) + "," +
                       std::to_string(game.console.cursorColumn()));
  });
  play::armActionKeys(t.game, keys.table);
  t.type("<F2>");
  t.terminal.pressAt(0.5, keys::kF8);
  t.terminal.pressAt(1.0, "n");
  t.terminal.pressAt(1.5, "x");
  EXPECT_THROW(play::mainLoop(t.game), ScriptExhausted);
  EXPECT_EQ(keys.log, (std::vector<std::string>{"went on after x", "80 00000001 0",
                                                "Which Player # wants to 5,72"}));
  EXPECT_EQ(trapStates(t.console), "11111111 1");
  EXPECT_TRUE(t.screenHas(" Market:"));
}

TEST(MainLoop, QuitConfirmedInsideAnActionEndsTheProgram) {
  TestGame t;
  t.setUpSimpleGame();
  StandInKeys keys;
  keys.replace(8, [](Game& game) { play::actionKeys()[7].action(game); });
  keys.replace(6, [&](Game& game) {
    // ProgramExit passes out through this wait, so the line after it does not run and the log
    // stays empty.
    game.console.waitKey();
    keys.log.push_back("went on");
  });
  play::armActionKeys(t.game, keys.table);
  t.type("<F6>");
  t.terminal.pressAt(0.5, keys::kF8);
  // A capital Y counts as yes too; the cases of QuitConfirmed use the small letter.
  t.terminal.pressAt(1.0, "Y");
  EXPECT_THROW(play::mainLoop(t.game), ProgramExit);
  EXPECT_TRUE(keys.log.empty());
}

// F8 on the main screen, pressed while it waits or typed ahead, and the answer typed ahead or
// given once the question is up.
struct QuitAnswerCase {
  const char* what;
  const char* typedAhead;
  std::vector<std::pair<double, std::string>> pressed;  // second, key
};

class QuitConfirmed : public ::testing::TestWithParam<QuitAnswerCase> {};

TEST_P(QuitConfirmed, TheGameKeysQuitOnYes) {
  const QuitAnswerCase& c = GetParam();
  TestGame t;
  t.setUpSimpleGame();
  play::armActionKeys(t.game);
  EXPECT_EQ(trapStates(t.console), "11111111 0");
  t.type(c.typedAhead);
  for (const auto& [second, key] : c.pressed) t.terminal.pressAt(second, key);
  EXPECT_THROW(play::mainLoop(t.game), ProgramExit) << c.what;
  // The question is still on the screen when the program ends: quitting does not redraw the main
  // screen.
  EXPECT_EQ(t.textAt(5, 7, 27), "Do you really want to quit?") << c.what;
}

INSTANTIATE_TEST_SUITE_P(MainLoop, QuitConfirmed,
                         ::testing::Values(QuitAnswerCase{"y typed ahead", "<F8>y", {}},
                                           QuitAnswerCase{"y once asked", "<F8>", {{1.0, "y"}}}));

class QuitDeclined : public ::testing::TestWithParam<QuitAnswerCase> {};

TEST_P(QuitDeclined, TheGameKeysGoOnWithAFullRedraw) {
  const QuitAnswerCase& c = GetParam();
  TestGame t;
  t.setUpSimpleGame();
  play::armActionKeys(t.game);
  t.type(c.typedAhead);
  for (const auto& [second, key] : c.pressed) t.terminal.pressAt(second, key);
  EXPECT_THROW(play::mainLoop(t.game), ScriptExhausted) << c.what;
  EXPECT_EQ(t.console.columns(), 80) << c.what;
  // Row 2 and the key bar in row 43 are both back, so the redraw covered the screen from top to
  // bottom and not just the place of the question.
  EXPECT_EQ(t.textAt(2, 1, 11), "  1 Stock 1") << c.what;
  EXPECT_EQ(t.row(43).substr(0, 8), " F1-Port") << c.what;
  // Unlike the actions of F1 to F7, a declined F8 on the main screen leaves trap 31 off.
  EXPECT_EQ(trapStates(t.console), "11111111 0") << c.what;
  EXPECT_EQ(t.state().redrawFlag, 0) << c.what;
}

// Between them the cases cover both ways F8 can arrive, during the wait or already queued, and
// both the small and the capital letter for no.
INSTANTIATE_TEST_SUITE_P(
    MainLoop, QuitDeclined,
    ::testing::Values(QuitAnswerCase{"F8 pressed while the main screen waits, then n",
                                     "",
                                     {{0.5, std::string(keys::kF8)}, {1.0, "n"}}},
                      QuitAnswerCase{"F8 typed ahead, then N", "<F8>", {{1.0, "N"}}}));

}  // namespace
}  // namespace bourse
