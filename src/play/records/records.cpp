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

std::string trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string bare(Number value) {
  return trimmed(plainNumber(value));
}

// A figure in at most `room` characters, in the short form when its plain one is longer, keeping
// what decimals fit ("1.23", "1E300").
std::string bareIn(Number value, std::size_t room) {
  return trimmed(plainNumberInRoom(value, room + 2));
}

// The page's cells are ten and eleven characters wide; a figure never loses its last characters
// to them (a level of 12 would read as 1).
constexpr std::size_t kKindCell = 10;
constexpr std::size_t kSettingsCell = 11;

std::string shortKind(const HallPlayer& player) {
  switch (player.kind) {
    case HallPlayer::Kind::Computer: {
      const std::string level = bare(player.level);
      // (Appended piece by piece: g++ 12 warns falsely on concatenations of temporaries.)
      std::string kind = level.size() <= kKindCell - 9 ? "computer " : "comp ";
      kind.append(level.size() <= kKindCell - 9 ? level : bareIn(player.level, kKindCell - 5));
      return kind;
    }
    case HallPlayer::Kind::FundInvestor:
      return "fund";
    case HallPlayer::Kind::Human:
      break;
  }
  return "human";
}

// The wildness and the salary (at most "$10,000"): the salary as the listing writes it and the
// wildness in the room left; a wildness too long even in its short form (typed as 1E300) leaves
// the salary its short form ("$1E4").
std::string settingsCell(double wildness, double salary) {
  const auto roomBeside = [](const std::string& pay) {
    return pay.size() + 2 < kSettingsCell ? kSettingsCell - 1 - pay.size() : 1;
  };
  std::string pay = dollars(salary);
  std::string wild = bareIn(wildness, roomBeside(pay));
  if (wild.size() > roomBeside(pay)) {
    pay = shortNumber(salary, 3);
    pay.insert(pay.begin(), '$');
    wild = bareIn(wildness, roomBeside(pay));
  }
  wild.push_back(' ');
  wild.append(pay);
  return wild;
}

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
    const HallPlayer& best = g.players.at(bestPlayerOf(g));
    page.rows.push_back({place + 1, best.name, shortKind(best), best.netAssets, g.date,
                         settingsCell(g.wildness, g.salary), isNew});
  }
  page.rankLine = rankLine(hall, added);
  return page;
}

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

std::string playersOf(const GameState& state) {
  std::string names;
  const int count = std::clamp<int>(state.playerCount, 1, kMaxPlayers);
  for (int p = 1; p <= count; ++p) {
    if (p > 1) names += p == count ? " and " : ", ";
    names += state.playerName[p];
  }
  return names;
}

// Plain characters only: a name in a hand-made file never reaches the terminal as a control
// sequence.
std::string printable(std::string text) {
  for (char& c : text) {
    if (c < 32 || c > 126) c = '?';
  }
  return text;
}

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
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &local);
  return buffer;
}

void recordFinishedGame(Game& game, const RecordOptions& options, const std::string& record) {
  if (!options.folder) return;
  FilesInUse files(options);
  RecordsFolder folder(*files.files, *options.folder, options.waitAWhile);
  const RecordsFolder::Outcome outcome = folder.add(resultOf(game.state, localDateAndTime()));
  Console& console = game.console;
  screen::HallPage page;
  if (outcome.added) {
    page = pageOf(outcome.hall, *outcome.added);
  } else {
    page.title = "Hall of fame";
  }
  if (!outcome.keptAside.empty()) {
    page.notice = "The hall of fame could not be read (" + outcome.damage + "); it is kept as " +
                  outcome.keptAside + " and a new one begun.";
  }
  if (!outcome.problem.empty()) {
    page.notice = "The hall of fame could not be kept: " + outcome.problem;
  }
  page.record = printable(record);
  // The game is over: the quit question has nothing left to ask.
  console.keyTrapOff(kQuitKey);
  console.setTextMode(80, 43);
  screen::drawHallOfFame(game, page);
  console.dropTypedAhead();
  console.waitKey();
}

std::string hallOfFameListing(const RecordOptions& options) {
  if (!options.folder) return "No hall of fame: there is no home folder to keep it in.\n";
  FilesInUse files(options);
  RecordsFolder folder(*files.files, *options.folder, options.waitAWhile);
  const RecordsFolder::Outcome outcome = folder.read();
  std::string text;
  if (!outcome.keptAside.empty()) {
    text += "The hall of fame could not be read (" + outcome.damage + "); it is kept as " +
            outcome.keptAside + ".\n\n";
  }
  if (!outcome.problem.empty()) {
    text += "The hall of fame could not be read: " + outcome.problem + "\n";
    return text;
  }
  return text + hallText(outcome.hall);
}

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
  for (int n = 1; n <= 100; ++n) {
    std::string path = base;
    if (n > 1) path.append("-").append(std::to_string(n));
    path.append(".json");
    if (files.files->exists(path)) continue;
    record.problem = writeNewFile(*files.files, path, text, false);
    if (record.problem.empty()) {
      record.path = path;
      return record;
    }
    // Taken meanwhile by another game ending in the same minute: the next name.
    if (!files.files->exists(path)) return record;
  }
  if (record.problem.empty()) record.problem = base + ": every name is taken";
  return record;
}

int exportHistory(const ExportRequest& request, const std::optional<std::string>& saveFolder,
                  save::Files* given, std::string& message) {
  RecordOptions options;
  options.files = given;
  FilesInUse files(options);
  std::optional<GameState> state;
  if (request.from) {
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
                   printable(playersOf(waiting.game->state)) + ", year " +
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
  message = "The history of " + printable(playersOf(*state)) + ", years 1 to " +
            std::to_string(state->year) + ", is in " + printable(request.to) + ".\n";
  return 0;
}

}  // namespace bourse::play::records
