// The folder the game is saved in, and everything done to its files:
//
//   game.json               the game, rewritten at every save
//   game.json.backup        the game before the one now saved, kept when a new game was begun
//   game.json.unreadable... a file that could not be read, kept aside (never deleted)
//   game.lock               locked while a game runs in this folder
//
// A save is written whole to a new file beside game.json, synced to the disk, renamed over
// game.json and the folder synced, so that a crash at any moment leaves the old save or the new
// one, never a torn file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "play/save/files.hpp"
#include "play/save/save_format.hpp"

namespace bourse::play::save {

// $XDG_STATE_HOME/bourse, or ~/.local/state/bourse when XDG_STATE_HOME is unset, empty or not
// an absolute path; nothing when there is no home folder either.
std::optional<std::string> defaultSaveFolder();

class SaveFolder {
 public:
  SaveFolder(Files& files, std::string folder);

  // Makes the folder (mode 0700) and takes its lock.
  enum class Access {
    Own,       // the folder is this game's: it may read and save
    Busy,      // another game holds the lock: nothing here may be touched
    Unusable,  // the folder could not be made or locked: problem() says why
  };
  Access open();
  const std::string& problem() const { return problem_; }

  // The game waiting in the folder.
  struct Waiting {
    enum class Kind { None, Readable, Unreadable } kind = Kind::None;
    std::optional<SavedGame> game;  // for Readable
    std::string problem;            // for Unreadable: why, in one short line
  };
  Waiting load();
  // Moves an unreadable game.json aside under a new name beginning "game.json.unreadable";
  // returns that name, or nothing when it could not be moved.
  std::optional<std::string> keepAside();
  // A new game is begun over the waiting one: the first save keeps the waiting one as the
  // backup before it replaces it.
  void keepBackupAtFirstSave() { backupPending_ = true; }

  // Writes the save; an unchanged save is not written again.  Returns why it failed, if it did.
  std::optional<std::string> save(const GameState& state, std::uint32_t randomState);
  // The game is over: its save goes (the backup stays).
  void remove();

  std::string path(const char* name) const { return folder_ + "/" + name; }

 private:
  std::optional<std::string> writeAtomically(const std::string& text);
  std::optional<std::string> keepBackup();

  Files& files_;
  std::string folder_;
  std::string problem_;
  std::string lastSaved_;
  bool backupPending_ = false;
};

}  // namespace bourse::play::save
