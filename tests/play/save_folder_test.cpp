// The save folder: the atomic write under faults and crashes at every step, the backup, files
// kept aside, the lock; and the real file system's modes, links, folders and sizes.
#include "play/save/save_folder.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "play/save_fixture.hpp"
#include "support/fake_files.hpp"

namespace bourse {
namespace {

using play::save::FileContents;
using play::save::PosixFiles;
using play::save::SaveFolder;
using test::FakeFiles;

constexpr const char* kFolder = "/state/bourse";
const std::string kGame = std::string(kFolder) + "/game.json";
const std::string kBackup = std::string(kFolder) + "/game.json.backup";

// Played once, at the first call, and then kept, since playing through the dialogues is slow work
// to repeat for each step of the tests below.
const play::save::SavedGame& oldGame() {
  static const play::save::SavedGame game = test::playedGame(1);
  return game;
}
// The same seed and keys as the old game with one more year end, so the two saves are two stages
// of one game.
const play::save::SavedGame& newGame() {
  static const play::save::SavedGame game = test::playedGame(2);
  return game;
}

// Which of the two games a file holds: "old", "new", or what is wrong with it.
std::string whichGame(const std::optional<std::string>& bytes) {
  if (!bytes) return "no file";
  // Reading comes first, so that a damaged file is reported with its problem. A sound save is then
  // told apart by comparing its bytes with freshly written saves of both games.
  const auto outcome = play::save::readSave(*bytes);
  if (!outcome.game) return "unreadable: " + outcome.problem;
  if (*bytes == test::saveOf(oldGame())) return "old";
  if (*bytes == test::saveOf(newGame())) return "new";
  return "another game";
}
std::optional<std::string> onDisk(const std::map<std::string, std::string>& disk,
                                  const std::string& name) {
  // Looks in a copy of the disk as a crash leaves it, where FakeFiles::contents() tells what the
  // running program sees.
  const auto found = disk.find(name);
  if (found == disk.end()) return std::nullopt;
  return found->second;
}

// A folder holding the old game, opened by this program.
struct Folder {
  // The order of these members matters: the files are built on the lock table and the folder on
  // the files, and they are destroyed in the reverse order.
  FakeFiles::LockTable locks;
  FakeFiles files{locks};
  SaveFolder folder{files, kFolder};
  explicit Folder(bool withOldGame = true) {
    // Put in place before the folder is opened, like a save left by an earlier run.
    if (withOldGame) files.put(kGame, test::saveOf(oldGame()));
    EXPECT_EQ(folder.open(), SaveFolder::Access::Own);
  }
  std::optional<std::string> saveNew() {
    return folder.save(newGame().state, newGame().randomState);
  }
};

// The operations one save of the new game takes, counted on a clean run.
int operationsOfASave(bool withBackup) {
  Folder f;
  if (withBackup) f.folder.keepBackupAtFirstSave();
  // Opening the folder has already used some operations, so the count of the save is the
  // difference. The fault and crash tests use it to know how many steps to go through.
  const int before = f.files.operations;
  EXPECT_EQ(f.saveNew(), std::nullopt);
  EXPECT_EQ(whichGame(f.files.contents(kGame)), "new");
  return f.files.operations - before;
}

class AtomicWrite : public ::testing::TestWithParam<bool> {};

TEST_P(AtomicWrite, AFailureAtAnyStepLeavesTheOldSaveOrTheNewOne) {
  const bool withBackup = GetParam();
  const int steps = operationsOfASave(withBackup);
  ASSERT_GE(steps, 6);  // at least create, write, sync, close, rename, sync the folder
  for (int step = 1; step <= steps; ++step) {
    Folder f;
    if (withBackup) f.folder.keepBackupAtFirstSave();
    // failAt counts from the creation of the files, not from the save. If opening took 4
    // operations, step 1 makes the fifth one fail.
    f.files.failAt = f.files.operations + step;
    const std::optional<std::string> problem = f.saveNew();
    const std::string found = whichGame(f.files.contents(kGame));
    EXPECT_TRUE(found == "old" || found == "new") << "step " << step << ": " << found;
    // A save that says it failed left the old game in place, unless only the last step, the
    // folder's sync, failed.
    if (!problem) {
      // A save that gets past the fault and reports nothing must really have written the new game.
      EXPECT_EQ(found, "new") << "step " << step;
    }
    if (problem && step < steps) {
      EXPECT_EQ(found, "old") << "step " << step << ": " << *problem;
    }
    // The next save, with the fault gone, writes the new game.
    f.files.failAt = 0;
    EXPECT_EQ(f.saveNew(), std::nullopt);
    EXPECT_EQ(whichGame(f.files.contents(kGame)), "new") << "step " << step;
    if (withBackup) {
      // This matters most when the last step failed: the new game may then be in place already,
      // and the repeated save must not copy it over the backup of the old one.
      EXPECT_EQ(whichGame(f.files.contents(kBackup)), "old") << "step " << step;
    }
  }
}

TEST_P(AtomicWrite, ACrashAtAnyStepLeavesTheOldSaveOrTheNewOneOnTheDisk) {
  const bool withBackup = GetParam();
  const int steps = operationsOfASave(withBackup);
  // The extra round sets the crash one operation past the end of the save. The save then finishes,
  // and the disk is examined right after it.
  for (int step = 1; step <= steps + 1; ++step) {
    Folder f;
    if (withBackup) f.folder.keepBackupAtFirstSave();
    f.files.crashAt = f.files.operations + step;
    try {
      // The result is not looked at, because a crash leaves by exception and only the disk counts
      // here.
      f.saveNew();
    } catch (const test::Crash&) {
    }
    const auto disk = f.files.afterCrash();
    const std::string found = whichGame(onDisk(disk, kGame));
    EXPECT_TRUE(found == "old" || found == "new") << "crash at step " << step << ": " << found;
    // After the whole save (no crash inside it) the new game is on the disk.
    if (step == steps + 1) {
      EXPECT_EQ(found, "new");
    }
    // A backup on the disk is the old game, whole.
    if (const auto backup = onDisk(disk, kBackup)) {
      // An early crash may leave no backup at all, which is fine as game.json is still whole; a
      // backup cut short is not.
      EXPECT_EQ(whichGame(backup), "old") << "crash at step " << step;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SaveFolder, AtomicWrite, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithBackup" : "Plain"; });

TEST(SaveFolder, AnUnchangedGameIsNotWrittenAgain) {
  Folder f;
  EXPECT_EQ(f.saveNew(), std::nullopt);
  const int after = f.files.operations;
  EXPECT_EQ(f.saveNew(), std::nullopt);
  // The count is unchanged, so the second save did not touch the files at all, not even to clear a
  // temporary one.
  EXPECT_EQ(f.files.operations, after);
}

TEST(SaveFolder, ASaveThatCannotBeWrittenSaysWhyAndLeavesNoTemporaryFile) {
  Folder f;
  // Holds the errno that creating a file fails with; the save has to report the system's text for
  // it.
  f.files.createFails = ENOSPC;
  const auto problem = f.saveNew();
  ASSERT_TRUE(problem);
  EXPECT_EQ(*problem, "No space left on device");
  EXPECT_EQ(whichGame(f.files.contents(kGame)), "old");
  // A failure in the middle of the write leaves nothing behind either.
  f.files.createFails = 0;
  f.files.failAt = f.files.operations + 3;  // remove the old temporary, create, then the write
  EXPECT_TRUE(f.saveNew());
  // The game file must be alone in the listing: the temporary file that was being written has been
  // removed again.
  EXPECT_EQ(f.files.names(), (std::set<std::string>{kGame}));
}

TEST(SaveFolder, TheBackupIsTakenOnlyByTheFirstSaveOfTheNewGame) {
  Folder f;
  f.folder.keepBackupAtFirstSave();
  // Asking for a backup copies nothing yet; the copy is made by the first save that follows.
  EXPECT_FALSE(f.files.contents(kBackup));
  EXPECT_EQ(f.saveNew(), std::nullopt);
  EXPECT_EQ(whichGame(f.files.contents(kBackup)), "old");
  // Later saves of the new game leave the backup as it is.
  EXPECT_EQ(f.folder.save(oldGame().state, 12345), std::nullopt);
  // game.json held the new game before this second save, so another backup would have read "new"
  // here.
  EXPECT_EQ(whichGame(f.files.contents(kBackup)), "old");
}

TEST(SaveFolder, WithoutAWaitingGameThereIsNoBackup) {
  Folder f(/*withOldGame=*/false);
  f.folder.keepBackupAtFirstSave();
  // With nothing to back up, the request must not make the save fail.
  EXPECT_EQ(f.saveNew(), std::nullopt);
  EXPECT_FALSE(f.files.contents(kBackup));
}

TEST(SaveFolder, TheEndOfTheGameRemovesTheSaveAndKeepsTheBackup) {
  Folder f;
  f.folder.keepBackupAtFirstSave();
  EXPECT_EQ(f.saveNew(), std::nullopt);
  f.folder.remove();
  EXPECT_FALSE(f.files.contents(kGame));
  EXPECT_EQ(whichGame(f.files.contents(kBackup)), "old");
  // The backup that remains is not offered as a waiting game.
  EXPECT_EQ(f.folder.load().kind, SaveFolder::Waiting::Kind::None);
}

TEST(SaveFolder, ASecondGameFindsTheFolderBusy) {
  FakeFiles::LockTable locks;
  // Each FakeFiles stands for one running program, and the shared lock table is what lets them see
  // each other's locks.
  FakeFiles first(locks);
  SaveFolder one(first, kFolder);
  EXPECT_EQ(one.open(), SaveFolder::Access::Own);
  {
    FakeFiles second(locks);
    SaveFolder two(second, kFolder);
    EXPECT_EQ(two.open(), SaveFolder::Access::Busy);
  }
  // As long as the first game runs, every other finds the folder busy.
  FakeFiles third(locks);
  SaveFolder three(third, kFolder);
  // The second game has come and gone by now. Its end must not release the lock of the first,
  // which is why a third one tries.
  EXPECT_EQ(three.open(), SaveFolder::Access::Busy);
}

TEST(SaveFolder, AFolderThatCannotBeMadeIsUnusableAndSaysWhy) {
  FakeFiles::LockTable locks;
  FakeFiles files(locks);
  files.makeFoldersFails = EACCES;
  SaveFolder folder(files, kFolder);
  EXPECT_EQ(folder.open(), SaveFolder::Access::Unusable);
  EXPECT_EQ(folder.problem(), "Permission denied");
}

struct Unreadable {
  // Also used as the name of the test, so it has to be made of letters and digits without spaces.
  const char* what;
  std::function<void(FakeFiles&)> put;
  const char* problem;
};

class UnreadableSave : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableSave, IsRefusedAndKeptAsideUnderANewName) {
  FakeFiles::LockTable locks;
  FakeFiles files(locks);
  GetParam().put(files);
  const auto before = files.contents(kGame);
  // An earlier unreadable file is never replaced.
  files.put(kGame + ".unreadable", "an older one");
  SaveFolder folder(files, kFolder);
  ASSERT_EQ(folder.open(), SaveFolder::Access::Own);
  const auto waiting = folder.load();
  EXPECT_EQ(waiting.kind, SaveFolder::Waiting::Kind::Unreadable);
  EXPECT_EQ(waiting.problem, GetParam().problem);
  // The plain name is taken by the older file, so the next free one is used, and the numbers start
  // at 2.
  EXPECT_EQ(folder.keepAside(), "game.json.unreadable.2");
  EXPECT_FALSE(files.exists(kGame));
  EXPECT_EQ(files.contents(kGame + ".unreadable.2"), before);
  EXPECT_EQ(files.contents(kGame + ".unreadable"), "an older one");
}

// CutShort needs a save longer than 5000 bytes, or nothing would be cut off. TooLarge is a single
// byte over the limit and is reported by its size, not as bad JSON.
INSTANTIATE_TEST_SUITE_P(
    SaveFolder, UnreadableSave,
    ::testing::Values(
        Unreadable{"Garbage", [](FakeFiles& f) { f.put(kGame, "garbage"); },
                   "not a saved game (not JSON)"},
        Unreadable{"CutShort",
                   [](FakeFiles& f) { f.put(kGame, test::saveOf(oldGame()).substr(0, 5000)); },
                   "not a saved game (not JSON)"},
        Unreadable{"TooLarge",
                   [](FakeFiles& f) { f.put(kGame, std::string(play::save::kSizeLimit + 1, ' ')); },
                   "the file is too large"},
        Unreadable{"AFolder", [](FakeFiles& f) { f.putFolder(kGame); }, "not a plain file"},
        Unreadable{"ALink", [](FakeFiles& f) { f.putLink(kGame); }, "a symbolic link, not a file"}),
    [](const auto& info) { return info.param.what; });

// --- The real file system -------------------------------------------------------------------

class RealFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the six X's, so this must be an array that can be
    // changed and not a pointer to a literal.
    char name[] = "/tmp/bourse-save-test-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    root = name;
  }
  // Runs after a failed test as well. remove_all deletes a symbolic link itself and not what it
  // points to.
  void TearDown() override { std::filesystem::remove_all(root); }
  std::string root;
};

int modeOf(const std::string& path) {
  struct stat status {};
  // lstat reports on a link itself, where stat would report on its target. The mask below drops
  // the file type and keeps the permission bits.
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return static_cast<int>(status.st_mode & 0777);
}

TEST_F(RealFolder, TheFolderIsMadeWithMode700AndTheFilesWithMode600) {
  PosixFiles files;
  // Neither state nor bourse exists yet, so opening has to make both levels.
  const std::string folder = root + "/state/bourse";
  SaveFolder saves(files, folder);
  ASSERT_EQ(saves.open(), SaveFolder::Access::Own);
  EXPECT_EQ(modeOf(root + "/state"), 0700);
  EXPECT_EQ(modeOf(folder), 0700);
  EXPECT_EQ(saves.save(oldGame().state, oldGame().randomState), std::nullopt);
  EXPECT_EQ(modeOf(folder + "/game.json"), 0600);
  EXPECT_EQ(modeOf(folder + "/game.lock"), 0600);
  // The temporary file was renamed to game.json, so its own name is gone after a good save.
  EXPECT_FALSE(std::filesystem::exists(folder + "/game.json.new"));
  const auto waiting = saves.load();
  ASSERT_EQ(waiting.kind, SaveFolder::Waiting::Kind::Readable) << waiting.problem;
  EXPECT_EQ(test::stateToJson(waiting.game->state), test::stateToJson(oldGame().state));
}

TEST_F(RealFolder, TheLockKeepsASecondGameOutUntilTheFirstEnds) {
  // Held by pointer so that the first game can be ended in the middle of the test.
  auto first = std::make_unique<PosixFiles>();
  SaveFolder one(*first, root);
  ASSERT_EQ(one.open(), SaveFolder::Access::Own);
  {
    PosixFiles second;
    SaveFolder two(second, root);
    // Both games live in one process here, so a lock owned by the process, such as a classic fcntl
    // record lock, would let the second one in.
    EXPECT_EQ(two.open(), SaveFolder::Access::Busy);
  }
  // Destroying the files gives the lock back, as the end of the program would. The folder one was
  // built on them and is not used after this.
  first.reset();
  PosixFiles third;
  SaveFolder three(third, root);
  EXPECT_EQ(three.open(), SaveFolder::Access::Own);
}

TEST_F(RealFolder, ASymbolicLinkIsNotFollowedAndItsTargetIsLeftAlone) {
  const std::string target = root + "/precious";
  // The target is a sound save, so following the link would load it without complaint. The unnamed
  // stream closes at the end of the statement, so the bytes are written before the test goes on.
  std::ofstream(target) << test::saveOf(oldGame());
  std::filesystem::create_symlink(target, root + "/game.json");
  PosixFiles files;
  SaveFolder saves(files, root);
  ASSERT_EQ(saves.open(), SaveFolder::Access::Own);
  EXPECT_EQ(saves.load().problem, "a symbolic link, not a file");
  EXPECT_EQ(saves.keepAside(), "game.json.unreadable");
  // The link itself was moved aside, which frees the name game.json for the ordinary file that the
  // next save makes.
  EXPECT_TRUE(std::filesystem::is_symlink(root + "/game.json.unreadable"));
  EXPECT_EQ(saves.save(newGame().state, newGame().randomState), std::nullopt);
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), test::saveOf(oldGame()));
}

TEST_F(RealFolder, AFolderOrAPipeWhereTheFileShouldBeIsRefusedWithoutWaiting) {
  PosixFiles files;
  std::filesystem::create_directory(root + "/game.json");
  EXPECT_EQ(files.readFile(root + "/game.json", 100).kind, FileContents::Kind::NotAFile);
  std::filesystem::remove(root + "/game.json");
  ASSERT_EQ(::mkfifo((root + "/game.json").c_str(), 0600), 0);
  // Opening a pipe to read normally blocks until someone opens it to write. Nobody does here, so a
  // reader that waited would hang the test.
  EXPECT_EQ(files.readFile(root + "/game.json", 100).kind, FileContents::Kind::NotAFile);
}

TEST_F(RealFolder, AHundredMegabyteFileIsRefusedBySizeUnread) {
  const std::string path = root + "/game.json";
  const int handle = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(handle, 0);
  // Extends the empty file to its full size without writing data, so the test stays quick and,
  // where the file system allows holes, takes up hardly any space.
  ASSERT_EQ(::ftruncate(handle, 100 * 1024 * 1024), 0);
  ::close(handle);
  PosixFiles files;
  const FileContents read = files.readFile(path, play::save::kSizeLimit);
  EXPECT_EQ(read.kind, FileContents::Kind::TooLarge);
  EXPECT_EQ(read.size, 100u * 1024 * 1024);
  // The size is reported, but no contents are: the limit is applied before the bytes are read into
  // memory.
  EXPECT_TRUE(read.bytes.empty());
}

TEST(SaveFolderPlace, FollowsXdgStateHomeOrTheHomeFolder) {
  struct Case {
    const char* stateHome;
    const char* home;
    std::optional<std::string> folder;
  };
  // An empty or relative XDG_STATE_HOME counts as not set, and the folder under HOME is used
  // instead. With neither variable there is no folder to offer.
  const Case cases[] = {
      {"/x/state", "/home/ann", "/x/state/bourse"},
      {nullptr, "/home/ann", "/home/ann/.local/state/bourse"},
      {"", "/home/ann", "/home/ann/.local/state/bourse"},
      {"relative/state", "/home/ann", "/home/ann/.local/state/bourse"},
      {nullptr, nullptr, std::nullopt},
  };
  const char* savedState = std::getenv("XDG_STATE_HOME");
  const char* savedHome = std::getenv("HOME");
  // Copied now, because the setenv calls below may overwrite or free the text getenv points to.
  // Later the pointers serve just to tell whether a variable was set.
  const std::string keepState = savedState ? savedState : "";
  const std::string keepHome = savedHome ? savedHome : "";
  for (const Case& c : cases) {
    c.stateHome ? ::setenv("XDG_STATE_HOME", c.stateHome, 1) : ::unsetenv("XDG_STATE_HOME");
    c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    EXPECT_EQ(play::save::defaultSaveFolder(), c.folder);
  }
  // A variable that was not set before is removed again instead of being left empty, so later
  // tests in this process find the environment as it was.
  savedState ? ::setenv("XDG_STATE_HOME", keepState.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
  savedHome ? ::setenv("HOME", keepHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace bourse
