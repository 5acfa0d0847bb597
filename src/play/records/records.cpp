/*
 * Carries a finished game to its uses: the closing hall-of-fame page, a kept copy of the game, and
 * a table of its history. recordFinishedGame adds the result to the records folder and shows a
 * page built by pageOf, while hallOfFameListing gives the same hall as text. The entry points that
 * use the disk each make a FilesInUse first and go through it. Without a folder the recording ones
 * return at once, but exportHistory can still work when the request names a file.
 */
#include "play/records/records.hpp"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

#include "console/number_forms.hpp"
#include "play/records/history_export.hpp"
#include "play/records/records_folder.hpp"
#include "play/save/save_folder.hpp"
#include "play/save/save_format.hpp"
#include "screen/screen.hpp"

namespace bourse::play::records {

namespace {

// F8 is the trap of the quit question.
constexpr int kQuitKey = 8;

// Shows the first 19 places and holds the 20th row for the added game. If that stands 45th, rows 1
// to 19 are followed by row 45; if it is already shown, the 20th place gets the row. Each row
// carries its true place.
screen::HallPage pageOf(const Hall& hall, std::size_t added) {
  const HallGame& game = hall.games.at(added);
  screen::HallPage page;
  std::string length = lengthWords(game.years);
  length[0] = static_cast<char>(length[0] - 'a' + 'A');
  page.title = "Hall of fame: " + length + " games";
  const std::vector<std::size_t> table = tableOf(hall, game.years);
  for (std::size_t place = 0; place < table.size(); ++place) {
    const bool isNew = table[place] == added;
    // The last row is kept for this game when it is not among the first.
    if (page.rows.size() == kTableRows - 1 && !isNew) {
      const bool newShown = std::any_of(page.rows.begin(), page.rows.end(),
                                        [](const screen::HallRow& r) { return r.isNew; });
      if (!newShown) continue;
    }
    if (page.rows.size() == kTableRows) break;
    const HallGame& g = hall.games[table[place]];
    const std::size_t best = bestPlayerOf(g);
    page.rows.push_back({place + 1, playerName(g, best), shortKind(g.players[best]),
                         g.players[best].netAssets, g.date, settingsCell(g.wildness, g.salary),
                         isNew});
  }
  page.rankLine = rankLine(hall, added);
  return page;
}

// Uses the caller's files when there are some, otherwise makes its own and frees them with itself.
// It must stay in scope as long as the files pointer is in use.
struct FilesInUse {
  explicit FilesInUse(const RecordOptions& options) {
    files = options.files;
    if (files == nullptr) {
      own = std::make_unique<save::PosixFiles>();
      files = own.get();
    }
  }
  std::unique_ptr<save::PosixFiles> own;
  save::Files* files = nullptr;
};

// Plain characters only: a name in a hand-made file never reaches the terminal as a control
// sequence.
std::string printable(std::string text) {
  for (char& c : text) {
    if (c < 32 || c > 126) c = '?';
  }
  return text;
}

// An empty answer means the bytes were read. Kind::Failed leaves the switch and is worded from
// contents.error.
std::string readProblem(const save::FileContents& contents) {
  using Kind = save::FileContents::Kind;
  switch (contents.kind) {
    case Kind::Read:
      return "";
    case Kind::Missing:
      return "there is no such file";
    case Kind::SymbolicLink:
      return "it is a symbolic link; give the file itself";
    case Kind::NotAFile:
      return "it is not a plain file";
    case Kind::TooLarge:
      return "it is too large to be a saved game";
    case Kind::Failed:
      break;
  }
  return std::strerror(contents.error);
}

}  // namespace

std::string localDateAndTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  // Sixteen characters, such as 2026-12-31 21:40, which is the width hallText gives the "Ended"
  // column.
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &local);
  return buffer;
}

// Stores the result, shows its page and waits for a key; without a folder it does none of this. A
// hall that cannot be reached costs the ranking but not the page.
void recordFinishedGame(Game& game, const RecordOptions& options, const std::string& record) {
  if (!options.folder) return;
  FilesInUse files(options);
  RecordsFolder folder(*files.files, *options.folder, options.waitAWhile);
  const HallGame result = resultOf(game.state, localDateAndTime());
  const RecordsFolder::Outcome outcome = folder.add(result);
  Console& console = game.console;
  screen::HallPage page;
  if (outcome.added) {
    page = pageOf(outcome.hall, *outcome.added);
  } else {
    // The hall could not be reached: this game's own result all the same, alone in its table.
    Hall alone;
    // pageOf needs a hall, so the game stands alone at position 0. The rank line it makes would
    // say "1st of 1" whatever the real hall holds, and is replaced.
    alone.games.push_back(result);
    page = pageOf(alone, 0);
    const std::size_t best = bestPlayerOf(result);
    page.rankLine = playerName(result, best) + "'s " + dollars(result.players[best].netAssets) +
                    " won this " + lengthWords(result.years) +
                    " game; the hall of fame does not have it";
  }
  if (!outcome.keptAside.empty()) {
    page.notice = "The hall of fame could not be read (" + outcome.damage + "); it is kept as " +
                  outcome.keptAside + " and a new one begun.";
  }
  if (!outcome.problem.empty()) {
    // Assigned second, so it takes the place of the notice above when both apply.
    page.notice =
        "The hall of fame could not be kept in " + *options.folder + ": " + outcome.problem + ".";
  }
  page.record = printable(record);
  // The game is over: the quit question has nothing left to ask.
  console.keyTrapOff(kQuitKey);
  console.setTextMode(80, 43);
  screen::drawHallOfFame(game, page);
  // Comes after the drawing, so that keys pressed before the page was up do not dismiss it at
  // once.
  console.dropTypedAhead();
  console.waitKey();
}

std::string hallOfFameListing(const RecordOptions& options) {
  if (!options.folder) return "No hall of fame: there is no home folder to keep it in.\n";
  FilesInUse files(options);
  RecordsFolder folder(*files.files, *options.folder, options.waitAWhile);
  const RecordsFolder::Outcome outcome = folder.read();
  // Listing only reads: a damaged hall is left where it is for the next game's end to keep aside.
  if (!outcome.damage.empty()) {
    return "The hall of fame " + folder.path("hall-of-fame.json") +
           " could not be read: " + outcome.damage +
           ".\nIt is left as it is; the next game to end keeps it aside and begins a new one.\n";
  }
  if (!outcome.problem.empty()) {
    return "The hall of fame in " + *options.folder + " could not be read: " + outcome.problem +
           ".\n";
  }
  return hallText(outcome.hall);
}

// Saves the game with the state of its random source. The result has a path on success, a problem
// on failure, and neither when there is no folder.
FinishedRecord keepFinishedGame(const Game& game, const RecordOptions& options) {
  FinishedRecord record;
  if (!options.folder) return record;
  FilesInUse files(options);
  const std::string folder = *options.folder + "/finished";
  if (const save::FileError error = files.files->makeFolders(folder); error != 0) {
    record.problem = folder + ": " + std::strerror(error);
    return record;
  }
  const std::string base = folder + "/" + save::gameNameFor(game.state, files.files->now());
  const std::string text = save::writeSave(game.state, game.console.randomSource().state());
  // Tries base.json, then base-2.json up to base-100.json.
  for (int n = 1; n <= 100; ++n) {
    std::string path = base;
    if (n > 1) path.append("-").append(std::to_string(n));
    path.append(".json");
    if (files.files->exists(path)) continue;
    // The test above only passes over names known to be taken; writeNewFile, told not to
    // overwrite, is what claims the name. A failure with the name still free ends the search.
    record.problem = writeNewFile(*files.files, path, text, false);
    if (record.problem.empty()) {
      record.path = path;
      return record;
    }
    // Taken meanwhile by another game ending in the same minute: the next name.
    if (!files.files->exists(path)) return record;
  }
  // Still empty when each name was found taken and no write was tried; otherwise the last refusal
  // stands.
  if (record.problem.empty()) record.problem = base + ": every name is taken";
  return record;
}

// Finds one game, in the named file or among those waiting, then writes its history. Returns 0 or
// 1 and fills message either way. The target is written only once a game is found, so a failed
// choice leaves it alone.
int exportHistory(const ExportRequest& request, const std::optional<std::string>& saveFolder,
                  save::Files* given, std::string& message) {
  RecordOptions options;
  options.files = given;
  FilesInUse files(options);
  std::optional<GameState> state;
  if (request.from) {
    // For messages only; the file is opened by the name as given.
    const std::string from = printable(*request.from);
    const save::FileContents contents = files.files->readFile(*request.from, save::kSizeLimit);
    if (const std::string problem = readProblem(contents); !problem.empty()) {
      message = "bourse: " + from + " cannot be read: " + problem + ".\n";
      return 1;
    }
    save::ReadOutcome read = save::readSave(contents.bytes, save::Kind::Finished);
    if (!read.game) {
      message = "bourse: " + from + " is not a saved game of Bourse: " + read.problem + ".\n";
      return 1;
    }
    state = std::move(read.game->state);
  } else {
    if (!saveFolder) {
      message = "bourse: no saved game is waiting: there is no home folder to keep games in.\n";
      return 1;
    }
    save::SaveFolder folder(*files.files, *saveFolder);
    // Looking makes nothing: without the folder there are no games.
    std::vector<save::WaitingGame> readable;
    if (files.files->exists(*saveFolder) && folder.open() != save::SaveFolder::Access::Unusable) {
      for (save::WaitingGame& waiting : folder.waitingGames()) {
        // Entries that gave no game are left out, so one unreadable file beside one good game
        // still leaves a clear choice.
        if (waiting.game) readable.push_back(std::move(waiting));
      }
    }
    if (readable.empty()) {
      message = "bourse: no saved game is waiting in " + printable(folder.gamesFolder()) +
                "; name one with --from GAMEFILE.\n";
      return 1;
    }
    if (readable.size() > 1) {
      message = "bourse: " + std::to_string(readable.size()) +
                " saved games are waiting; name the one to export with --from GAMEFILE:\n";
      for (const save::WaitingGame& waiting : readable) {
        message += "  " + printable(waiting.path) + "  " +
                   printable(save::playersOf(waiting.game->state)) + ", year " +
                   std::to_string(waiting.game->state.year) + "\n";
      }
      return 1;
    }
    state = std::move(readable.front().game->state);
  }
  const std::string problem =
      writeNewFile(*files.files, request.to, historyCsv(*state), request.force);
  if (!problem.empty()) {
    message = "bourse: " + printable(problem) + "\n";
    return 1;
  }
  message = "The history of " + printable(save::playersOf(*state)) + ", years 1 to " +
            std::to_string(state->year) + ", is in " + printable(request.to) + ".\n";
  return 0;
}

}  // namespace bourse::play::records
