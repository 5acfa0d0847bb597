#include "play/records/records.hpp"

#include <ctime>
#include <memory>

#include "console/number_forms.hpp"
#include "play/records/records_folder.hpp"
#include "screen/screen.hpp"

namespace bourse::play::records {

namespace {

// F8 is the trap of the quit question.
constexpr int kQuitKey = 8;

std::string bare(Number value) {
  std::string text = plainNumber(value);
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string shortKind(const HallPlayer& player) {
  switch (player.kind) {
    case HallPlayer::Kind::Computer:
      return "computer " + bare(player.level).substr(0, 2);
    case HallPlayer::Kind::FundInvestor:
      return "fund";
    case HallPlayer::Kind::Human:
      break;
  }
  return "human";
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
                         bare(g.wildness) + " " + dollars(g.salary), isNew});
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

}  // namespace

std::string localDateAndTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &local);
  return buffer;
}

void recordFinishedGame(Game& game, const RecordOptions& options) {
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

}  // namespace bourse::play::records
