// The save folder: the atomic write under faults and crashes at every step, the backup, the
// games' names, files kept aside, the locks, the layout of earlier versions taken over; and the
// real file system's modes, links, folders, sizes and locks.
#include "play/save/save_folder.hpp"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "play/save_fixture.hpp"
#include "support/fake_files.hpp"

namespace bourse {
namespace {

using play::save::FileContents;
using play::save::PosixFiles;
using play::save::SaveFolder;
using test::FakeFiles;

// Runs whole saves, starts and take-overs through SaveFolder and then looks at which bytes stand
// under which name. Nearly all of it works on FakeFiles, which numbers its operations, fails or
// crashes at a chosen one and shares a lock table between pretended programs. Two fixed games, one
// and two year ends old, serve as the save before and the save after, and whichGame tells them
// apart byte for byte. Folder brings a program to the point where its next save replaces the old
// game or names a new one. The later part uses PosixFiles in a temporary folder, with child
// processes where a killed program or an ordinary user is needed.
constexpr const char* kFolder = "/state/bourse";
// These strings are built at program start in the order they stand here, so kGames must stay above
// the paths made from it.
const std::string kGames = std::string(kFolder) + "/games";
// The game waiting in the folder, under a name of its own.
constexpr const char* kName = "2026-12-30-2000-ann-bob";
// The game's other files hang on this path: ".backup" and ".new" are added after ".json", while
// the lock takes the place of ".json" and so is built from the name again.
const std::string kGame = kGames + "/" + kName + ".json";
const std::string kBackup = kGame + ".backup";
const std::string kLock = kGames + "/" + kName + ".lock";

// Played once, at the first call, and shared by every test after it. It is handed out const, so a
// test that wants a changed state copies it first.
const play::save::SavedGame& oldGame() {
  static const play::save::SavedGame game = test::playedGame(1);
  return game;
}
// The same set-up and seed as oldGame, one year end further on. The two must give different bytes,
// or whichGame would call both "old".
const play::save::SavedGame& newGame() {
  static const play::save::SavedGame game = test::playedGame(2);
  return game;
}

// Which of the two games a file holds: "old", "new", or what is wrong with it.
std::string whichGame(const std::optional<std::string>& bytes) {
  // The order matters: a missing file, then one the reader refuses, then the exact bytes. A save
  // that reads well but differs in a single byte from both games comes out as "another game", so a
  // half-mixed file cannot pass for either.
  if (!bytes) return "no file";
  const auto outcome = play::save::readSave(*bytes);
  if (!outcome.game) return "unreadable: " + outcome.problem;
  if (*bytes == test::saveOf(oldGame())) return "old";
  if (*bytes == test::saveOf(newGame())) return "new";
  return "another game";
}
// A missing name becomes nullopt, which whichGame reports as "no file", so callers need not ask
// first whether the file survived.
std::optional<std::string> onDisk(const std::map<std::string, std::string>& disk,
                                  const std::string& name) {
  const auto found = disk.find(name);
  if (found == disk.end()) return std::nullopt;
  return found->second;
}

// A folder opened by this program; with the old game waiting, that game is taken and played on.
struct Folder {
  // Members are built in this order and destroyed in reverse: files refers to locks and folder
  // refers to files, so the three must not be reordered.
  FakeFiles::LockTable locks;
  FakeFiles files{locks};
  SaveFolder folder{files, kFolder};
  // The old game has to be in place before open() and its lock taken before play(), which makes it
  // the game the next save replaces. Without it no game is current, and the first save picks a
  // name. The checks are EXPECT because gtest's ASSERT macros return from the function, which a
  // constructor does not allow.
  explicit Folder(bool withOldGame = true) {
    if (withOldGame) files.put(kGame, test::saveOf(oldGame()));
    EXPECT_EQ(folder.open(), SaveFolder::Access::Own);
    if (withOldGame) {
      EXPECT_EQ(folder.take(kName), 0);
      folder.play(kName);
    }
  }
  // Gives nullopt when the save succeeded, otherwise the text of what went wrong.
  std::optional<std::string> saveNew() {
    return folder.save(newGame().state, newGame().randomState);
  }
  // The path of the game's file now (a new game is named at its first save).
  std::string gameFile() const { return folder.fileOf(folder.gameName()); }
};

// The operations one save of the new game takes, counted on a clean run.
int operationsOfASave(bool continued) {
  // Opening and taking have already used operations, so only the difference belongs to the save.
  // The callers rely on a second Folder, set up the same way, taking the same steps in the same
  // order; that is what makes "step n" mean the same operation on each run.
  Folder f(continued);
  const int before = f.files.operations;
  EXPECT_EQ(f.saveNew(), std::nullopt);
  EXPECT_EQ(whichGame(f.files.contents(f.gameFile())), "new");
  return f.files.operations - before;
}

// Continued: the old game's save is replaced.  Not: a new game's first save.
class AtomicWrite : public ::testing::TestWithParam<bool> {};

// Each step gets a fresh Folder, so exactly one operation fails per round. The round then checks
// three things in turn: what the failed save left, that no temporary file remains, and that a
// second save without the fault succeeds and leaves the expected backup.
TEST_P(AtomicWrite, AFailureAtAnyStepLeavesTheOldSaveOrTheNewOne) {
  const bool continued = GetParam();
  const int steps = operationsOfASave(continued);
  ASSERT_GE(steps, 5);  // at least create, write, sync, close, rename, sync the folder
  const std::string before = continued ? "old" : "no file";
  for (int step = 1; step <= steps; ++step) {
    Folder f(continued);
    // Emptied so that the entries from here on line up with the steps of this save.
    f.files.log.clear();
    // failAt is an absolute operation number. If the set-up had used 12 operations, step 3 would
    // make number 15 fail, the third one of the save.
    f.files.failAt = f.files.operations + step;
    const std::optional<std::string> problem = f.saveNew();
    std::vector<std::string> counted;
    for (const std::string& entry : f.files.log) {
      // Holding and releasing the signals is logged but is not one of the numbered operations.
      // Left in, these entries would shift the list, and the entry picked below would not be the
      // one that failed.
      if (entry.find("signals") == std::string::npos) counted.push_back(entry);
    }
    // Guards the index below. There can be more entries than step, since the save may go on or
    // clean up after the fault.
    ASSERT_GE(counted.size(), static_cast<std::size_t>(step));
    const std::string failed = counted[static_cast<std::size_t>(step) - 1];
    const std::string found = whichGame(f.files.contents(f.gameFile()));
    EXPECT_TRUE(found == before || found == "new") << "step " << step << ": " << found;
    // A save that says it failed left the old game in place, unless only the last step, the
    // folder's sync, failed.
    if (!problem) {
      // A fault may be passed over, as when only the backup could not be made, but then the new
      // game must really be there.
      EXPECT_EQ(found, "new") << "step " << step;
    }
    if (problem && step < steps) {
      EXPECT_EQ(found, before) << "step " << step << ": " << *problem;
    }
    // Nothing is left behind but the game and its backup.
    for (const std::string& name : f.files.names()) {
      EXPECT_TRUE(name == f.gameFile() || name == f.gameFile() + ".backup")
          << "step " << step << ": " << name;
    }
    // The next save, with the fault gone, writes the new game.
    f.files.failAt = 0;
    // A save that reported a failure must not count as written, or this call would take the game
    // for unchanged and skip it. Where the first save succeeded in spite of the fault, this one
    // does find nothing to do.
    EXPECT_EQ(f.saveNew(), std::nullopt);
    EXPECT_EQ(whichGame(f.files.contents(f.gameFile())), "new") << "step " << step;
    // The backup is the save before, unless the step that failed was the one that makes it (as
    // on a file system without second names) or the folder's sync after the new save.
    if (continued) {
      const std::string backup = whichGame(f.files.contents(kBackup));
      // The space after ".backup.new" picks entries where another name follows it, as in a rename
      // away from that temporary name. In both cases the first save succeeded without a backup, so
      // the second one found the game unchanged and wrote nothing, and the backup is still
      // missing.
      if (failed.rfind("link", 0) == 0 || failed.find(".backup.new ") != std::string::npos) {
        EXPECT_EQ(backup, "no file") << "step " << step << ": " << failed;
      } else if (failed.rfind("sync folder", 0) == 0) {
        // The rename was already done when the sync failed, so the new game was in place although
        // the save reported a problem. The second save writes it once more and keeps that copy as
        // the backup.
        EXPECT_EQ(backup, "new") << "step " << step << ": " << failed;
      } else {
        // Here the old game was still under its own name after the fault, so the second save could
        // set it aside in the ordinary way.
        EXPECT_EQ(backup, "old") << "step " << step << ": " << failed;
      }
    }
  }
}

// Unlike a fault, a crash gives the save no chance to clean up, so temporary files may remain and
// are not checked. What counts is the disk as the next start would find it.
TEST_P(AtomicWrite, ACrashAtAnyStepLeavesTheOldSaveOrTheNewOneOnTheDisk) {
  const bool continued = GetParam();
  const int steps = operationsOfASave(continued);
  const std::string before = continued ? "old" : "no file";
  // One round more than there are steps: in the last one the crash point is never reached, which
  // gives a complete save to compare with.
  for (int step = 1; step <= steps + 1; ++step) {
    Folder f(continued);
    f.files.log.clear();
    f.files.crashAt = f.files.operations + step;
    try {
      f.saveNew();
    } catch (const test::Crash&) {
    }
    // The state is judged by what outlives the crash and not by what the program last saw, so a
    // missing sync before the rename would show here as an unreadable or missing game.
    const auto disk = f.files.afterCrash();
    const std::string found = whichGame(onDisk(disk, f.gameFile()));
    EXPECT_TRUE(found == before || found == "new") << "crash at step " << step << ": " << found;
    // After the whole save (no crash inside it) the new game is on the disk.
    if (step == steps + 1) {
      EXPECT_EQ(found, "new");
    }
    // A backup on the disk is the old game, whole.
    if (const auto backup = onDisk(disk, f.gameFile() + ".backup")) {
      // For a new game this also means that there is no backup at all, since the old game was
      // never in that folder and any other content fails the comparison.
      EXPECT_EQ(whichGame(backup), "old") << "crash at step " << step;
    }
    // The signals are held before the first write and let go however the save ends.
    ASSERT_FALSE(f.files.log.empty());
    EXPECT_EQ(f.files.log.front(), "hold signals") << "crash at step " << step;
    EXPECT_EQ(f.files.log.back(), "release signals") << "crash at step " << step;
  }
}

// Bool() runs each AtomicWrite test with false and with true, and the lambda turns the value into
// the end of the test's name. gtest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(SaveFolder, AtomicWrite, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Continued" : "NewGame"; });

// On a file system without second names (every link refused) a save keeps no backup; a fault or
// a crash at any step of it still leaves the game under its own name, never only as a backup.
TEST(SaveFolder, WithoutSecondNamesAGameIsNeverLeftOnlyAsItsBackup) {
  // Counted anew instead of taken from operationsOfASave, because a refused link can send the save
  // down another path with another number of steps.
  int steps = 0;
  {
    Folder f;
    // Refuses every link for as long as it is set, whereas failAt hits a single operation. That
    // leaves failAt and crashAt free for the second fault in the rounds below.
    f.files.linkFails = EPERM;
    const int before = f.files.operations;
    EXPECT_EQ(f.saveNew(), std::nullopt);
    steps = f.files.operations - before;
    EXPECT_EQ(whichGame(f.files.contents(kGame)), "new");
    EXPECT_FALSE(f.files.exists(kBackup));
  }
  // Both kinds of trouble at each step. The extra round at steps + 1 meets neither and checks a
  // save that is merely without links.
  for (const bool crash : {false, true}) {
    for (int step = 1; step <= steps + 1; ++step) {
      Folder f;
      f.files.linkFails = EPERM;
      (crash ? f.files.crashAt : f.files.failAt) = f.files.operations + step;
      try {
        f.saveNew();
      } catch (const test::Crash&) {
      }
      // The game starts again with what the disk holds: after a crash what was synced, after a
      // fault everything.
      std::map<std::string, std::string> disk = f.files.afterCrash();
      // After a fault the machine is still running, so the next start sees all files as they
      // stand, synced or not.
      if (!crash) {
        disk.clear();
        for (const std::string& name : f.files.names()) disk[name] = *f.files.contents(name);
      }
      // A new lock table, because the first program counts as ended. Folder f still exists here,
      // and with its table the game would look busy.
      FakeFiles::LockTable locks;
      FakeFiles again(locks);
      for (const auto& [name, bytes] : disk) again.put(name, bytes);
      SaveFolder folder(again, kFolder);
      ASSERT_EQ(folder.open(), SaveFolder::Access::Own);
      // open() has already had its chance to turn a lone backup back into the game, so one game
      // under its own name is the right result for every step.
      const auto games = folder.waitingGames();
      ASSERT_EQ(games.size(), 1u) << "step " << step << (crash ? ", crash" : ", fault");
      EXPECT_EQ(games[0].path, kGame);
      const std::string found = whichGame(again.contents(kGame));
      EXPECT_TRUE(found == "old" || found == "new")
          << "step " << step << (crash ? ", crash: " : ", fault: ") << found;
      EXPECT_FALSE(again.exists(kBackup)) << "step " << step;
    }
  }
}

// A signal that ended the program between the first write and the rename would leave a half-done
// save behind. The log gives the order: hold first, then the rename, then the first release.
TEST(SaveFolder, TheSignalsWaitFromTheFirstWriteUntilTheRenameIsDone) {
  Folder f;
  f.files.log.clear();
  EXPECT_EQ(f.saveNew(), std::nullopt);
  const std::vector<std::string>& log = f.files.log;
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "hold signals");
  const auto rename = std::find(log.begin(), log.end(), "rename " + kGame + ".new " + kGame);
  const auto release = std::find(log.begin(), log.end(), "release signals");
  ASSERT_NE(rename, log.end());
  ASSERT_NE(release, log.end());
  // Both iterators point into the same log, so the smaller one is the earlier entry. The two
  // checks above are needed because an entry that was not found would be the end iterator.
  EXPECT_LT(rename, release);
  // Nothing is removed that is not there.
  for (const std::string& entry : log) EXPECT_NE(entry.rfind("remove", 0), 0u) << entry;
}

// The save runs the reader's own checks on the state first: what the reader would refuse is
// never written, nor anything after it, and the last good save stays.
TEST(SaveFolder, AStateTheReaderWouldRefuseIsNeverWrittenAndTheLastGoodSaveStays) {
  // Each case breaks one field of a state that is otherwise good, so the problem reported can come
  // from that field alone. The text is compared whole, index and value included.
  struct Case {
    const char* what;
    std::function<void(GameState&)> spoil;
    const char* problem;
  };
  const Case cases[] = {
      {"infinite cash", [](GameState& s) { s.cash[1] = HUGE_VAL; },
       "cash[1] is not finite (infinite)"},
      {"cash not a number", [](GameState& s) { s.cash[2] = std::nan(""); },
       "cash[2] is not finite (not a number)"},
      {"a negative fund factor", [](GameState& s) { s.fundFactor[38] = -1; },
       "fundFactor[38] is out of range (-1)"},
      {"a negative fund price", [](GameState& s) { s.fundScaledPrice[39] = -5; },
       "fundScaledPrice[39] is out of range (-5)"},
  };
  for (const Case& c : cases) {
    Folder f;
    // A copy, because newGame() is shared by all the tests and must stay unspoilt.
    GameState broken = newGame().state;
    c.spoil(broken);
    const int before = f.files.operations;
    EXPECT_EQ(f.folder.save(broken, newGame().randomState), c.problem) << c.what;
    // The refusal is remembered by the folder, and this is what makes the next save fail too.
    // Saving a later state could otherwise hide that the game had gone wrong.
    EXPECT_EQ(f.folder.refused(), c.problem) << c.what;
    // No operation at all was used, so the check comes before the temporary file and before the
    // backup is touched.
    EXPECT_EQ(f.files.operations, before) << c.what;
    EXPECT_EQ(whichGame(f.files.contents(kGame)), "old") << c.what;
    // Nothing is written after it either, though the next state would pass.
    EXPECT_EQ(f.saveNew(), c.problem) << c.what;
    EXPECT_EQ(whichGame(f.files.contents(kGame)), "old") << c.what;
  }
}

// A program killed in the middle of a save can leave its ".new" file behind. Creating the
// temporary file must cope with one that already exists, or this game could never be saved again.
TEST(SaveFolder, ALeftoverTemporaryFileIsReplaced) {
  Folder f;
  f.files.put(kGame + ".new", "half a save");
  EXPECT_EQ(f.saveNew(), std::nullopt);
  EXPECT_EQ(whichGame(f.files.contents(kGame)), "new");
  EXPECT_FALSE(f.files.contents(kGame + ".new"));
}

// The second call reports success without a single file operation. This matters for the backup
// too: writing the same game twice would push the save before it out of the backup.
TEST(SaveFolder, AnUnchangedGameIsNotWrittenAgain) {
  Folder f;
  EXPECT_EQ(f.saveNew(), std::nullopt);
  const int after = f.files.operations;
  EXPECT_EQ(f.saveNew(), std::nullopt);
  EXPECT_EQ(f.files.operations, after);
}

// Two ways to fail: every create refused, then one write refused after its create succeeded. The
// first has no file to clean up, the second has a half-written one.
TEST(SaveFolder, ASaveThatCannotBeWrittenSaysWhyAndLeavesNoTemporaryFile) {
  Folder f;
  f.files.createFails = ENOSPC;
  const auto problem = f.saveNew();
  ASSERT_TRUE(problem);
  // The system's own text for ENOSPC, so the comparison expects English messages.
  EXPECT_EQ(*problem, "No space left on device");
  EXPECT_EQ(whichGame(f.files.contents(kGame)), "old");
  // A failure in the middle of the write leaves nothing behind either.
  f.files.createFails = 0;
  f.files.failAt = f.files.operations + 2;  // create, then the write
  EXPECT_TRUE(f.saveNew());
  // There is no backup here either, because the write fails before the old game is given its
  // second name.
  EXPECT_EQ(f.files.names(), (std::set<std::string>{kGame}));
}

// The backup runs one save behind the game: old with no backup, then new with old behind it, then
// old with new behind it. Going back to the old game shows that the backup is replaced and not
// kept from the first time.
TEST(SaveFolder, EachSaveKeepsTheSaveBeforeAsTheBackup) {
  Folder f;
  EXPECT_FALSE(f.files.contents(kBackup));
  EXPECT_EQ(f.saveNew(), std::nullopt);
  EXPECT_EQ(whichGame(f.files.contents(kBackup)), "old");
  EXPECT_EQ(f.folder.save(oldGame().state, oldGame().randomState), std::nullopt);
  EXPECT_EQ(whichGame(f.files.contents(kGame)), "old");
  EXPECT_EQ(whichGame(f.files.contents(kBackup)), "new");
}

// The name uses local time, so the time zone is fixed first; tzset makes the C library take up the
// change. The setting stays in force for later tests in the same process.
TEST(SaveFolder, ANewGameIsNamedByItsDateAndItsPeopleAndNeverTakesAnothersName) {
  setenv("TZ", "UTC", 1);
  tzset();
  Folder f(/*withOldGame=*/false);
  // 1'798'761'600 is midnight at the start of 2027 in UTC, and 26 minutes less gives 23:34 on the
  // last day of 2026. A date taken in another zone could fall into another year.
  f.files.clock = 1'798'761'600 - 26 * 60;  // 2026-12-31 23:34 UTC
  EXPECT_EQ(f.saveNew(), std::nullopt);
  EXPECT_EQ(f.folder.gameName(), "2026-12-31-2334-ann-bob");
  EXPECT_EQ(f.files.contents(kGames + "/2026-12-31-2334-ann-bob.json"), test::saveOf(newGame()));
  EXPECT_EQ(f.files.held().count(kGames + "/2026-12-31-2334-ann-bob.lock"), 1u);
  // The same people begin another game in the same minute.
  f.folder.beginNewGame();
  // Set again so that the second game falls in the same minute, whatever the fake clock has done
  // since.
  f.files.clock = 1'798'761'600 - 26 * 60;
  EXPECT_EQ(f.folder.save(oldGame().state, oldGame().randomState), std::nullopt);
  // The wanted name is taken by the first game's file, so "-2" is added. The checks below show
  // that the first game kept its content and that its lock was let go once it was no longer being
  // played.
  EXPECT_EQ(f.folder.gameName(), "2026-12-31-2334-ann-bob-2");
  EXPECT_EQ(whichGame(f.files.contents(kGames + "/2026-12-31-2334-ann-bob.json")), "new");
  EXPECT_EQ(f.files.held().count(kGames + "/2026-12-31-2334-ann-bob.lock"), 0u);
}

// People type their names freely, but a file name must not gain path separators or terminal
// control codes from them. Of "../", the escape character and "[2J" only "2J" is left, in lower
// case.
TEST(SaveFolder, ANameKeepsOnlyLettersAndDigitsOfThePeopleAndLeavesTheComputerOut) {
  setenv("TZ", "UTC", 1);
  tzset();
  GameState state = newGame().state;
  // Makes sure that player 3 really is the computer, or its absence from the names below would
  // prove nothing.
  ASSERT_NE(state.computerLevel[3], 0);
  state.playerName[1] = "Ann-Marie";
  state.playerName[2] = "../\x1b[2J";
  EXPECT_EQ(play::save::gameNameFor(state, 0), "1970-01-01-0000-annmarie-2j");
  // A person of whose name nothing remains is left out together with the hyphen, so the date and
  // time can stand alone.
  state.playerName[1] = "!!!";
  state.playerName[2] = "";
  EXPECT_EQ(play::save::gameNameFor(state, 0), "1970-01-01-0000");
}

// Seconds since 1970 of a time of day in UTC.
std::int64_t utc(int year, int month, int day, int hour, int minute) {
  // struct tm counts years from 1900 and months from 0. timegm reads the fields as UTC whatever TZ
  // says, where mktime would use the local zone.
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  return static_cast<std::int64_t>(::timegm(&t));
}

// A month and day without the year are shown only where they can mean one day: later than the same
// date a year ago and not after today. Today itself gets a word, and all other days are written
// with their year.
TEST(SaveFolder, TheListTellsTheTimeOfTodaysGamesAndThoseOfTheYearBeforeAndOlderOnesByDate) {
  setenv("TZ", "UTC", 1);
  tzset();
  struct Case {
    const char* what;
    std::int64_t played;
    std::int64_t now;
    const char* shown;
  };
  const std::int64_t now = utc(2027, 1, 4, 15, 40);
  // 2027 has no 29 February, so the line a year back falls between 28 February, shown with its
  // year, and 1 March, shown without it.
  const std::int64_t leapDay = utc(2028, 2, 29, 12, 0);
  // The cases stand in pairs around the limits. With today at 4 January 2027, 5 January 2026 is
  // still clear as "01-05", while 4 January 2026 would read like today's date and gets its year.
  const Case cases[] = {
      {"today", utc(2027, 1, 4, 15, 33), now, "today 15:33"},
      {"today's first minute", utc(2027, 1, 4, 0, 0), now, "today 00:00"},
      {"later today (another clock)", utc(2027, 1, 4, 23, 59), now, "today 23:59"},
      {"yesterday's last minute", utc(2027, 1, 3, 23, 59), now, "01-03 23:59"},
      {"last year's last day", utc(2026, 12, 31, 21, 30), now, "12-31 21:30"},
      {"the oldest day its month and day name alone", utc(2026, 1, 5, 0, 0), now, "01-05 00:00"},
      {"a year ago to the day", utc(2026, 1, 4, 15, 33), now, "2026-01-04"},
      {"long ago", utc(2025, 6, 15, 9, 5), now, "2025-06-15"},
      {"a later day than today", utc(2027, 1, 5, 8, 0), now, "2027-01-05"},
      {"the day after the leap day a year before", utc(2027, 3, 1, 7, 0), leapDay, "03-01 07:00"},
      {"before it", utc(2027, 2, 28, 7, 0), leapDay, "2027-02-28"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(play::save::shortDateAndTime(c.played, c.now), c.shown) << c.what;
  }
}

TEST(SaveFolder, TheEndOfTheGameRemovesItsSaveItsBackupAndItsLock) {
  Folder f;
  // Another game in the same folder, to show that the removal goes by the game's name and does not
  // sweep the folder.
  f.files.put(kGames + "/another.json", test::saveOf(oldGame()));
  EXPECT_EQ(f.saveNew(), std::nullopt);
  // The save before this one has made a backup, so there are a game, a backup and a held lock to
  // remove.
  f.folder.remove();
  EXPECT_EQ(f.files.names(), (std::set<std::string>{kGames + "/another.json"}));
  EXPECT_EQ(f.files.held().count(kLock), 0u);
  const auto games = f.folder.waitingGames();
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].name, "another");
}

// The order comes from the files' times: b at 300, c at 200, a at 100, which is neither the order
// of the names nor the order of creation. The damaged c keeps its place in the list and is not
// dropped; the backup and the file kept aside are not games and do not appear.
TEST(SaveFolder, TheGamesAreListedTheLastPlayedFirst) {
  FakeFiles::LockTable locks;
  FakeFiles files(locks);
  files.put(kGames + "/b.json", test::saveOf(oldGame()));
  files.touch(kGames + "/b.json", 300);
  files.put(kGames + "/a.json", test::saveOf(newGame()));
  files.touch(kGames + "/a.json", 100);
  files.put(kGames + "/c.json", "garbage");
  files.touch(kGames + "/c.json", 200);
  files.put(kGames + "/a.json.backup", test::saveOf(oldGame()));
  files.put(kGames + "/b.json.unreadable.1", "kept");
  SaveFolder folder(files, kFolder);
  ASSERT_EQ(folder.open(), SaveFolder::Access::Own);
  const auto games = folder.waitingGames();
  ASSERT_EQ(games.size(), 3u);
  EXPECT_EQ(games[0].name, "b");
  EXPECT_EQ(games[1].name, "c");
  EXPECT_EQ(games[2].name, "a");
  EXPECT_EQ(games[0].path, kGames + "/b.json");
  ASSERT_TRUE(games[0].game);
  EXPECT_EQ(games[0].game->state.year, oldGame().state.year);
  EXPECT_FALSE(games[1].game);
  EXPECT_TRUE(games[1].damaged);
  EXPECT_EQ(games[2].lastPlayed, 100);
}

// Two FakeFiles on one lock table stand for two programs. They share the locks but not the
// contents, so the old save is put into each.
TEST(SaveFolder, TwoProgramsPlayTwoGamesAtOnceButNeverTheSameOne) {
  FakeFiles::LockTable locks;
  FakeFiles first(locks);
  first.put(kGame, test::saveOf(oldGame()));
  SaveFolder one(first, kFolder);
  ASSERT_EQ(one.open(), SaveFolder::Access::Own);
  ASSERT_EQ(one.take(kName), 0);
  one.play(kName);
  FakeFiles second(locks);
  second.put(kGame, test::saveOf(oldGame()));
  SaveFolder two(second, kFolder);
  ASSERT_EQ(two.open(), SaveFolder::Access::Own);
  const auto games = two.waitingGames();
  ASSERT_EQ(games.size(), 1u);
  EXPECT_TRUE(games[0].busy);
  // EWOULDBLOCK says that another program holds the game, as opposed to an error with the lock
  // itself. Deleting is refused for the same reason, and the file stays.
  EXPECT_EQ(two.take(kName), EWOULDBLOCK);
  EXPECT_FALSE(two.deleteGame(kName));
  EXPECT_TRUE(second.exists(kGame));
  // A new game beside it is saved under its own name.
  EXPECT_EQ(two.save(newGame().state, newGame().randomState), std::nullopt);
  EXPECT_NE(two.gameName(), kName);
  // The second program's new game has not disturbed the first one, which still saves under the
  // name it holds.
  EXPECT_EQ(one.save(newGame().state, newGame().randomState), std::nullopt);
}

// The problem names the inner "games" folder, since that is the path being made, followed by the
// system's text for the error.
TEST(SaveFolder, AFolderThatCannotBeMadeIsUnusableAndSaysWhy) {
  FakeFiles::LockTable locks;
  FakeFiles files(locks);
  files.makeFoldersFails = EACCES;
  SaveFolder folder(files, kFolder);
  EXPECT_EQ(folder.open(), SaveFolder::Access::Unusable);
  EXPECT_EQ(folder.problem(), kGames + ": Permission denied");
}

// Without the right to write, the games can still be listed, so ReadOnly differs from Unusable in
// that the waiting games are offered.
TEST(SaveFolder, AFolderThatCannotBeWrittenIsReadOnlyAndSaysWhy) {
  FakeFiles::LockTable locks;
  FakeFiles files(locks);
  files.canWriteFails = EACCES;
  files.put(kGame, test::saveOf(oldGame()));
  SaveFolder folder(files, kFolder);
  EXPECT_EQ(folder.open(), SaveFolder::Access::ReadOnly);
  EXPECT_EQ(folder.problem(), kGames + ": Permission denied");
  EXPECT_EQ(folder.waitingGames().size(), 1u);
}

// One way for the game's path to hold something that is no save. what also becomes the end of the
// test's name, so it must be made of letters and digits.
struct Unreadable {
  const char* what;
  std::function<void(FakeFiles&)> put;
  const char* problem;
};

class UnreadableSave : public ::testing::TestWithParam<Unreadable> {};

// The list must still show the game, marked as damaged and with the reason, and keeping it aside
// must move it unchanged.
TEST_P(UnreadableSave, IsRefusedAndKeptAsideUnderItsGamesName) {
  FakeFiles::LockTable locks;
  FakeFiles files(locks);
  GetParam().put(files);
  const auto before = files.contents(kGame);
  // An earlier unreadable file is never replaced.
  files.put(kGames + "/other.json.unreadable.1", "an older one");
  SaveFolder folder(files, kFolder);
  ASSERT_EQ(folder.open(), SaveFolder::Access::Own);
  const auto games = folder.waitingGames();
  ASSERT_EQ(games.size(), 1u);
  EXPECT_FALSE(games[0].game);
  EXPECT_TRUE(games[0].damaged);
  EXPECT_EQ(games[0].path, kGame);
  EXPECT_EQ(games[0].problem, GetParam().problem);
  // The number is counted over all games in the folder, not for each game: "other" already has 1,
  // so this file gets 2. That keeps the files in the order in which they were set aside.
  EXPECT_EQ(folder.keepAside(kName), std::string(kName) + ".json.unreadable.2");
  EXPECT_FALSE(files.exists(kGame));
  EXPECT_EQ(files.contents(kGame + ".unreadable.2"), before);
  EXPECT_EQ(files.contents(kGames + "/other.json.unreadable.1"), "an older one");
}

// The expected texts follow from the contents. A save is one long line, so cutting it to 5000
// characters ends the JSON at column 5001, and one byte over the limit of 4194304 is 4194305. The
// lambdas put the files in place when the test runs, so no game is played while the tests are
// being registered.
INSTANTIATE_TEST_SUITE_P(
    SaveFolder, UnreadableSave,
    ::testing::Values(
        Unreadable{"Garbage", [](FakeFiles& f) { f.put(kGame, "garbage"); },
                   "not JSON (line 1, column 1)"},
        Unreadable{"CutShort",
                   [](FakeFiles& f) { f.put(kGame, test::saveOf(oldGame()).substr(0, 5000)); },
                   "not JSON (line 1, column 5001)"},
        Unreadable{"TooLarge",
                   [](FakeFiles& f) { f.put(kGame, std::string(play::save::kSizeLimit + 1, ' ')); },
                   "the file is too large (4194305 bytes, more than 4194304)"},
        Unreadable{"AFolder", [](FakeFiles& f) { f.putFolder(kGame); }, "not a plain file"},
        Unreadable{"ALink", [](FakeFiles& f) { f.putLink(kGame); }, "a symbolic link, not a file"}),
    [](const auto& info) { return info.param.what; });

// Five files are there already and the sixth goes over the limit, so the one with the lowest
// number is removed, though it belongs to another game.
TEST(SaveFolder, OnlyTheFiveNewestFilesKeptAsideStay) {
  FakeFiles::LockTable locks;
  FakeFiles files(locks);
  for (int n = 1; n <= 5; ++n) {
    files.put(kGames + "/g" + std::to_string(n) + ".json.unreadable." + std::to_string(n), "old");
  }
  files.put(kGame, "garbage");
  SaveFolder folder(files, kFolder);
  ASSERT_EQ(folder.open(), SaveFolder::Access::Own);
  EXPECT_EQ(folder.keepAside(kName), std::string(kName) + ".json.unreadable.6");
  EXPECT_FALSE(files.exists(kGames + "/g1.json.unreadable.1"));
  for (int n = 2; n <= 5; ++n) {
    EXPECT_TRUE(
        files.exists(kGames + "/g" + std::to_string(n) + ".json.unreadable." + std::to_string(n)));
  }
  EXPECT_EQ(files.contents(kGame + ".unreadable.6"), "garbage");
}

TEST(SaveFolder, AGoodBackupBecomesTheGameAgain) {
  FakeFiles::LockTable locks;
  FakeFiles files(locks);
  files.put(kGame, "garbage");
  files.put(kBackup, test::saveOf(oldGame()));
  SaveFolder folder(files, kFolder);
  ASSERT_EQ(folder.open(), SaveFolder::Access::Own);
  // The damaged file has to leave the name first, so that the backup can take it without anything
  // being overwritten.
  ASSERT_TRUE(folder.keepAside(kName));
  const auto restored = folder.restoreBackup(kName);
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->state.year, oldGame().state.year);
  EXPECT_EQ(whichGame(files.contents(kGame)), "old");
  // placeholder
  EXPECT_FALSE(files.exists(kBackup));
  // A damaged backup is not used.
  files.put(kGames + "/x.json.backup", "garbage too");
  EXPECT_FALSE(folder.restoreBackup("x"));
}

// Such a lone backup can remain when a save is cut short. open() alone puts it right, before any
// list is asked for, provided it can get the game's lock.
TEST(SaveFolder, ABackupWhoseGameIsGoneBecomesTheGameAgain) {
  FakeFiles::LockTable locks;
  FakeFiles files(locks);
  files.put(kBackup, test::saveOf(oldGame()));
  files.put(kGames + "/busy.json.backup", test::saveOf(newGame()));
  // A second program on the same lock table, holding the lock of "busy", whose backup must then be
  // left where it is.
  FakeFiles other(locks);
  ASSERT_EQ(other.lock(kGames + "/busy.lock"), 0);
  SaveFolder folder(files, kFolder);
  ASSERT_EQ(folder.open(), SaveFolder::Access::Own);
  EXPECT_EQ(whichGame(files.contents(kGame)), "old");
  EXPECT_FALSE(files.exists(kBackup));
  // One another program plays is left to it.
  EXPECT_TRUE(files.exists(kGames + "/busy.json.backup"));
  // The locks taken during the repair are let go again; otherwise the restored game would look
  // busy to other programs.
  EXPECT_TRUE(files.held().empty());
}

// --- The layout of earlier versions ------------------------------------------------------------

std::string testData(const std::string& name) {
  // The build must define BOURSE_PLAY_TEST_DATA as the folder of the test data. The file is read
  // in binary so that its bytes can be compared exactly. EXPECT is used because ASSERT cannot
  // return from a function with a result; a missing file gives an empty string.
  std::ifstream in(std::string(BOURSE_PLAY_TEST_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The old layout had one game and one backup directly in the folder. Both become games under names
// made from each file's own time and its own people, with their bytes unchanged.
TEST(SaveFolder, TheGameAndTheBackupOfEarlierVersionsBecomeGamesOfTheirOwn) {
  setenv("TZ", "UTC", 1);
  tzset();
  const std::string game = testData("earlier_layout/game.json");
  const std::string backup = testData("earlier_layout/game.json.backup");
  // If the reader refused the test data, the checks further down would fail for a misleading
  // reason, so this is settled first.
  ASSERT_TRUE(play::save::readSave(game).game);
  ASSERT_TRUE(play::save::readSave(backup).game);
  FakeFiles::LockTable locks;
  FakeFiles files(locks);
  files.put(std::string(kFolder) + "/game.json", game);
  files.touch(std::string(kFolder) + "/game.json", 1'798'700'000);  // 2026-12-31 06:53 UTC
  files.put(std::string(kFolder) + "/game.json.backup", backup);
  // 100'000 seconds before the game's file, which is 03:06 UTC on 30 December; this is where
  // "2026-12-30-0306" below comes from.
  files.touch(std::string(kFolder) + "/game.json.backup", 1'798'600'000);
  files.put(std::string(kFolder) + "/game.json.unreadable", "left alone");
  SaveFolder folder(files, kFolder);
  ASSERT_EQ(folder.open(), SaveFolder::Access::Own);
  const auto games = folder.waitingGames();
  ASSERT_EQ(games.size(), 2u);
  // Sets, because this test is about which games arrive and not about their order.
  std::set<std::string> bytes;
  std::set<std::string> names;
  for (const auto& g : games) {
    bytes.insert(*files.contents(g.path));
    names.insert(g.name);
  }
  EXPECT_EQ(bytes, (std::set<std::string>{game, backup}));
  EXPECT_EQ(names, (std::set<std::string>{"2026-12-31-0653-cyd", "2026-12-30-0306-ann-bob"}));
  EXPECT_FALSE(files.exists(std::string(kFolder) + "/game.json"));
  EXPECT_FALSE(files.exists(std::string(kFolder) + "/game.json.backup"));
  EXPECT_EQ(files.contents(std::string(kFolder) + "/game.json.unreadable"), "left alone");
  EXPECT_TRUE(files.held().empty());
}

// The earlier layout has a single lock, "game.lock", beside the game and not under "games". Taking
// over must respect it, or the game would be moved away from under the program playing it.
TEST(SaveFolder, AnEarlierVersionStillPlayingKeepsItsGame) {
  FakeFiles::LockTable locks;
  FakeFiles earlier(locks);
  ASSERT_EQ(earlier.lock(std::string(kFolder) + "/game.lock"), 0);
  FakeFiles files(locks);
  files.put(std::string(kFolder) + "/game.json", testData("earlier_layout/game.json"));
  SaveFolder folder(files, kFolder);
  ASSERT_EQ(folder.open(), SaveFolder::Access::Own);
  EXPECT_TRUE(folder.waitingGames().empty());
  EXPECT_TRUE(files.exists(std::string(kFolder) + "/game.json"));
}

// Moving two files takes several operations, and a crash between any of them must leave a state
// from which the next start can finish. A step beyond the last operation never fires and simply
// checks the undisturbed case.
TEST(SaveFolder, TakingOverCutShortAtAnyStepLosesNothingAndMakesNoSecondCopy) {
  const std::string game = testData("earlier_layout/game.json");
  const std::string backup = testData("earlier_layout/game.json.backup");
  for (int step = 1; step <= 30; ++step) {
    FakeFiles::LockTable locks;
    // Held by pointer so that it can be ended below, after its disk has been copied and before the
    // second start.
    auto files = std::make_unique<FakeFiles>(locks);
    files->put(std::string(kFolder) + "/game.json", game);
    files->put(std::string(kFolder) + "/game.json.backup", backup);
    files->crashAt = step;
    try {
      SaveFolder(*files, kFolder).open();
    } catch (const test::Crash&) {
    }
    // The machine starts again with what the disk held, and the start is made again.
    FakeFiles::LockTable after;
    FakeFiles again(after);
    for (const auto& [name, bytes] : files->afterCrash()) again.put(name, bytes);
    files.reset();
    SaveFolder folder(again, kFolder);
    ASSERT_EQ(folder.open(), SaveFolder::Access::Own);
    // A multiset counts copies. With a plain set, a game found under both its old and its new
    // place would look the same as one moved correctly.
    std::multiset<std::string> found;
    for (const auto& g : folder.waitingGames()) found.insert(*again.contents(g.path));
    EXPECT_EQ(found, (std::multiset<std::string>{game, backup})) << "crash at step " << step;
  }
}

// --- The real file system -------------------------------------------------------------------

class RealFolder : public ::testing::Test {
 protected:
  // mkdtemp writes the chosen name over the six X's, so it needs an array of its own and not a
  // string literal.
  void SetUp() override {
    char name[] = "/tmp/bourse-save-test-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    root = name;
  }
  // remove_all deletes symbolic links themselves and does not go into their targets, which matters
  // for the tests that make links.
  void TearDown() override { std::filesystem::remove_all(root); }
  std::string root;
};

// lstat looks at the path itself and does not follow a link. The mask drops the file type, so 0700
// and 0600 can be compared directly.
int modeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return static_cast<int>(status.st_mode & 0777);
}

// Both "state" and "bourse" are missing at first, so each folder made on the way is checked and
// not just the last one.
TEST_F(RealFolder, TheFolderIsMadeWithMode700AndTheFilesWithMode600) {
  PosixFiles files;
  const std::string folder = root + "/state/bourse";
  SaveFolder saves(files, folder);
  ASSERT_EQ(saves.open(), SaveFolder::Access::Own);
  EXPECT_EQ(modeOf(root + "/state"), 0700);
  EXPECT_EQ(modeOf(folder), 0700);
  EXPECT_EQ(modeOf(folder + "/games"), 0700);
  EXPECT_EQ(saves.save(oldGame().state, oldGame().randomState), std::nullopt);
  EXPECT_EQ(modeOf(saves.fileOf(saves.gameName())), 0600);
  EXPECT_EQ(modeOf(saves.lockOf(saves.gameName())), 0600);
  EXPECT_FALSE(std::filesystem::exists(saves.fileOf(saves.gameName()) + ".new"));
  const auto waiting = saves.waitingGames();
  ASSERT_EQ(waiting.size(), 1u);
  ASSERT_TRUE(waiting[0].game) << waiting[0].problem;
  // Written by the real file system and read back through the list, the state must come out the
  // same in every field that stateToJson writes.
  EXPECT_EQ(test::stateToJson(waiting[0].game->state), test::stateToJson(oldGame().state));
}

TEST_F(RealFolder, TheLockKeepsASecondProgramOffTheGameUntilTheFirstEnds) {
  // Held by pointer so that it can be ended in the middle of the test, as if its program had
  // stopped. The folder "one" refers to it and must not be used after that.
  auto first = std::make_unique<PosixFiles>();
  SaveFolder one(*first, root);
  ASSERT_EQ(one.open(), SaveFolder::Access::Own);
  ASSERT_EQ(one.save(oldGame().state, oldGame().randomState), std::nullopt);
  const std::string name = one.gameName();
  {
    PosixFiles second;
    SaveFolder two(second, root);
    ASSERT_EQ(two.open(), SaveFolder::Access::Own);
    // Both holders live in one process, so the lock must belong to the open file and not to the
    // process; plain fcntl record locks would not conflict here.
    EXPECT_EQ(two.take(name), EWOULDBLOCK);
    ASSERT_EQ(two.waitingGames().size(), 1u);
    EXPECT_TRUE(two.waitingGames()[0].busy);
  }
  first.reset();
  PosixFiles third;
  SaveFolder three(third, root);
  ASSERT_EQ(three.open(), SaveFolder::Access::Own);
  ASSERT_EQ(three.waitingGames().size(), 1u);
  EXPECT_FALSE(three.waitingGames()[0].busy);
  EXPECT_EQ(three.take(name), 0);
}

// Here the holder gets no chance to let go: SIGKILL runs no destructors. The lock must vanish with
// the process, so a file left on the disk must not count as a lock by itself.
TEST_F(RealFolder, AKilledHolderLeavesNoLockBehind) {
  std::string lock;
  {
    PosixFiles files;
    SaveFolder folder(files, root);
    ASSERT_EQ(folder.open(), SaveFolder::Access::Own);
    ASSERT_EQ(folder.save(oldGame().state, oldGame().randomState), std::nullopt);
    lock = folder.lockOf(folder.gameName());
  }
  // The child writes one byte once it has tried the lock. Without this the parent could look too
  // early and find the game free.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    // The holder takes the lock, says so, and waits to be killed.
    PosixFiles files;
    const char taken = files.lock(lock) == 0 ? 'y' : 'n';
    if (::write(ready[1], &taken, 1) != 1) ::_exit(1);
    // pause returns after any handled signal, hence the loop. The child must not run on into the
    // rest of the test.
    for (;;) ::pause();
  }
  char taken = 0;
  ASSERT_EQ(::read(ready[0], &taken, 1), 1);
  EXPECT_EQ(taken, 'y');
  PosixFiles files;
  SaveFolder folder(files, root);
  ASSERT_EQ(folder.open(), SaveFolder::Access::Own);
  ASSERT_EQ(folder.waitingGames().size(), 1u);
  EXPECT_TRUE(folder.waitingGames()[0].busy);
  ::kill(holder, SIGKILL);
  int status = 0;
  ::waitpid(holder, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // waitpid has returned, so the process is gone and the system has released its lock. The list
  // asks about the lock afresh on each call.
  EXPECT_FALSE(folder.waitingGames()[0].busy);
  EXPECT_EQ(files.lock(lock), 0);
}

// The target is a perfectly good save, so the refusal can only be due to the link. Keeping aside
// moves the link and not what it points to, and the later save must not write through it.
TEST_F(RealFolder, ASymbolicLinkIsNotFollowedAndItsTargetIsLeftAlone) {
  const std::string target = root + "/precious";
  std::ofstream(target) << test::saveOf(oldGame());
  std::filesystem::create_directories(root + "/games");
  std::filesystem::create_symlink(target, root + "/games/g.json");
  PosixFiles files;
  SaveFolder saves(files, root);
  ASSERT_EQ(saves.open(), SaveFolder::Access::Own);
  ASSERT_EQ(saves.waitingGames().size(), 1u);
  EXPECT_EQ(saves.waitingGames()[0].problem, "a symbolic link, not a file");
  EXPECT_EQ(saves.keepAside("g"), "g.json.unreadable.1");
  EXPECT_TRUE(std::filesystem::is_symlink(root + "/games/g.json.unreadable.1"));
  EXPECT_EQ(saves.save(newGame().state, newGame().randomState), std::nullopt);
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), test::saveOf(oldGame()));
}

// Opening a lock creates it when it is missing, and through a dangling link that would make a file
// somewhere else. The last check shows that "elsewhere" was not created.
TEST_F(RealFolder, ALockThatIsALinkOrAFolderIsNotTaken) {
  std::filesystem::create_directories(root + "/games/folder.lock");
  std::filesystem::create_symlink(root + "/elsewhere", root + "/games/link.lock");
  PosixFiles files;
  EXPECT_NE(files.lock(root + "/games/folder.lock"), 0);
  EXPECT_NE(files.lock(root + "/games/link.lock"), 0);
  EXPECT_FALSE(std::filesystem::exists(root + "/elsewhere"));
}

// Runs a check on the real file system as an ordinary user, whose permissions are checked: in
// this program when it is one; under the superuser (as in CI) in a child that has given up its
// rights and become "nobody", with the folder made its own.  The check returns what went wrong,
// or "" when all is well; kNoOrdinaryUser when there is no such user to become.
constexpr const char* kNoOrdinaryUser = "no ordinary user to run as";
// The answer travels as text because a failed EXPECT in the child would be lost to the parent's
// test result. The child sends its string through a pipe and leaves by _exit, so it does not go on
// to run the parent's remaining tests.
std::string asOrdinaryUser(const std::string& root, const std::function<std::string()>& check) {
  if (::geteuid() != 0) return check();
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr || nobody->pw_uid == 0) return kNoOrdinaryUser;
  // Copied out at once, since the record belongs to the C library and a later lookup may overwrite
  // it.
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  ::lchown(root.c_str(), uid, gid);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    ::lchown(entry.path().c_str(), uid, gid);
  }
  int answer[2];
  if (::pipe(answer) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    ::close(answer[0]);
    std::string wrong = "could not become nobody";
    // The order is forced: once the user id is given up, the process may no longer change its
    // groups. Leftover groups could still open files that an ordinary user cannot, and the last
    // test makes sure the rights are really gone.
    if (::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0 &&
        ::geteuid() != 0) {
      wrong = check();
    }
    const ssize_t written = ::write(answer[1], wrong.data(), wrong.size());
    ::_exit(written == static_cast<ssize_t>(wrong.size()) ? 0 : 1);
  }
  ::close(answer[1]);
  std::string wrong;
  char buffer[256];
  // Reads until 0, the end of the pipe, which comes only when all writing ends are closed; that is
  // why the parent closes its own first. An interrupted read is tried again, any other error ends
  // the loop.
  for (ssize_t n; (n = ::read(answer[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    wrong.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(answer[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that died before answering sends nothing, and an empty answer means all is well. The
  // added text keeps such a death from passing as success.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) wrong += " (the check did not end well)";
  return wrong;
}

// Mode 0 closes the file but not the folder. The content may be fine, so the game must not be
// marked as damaged, which would invite setting it aside; the problem is the system's own text.
TEST_F(RealFolder, AFileThatCannotBeOpenedIsNotDamagedAndStaysWhereItIs) {
  std::filesystem::create_directories(root + "/games");
  const std::string path = root + "/games/g.json";
  const std::string bytes = test::saveOf(oldGame());
  std::ofstream(path) << bytes;
  ::chmod(path.c_str(), 0);
  const std::string wrong = asOrdinaryUser(root, [&]() -> std::string {
    PosixFiles files;
    SaveFolder saves(files, root);
    if (saves.open() != SaveFolder::Access::Own) return "not its own: " + saves.problem();
    const auto games = saves.waitingGames();
    if (games.size() != 1) return std::to_string(games.size()) + " games";
    if (games[0].damaged) return "taken for damaged: " + games[0].problem;
    if (games[0].problem != "Permission denied") return "problem: " + games[0].problem;
    return "";
  });
  if (wrong == kNoOrdinaryUser) GTEST_SKIP() << wrong;
  EXPECT_EQ(wrong, "");
  ::chmod(path.c_str(), 0600);
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
}

// Whatever stands where the lock should be, the answer must come from the folder's missing write
// permission. Each of the four kinds gets a numbered folder of its own, set up while writing is
// still allowed.
TEST_F(RealFolder, AReadOnlyFolderIsToldTheSameWayWithOrWithoutALockFile) {
  const char* const locks[] = {"a lock file", "no lock file", "a link", "a folder"};
  for (std::size_t i = 0; i < std::size(locks); ++i) {
    const std::string lock = locks[i];
    const std::string folder = root + "/" + std::to_string(i);
    std::filesystem::create_directories(folder + "/games");
    std::ofstream(folder + "/games/g.json") << test::saveOf(oldGame());
    if (lock == "a lock file") std::ofstream(folder + "/games/g.lock") << "";
    if (lock == "a link")
      std::filesystem::create_symlink(root + "/nowhere", folder + "/games/g.lock");
    if (lock == "a folder") std::filesystem::create_directory(folder + "/games/g.lock");
  }
  const std::string wrong = asOrdinaryUser(root, [&]() -> std::string {
    // Faults are gathered over all four kinds instead of stopping at the first. Each folder is
    // opened for writing again at the end of its round, so that the clean-up can empty it.
    std::string wrong;
    for (std::size_t i = 0; i < std::size(locks); ++i) {
      const std::string lock = locks[i];
      const std::string folder = root + "/" + std::to_string(i);
      ::chmod((folder + "/games").c_str(), 0500);
      PosixFiles files;
      SaveFolder saves(files, folder);
      if (saves.open() != SaveFolder::Access::ReadOnly) wrong += lock + ": not read-only; ";
      if (saves.problem() != folder + "/games: Permission denied") {
        wrong += lock + ": " + saves.problem() + "; ";
      }
      const auto games = saves.waitingGames();
      if (games.size() != 1 || !games[0].game) wrong += lock + ": the game is not offered; ";
      ::chmod((folder + "/games").c_str(), 0700);
    }
    return wrong;
  });
  if (wrong == kNoOrdinaryUser) GTEST_SKIP() << wrong;
  EXPECT_EQ(wrong, "");
}

// The type the language allows a signal handler to write, and volatile so that each check reads it
// afresh.
volatile std::sig_atomic_t quitArrived = 0;

// A real SIGQUIT is raised while the signals are held. The handler set here replaces the default
// action, which would end the test program, and the former one is put back at the end.
TEST(PosixFilesSignals, ASignalThatEndsTheGameWaitsWhileTheyAreHeldAndArrivesAfter) {
  struct sigaction handler {};
  handler.sa_handler = [](int) { quitArrived = 1; };
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGQUIT, &handler, &before), 0);
  quitArrived = 0;
  {
    PosixFiles files;
    files.holdSignals();
    ::raise(SIGQUIT);
    EXPECT_EQ(quitArrived, 0);
    files.holdSignals();  // held twice, let go twice
    files.releaseSignals();
    EXPECT_EQ(quitArrived, 0);
    // Holds are counted, so only the release matching the first hold lets the signal through. A
    // pending signal is delivered before the unblocking call returns, so the flag can be checked
    // on the next line.
    files.releaseSignals();
    EXPECT_EQ(quitArrived, 1);
  }
  ::sigaction(SIGQUIT, &before, nullptr);
}

// The slack of 32 bytes allows for rounding by the string but not for growth by doubling, which
// could leave a large part of the buffer unused.
TEST_F(RealFolder, AFileIsReadIntoABufferOfItsOwnSize) {
  const std::string path = root + "/g.json";
  std::ofstream(path) << test::saveOf(oldGame());
  PosixFiles files;
  const FileContents read = files.readFile(path, play::save::kSizeLimit);
  ASSERT_EQ(read.kind, FileContents::Kind::Read);
  EXPECT_EQ(read.bytes, test::saveOf(oldGame()));
  EXPECT_LE(read.bytes.capacity(), read.bytes.size() + 32);
  EXPECT_GT(read.modified, 0);
}

// Opening a pipe for reading normally waits until someone opens it for writing, and nobody does
// here, so a careless open would hang the test instead of failing it.
TEST_F(RealFolder, AFolderOrAPipeWhereTheFileShouldBeIsRefusedWithoutWaiting) {
  PosixFiles files;
  std::filesystem::create_directory(root + "/game.json");
  EXPECT_EQ(files.readFile(root + "/game.json", 100).kind, FileContents::Kind::NotAFile);
  std::filesystem::remove(root + "/game.json");
  ASSERT_EQ(::mkfifo((root + "/game.json").c_str(), 0600), 0);
  EXPECT_EQ(files.readFile(root + "/game.json", 100).kind, FileContents::Kind::NotAFile);
}

TEST_F(RealFolder, AHundredMegabyteFileIsRefusedBySizeUnread) {
  const std::string path = root + "/game.json";
  const int handle = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(handle, 0);
  // Sets the length without writing any data, so the file counts as 104857600 bytes but costs next
  // to no time or disk space.
  ASSERT_EQ(::ftruncate(handle, 100 * 1024 * 1024), 0);
  ::close(handle);
  PosixFiles files;
  const FileContents read = files.readFile(path, play::save::kSizeLimit);
  EXPECT_EQ(read.kind, FileContents::Kind::TooLarge);
  // The size is still reported so that the message can name it, while the empty buffer shows that
  // nothing was read.
  EXPECT_EQ(read.size, 100u * 1024 * 1024);
  EXPECT_TRUE(read.bytes.empty());
}

TEST(SaveFolderPlace, FollowsXdgStateHomeOrTheHomeFolderOrThePasswordDatabase) {
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  const std::string own = std::string(entry->pw_dir) + "/.local/state/bourse";
  struct Case {
    const char* stateHome;
    const char* home;
    std::string folder;
  };
  // nullptr stands for a variable that is not set. An empty or relative value is passed over like
  // a missing one: first XDG_STATE_HOME, then HOME, and last the home folder in the password
  // database.
  const Case cases[] = {
      {"/x/state", "/home/ann", "/x/state/bourse"},
      {nullptr, "/home/ann", "/home/ann/.local/state/bourse"},
      {"", "/home/ann", "/home/ann/.local/state/bourse"},
      {"relative/state", "/home/ann", "/home/ann/.local/state/bourse"},
      {nullptr, nullptr, own},
      {nullptr, "", own},
      {"relative/state", "relative/home", own},
  };
  const char* savedState = std::getenv("XDG_STATE_HOME");
  const char* savedHome = std::getenv("HOME");
  // Copied because setenv and unsetenv may invalidate what getenv returned. The old pointers are
  // used later only to tell whether the variable was set.
  const std::string keepState = savedState ? savedState : "";
  const std::string keepHome = savedHome ? savedHome : "";
  for (const Case& c : cases) {
    c.stateHome ? ::setenv("XDG_STATE_HOME", c.stateHome, 1) : ::unsetenv("XDG_STATE_HOME");
    c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    const play::save::SavePlace place = play::save::defaultSavePlace();
    EXPECT_EQ(place.folder, c.folder) << (c.home ? c.home : "no HOME");
    EXPECT_EQ(place.problem, "");
  }
  // An unset variable is unset again and not left as an empty string, so later tests find the
  // environment as it was.
  savedState ? ::setenv("XDG_STATE_HOME", keepState.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
  savedHome ? ::setenv("HOME", keepHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace bourse
