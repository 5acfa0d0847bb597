#include "play/saved_games.hpp"

#include <algorithm>

namespace bourse::play {

namespace {

// The widest line the notices write on the 40-column screen, from column 4.
constexpr std::size_t kNoticeWidth = 36;
// The widest line inside the message window, from column 47.
constexpr std::size_t kMessageWidth = 32;

// A line for the screen: plain characters only, cut to the width.
std::string screenLine(std::string text, std::size_t width) {
  for (char& c : text) {
    if (c < 32 || c > 126) c = '?';
  }
  if (text.size() > width) text.resize(width);
  return text;
}

}  // namespace

SavedGames::SavedGames(Game& game, const SaveOptions& options)
    : game_(game), newGame_(options.newGame) {
  if (!options.folder) return;
  save::Files* files = options.files;
  if (files == nullptr) {
    ownFiles_ = std::make_unique<save::PosixFiles>();
    files = ownFiles_.get();
  }
  folder_.emplace(*files, *options.folder);
  switch (folder_->open()) {
    case save::SaveFolder::Access::Own:
      mode_ = Mode::On;
      break;
    case save::SaveFolder::Access::Busy:
      mode_ = Mode::Busy;
      break;
    case save::SaveFolder::Access::Unusable:
      mode_ = Mode::Failed;
      problem_ = folder_->problem();
      break;
  }
}

SavedGames::~SavedGames() {
  // The listener points here; nothing may call it once the game has stopped.
  game_.afterBooking = {};
}

void SavedGames::notice(std::initializer_list<std::string> lines) {
  Console& console = game_.console;
  console.setColor(0, 3);
  console.clearScreen();
  int row = 3;
  for (const std::string& line : lines) {
    console.locate(row++, 4);
    console.printText(screenLine(line, kNoticeWidth));
  }
  console.locate(row + 1, 4);
  console.printText("Press any key for a new game.");
  console.waitKey();
}

bool SavedGames::resumeWaitingGame() {
  if (mode_ == Mode::Busy) {
    notice({"Another game of Bourse is running", "with the saved game, so this game",
            "will not be saved."});
    return false;
  }
  if (mode_ != Mode::On) return false;

  save::SaveFolder::Waiting waiting = folder_->load();
  using Kind = save::SaveFolder::Waiting::Kind;
  if (waiting.kind == Kind::None) return false;
  if (waiting.kind == Kind::Unreadable) {
    const std::optional<std::string> keptAs = folder_->keepAside();
    if (keptAs) {
      notice({"The saved game could not be read:", waiting.problem, "", "It is kept as", *keptAs});
    } else {
      // It stays where it is, untouched, and so this game cannot be saved over it.
      mode_ = Mode::Off;
      notice({"The saved game could not be read:", waiting.problem, "",
              "It could not be moved aside, so", "this game will not be saved."});
    }
    return false;
  }
  if (newGame_) {
    folder_->keepBackupAtFirstSave();
    return false;
  }

  const GameState& saved = waiting.game->state;
  Console& console = game_.console;
  console.setColor(0, 3);
  console.clearScreen();
  console.locate(3, 4);
  console.printText("A saved game is waiting:");
  for (int p = 1; p <= saved.playerCount; ++p) {
    console.locate(4 + p, 6);
    console.setColor(14, 3);
    console.printText(screenLine(saved.playerName[p], kNoticeWidth));
  }
  console.setColor(0, 3);
  console.locate(12, 4);
  console.printText("Year " + std::to_string(saved.year) + " of " +
                    std::to_string(saved.gameYears) + " years of play.");
  console.locate(15, 4);
  console.printText("Continue this game (y/n)?");
  for (;;) {
    const std::string key = console.waitKey();
    if (key == "y" || key == "Y") break;
    if (key == "n" || key == "N") {
      folder_->keepBackupAtFirstSave();
      return false;
    }
  }
  game_.state = saved;
  console.randomSource().setState(waiting.game->randomState);
  return true;
}

void SavedGames::startSaving() {
  if (mode_ != Mode::On && mode_ != Mode::Failed) return;
  game_.afterBooking = [this](Game&) {
    // Inside an action nothing is written on the screen; a failure is told at the main screen.
    saveNow();
  };
}

std::optional<std::string> SavedGames::saveNow() {
  if (mode_ == Mode::Failed) return problem_;
  if (mode_ != Mode::On) return std::nullopt;
  lastProblem_ = folder_->save(game_.state, game_.console.randomSource().state());
  return lastProblem_;
}

void SavedGames::saveAtMainScreen() {
  if (const std::optional<std::string> problem = saveNow(); problem && !told_) {
    told_ = true;
    tellCannotSave(*problem);
  }
}

// Two lines at the foot of the message window, gone at its next redraw.
void SavedGames::tellCannotSave(const std::string& why) {
  Console& console = game_.console;
  const int foreground = console.foreground();
  const int background = console.background();
  const int row = console.cursorRow();
  const int column = console.cursorColumn();
  console.setColor(15, 4);
  console.locate(21, 47);
  console.printText("This game cannot be saved:");
  console.locate(22, 47);
  console.printText(screenLine(why, kMessageWidth));
  console.setColor(foreground, background);
  console.locate(row, column);
}

void SavedGames::gameOver() {
  if (mode_ == Mode::On) folder_->remove();
}

std::string SavedGames::leavingLine() const {
  const std::string notSaved = "bourse: this game was not saved: ";
  switch (mode_) {
    case Mode::On:
      if (lastProblem_) return notSaved + *lastProblem_ + ".";
      return "bourse: the game is saved; start bourse again to continue it.";
    case Mode::Busy:
      return notSaved + "another game of Bourse was running with the saved one.";
    case Mode::Failed:
      return notSaved + problem_ + ".";
    case Mode::Off:
      break;
  }
  if (!folder_) return notSaved + "neither XDG_STATE_HOME nor HOME names a folder for it.";
  return notSaved + "the saved game that could not be read is still in its place.";
}

}  // namespace bourse::play
