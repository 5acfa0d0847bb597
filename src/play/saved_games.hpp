// Saved games as the player meets them: the waiting games offered at start-up (one by a question,
// several on a list), the notices of a save that could not be read or a folder that cannot be
// used, and the saving itself, at every main-screen wait and after every trade or payment booked
// inside an action, each just after the screen that follows has been shown.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game.hpp"
#include "play/records/records.hpp"
#include "play/save/files.hpp"
#include "play/save/save_folder.hpp"

namespace bourse::play {

struct SaveOptions {
  std::optional<std::string> folder;  // where the game is saved; nothing is saved without one
  bool newGame = false;               // a new game without offering the waiting ones
  save::Files* files = nullptr;       // the real file system when left out
  // Without a folder: why there is none, told on the first screen ("" says nothing, as for
  // the headless runner without --save-folder).
  std::string noFolder = {};
  // Where the hall of fame is kept (nothing is kept without a folder); its files are `files`
  // when the records give none.
  records::RecordOptions records = {};
};

class SavedGames {
 public:
  // Makes the folder at once.
  SavedGames(Game& game, const SaveOptions& options);
  ~SavedGames();
  SavedGames(const SavedGames&) = delete;
  SavedGames& operator=(const SavedGames&) = delete;

  // On the 40-column screen in the set-up colours, before the set-up dialogue: says that games
  // cannot be saved and why, tells of saves that could not be read (keeping them aside and
  // offering their backups), and offers the waiting games.  True when the players took one up:
  // the state and the random source are then the saved ones.
  bool resumeWaitingGame();
  // From now on every booking inside an action saves the game.
  void startSaving();
  // The main screen is drawn and waits: the game is saved once it is shown; the first save that
  // fails says so in the message window.
  void saveAtMainScreen();
  // The game is over and not extended: its save goes.
  void gameOver();
  // One line for the player once the game has stopped: where the game is saved and that
  // bourse continues it, or that it is not and why (the last save failed, for one).
  std::string whereSaved() const;

 private:
  enum class Mode { Off, Failed, On };
  std::optional<std::string> saveNow();
  void tellCannotSave(const std::string& headline, const std::string& why);
  // The lines from the top of the 40-column screen, then the last one after a blank row (or,
  // without the gap, on the next row: the second half of a question).
  void notice(const std::vector<std::string>& lines, const char* last, bool gap = true);
  void resume(const std::string& name, const save::SavedGame& saved);
  bool tellOfUnreadable(const save::WaitingGame& waiting, bool othersWaiting);
  bool offerOne(const save::WaitingGame& waiting);
  bool offerList();
  std::vector<save::WaitingGame> readableGames();

  Game& game_;
  std::unique_ptr<save::Files> ownFiles_;
  save::Files* files_ = nullptr;
  std::optional<save::SaveFolder> folder_;
  Mode mode_ = Mode::Off;
  bool readOnly_ = false;
  bool newGame_ = false;
  std::string problem_;
  bool told_ = false;
  // Why the last save did not happen, once one has been tried and failed.
  std::optional<std::string> lastProblem_;
  bool toldRefused_ = false;
};

// The waiting games for `bourse --list`: one line each (its file, its players, its year, when
// it was last played, or why it cannot be played), or a line saying there are none.
std::string waitingGamesListing(const SaveOptions& options);

}  // namespace bourse::play
