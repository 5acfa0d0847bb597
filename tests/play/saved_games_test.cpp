// Saved games as the player meets them: the question at start-up, "y" and "n", --new, F8,
// the end of a game, two copies at once, an unreadable save, a save that cannot be written, and
// a game cut short inside an action or a year end.
#include "play/saved_games.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <vector>

#include "play/save/save_folder.hpp"
#include "play/save_fixture.hpp"
#include "support/fake_files.hpp"
#include "support/invariants.hpp"
#include "support/recording_terminal.hpp"

namespace bourse {
namespace {

using test::FakeFiles;
using test::TestGame;

constexpr const char* kFolder = "/home/ann/.local/state/bourse";
const std::string kGames = std::string(kFolder) + "/games";
// A game waiting under a name of its own.
const std::string kGame = kGames + "/2026-12-30-2000-ann-bob.json";
const std::string kBackup = kGame + ".backup";

// A machine whose save folder is in memory.
struct Machine {
  FakeFiles::LockTable locks;
  FakeFiles files{locks};
  play::SaveOptions options(bool newGame = false) { return {kFolder, newGame, &files}; }
  // The games' files in the folder (not their backups or files kept aside).
  std::vector<std::string> gameFiles() const {
    std::vector<std::string> found;
    for (const std::string& name : files.names()) {
      if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) found.push_back(name);
    }
    return found;
  }
  // The one game saved, read back; fails the test when there is not exactly one or it cannot
  // be read.
  play::save::SavedGame saved() const {
    const auto games = gameFiles();
    EXPECT_EQ(games.size(), 1u) << "games in the folder";
    if (games.empty()) return {};
    return savedIn(games.back());
  }
  play::save::SavedGame savedIn(const std::string& path) const {
    auto outcome = play::save::readSave(files.contents(path).value_or(""));
    EXPECT_TRUE(outcome.game) << path << ": " << outcome.problem;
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
  // The game has a file of its own, its lock is held, the temporary file gone.
  const auto games = machine.gameFiles();
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(machine.files.names(), (std::set<std::string>{games[0]}));
  const std::string lock = games[0].substr(0, games[0].size() - 5) + ".lock";
  EXPECT_EQ(machine.files.held(), (std::set<std::string>{lock}));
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
  second.files.put(kGame, *first.files.contents(first.gameFiles().at(0)));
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

class NewGameBesideAWaitingOne : public ::testing::TestWithParam<bool> {};

TEST_P(NewGameBesideAWaitingOne, LeavesTheWaitingGameAsItWas) {
  const bool byOption = GetParam();
  Machine machine;
  const std::string waiting = test::saveOf(waitingGame());
  machine.files.put(kGame, waiting);
  TestGame played;
  test::runFromStartUp(played, std::string(byOption ? "" : "n") + test::kSetUpKeys,
                       machine.options(byOption));
  EXPECT_EQ(machine.files.contents(kGame), waiting);
  const auto games = machine.gameFiles();
  ASSERT_EQ(games.size(), 2u);
  const std::string fresh = games[0] == kGame ? games[1] : games[0];
  EXPECT_EQ(machine.savedIn(fresh).state.year, 1);
  EXPECT_EQ(json(machine.savedIn(fresh).state), json(played.state()));

  // Next time both wait, on the list.
  TestGame next;
  test::runFromStartUp(next, "", machine.options());
  EXPECT_EQ(next.textAt(2, 4, 20), "Saved games waiting:") << next.screenText();
}

INSTANTIATE_TEST_SUITE_P(SavedGames, NewGameBesideAWaitingOne, ::testing::Bool(),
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
// is given back: saved and continued by bourse, or not saved and why, the last save's failure
// included.  A game that reaches its end and is not extended leaves as over, and says nothing.
TEST(SavedGames, QuittingSaysWhetherTheGameIsSavedAndWhyNot) {
  struct Case {
    const char* what;
    std::function<void(Machine&)> spoil;
    const char* begins;
    const char* ends;
    const char* first = "";  // the key for a notice before the set-up
  };
  for (const Case& c : {
           Case{"saved", [](Machine&) {}, "The game is saved in ", "; bourse continues it."},
           Case{"a full disk", [](Machine& m) { m.files.createFails = ENOSPC; },
                "The game is not saved: ", "No space left on device."},
           Case{"a folder that cannot be made",
                [](Machine& m) { m.files.makeFoldersFails = EACCES; },
                "The game is not saved: ", "Permission denied.", " "},
       }) {
    Machine machine;
    c.spoil(machine);
    TestGame test;
    ProgramExit exit;
    ASSERT_TRUE(test::runFromStartUp(test, c.first + std::string(test::kSetUpKeys) + "<F8>y",
                                     machine.options(), &exit))
        << c.what;
    EXPECT_FALSE(exit.gameOver) << c.what;
    EXPECT_TRUE(exit.whereSaved.starts_with(c.begins)) << c.what << ": " << exit.whereSaved;
    EXPECT_TRUE(exit.whereSaved.ends_with(c.ends)) << c.what << ": " << exit.whereSaved;
  }

  Machine ended;
  TestGame over;
  ProgramExit end;
  ASSERT_TRUE(test::runFromStartUp(over, "1\nAnn\nn\n1\n5\n0\n<F5>  0\n", ended.options(), &end));
  EXPECT_TRUE(end.gameOver);
}

TEST(SavedGames, AGameThatEndsRemovesItsSaveAndOneExtendedKeepsIt) {
  // One player, one year; after the year end the winner's screen and the extension question.
  const std::string keys = "1\nAnn\nn\n1\n5\n0\n<F5>  ";
  Machine ended;
  ended.files.put(kGame, test::saveOf(waitingGame()));
  TestGame test;
  ProgramExit exit;
  ASSERT_TRUE(test::runFromStartUp(test, "n" + keys + "0\n", ended.options(), &exit));
  EXPECT_TRUE(exit.gameOver);
  // Only the other game is left.
  EXPECT_EQ(ended.files.names(), (std::set<std::string>{kGame}));
  EXPECT_TRUE(ended.files.held().empty());

  Machine extended;
  TestGame more;
  EXPECT_FALSE(test::runFromStartUp(more, keys + "2\n", extended.options()));
  EXPECT_EQ(extended.saved().state.gameYears, 3);
  EXPECT_EQ(extended.saved().state.year, 2);
}

TEST(SavedGames, TwoWindowsPlayTwoGamesAtOnceAndNeverTheSameOne) {
  char name[] = "/tmp/bourse-two-copies-XXXXXX";
  ASSERT_NE(::mkdtemp(name), nullptr);
  const std::string folder = name;
  {
    // The first window plays a game and stays at its main screen.
    TestGame first;
    play::save::PosixFiles firstFiles;
    test::runFromStartUp(first, test::kSetUpKeys, {folder, false, &firstFiles});
    // The second finds it on the list, in use: chosen, it is refused with the reason.
    TestGame second;
    play::save::PosixFiles secondFiles;
    test::runFromStartUp(second, "1", {folder, false, &secondFiles});
    EXPECT_EQ(second.textAt(2, 4, 20), "Saved games waiting:") << second.screenText();
    EXPECT_EQ(second.textAt(5, 29, 6), "in use");
    EXPECT_TRUE(second.screenHas("Game 1 is being played in another")) << second.screenText();
    EXPECT_TRUE(second.screenHas("window."));
    // A new game in the second window is saved beside the first.
    TestGame played;
    play::save::PosixFiles thirdFiles;
    test::runFromStartUp(played,
                         std::string("n") + "1\nCy\nn\n5\n3\n0\n" + test::kPurchaseKeys + "<F5> ",
                         {folder, false, &thirdFiles});
    EXPECT_EQ(played.state().year, 2);
    std::vector<std::string> saves;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/games")) {
      if (entry.path().extension() == ".json") saves.push_back(entry.path().string());
    }
    EXPECT_EQ(saves.size(), 2u);
  }
  std::filesystem::remove_all(folder);
}

TEST(SavedGames, AnUnreadableSaveIsToldWithItsPathAndKeptAsideAndANewGameBegins) {
  Machine machine;
  machine.files.put(kGame, "{\"format\": \"bourse saved game\", \"version\": 1");
  TestGame test;
  test::runFromStartUp(test, "", machine.options());
  EXPECT_EQ(test.textAt(3, 4, 14), "The saved game");
  EXPECT_EQ(test.textAt(4, 4, 36), "/home/ann/.local/state/bourse/games/") << test.screenText();
  EXPECT_EQ(test.textAt(5, 4, 28), "2026-12-30-2000-ann-bob.json");
  EXPECT_EQ(test.textAt(6, 4, 18), "could not be read:");
  EXPECT_EQ(test.textAt(7, 4, 28), "not JSON (line 1, column 45)");
  EXPECT_EQ(test.textAt(9, 4, 19), "It is kept aside as");
  // The name kept aside breaks before its ending.
  EXPECT_EQ(test.textAt(10, 4, 29), "2026-12-30-2000-ann-bob.json ");
  EXPECT_EQ(test.textAt(11, 4, 14), ".unreadable.1 ");
  EXPECT_TRUE(test.screenHas("Press any key for a new game."));
  EXPECT_EQ(machine.files.contents(kGame + ".unreadable.1"),
            "{\"format\": \"bourse saved game\", \"version\": 1");
  EXPECT_FALSE(machine.files.contents(kGame));

  TestGame played;
  Machine again;
  again.files.put(kGame, "garbage");
  test::runFromStartUp(played, std::string(" ") + test::kSetUpKeys, again.options());
  EXPECT_EQ(json(again.saved().state), json(played.state()));
  EXPECT_EQ(again.files.contents(kGame + ".unreadable.1"), "garbage");
}

struct Damage {
  const char* what;
  std::function<void(std::string&)> spoil;
  const char* reason;
};

class DamagedSave : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedSave, IsNamedWithWhatIsWrongAndItsGoodBackupIsOfferedAndTaken) {
  Machine machine;
  std::string damaged = test::saveOf(waitingGame());
  GetParam().spoil(damaged);
  machine.files.put(kGame, damaged);
  const play::save::SavedGame before = test::playedGame(1);
  machine.files.put(kBackup, test::saveOf(before));
  TestGame asked;
  Machine first;
  first.files.put(kGame, damaged);
  first.files.put(kBackup, test::saveOf(before));
  test::runFromStartUp(asked, "", first.options());
  EXPECT_TRUE(asked.screenHas(GetParam().reason)) << asked.screenText();
  // The question over two rows, one under the other.
  int question = 0;
  for (int row = 3; row <= 24 && question == 0; ++row) {
    if (asked.textAt(row, 4, 30) == "Continue from the save before,") question = row;
  }
  ASSERT_NE(question, 0) << asked.screenText();
  EXPECT_EQ(asked.textAt(question + 1, 4, 14), "year 2 (y/n)? ") << asked.screenText();
  // Taken: the game goes on from the save before, and saves over its own file again.
  TestGame test;
  test::runFromStartUp(test, "y", machine.options());
  EXPECT_EQ(test.console.columns(), 80);
  EXPECT_EQ(json(test.state()), json(before.state));
  EXPECT_EQ(json(machine.savedIn(kGame).state), json(before.state));
  EXPECT_EQ(machine.files.contents(kGame + ".unreadable.1"), damaged);
}

INSTANTIATE_TEST_SUITE_P(
    SavedGames, DamagedSave,
    ::testing::Values(
        Damage{"CutShort", [](std::string& s) { s.resize(3000); }, "(line 1, column 3001)"},
        Damage{"WrongField",
               [](std::string& s) { s.replace(s.find("\"year\":3"), 8, "\"year\":99"); },
               "the year is out of range"},
        Damage{"WrongType",
               [](std::string& s) { s.replace(s.find("\"year\":3"), 8, "\"year\":\"3\""); },
               "year is not a whole number"},
        Damage{"HugeNumber",
               [](std::string& s) { s.replace(s.find("\"cash\":["), 8, "\"cash\":[1e999,"); },
               "not JSON"}),
    [](const auto& info) { return info.param.what; });

TEST(SavedGames, ABackupNotTakenUpWaitsOnTheListAsTheGame) {
  Machine machine;
  machine.files.put(kGame, "garbage");
  machine.files.put(kBackup, test::saveOf(test::playedGame(1)));
  machine.files.put(kGames + "/other.json", test::saveOf(waitingGame()));
  TestGame test;
  test::runFromStartUp(test, "n", machine.options());
  // The save before stays as the game: both games wait.
  EXPECT_EQ(test.textAt(2, 4, 20), "Saved games waiting:") << test.screenText();
  EXPECT_EQ(machine.savedIn(kGame).state.year, 2);
  EXPECT_EQ(machine.gameFiles().size(), 2u);
}

TEST(SavedGames, ASaveThatCannotBeOpenedIsToldAndLeftWhereItIs) {
  Machine machine;
  machine.files.put(kGame, test::saveOf(waitingGame()));
  machine.files.readFails[kGame] = EACCES;
  TestGame test;
  test::runFromStartUp(test, "", machine.options());
  EXPECT_EQ(test.textAt(6, 4, 15), "cannot be read:") << test.screenText();
  EXPECT_EQ(test.textAt(7, 4, 17), "Permission denied");
  EXPECT_TRUE(test.screenHas("It is left where it is."));
  EXPECT_EQ(machine.files.contents(kGame), test::saveOf(waitingGame()));
  EXPECT_EQ(machine.files.names(), (std::set<std::string>{kGame}));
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
  Machine other;
  other.files.put(kGame, *machine.files.contents(machine.gameFiles().at(0)));
  test::runFromStartUp(resumed, "y", other.options());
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
  Machine other;
  other.files.put(kGame, *machine.files.contents(machine.gameFiles().at(0)));
  test::runFromStartUp(resumed, "y<F5> ", other.options());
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

TEST(SavedGames, AGameThatCanNoLongerBeSavedSaysSoOnceAndKeepsTheLastGoodSave) {
  // Cash of 1e308 is a figure a save may hold; a year's interest on it is not.
  play::save::SavedGame rich = waitingGame();
  rich.state.cash[1] = 1e308;
  Machine machine;
  const std::string good = test::saveOf(rich);
  ASSERT_TRUE(play::save::readSave(good).game);
  machine.files.put(kGame, good);
  TestGame test;
  test::runFromStartUp(test, "y<F5> ", machine.options());
  ASSERT_EQ(test.state().year, rich.state.year + 1) << test.screenText();
  ASSERT_NE(play::save::stateProblem(test.state()), "");
  EXPECT_EQ(test.textAt(21, 47, 32), "This game can no longer be saved") << test.screenText();
  EXPECT_EQ(test.textAt(22, 47, 7), "cash[1]");
  // The last good save is the main screen the game was continued at.
  EXPECT_EQ(machine.savedIn(kGame).state.year, rich.state.year);
  // Said once: the next main screens do not repeat it, and nothing is written.
  Machine later;
  later.files.put(kGame, good);
  TestGame on;
  test::runFromStartUp(on, "y<F5> x<F5> ", later.options());
  EXPECT_FALSE(on.screenHas("no longer be saved")) << on.screenText();
  EXPECT_EQ(later.savedIn(kGame).state.year, rich.state.year);
}

TEST(SavedGames, AGameWhoseLockIsNotAFileIsPlayedAndSaysItCannotBeSaved) {
  for (const bool folder : {true, false}) {
    Machine machine;
    machine.files.put(kGame, test::saveOf(waitingGame()));
    const std::string lock = kGames + "/2026-12-30-2000-ann-bob.lock";
    folder ? machine.files.putFolder(lock) : machine.files.putLink(lock);
    TestGame test;
    test::runFromStartUp(test, "y", machine.options());
    EXPECT_EQ(test.state().year, waitingGame().state.year);
    EXPECT_EQ(test.textAt(21, 47, 26), "This game cannot be saved:") << test.screenText();
    EXPECT_EQ(test.textAt(22, 47, 15), "its lock file: ");
    EXPECT_EQ(machine.files.contents(kGame), test::saveOf(waitingGame()));
  }
}

// --- Several games ------------------------------------------------------------------------------

// A machine with games waiting: game i (from 1) played by "P<i>" and Bob, in year 3 of 10 + i,
// last played at midnight i days before the clock's 2027-01-01 (the first the newest).
struct ManyGames : Machine {
  explicit ManyGames(int count) {
    setenv("TZ", "UTC", 1);
    tzset();
    for (int i = 1; i <= count; ++i) {
      play::save::SavedGame game = waitingGame();
      game.state.playerName[1] = std::to_string(i);
      game.state.playerName[1].insert(0, 1, 'P');
      game.state.gameYears = static_cast<std::int16_t>(10 + i);
      const std::string path = kGames + "/game-" + std::to_string(i) + ".json";
      files.put(path, test::saveOf(game));
      files.touch(path, 1'798'761'600 - i * 86400);
    }
  }
  std::string pathOf(int i) const { return kGames + "/game-" + std::to_string(i) + ".json"; }
};

TEST(SavedGames, SeveralWaitingGamesAreListedOnePerRowTheLastPlayedFirst) {
  ManyGames machine(3);
  TestGame test;
  test::runFromStartUp(test, "", machine.options());
  EXPECT_EQ(test.console.columns(), 40);
  EXPECT_EQ(test.textAt(2, 4, 20), "Saved games waiting:");
  EXPECT_EQ(test.textAt(4, 1, 34), "   Players         Year     Played") << test.screenText();
  EXPECT_EQ(test.textAt(5, 1, 40), " 1 P1,Bob,Jean E.  3 of 11  12-31 00:00 ");
  EXPECT_EQ(test.textAt(6, 1, 40), " 2 P2,Bob,Jean E.  3 of 12  12-30 00:00 ");
  EXPECT_EQ(test.textAt(7, 1, 40), " 3 P3,Bob,Jean E.  3 of 13  12-29 00:00 ");
  EXPECT_TRUE(test.screenHas("A digit continues that game,"));
  EXPECT_TRUE(test.screenHas("n begins a new one,"));
  EXPECT_TRUE(test.screenHas("d and a digit delete one."));
  EXPECT_EQ(test.backgroundAt(5, 2), 3);
}

TEST(SavedGames, ADigitContinuesThatGameExactlyAndTheOthersKeepWaiting) {
  ManyGames machine(3);
  const std::string second = *machine.files.contents(machine.pathOf(2));
  TestGame test;
  test::runFromStartUp(test, "72", machine.options());
  EXPECT_EQ(test.console.columns(), 80);
  EXPECT_EQ(json(test.state()), json(play::save::readSave(second).game->state));
  EXPECT_EQ(machine.files.held(), (std::set<std::string>{kGames + "/game-2.lock"}));
  EXPECT_EQ(machine.gameFiles().size(), 3u);
}

TEST(SavedGames, NineGamesTakeTheNineDigitsOnOnePage) {
  ManyGames machine(9);
  TestGame test;
  test::runFromStartUp(test, "9", machine.options());
  EXPECT_EQ(test.state().playerName[1], "P9");

  ManyGames shown(9);
  TestGame list;
  // Space turns no page when there is one.
  test::runFromStartUp(list, " m", shown.options());
  EXPECT_EQ(list.textAt(13, 2, 5), "9 P9,") << list.screenText();
  EXPECT_EQ(list.textAt(15, 1, 40), std::string(40, ' '));
  EXPECT_EQ(list.textAt(19, 4, 25), "d and a digit delete one.");
  EXPECT_EQ(list.textAt(20, 1, 40), std::string(40, ' '));
}

// The list of ten or twenty games after the keys given: the page it shows, its first and last
// rows, the line under them.
struct PageCase {
  int games;
  const char* keys;
  const char* firstRow;  // the first row's digit and players
  int rows;              // the rows of games shown
  const char* pageLine;
};

class ManyPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(ManyPages, ShowNineGamesAPageAndTheKeysTurnThem) {
  const PageCase& c = GetParam();
  ManyGames machine(c.games);
  TestGame test;
  test::runFromStartUp(test, c.keys, machine.options());
  EXPECT_EQ(test.textAt(5, 2, 6), c.firstRow) << test.screenText();
  for (int row = 5; row < 5 + c.rows; ++row) {
    EXPECT_EQ(test.textAt(row, 2, 1), std::to_string(row - 4)) << test.screenText();
  }
  EXPECT_EQ(test.textAt(5 + c.rows, 1, 40), std::string(40, ' ')) << test.screenText();
  EXPECT_EQ(test.textAt(15, 4, 36), c.pageLine);
  EXPECT_EQ(test.textAt(17, 4, 28), "A digit continues that game,");
  EXPECT_EQ(test.textAt(19, 4, 25), "d and a digit delete one,");
  EXPECT_EQ(test.textAt(20, 4, 36), "Space or m turns the page, b back.  ");
}

INSTANTIATE_TEST_SUITE_P(
    SavedGames, ManyPages,
    ::testing::Values(PageCase{10, "", "1 P1,B", 9, "Page 1 of 2 (10 games).             "},
                      PageCase{10, " ", "1 P10,", 1, "Page 2 of 2 (10 games).             "},
                      PageCase{10, "  ", "1 P1,B", 9, "Page 1 of 2 (10 games).             "},
                      PageCase{10, "b", "1 P10,", 1, "Page 2 of 2 (10 games).             "},
                      PageCase{20, "m", "1 P10,", 9, "Page 2 of 3 (20 games).             "},
                      PageCase{20, "M<PgDn>", "1 P19,", 2, "Page 3 of 3 (20 games).             "},
                      PageCase{20, "mmm", "1 P1,B", 9, "Page 1 of 3 (20 games).             "},
                      PageCase{20, "B", "1 P19,", 2, "Page 3 of 3 (20 games).             "},
                      PageCase{20, "<PgUp>b", "1 P10,", 9, "Page 2 of 3 (20 games).             "},
                      // A digit beyond the page, or d and one, stays on the page.
                      PageCase{20, "mm5d4", "1 P19,", 2, "Page 3 of 3 (20 games).             "}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(SavedGames, ADigitOnALaterPageContinuesThatPagesGame) {
  struct Case {
    int games;
    const char* keys;
    const char* player;
  };
  for (const Case& c : {Case{11, " 2", "P11"}, Case{20, "m1", "P10"}, Case{20, "mm2", "P20"},
                        Case{20, "b1", "P19"}, Case{20, " 9", "P18"}}) {
    ManyGames machine(c.games);
    TestGame test;
    test::runFromStartUp(test, c.keys, machine.options());
    EXPECT_EQ(test.console.columns(), 80) << c.keys;
    EXPECT_EQ(test.state().playerName[1], c.player) << c.keys;
    const int number = std::stoi(std::string(c.player).substr(1));
    EXPECT_EQ(json(test.state()), json(machine.savedIn(machine.pathOf(number)).state)) << c.keys;
    EXPECT_EQ(machine.files.held(),
              (std::set<std::string>{kGames + "/game-" + std::to_string(number) + ".lock"}))
        << c.keys;
  }
}

TEST(SavedGames, DeletingOnALaterPageDeletesThatPagesGameAndStaysOnThePage) {
  ManyGames machine(20);
  TestGame which;
  test::runFromStartUp(which, "mmd", machine.options());
  EXPECT_EQ(which.textAt(21, 4, 24), "Delete which game (1-2)?") << which.screenText();
  TestGame test;
  test::runFromStartUp(test, "md3", machine.options());
  EXPECT_TRUE(test.screenHas("Delete the game of P12, Bob and")) << test.screenText();

  ManyGames gone(20);
  TestGame yes;
  test::runFromStartUp(yes, "md3y", gone.options());
  EXPECT_EQ(gone.gameFiles().size(), 19u);
  EXPECT_FALSE(gone.files.exists(gone.pathOf(12)));
  EXPECT_EQ(yes.textAt(15, 4, 23), "Page 2 of 3 (19 games).");
  EXPECT_EQ(yes.textAt(7, 2, 5), "3 P13") << yes.screenText();
  // The last page's one game deleted, the list shows the page before, and then a single page.
  ManyGames last(10);
  TestGame emptied;
  test::runFromStartUp(emptied, " d1y", last.options());
  EXPECT_FALSE(last.files.exists(last.pathOf(10)));
  EXPECT_EQ(emptied.textAt(13, 2, 5), "9 P9,") << emptied.screenText();
  EXPECT_EQ(emptied.textAt(15, 1, 40), std::string(40, ' '));
  EXPECT_EQ(emptied.textAt(20, 1, 40), std::string(40, ' '));
}

TEST(SavedGames, GamesPlayedOnOneDayAreToldApartByTheirTime) {
  ManyGames machine(3);
  machine.files.clock = 1'798'761'600 + 15 * 3600 + 40 * 60;  // 2027-01-01 15:40 UTC
  machine.files.touch(machine.pathOf(1), 1'798'761'600 + 15 * 3600 + 33 * 60);
  machine.files.touch(machine.pathOf(2), 1'798'761'600 + 9 * 3600 + 5 * 60);
  machine.files.touch(machine.pathOf(3), 1'798'761'600 - 86400 * 400);
  TestGame test;
  test::runFromStartUp(test, "", machine.options());
  EXPECT_EQ(test.textAt(4, 29, 6), "Played");
  EXPECT_EQ(test.textAt(5, 1, 40), " 1 P1,Bob,Jean E.  3 of 11  today 15:33 ") << test.screenText();
  EXPECT_EQ(test.textAt(6, 1, 40), " 2 P2,Bob,Jean E.  3 of 12  today 09:05 ");
  EXPECT_EQ(test.textAt(7, 1, 40), " 3 P3,Bob,Jean E.  3 of 13  2025-11-27  ");
}

TEST(SavedGames, NBeginsANewGameBesideTheListedOnes) {
  ManyGames machine(2);
  TestGame test;
  test::runFromStartUp(test, std::string("n") + test::kSetUpKeys, machine.options());
  EXPECT_EQ(test.state().year, 1);
  EXPECT_EQ(machine.gameFiles().size(), 3u);
}

TEST(SavedGames, DeletingAGameAsksWithItsPlayersNamesAndOnlyYesDeletesIt) {
  ManyGames machine(3);
  TestGame test;
  test::runFromStartUp(test, "d2", machine.options());
  EXPECT_TRUE(test.screenHas("Delete the game of P2, Bob and Jean")) << test.screenText();
  EXPECT_TRUE(test.screenHas("E. Uss (y/n)?"));
  // No keeps it; yes deletes it, and the list is shown again without it.
  ManyGames kept(3);
  TestGame no;
  test::runFromStartUp(no, "d2xn", kept.options());
  EXPECT_EQ(kept.gameFiles().size(), 3u);
  EXPECT_EQ(no.textAt(6, 2, 4), "2 P2");
  ManyGames gone(3);
  gone.files.put(gone.pathOf(2) + ".backup", "the save before");
  TestGame yes;
  test::runFromStartUp(yes, "d2y", gone.options());
  EXPECT_EQ(gone.gameFiles(), (std::vector<std::string>{gone.pathOf(1), gone.pathOf(3)}));
  EXPECT_FALSE(gone.files.exists(gone.pathOf(2) + ".backup"));
  EXPECT_EQ(yes.textAt(6, 2, 4), "2 P3") << yes.screenText();
  // A digit beyond the list deletes nothing.
  ManyGames beyond(3);
  TestGame wrong;
  test::runFromStartUp(wrong, "d7", beyond.options());
  EXPECT_EQ(beyond.gameFiles().size(), 3u);
  EXPECT_EQ(wrong.textAt(2, 4, 20), "Saved games waiting:");
}

TEST(SavedGames, DeletingAllButOneLeavesTheListAndNewBeginsAfterTheLast) {
  ManyGames machine(2);
  TestGame test;
  test::runFromStartUp(test, "d1yd1y", machine.options());
  EXPECT_TRUE(machine.gameFiles().empty());
  EXPECT_TRUE(test.screenHas("How many players?")) << test.screenText();
}

TEST(SavedGames, AGamePlayedInAnotherWindowIsRefusedOnTheListWithTheReason) {
  ManyGames machine(2);
  FakeFiles other(machine.locks);
  ASSERT_EQ(other.lock(kGames + "/game-1.lock"), 0);
  TestGame test;
  test::runFromStartUp(test, "1", machine.options());
  EXPECT_EQ(test.textAt(5, 29, 6), "in use");
  EXPECT_TRUE(test.screenHas("Game 1 is being played in another")) << test.screenText();
  // The question after it stands alone on the rows where the refusal was.
  TestGame asked;
  test::runFromStartUp(asked, "1d", machine.options());
  EXPECT_EQ(asked.textAt(21, 1, 40), "   Delete which game (1-2)?             ")
      << asked.screenText();
  EXPECT_EQ(asked.textAt(22, 1, 40), std::string(40, ' '));
  // Nor can it be deleted.
  TestGame deleting;
  test::runFromStartUp(deleting, "d1y", machine.options());
  EXPECT_EQ(machine.gameFiles().size(), 2u);
  // The other is played.
  TestGame played;
  test::runFromStartUp(played, "2", machine.options());
  EXPECT_EQ(played.state().playerName[1], "P2");
}

TEST(SavedGames, TheOnlyGameWaitingPlayedInAnotherWindowIsShownOnTheList) {
  ManyGames machine(1);
  FakeFiles other(machine.locks);
  ASSERT_EQ(other.lock(kGames + "/game-1.lock"), 0);
  TestGame test;
  test::runFromStartUp(test, "1n", machine.options());
  EXPECT_TRUE(test.screenHas("How many players?")) << test.screenText();
  EXPECT_EQ(machine.files.contents(machine.pathOf(1)).has_value(), true);
}

// --- Nowhere to save -----------------------------------------------------------------------------

TEST(SavedGames, NoFolderIsToldOnTheFirstScreenWithTheReason) {
  struct Case {
    const char* what;
    play::SaveOptions options;
    std::function<void(FakeFiles&)> spoil;
    const char* reason;
  };
  Machine machine;
  play::SaveOptions noHome;
  noHome.noFolder = "there is no home folder";
  for (const Case& c : {
           Case{"no home", noHome, [](FakeFiles&) {}, "there is no home folder"},
           Case{"a folder that cannot be made", machine.options(),
                [](FakeFiles& f) { f.makeFoldersFails = EACCES; }, "Permission denied"},
       }) {
    c.spoil(machine.files);
    TestGame test;
    test::runFromStartUp(test, std::string(" ") + test::kSetUpKeys + test::kPurchaseKeys,
                         c.options);
    TestGame first;
    test::runFromStartUp(first, "", c.options);
    EXPECT_EQ(first.textAt(3, 4, 28), "This game will not be saved:") << c.what;
    EXPECT_TRUE(first.screenHas(c.reason)) << first.screenText();
    EXPECT_TRUE(first.screenHas("Press any key for a new game."));
    // Then the game is played, and not told again.
    EXPECT_EQ(test.state().shares(1, 1), 10) << c.what;
    EXPECT_FALSE(test.screenHas("cannot be saved")) << c.what;
  }
}

// A folder that cannot be written (mode 0500) is told the same way whatever its lock is: a lock
// file, none, a link or a folder.
TEST(SavedGames, AFolderThatCannotBeWrittenOffersItsGamesAndSaysTheyWillNotBeSaved) {
  const std::string lock = kGames + "/2026-12-30-2000-ann-bob.lock";
  struct Case {
    const char* what;
    std::function<void(FakeFiles&)> put;
  };
  for (const Case& c : {
           Case{"a lock file", [&](FakeFiles& f) { f.put(lock, ""); }},
           Case{"no lock file", [](FakeFiles&) {}},
           Case{"a link", [&](FakeFiles& f) { f.putLink(lock); }},
           Case{"a folder", [&](FakeFiles& f) { f.putFolder(lock); }},
       }) {
    Machine machine;
    machine.files.canWriteFails = EACCES;
    machine.files.put(kGame, test::saveOf(waitingGame()));
    c.put(machine.files);
    const std::set<std::string> before = machine.files.names();
    TestGame test;
    test::runFromStartUp(test, "", machine.options());
    EXPECT_EQ(test.textAt(3, 4, 28), "This game will not be saved:") << c.what;
    EXPECT_EQ(test.textAt(4, 4, 30), std::string(kFolder) + "/") << test.screenText();
    EXPECT_EQ(test.textAt(5, 4, 24), "games: Permission denied") << c.what;
    EXPECT_TRUE(test.screenHas("Press any key to go on.")) << c.what;
    TestGame offered;
    test::runFromStartUp(offered, " ", machine.options());
    EXPECT_TRUE(offered.screenHas("Continue this game (y/n)?")) << c.what;
    TestGame played;
    test::runFromStartUp(played, std::string(" y") + test::kPurchaseKeys, machine.options());
    EXPECT_EQ(played.state().year, waitingGame().state.year) << c.what;
    EXPECT_EQ(played.state().shares(1, 1), waitingGame().state.shares(1, 1) + 10) << c.what;
    EXPECT_EQ(machine.files.contents(kGame), test::saveOf(waitingGame())) << c.what;
    EXPECT_EQ(machine.files.names(), before) << c.what;
  }
}

// On a file system without second names, a new game begun beside the waiting one whose first
// save fails (a full disk) leaves the waiting game as it was, offered at the next start.
TEST(SavedGames, WithoutSecondNamesAndADiskFullTheWaitingGameIsStillOffered) {
  Machine machine;
  machine.files.linkFails = EPERM;
  machine.files.put(kGame, test::saveOf(waitingGame()));
  machine.files.createFails = ENOSPC;
  TestGame fresh;
  test::runFromStartUp(fresh, std::string("n") + test::kSetUpKeys, machine.options());
  EXPECT_EQ(fresh.textAt(21, 47, 26), "This game cannot be saved:") << fresh.screenText();
  EXPECT_EQ(fresh.state().year, 1);
  EXPECT_EQ(machine.files.names(), (std::set<std::string>{kGame}));
  machine.files.createFails = 0;
  TestGame next;
  test::runFromStartUp(next, "y", machine.options());
  EXPECT_EQ(json(next.state()), json(waitingGame().state));
}

// --- The screen first, then the disk ------------------------------------------------------------

TEST(SavedGames, TheReportOfATradeIsShownBeforeItsSaveAndNoKeyIsReadUntilTheSaveIsDone) {
  Machine machine;
  TestGame t(test::Keep::ScreensAndWaits);
  test::RecordingTerminal& terminal = t.terminal;
  Game& game = t.game;
  // At each write of a save: what had been shown and how many keys had been read.
  struct Moment {
    std::size_t shots;
    std::size_t waits;
    std::string op;
  };
  std::vector<Moment> moments;
  machine.files.onOperation = [&](const std::string& op) {
    moments.push_back({terminal.shots.size(), terminal.waits.size(), op});
  };
  terminal.type(std::string(test::kSetUpKeys) + "<F2>1\n11\n10\n");
  try {
    play::startUpWithSeed(game, 7, machine.options());
  } catch (const ScriptExhausted&) {
  }
  // The save of the purchase: its first step comes after a shot of the report, and its last
  // before the next key is read.
  std::size_t first = moments.size();
  for (std::size_t i = 0; i < moments.size(); ++i) {
    if (moments[i].op == "hold signals" && moments[i].shots > 0 &&
        test::gridHas(terminal.shots[moments[i].shots - 1].grid, "You bought")) {
      first = i;
      break;
    }
  }
  ASSERT_LT(first, moments.size()) << "no save after the report was shown";
  std::size_t last = first;
  while (last + 1 < moments.size() && moments[last].op != "release signals") ++last;
  EXPECT_EQ(moments[last].op, "release signals");
  EXPECT_EQ(moments[last].waits, moments[first].waits);
  // The purchase was not yet saved when the report was first shown.
  const std::size_t report = *terminal.firstShotWith("You bought");
  EXPECT_LE(report + 1, moments[first].shots);
  ASSERT_GT(terminal.waits.size(), moments[last].waits);
  EXPECT_EQ(machine.saved().state.shares(1, 1), 10);
}

TEST(SavedGames, TheMainScreenIsShownBeforeItIsSaved) {
  Machine machine;
  TestGame t(test::Keep::ScreensAndWaits);
  test::RecordingTerminal& terminal = t.terminal;
  Game& game = t.game;
  std::vector<std::size_t> shotsAtWrite;
  machine.files.onOperation = [&](const std::string& op) {
    if (op.rfind("create", 0) == 0) shotsAtWrite.push_back(terminal.shots.size());
  };
  terminal.type(std::string(test::kSetUpKeys) + test::kPurchaseKeys + test::kYearEndKeys);
  try {
    play::startUpWithSeed(game, 7, machine.options());
  } catch (const ScriptExhausted&) {
  }
  // The last save is the year end's: the main screen of year 2 had been shown.
  ASSERT_FALSE(shotsAtWrite.empty());
  const std::size_t shown = shotsAtWrite.back();
  ASSERT_GT(shown, 0u);
  EXPECT_TRUE(test::gridHas(terminal.shots[shown - 1].grid, "This is year 2"))
      << terminal.shots[shown - 1].text();
  EXPECT_EQ(machine.saved().state.year, 2);
}

TEST(SavedGames, WhereTheGameIsSavedIsSaidInOneLine) {
  Machine machine;
  TestGame test;
  ProgramExit exit;
  ASSERT_TRUE(test::runFromStartUp(test, std::string(test::kSetUpKeys) + "<F8>y", machine.options(),
                                   &exit));
  ASSERT_EQ(machine.gameFiles().size(), 1u);
  EXPECT_EQ(exit.whereSaved,
            "The game is saved in " + machine.gameFiles()[0] + "; bourse continues it.");
  TestGame unsaved;
  play::SaveOptions noHome;
  noHome.noFolder = "there is no home folder";
  ASSERT_TRUE(
      test::runFromStartUp(unsaved, std::string(" ") + test::kSetUpKeys + "<F8>y", noHome, &exit));
  EXPECT_EQ(exit.whereSaved, "The game is not saved: there is no home folder.");
}

TEST(SavedGames, TheListingNamesEachGameItsPlayersItsYearAndWhenItWasPlayed) {
  ManyGames machine(2);
  machine.files.put(kGames + "/broken.json", "garbage");
  machine.files.touch(kGames + "/broken.json", 0);
  FakeFiles other(machine.locks);
  ASSERT_EQ(other.lock(kGames + "/game-2.lock"), 0);
  EXPECT_EQ(play::waitingGamesListing(machine.options()),
            kGames +
                "/game-1.json  P1, Bob and Jean E. Uss, year 3 of 11, last played 2026-12-31 "
                "00:00\n" +
                kGames +
                "/game-2.json  P2, Bob and Jean E. Uss, year 3 of 12, last played "
                "2026-12-30 00:00 (being played in another window)\n" +
                kGames + "/broken.json  could not be read: not JSON (line 1, column 1)\n");
  Machine empty;
  EXPECT_EQ(play::waitingGamesListing(empty.options()), "No saved games in " + kGames + ".\n");
}

}  // namespace
}  // namespace bourse
