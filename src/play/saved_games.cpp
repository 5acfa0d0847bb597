#include "play/saved_games.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/keys.hpp"

namespace bourse::play {

namespace {

// The widest line the notices write on the 40-column screen, from column 4.
constexpr std::size_t kNoticeWidth = 36;
// The widest line inside the message window, from column 47.
constexpr std::size_t kMessageWidth = 32;
// The games a page of the list shows, one per digit.
constexpr std::size_t kListed = 9;

// A line for the screen: plain characters only, cut to the width.
std::string screenLine(std::string text, std::size_t width) {
  for (char& c : text) {
    if (c < 32 || c > 126) c = '?';
  }
  if (text.size() > width) text.resize(width);
  return text;
}

// A text over as many lines of the width as it needs, broken after a blank or a slash where
// one is near (a path breaks at its folders).
std::vector<std::string> wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string rest = screenLine(text, text.size());
  while (rest.size() > width) {
    std::size_t cut = width;
    for (std::size_t i = width; i > width / 2; --i) {
      if (rest[i - 1] == ' ' || rest[i - 1] == '/') {
        cut = i;
        break;
      }
    }
    lines.push_back(rest.substr(0, cut));
    rest.erase(0, cut);
  }
  lines.push_back(rest);
  return lines;
}

// The name of a file kept aside on one row, or broken before ".unreadable.<n>" when it is too
// long for one.
std::vector<std::string> keptAsLines(const std::string& keptAs) {
  const std::size_t ending = keptAs.rfind(".unreadable.");
  if (keptAs.size() <= kNoticeWidth || ending == std::string::npos || ending == 0) return {keptAs};
  return {keptAs.substr(0, ending), keptAs.substr(ending)};
}

bool yes(const std::string& key) {
  return key == "y" || key == "Y";
}
bool no(const std::string& key) {
  return key == "n" || key == "N";
}

}  // namespace

SavedGames::SavedGames(Game& game, const SaveOptions& options)
    : game_(game), newGame_(options.newGame) {
  if (!options.folder) {
    if (!options.noFolder.empty()) {
      mode_ = Mode::Failed;
      problem_ = options.noFolder;
    }
    return;
  }
  save::Files* files = options.files;
  if (files == nullptr) {
    ownFiles_ = std::make_unique<save::PosixFiles>();
    files = ownFiles_.get();
  }
  files_ = files;
  folder_.emplace(*files, *options.folder);
  switch (folder_->open()) {
    case save::SaveFolder::Access::Own:
      mode_ = Mode::On;
      break;
    case save::SaveFolder::Access::ReadOnly:
      mode_ = Mode::Failed;
      readOnly_ = true;
      problem_ = folder_->problem();
      break;
    case save::SaveFolder::Access::Unusable:
      mode_ = Mode::Failed;
      problem_ = folder_->problem();
      folder_.reset();
      break;
  }
}

SavedGames::~SavedGames() {
  // The listener and the work after the screen point here; nothing may call them once the game
  // has stopped.
  game_.afterBooking = {};
  game_.console.afterShown({});
}

void SavedGames::notice(const std::vector<std::string>& lines, const char* last, bool gap) {
  Console& console = game_.console;
  console.setColor(0, 3);
  console.clearScreen();
  int row = 3;
  for (const std::string& line : lines) {
    for (const std::string& part : wrapped(line, kNoticeWidth)) {
      if (row > 21) break;
      console.locate(row++, 4);
      console.printText(part);
    }
  }
  console.locate(gap ? row + 1 : row, 4);
  console.printText(last);
}

void SavedGames::resume(const std::string& name, const save::SavedGame& saved) {
  game_.state = saved.state;
  game_.console.randomSource().setState(saved.randomState);
  if (!folder_) return;
  if (mode_ == Mode::On) {
    const save::FileError taken = folder_->take(name);
    if (taken != 0) {
      // Its lock is not a file this game can hold: it is played, and not saved.
      mode_ = Mode::Failed;
      problem_ = std::string("its lock file: ") + std::strerror(taken);
      return;
    }
  }
  folder_->play(name);
}

// A save that could not be read, told with its path and why.  A damaged one is kept aside and,
// when its backup is good, the backup is offered; true when the players took it up.
bool SavedGames::tellOfUnreadable(const save::WaitingGame& waiting, bool othersWaiting) {
  const char* goOn = othersWaiting ? "Press any key to go on." : "Press any key for a new game.";
  if (!waiting.damaged || mode_ != Mode::On) {
    notice({"The saved game", waiting.path, "cannot be read:", waiting.problem, "",
            "It is left where it is."},
           goOn);
    game_.console.waitKey();
    return false;
  }
  if (folder_->take(waiting.name) == EWOULDBLOCK) return false;
  const std::optional<std::string> keptAs = folder_->keepAside(waiting.name);
  if (!keptAs) {
    folder_->letGo(waiting.name);
    notice({"The saved game", waiting.path, "could not be read:", waiting.problem, "",
            "It could not be moved aside and", "is left where it is."},
           goOn);
    game_.console.waitKey();
    return false;
  }
  const std::optional<save::SavedGame> before = folder_->restoreBackup(waiting.name);
  std::vector<std::string> lines = {"The saved game", waiting.path, "could not be read:",
                                    waiting.problem,  "",           "It is kept aside as"};
  for (std::string& line : keptAsLines(*keptAs)) lines.push_back(std::move(line));
  if (!before) {
    folder_->letGo(waiting.name);
    notice(lines, goOn);
    game_.console.waitKey();
    return false;
  }
  // The question is wider than the screen: it takes two rows.
  lines.push_back("");
  lines.push_back("Continue from the save before,");
  notice(lines, ("year " + std::to_string(before->state.year) + " (y/n)?").c_str(),
         /*gap=*/false);
  for (;;) {
    const std::string key = game_.console.waitKey();
    if (yes(key)) {
      resume(waiting.name, *before);
      return true;
    }
    if (no(key)) {
      // The save before stays as the game, waiting on the list.
      folder_->letGo(waiting.name);
      return false;
    }
  }
}

std::vector<save::WaitingGame> SavedGames::readableGames() {
  std::vector<save::WaitingGame> games = folder_->waitingGames();
  std::erase_if(games, [](const save::WaitingGame& g) { return !g.game; });
  return games;
}

// One game waiting: the question of old.
bool SavedGames::offerOne(const save::WaitingGame& waiting) {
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
    if (yes(key)) break;
    if (no(key)) return false;
  }
  resume(waiting.name, *waiting.game);
  return true;
}

// Several games waiting (or one another window plays): one per row, nine to a page, a digit to
// continue one of the page shown, n for a new game, d and a digit to delete one; Space or m
// (or PgDn) shows the next page, b (or PgUp) the one before, each going round from the last to
// the first.
bool SavedGames::offerList() {
  Console& console = game_.console;
  std::string message;
  std::size_t page = 0;
  for (;;) {
    const std::vector<save::WaitingGame> games = readableGames();
    if (games.empty()) return false;
    const std::size_t pages = (games.size() + kListed - 1) / kListed;
    // A game deleted from the last page can take that page with it.
    page = std::min(page, pages - 1);
    const std::size_t first = page * kListed;
    const std::size_t shown = std::min(games.size() - first, kListed);
    const std::int64_t now = files_->now();
    console.setColor(0, 3);
    console.clearScreen();
    console.locate(2, 4);
    console.printText("Saved games waiting:");
    console.locate(4, 4);
    console.printText("Players         Year     Played");
    for (std::size_t i = 0; i < shown; ++i) {
      const save::WaitingGame& g = games[first + i];
      const int row = 5 + static_cast<int>(i);
      console.setColor(15, 3);
      console.locate(row, 2);
      console.printText(std::to_string(i + 1));
      console.setColor(0, 3);
      console.locate(row, 4);
      std::string players;
      for (int p = 1; p <= g.game->state.playerCount; ++p) {
        if (p > 1) players += ",";
        players += g.game->state.playerName[p];
      }
      console.printText(screenLine(players, 15));
      console.locate(row, 20);
      console.printText(std::to_string(g.game->state.year) + " of " +
                        std::to_string(g.game->state.gameYears));
      console.locate(row, 29);
      console.printText(g.busy ? "in use" : save::shortDateAndTime(g.lastPlayed, now));
    }
    const bool paged = pages > 1;
    if (paged) {
      console.locate(15, 4);
      console.printText(screenLine("Page " + std::to_string(page + 1) + " of " +
                                       std::to_string(pages) + " (" + std::to_string(games.size()) +
                                       " games).",
                                   kNoticeWidth));
    }
    console.locate(17, 4);
    console.printText("A digit continues that game,");
    console.locate(18, 4);
    console.printText("n begins a new one,");
    console.locate(19, 4);
    console.printText(paged ? "d and a digit delete one," : "d and a digit delete one.");
    if (paged) {
      console.locate(20, 4);
      console.printText("Space or m turns the page, b back.");
    }
    int row = 21;
    for (const std::string& line : wrapped(message, kNoticeWidth)) {
      if (row > 24) break;
      console.locate(row++, 4);
      console.printText(line);
    }
    message.clear();

    const std::string key = console.waitKey();
    if (no(key)) return false;
    if (key == " " || key == "m" || key == "M" || key == keys::kPageDown) {
      page = (page + 1) % pages;
      continue;
    }
    if (key == "b" || key == "B" || key == keys::kPageUp) {
      page = (page + pages - 1) % pages;
      continue;
    }
    const bool deleting = key == "d" || key == "D";
    std::string digit = key;
    // The rows under the list, for a question in place of the message there.
    const auto clearFoot = [&console] {
      for (int r = 21; r <= 24; ++r) {
        console.locate(r, 1);
        console.printText(std::string(40, ' '));
      }
    };
    if (deleting) {
      clearFoot();
      console.locate(21, 4);
      console.printText("Delete which game (1-" + std::to_string(shown) + ")?");
      digit = console.waitKey();
    }
    if (digit.size() != 1 || digit[0] < '1' || digit[0] > '0' + static_cast<int>(shown)) continue;
    const save::WaitingGame& chosen = games[first + static_cast<std::size_t>(digit[0] - '1')];
    if (chosen.busy) {
      message = "Game " + digit + " is being played in another window.";
      continue;
    }
    if (!deleting) {
      if (mode_ == Mode::On && folder_->take(chosen.name) == EWOULDBLOCK) {
        message = "Game " + digit + " is being played in another window.";
        continue;
      }
      resume(chosen.name, *chosen.game);
      return true;
    }
    clearFoot();
    int askRow = 21;
    for (const std::string& line :
         wrapped("Delete the game of " + save::playersOf(chosen.game->state) + " (y/n)?",
                 kNoticeWidth)) {
      if (askRow > 24) break;
      console.locate(askRow++, 4);
      console.printText(line);
    }
    std::string answer;
    do {
      answer = console.waitKey();
    } while (!yes(answer) && !no(answer));
    if (no(answer)) continue;
    if (mode_ != Mode::On) {
      message = "Games cannot be deleted here: " + problem_;
    } else if (!folder_->deleteGame(chosen.name)) {
      message = "Game " + digit + " is being played in another window.";
    }
  }
}

bool SavedGames::resumeWaitingGame() {
  if (mode_ == Mode::Failed) {
    notice({"This game will not be saved:", problem_},
           readOnly_ ? "Press any key to go on." : "Press any key for a new game.");
    game_.console.waitKey();
    told_ = true;
  }
  if (!folder_) return false;

  std::vector<save::WaitingGame> games = folder_->waitingGames();
  const auto readable = [&] {
    return std::count_if(games.begin(), games.end(),
                         [](const save::WaitingGame& g) { return g.game.has_value(); });
  };
  for (const save::WaitingGame& waiting : games) {
    if (waiting.game || waiting.busy) continue;
    if (tellOfUnreadable(waiting, readable() > 0)) return true;
  }
  if (newGame_) return false;
  games = readableGames();
  if (games.empty()) return false;
  if (games.size() == 1 && !games[0].busy) return offerOne(games[0]);
  return offerList();
}

void SavedGames::startSaving() {
  if (mode_ == Mode::Off) return;
  game_.afterBooking = [this](Game& game) {
    // Inside an action nothing is written on the screen; a failure is told at the main screen.
    // The save waits until the report of the booking has been shown.
    game.console.afterShown([this] { saveNow(); });
  };
}

std::optional<std::string> SavedGames::saveNow() {
  if (mode_ == Mode::Failed) return problem_;
  if (mode_ != Mode::On) return std::nullopt;
  lastProblem_ = folder_->save(game_.state, game_.console.randomSource().state());
  return lastProblem_;
}

void SavedGames::saveAtMainScreen() {
  if (mode_ == Mode::Off) return;
  game_.console.afterShown([this] {
    const std::optional<std::string> problem = saveNow();
    if (!problem) return;
    if (folder_ && !folder_->refused().empty()) {
      // The game holds a figure no save may hold: nothing more is written, and it is told once.
      if (!toldRefused_) {
        toldRefused_ = true;
        tellCannotSave("This game can no longer be saved", folder_->refused());
      }
      return;
    }
    if (!told_) {
      told_ = true;
      tellCannotSave("This game cannot be saved:", *problem);
    }
  });
}

// Lines at the foot of the message window, gone at its next redraw.
void SavedGames::tellCannotSave(const std::string& headline, const std::string& why) {
  Console& console = game_.console;
  const int foreground = console.foreground();
  const int background = console.background();
  const int row = console.cursorRow();
  const int column = console.cursorColumn();
  console.setColor(15, 4);
  console.locate(21, 47);
  console.printText(headline);
  const std::vector<std::string> lines = wrapped(why, kMessageWidth);
  for (std::size_t i = 0; i < lines.size() && i < 2; ++i) {
    console.locate(22 + static_cast<int>(i), 47);
    console.printText(lines[i]);
  }
  console.setColor(foreground, background);
  console.locate(row, column);
}

void SavedGames::gameOver() {
  game_.console.afterShown({});
  if (mode_ == Mode::On) folder_->remove();
}

std::string SavedGames::whereSaved() const {
  if (mode_ == Mode::On && lastProblem_) return "The game is not saved: " + *lastProblem_ + ".";
  if (mode_ == Mode::On && !folder_->gameName().empty()) {
    return "The game is saved in " + folder_->fileOf(folder_->gameName()) +
           "; bourse continues it.";
  }
  if (mode_ == Mode::Failed) return "The game is not saved: " + problem_ + ".";
  return "The game is not saved.";
}

std::string waitingGamesListing(const SaveOptions& options) {
  if (!options.folder) return "No saved games: " + options.noFolder + ".\n";
  save::PosixFiles ownFiles;
  save::Files& files = options.files != nullptr ? *options.files : ownFiles;
  save::SaveFolder folder(files, *options.folder);
  // Listing makes nothing: without the folder there are no games.
  if (!files.exists(*options.folder)) return "No saved games in " + folder.gamesFolder() + ".\n";
  if (folder.open() == save::SaveFolder::Access::Unusable) {
    return "No saved games: " + folder.problem() + ".\n";
  }
  const std::vector<save::WaitingGame> games = folder.waitingGames();
  if (games.empty()) return "No saved games in " + folder.gamesFolder() + ".\n";
  std::string text;
  for (const save::WaitingGame& g : games) {
    // The names as plain characters, whatever a hand-made file holds.
    std::string line = g.path + "  ";
    if (g.game) {
      line += screenLine(save::playersOf(g.game->state), 200) + ", year " +
              std::to_string(g.game->state.year) + " of " +
              std::to_string(g.game->state.gameYears) + ", last played " +
              save::localDateAndTime(g.lastPlayed);
      if (g.busy) line += " (being played in another window)";
    } else {
      line += (g.damaged ? "could not be read: " : "") + g.problem;
    }
    text += screenLine(line, line.size()) + "\n";
  }
  return text;
}

}  // namespace bourse::play
