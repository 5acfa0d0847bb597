// Saved games as the player meets them: the question at start-up, "y" and "n", --new, F8,
// the end of a game, two copies at once, an unreadable save, a save that cannot be written, and
// a game cut short inside an action or a year end.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "play/save/save_folder.hpp"
#include "play/save_fixture.hpp"
#include "support/fake_files.hpp"
#include "support/invariants.hpp"

namespace bourse {
namespace {

using test::FakeFiles;
using test::TestGame;

constexpr const char* kFolder = "/home/ann/.local/state/bourse";
const std::string kGame = std::string(kFolder) + "/game.json";
const std::string kBackup = kGame + ".backup";

// A machine whose save folder is in memory.
struct Machine {
  FakeFiles::LockTable locks;
  FakeFiles files{locks};
  play::SaveOptions options(bool newGame = false) { return {kFolder, newGame, &files}; }
  // The saved game, read back; fails the test when there is none or it cannot be read.
  play::save::SavedGame saved() const {
    const auto bytes = files.contents(kGame);
    EXPECT_TRUE(bytes) << "no game.json";
    auto outcome = play::save::readSave(bytes.value_or(""));
    EXPECT_TRUE(outcome.game) << outcome.problem;
    return outcome.game.value_or(play::save::SavedGame{});
  }
};

// The state as JSON, cut into its fields, so that a difference names the field.
std::vector<std::string> json(const GameState& state) {
  std::vector<std::string> fields;
  const std::string text = test::stateToJson(state);
  std::size_t start = 1;
  int depth = 0;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == '[') ++depth;
    if (text[i] == ']') --depth;
    if (text[i] == ',' && depth == 0) {
      fields.push_back(text.substr(start, std::min<std::size_t>(i - start, 120)));
      start = i + 1;
    }
  }
  fields.push_back(text.substr(start, 120));
  return fields;
}

// A game at its main screen: after the purchase and two year ends.
const play::save::SavedGame& waitingGame() {
  static const play::save::SavedGame game = test::playedGame(2);
  return game;
}

TEST(SavedGames, WithNoSavedGameTheStartUpIsAsWithoutSaving) {
  TestGame unsaved;
  test::runFromStartUp(unsaved, "");
  Machine machine;
  TestGame saved;
  test::runFromStartUp(saved, "", machine.options());
  EXPECT_TRUE(saved.screenHas("How many players?"));
  EXPECT_EQ(saved.terminal.shownScreen(), unsaved.terminal.shownScreen());
}

TEST(SavedGames, TheMainScreenSavesTheGameAsItIs) {
  Machine machine;
  TestGame test;
  test::runFromStartUp(test, test::kSetUpKeys, machine.options());
  const auto saved = machine.saved();
  EXPECT_EQ(json(saved.state), json(test.state()));
  EXPECT_EQ(saved.randomState, test.console.randomSource().state());
  // The lock is held, the temporary file gone.
  EXPECT_EQ(machine.files.names(), (std::set<std::string>{kGame}));
  EXPECT_EQ(machine.locks.count(std::string(kFolder) + "/game.lock"), 1u);
}

TEST(SavedGames, AWaitingGameIsOfferedWithItsPlayersAndItsYear) {
  Machine machine;
  machine.files.put(kGame, test::saveOf(waitingGame()));
  TestGame test;
  test::runFromStartUp(test, "", machine.options());
  EXPECT_EQ(test.console.columns(), 40);
  EXPECT_EQ(test.textAt(3, 4, 24), "A saved game is waiting:");
  EXPECT_EQ(test.textAt(5, 6, 3), "Ann");
  EXPECT_EQ(test.textAt(6, 6, 3), "Bob");
  EXPECT_TRUE(test.screenHas(waitingGame().state.playerName[3]));
  EXPECT_EQ(test.textAt(12, 4, 27), "Year 3 of 10 years of play.");
  EXPECT_EQ(test.textAt(15, 4, 25), "Continue this game (y/n)?");
  // The set-up's colours: black on cyan, the names in yellow.
  EXPECT_EQ(test.foregroundAt(15, 4), 0);
  EXPECT_EQ(test.backgroundAt(15, 4), 3);
  EXPECT_EQ(test.backgroundAt(25, 40), 3);
  EXPECT_EQ(test.foregroundAt(5, 6), 14);
}

class ContinueAnswer : public ::testing::TestWithParam<std::string> {};

TEST_P(ContinueAnswer, ReturnsToTheMainScreenExactlyAsItWasSaved) {
  // The straight game, stopped at its main screen.
  TestGame straight;
  Machine first;
  test::runFromStartUp(straight, std::string(test::kSetUpKeys) + test::kPurchaseKeys + "<F5> <F5> ",
                       first.options());
  // The same game continued from its save, on another machine.
  Machine second;
  second.files.put(kGame, *first.files.contents(kGame));
  TestGame resumed;
  test::runFromStartUp(resumed, GetParam(), second.options(), nullptr, /*seed=*/99);
  EXPECT_EQ(resumed.terminal.shownScreen(), straight.terminal.shownScreen())
      << resumed.screenText();
  EXPECT_EQ(json(resumed.state()), json(straight.state()));
  EXPECT_EQ(resumed.console.randomSource().state(), straight.console.randomSource().state());
  EXPECT_TRUE(resumed.console.keyTrapIsOn(5));
}

INSTANTIATE_TEST_SUITE_P(SavedGames, ContinueAnswer, ::testing::Values("y", "Y", "x<F5>\n<F8>y"),
                         [](const auto& info) { return std::to_string(info.index); });

class NewGameOverAWaitingOne : public ::testing::TestWithParam<bool> {};

TEST_P(NewGameOverAWaitingOne, KeepsTheWaitingGameAsTheBackupAtTheFirstSave) {
  const bool byOption = GetParam();
  Machine machine;
  const std::string waiting = test::saveOf(waitingGame());
  machine.files.put(kGame, waiting);
  TestGame test;
  test::runFromStartUp(test, byOption ? "" : "n", machine.options(byOption));
  EXPECT_TRUE(test.screenHas("How many players?")) << test.screenText();
  // Until the new game is saved, the waiting one stays where it was.
  EXPECT_EQ(machine.files.contents(kGame), waiting);
  EXPECT_FALSE(machine.files.contents(kBackup));

  TestGame played;
  Machine fresh;
  fresh.files.put(kGame, waiting);
  test::runFromStartUp(played, std::string(byOption ? "" : "n") + test::kSetUpKeys,
                       fresh.options(byOption));
  EXPECT_EQ(fresh.files.contents(kBackup), waiting);
  EXPECT_EQ(fresh.saved().state.year, 1);
  EXPECT_EQ(json(fresh.saved().state), json(played.state()));
}

INSTANTIATE_TEST_SUITE_P(SavedGames, NewGameOverAWaitingOne, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ByOption" : "ByAnsweringN"; });

TEST(SavedGames, QuittingWithF8KeepsTheSaveToBeContinued) {
  for (const std::string& keys : {std::string("<F8>y"), std::string(test::kPurchaseKeys) + "<F8>Y",
                                  std::string("<F2>1\n11\n10\n<F8>y")}) {
    Machine machine;
    TestGame test;
    ProgramExit exit;
    ASSERT_TRUE(test::runFromStartUp(test, test::kSetUpKeys + keys, machine.options(), &exit))
        << keys;
    EXPECT_FALSE(exit.gameOver);
    // The save is the game as F8 found it; the question only asked for a redraw.
    GameState asFound = test.state();
    asFound.redrawFlag = machine.saved().state.redrawFlag;
    EXPECT_EQ(json(machine.saved().state), json(asFound)) << keys;
  }
}

// Quitting with F8 and "y" tells where the game stands, for the line printed once the terminal
// is given back; a game that reaches its end and is not extended says nothing.
TEST(SavedGames, QuittingSaysWhetherTheGameIsSavedAndWhyNot) {
  struct Case {
    const char* what;
    std::function<void(Machine&)> spoil;
    bool withFolder;
    const char* line;
  };
  for (const Case& c : {
           Case{"saved", [](Machine&) {}, true,
                "bourse: the game is saved; start bourse again to continue it."},
           Case{"a full disk", [](Machine& m) { m.files.createFails = ENOSPC; }, true,
                "bourse: this game was not saved: No space left on device."},
           Case{"a folder that cannot be made",
                [](Machine& m) { m.files.makeFoldersFails = EACCES; }, true,
                "bourse: this game was not saved: Permission denied."},
           Case{"no folder", [](Machine&) {}, false,
                "bourse: this game was not saved: neither XDG_STATE_HOME nor HOME names a "
                "folder for it."},
       }) {
    Machine machine;
    c.spoil(machine);
    TestGame test;
    ProgramExit exit;
    ASSERT_TRUE(test::runFromStartUp(test, test::kSetUpKeys + std::string("<F8>y"),
                                     c.withFolder ? machine.options() : play::SaveOptions{}, &exit))
        << c.what;
    EXPECT_EQ(exit.farewell, c.line) << c.what;
  }

  // Another copy holds the folder.
  Machine machine;
  FakeFiles otherProcess{machine.locks};
  play::save::SaveFolder held(otherProcess, kFolder);
  ASSERT_EQ(held.open(), play::save::SaveFolder::Access::Own);
  TestGame second;
  ProgramExit exit;
  ASSERT_TRUE(test::runFromStartUp(second, std::string(" ") + test::kSetUpKeys + "<F8>y",
                                   machine.options(), &exit));
  EXPECT_EQ(exit.farewell,
            "bourse: this game was not saved: another game of Bourse was running with the saved "
            "one.");

  // The end of the game: nothing to say.
  Machine ended;
  TestGame over;
  ProgramExit end;
  ASSERT_TRUE(test::runFromStartUp(over, "1\nAnn\nn\n1\n5\n0\n<F5>  0\n", ended.options(), &end));
  EXPECT_TRUE(end.gameOver);
  EXPECT_EQ(end.farewell, "");
}

TEST(SavedGames, AGameThatEndsRemovesItsSaveAndOneExtendedKeepsIt) {
  // One player, one year; after the year end the winner's screen and the extension question.
  const std::string keys = "1\nAnn\nn\n1\n5\n0\n<F5>  ";
  Machine ended;
  ended.files.put(kBackup, "the game before");
  TestGame test;
  ProgramExit exit;
  ASSERT_TRUE(test::runFromStartUp(test, keys + "0\n", ended.options(), &exit));
  EXPECT_TRUE(exit.gameOver);
  EXPECT_FALSE(ended.files.contents(kGame));
  EXPECT_EQ(ended.files.contents(kBackup), "the game before");

  Machine extended;
  TestGame more;
  EXPECT_FALSE(test::runFromStartUp(more, keys + "2\n", extended.options()));
  EXPECT_EQ(extended.saved().state.gameYears, 3);
  EXPECT_EQ(extended.saved().state.year, 2);
}

TEST(SavedGames, ASecondCopySaysTheGameIsTakenAndNeverTouchesItsFiles) {
  char name[] = "/tmp/bourse-two-copies-XXXXXX";
  ASSERT_NE(::mkdtemp(name), nullptr);
  const std::string folder = name;
  {
    play::save::PosixFiles firstFiles;
    play::save::SaveFolder first(firstFiles, folder);
    ASSERT_EQ(first.open(), play::save::SaveFolder::Access::Own);
    ASSERT_EQ(first.save(waitingGame().state, waitingGame().randomState), std::nullopt);
    const auto listing = [&] {
      std::set<std::string> names;
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string() + " " +
                     std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
      }
      return names;
    };
    const auto before = listing();

    TestGame second;
    test::runFromStartUp(second, "", {folder, false, nullptr});
    EXPECT_EQ(second.textAt(3, 4, 33), "Another game of Bourse is running");
    EXPECT_TRUE(second.screenHas("will not be saved."));
    // The second copy plays on, unsaved: a purchase and a year end.
    TestGame played;
    test::runFromStartUp(played,
                         std::string(" ") + test::kSetUpKeys + test::kPurchaseKeys + "<F5> ",
                         {folder, false, nullptr});
    EXPECT_EQ(played.state().year, 2);
    EXPECT_EQ(listing(), before);
    std::ifstream in(folder + "/game.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), test::saveOf(waitingGame()));
  }
  std::filesystem::remove_all(folder);
}

TEST(SavedGames, AnUnreadableSaveIsToldOfKeptAsideAndANewGameBegins) {
  Machine machine;
  machine.files.put(kGame, "{\"format\": \"bourse saved game\", \"version\": 1");
  TestGame test;
  test::runFromStartUp(test, "", machine.options());
  EXPECT_EQ(test.textAt(3, 4, 33), "The saved game could not be read:");
  EXPECT_TRUE(test.screenHas("not a saved game (not JSON)"));
  EXPECT_TRUE(test.screenHas("game.json.unreadable"));
  EXPECT_TRUE(test.screenHas("Press any key for a new game."));
  EXPECT_EQ(machine.files.contents(kGame + ".unreadable"),
            "{\"format\": \"bourse saved game\", \"version\": 1");
  EXPECT_FALSE(machine.files.contents(kGame));

  TestGame played;
  Machine again;
  again.files.put(kGame, "garbage");
  test::runFromStartUp(played, std::string(" ") + test::kSetUpKeys, again.options());
  EXPECT_EQ(json(again.saved().state), json(played.state()));
  EXPECT_EQ(again.files.contents(kGame + ".unreadable"), "garbage");
}

TEST(SavedGames, ASaveThatCannotBeWrittenIsToldOnceAndTheGameGoesOn) {
  struct Case {
    const char* what;
    std::function<void(FakeFiles&)> spoil;
    const char* why;
  };
  for (const Case& c : {
           Case{"a full disk", [](FakeFiles& f) { f.createFails = ENOSPC; },
                "No space left on device"},
           Case{"no folder", [](FakeFiles& f) { f.makeFoldersFails = EACCES; },
                "Permission denied"},
       }) {
    Machine machine;
    c.spoil(machine.files);
    TestGame test;
    test::runFromStartUp(test, test::kSetUpKeys, machine.options());
    EXPECT_EQ(test.textAt(21, 47, 26), "This game cannot be saved:") << c.what;
    EXPECT_EQ(test.textAt(22, 47, std::string(c.why).size()), c.why) << c.what;
    EXPECT_EQ(test.backgroundAt(21, 47), 4);
    // Said once: the next main screens do not repeat it, and the game goes on.
    Machine later;
    c.spoil(later.files);
    TestGame on;
    test::runFromStartUp(on, std::string(test::kSetUpKeys) + "x" + test::kPurchaseKeys + "<F5> ",
                         later.options());
    EXPECT_EQ(on.state().year, 2) << c.what;
    EXPECT_EQ(on.state().shares(1, 1), 10) << c.what;
    EXPECT_FALSE(on.screenHas("cannot be saved")) << c.what;
    EXPECT_FALSE(later.files.contents(kGame)) << c.what;
  }
}

TEST(SavedGames, ATradeBookedInsideAnActionIsSavedAtOnceAndResumesAtTheMainScreen) {
  Machine machine;
  TestGame cut;
  // The purchase is booked; the dialogue then asks for the next stock and the keys run out.
  test::runFromStartUp(cut, std::string(test::kSetUpKeys) + "<F2>1\n11\n10\n", machine.options());
  ASSERT_EQ(cut.state().shares(1, 1), 10);
  const double cash = cut.state().cash[1];
  EXPECT_EQ(machine.saved().state.shares(1, 1), 10);

  TestGame resumed;
  test::runFromStartUp(resumed, "y", machine.options());
  EXPECT_EQ(resumed.console.columns(), 80);
  EXPECT_TRUE(resumed.console.keyTrapIsOn(2));
  EXPECT_EQ(resumed.state().shares(1, 1), 10);
  EXPECT_EQ(resumed.state().cash[1], cash);
  EXPECT_TRUE(resumed.screenHas("This is year"));
}

TEST(SavedGames, AYearEndCutShortResumesBeforeF5AndPlaysTheSameYear) {
  const std::string setUp = std::string(test::kSetUpKeys) + test::kPurchaseKeys;
  TestGame straight;
  test::runFromStartUp(straight, setUp + "<F5> ");
  ASSERT_EQ(straight.state().year, 2);

  Machine machine;
  TestGame cut;
  test::runFromStartUp(cut, setUp + "<F5>", machine.options());
  // Stopped at the year end's first wait, with the year already moved on.
  EXPECT_EQ(cut.state().year, 2);
  EXPECT_EQ(machine.saved().state.year, 1);

  TestGame resumed;
  test::runFromStartUp(resumed, "y<F5> ", machine.options());
  EXPECT_EQ(json(resumed.state()), json(straight.state()));
  EXPECT_EQ(resumed.terminal.shownScreen(), straight.terminal.shownScreen());
}

TEST(SavedGames, ADamagedSaveThatIsStillReadPlaysOnSoundly) {
  // Changed figures that pass every check make another game, never a broken one: it resumes,
  // trades and goes through year ends with the state sound.
  std::mt19937 random(15);
  const std::string original = test::saveOf(waitingGame());
  int played = 0;
  for (int trial = 0; trial < 2000 && played < 25; ++trial) {
    std::string damaged = original;
    for (int i = 0; i < 3; ++i) {
      damaged[random() % damaged.size()] = static_cast<char>('0' + random() % 10);
    }
    if (!play::save::readSave(damaged).game) continue;
    ++played;
    Machine machine;
    machine.files.put(kGame, damaged);
    TestGame test;
    try {
      test::runFromStartUp(test,
                           std::string("y") + test::kPurchaseKeys + "<F5> <F3>1\n11\n-1\n3<F5> ",
                           machine.options());
    } catch (const std::exception& error) {
      ADD_FAILURE() << "trial " << trial << ": " << error.what();
    }
    EXPECT_EQ(test::stateFaults(test.state()), std::vector<std::string>{}) << "trial " << trial;
    EXPECT_GE(test.state().year, 4) << "trial " << trial;
  }
  EXPECT_EQ(played, 25);
}

}  // namespace
}  // namespace bourse
