// The folder the games are saved in, and everything done to its files:
//
//   games/<name>.json                 a waiting game, rewritten at every save
//   games/<name>.json.backup          the same game's save before
//   games/<name>.lock                 locked while the game is played
//   games/<name>.json.unreadable.<n>  a save that could not be read, kept aside (the five
//                                     newest, by n, stay)
//
// A game's name tells the players when it began and who plays it: 2026-12-31-2130-ann-bob (the
// local date and time of its first save and the people's names, lower case, letters and digits
// only), with -2, -3... when that is taken.  Earlier versions kept one game as game.json and
// game.json.backup beside games/: the first start takes both over as games of their own.
//
// A save is written whole to a new file beside the game's, synced to the disk, renamed over it
// and the folder synced, so that a crash at any moment leaves the old save or the new one,
// never a torn file; the old one becomes the backup under a second name just before.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "play/save/files.hpp"
#include "play/save/save_format.hpp"

namespace bourse::play::save {

// Where the games are kept: $XDG_STATE_HOME/bourse, or ~/.local/state/bourse when
// XDG_STATE_HOME is unset, empty or not an absolute path, with the home folder from HOME or,
// when HOME is unset, empty or not absolute, from the password database.  When there is no
// home folder either, no folder, and why.
struct SavePlace {
  std::optional<std::string> folder;
  std::string problem;  // why there is none
};
SavePlace defaultSavePlace();
std::optional<std::string> defaultSaveFolder();

// The name of a game begun at the time given (seconds since 1970, shown in local time) by
// these players: "2026-12-31-2130-ann-bob".
std::string gameNameFor(const GameState& state, std::int64_t begun);
// The game's players as a listing names them: "Ann, Bob and Cy".
std::string playersOf(const GameState& state);
// "2026-12-31 21:30", in local time.
std::string localDateAndTime(std::int64_t seconds);
// When a game was last played, in eleven characters or fewer, in local time: "today 15:33" on
// the day of `now`, "12-31 21:30" on a day of the year before it (the month and day name one
// day only), and the date alone, "2025-06-15", further back or on a later day than `now`.
std::string shortDateAndTime(std::int64_t seconds, std::int64_t now);

// A game found in the folder.
struct WaitingGame {
  std::string name;               // its name, as above
  std::string path;               // its file's full path
  std::optional<SavedGame> game;  // read and checked; empty when it could not be
  std::string problem;            // why it could not be read
  bool damaged = false;           // read and refused: to be kept aside (not, say, unreadable)
  std::int64_t lastPlayed = 0;    // when it was last saved
  bool busy = false;              // being played in another window
};

class SaveFolder {
 public:
  SaveFolder(Files& files, std::string folder);

  // Makes the folders (mode 0700) and takes over the game of earlier versions.
  enum class Access {
    Own,       // games can be read and saved
    ReadOnly,  // games can be read, not saved: problem() says why
    Unusable,  // the folder could not be made: problem() says why
  };
  Access open();
  const std::string& problem() const { return problem_; }

  // Every game in the folder, the last played first, each read and checked and marked busy
  // when another program holds its lock.
  std::vector<WaitingGame> waitingGames();
  // Takes the game's lock, so that it is this program's to play and save: 0, EWOULDBLOCK when
  // another program plays it, or why its lock could not be taken.
  FileError take(const std::string& name);
  // Lets a game taken go again (the players did not choose it after all).
  void letGo(const std::string& name);
  // The game now played: its saves go to its file.  It must have been taken.
  void play(const std::string& name) { current_ = name; }
  // The next save begins a new game, under a new name.
  void beginNewGame();

  // Moves a damaged save aside under "<name>.json.unreadable.<n>"; returns that name, or nothing
  // when it could not be moved.  Only the five newest files kept aside stay.
  std::optional<std::string> keepAside(const std::string& name);
  // The game's backup, when it is good, becomes its save again; returned read and checked.
  std::optional<SavedGame> restoreBackup(const std::string& name);
  // Deletes a waiting game, its backup and its lock; false when another program plays it.
  bool deleteGame(const std::string& name);

  // Writes the save; an unchanged save is not written again.  Returns why it failed, if it did.
  // A state the reader would refuse (stateProblem) is not written, nor is anything after it:
  // the last good save stays, and refused() says why from then on.
  std::optional<std::string> save(const GameState& state, std::uint32_t randomState);
  const std::string& refused() const { return refused_; }
  // The game is over: its save, its backup and its lock go.
  void remove();

  // The game now played, once it has a name (after its first save or when continued).
  const std::string& gameName() const { return current_; }
  std::string gamesFolder() const { return folder_ + "/games"; }
  std::string fileOf(const std::string& name) const { return gamesFolder() + "/" + name + ".json"; }
  std::string backupOf(const std::string& name) const { return fileOf(name) + ".backup"; }
  std::string lockOf(const std::string& name) const { return gamesFolder() + "/" + name + ".lock"; }
  const std::string& folder() const { return folder_; }

 private:
  void takeOverEarlierLayout();
  void adoptLoneBackups();
  std::string freeName(const std::string& wanted);
  std::optional<std::string> nameNewGame(const GameState& state);
  std::optional<std::string> writeAtomically(const std::string& name, const std::string& text);
  FileError createFresh(const std::string& path, int& handle);
  void keepBackup(const std::string& name);

  Files& files_;
  std::string folder_;
  std::string problem_;
  std::string current_;
  std::string lastSaved_;
  std::string refused_;
};

}  // namespace bourse::play::save
