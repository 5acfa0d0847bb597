// Saved games as the player meets them: the waiting game offered at start-up, the notices of a
// save that could not be read or a folder another game holds, and the saving itself, at every
// main-screen wait and after every trade or payment booked inside an action.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "game.hpp"
#include "play/save/files.hpp"
#include "play/save/save_folder.hpp"

namespace bourse::play {

struct SaveOptions {
  std::optional<std::string> folder;  // where the game is saved; nothing is saved without one
  bool newGame = false;               // a new game without offering the waiting one
  save::Files* files = nullptr;       // the real file system when left out
};

class SavedGames {
 public:
  // Makes the folder and takes its lock at once, so that of two games started together only
  // one owns the folder.
  SavedGames(Game& game, const SaveOptions& options);
  ~SavedGames();
  SavedGames(const SavedGames&) = delete;
  SavedGames& operator=(const SavedGames&) = delete;

  // On the 40-column screen in the set-up colours, before the set-up dialogue: says that
  // another game holds the folder, or that the waiting save could not be read (and keeps it
  // aside), or offers the waiting game.  True when the players took it up: the state and the
  // random source are then the saved ones.
  bool resumeWaitingGame();
  // From now on every booking inside an action saves the game.
  void startSaving();
  // The main screen is drawn and waits: the game is saved; the first save that fails says so
  // in the message window.
  void saveAtMainScreen();
  // The game is over and not extended: its save goes.
  void gameOver();
  // The line that tells a player who quits where his game stands: saved, to be continued by
  // bourse, or not saved and why.
  std::string leavingLine() const;

 private:
  enum class Mode { Off, Busy, Failed, On };
  std::optional<std::string> saveNow();
  void tellCannotSave(const std::string& why);
  void notice(std::initializer_list<std::string> lines);

  Game& game_;
  std::unique_ptr<save::Files> ownFiles_;
  std::optional<save::SaveFolder> folder_;
  Mode mode_ = Mode::Off;
  bool newGame_ = false;
  std::string problem_;
  bool told_ = false;
  // Why the last save did not happen, once one has been tried and failed.
  std::optional<std::string> lastProblem_;
};

}  // namespace bourse::play
