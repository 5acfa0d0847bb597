#include "play/save/save_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <tuple>

namespace bourse::play::save {

namespace {

constexpr const char* kJson = ".json";
constexpr const char* kNew = ".new";
constexpr const char* kUnreadable = ".json.unreadable.";
// The files kept aside that stay; an older one goes when a newer is kept.
constexpr std::size_t kKeptAside = 5;
// The longest part of a game's name the players' names make.
constexpr std::size_t kLongestPlayersPart = 40;

// Why something failed, as the player is told it: the system's own words.
std::string because(FileError error) {
  return std::strerror(error);
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A whole number from the text, or -1.
long wholeNumber(const std::string& text) {
  if (text.empty() || text.size() > 9) return -1;
  long n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool absolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

}  // namespace

SavePlace defaultSavePlace() {
  SavePlace place;
  const char* state = std::getenv("XDG_STATE_HOME");
  if (absolute(state)) {
    place.folder = std::string(state) + "/bourse";
    return place;
  }
  const char* home = std::getenv("HOME");
  if (absolute(home)) {
    place.folder = std::string(home) + "/.local/state/bourse";
    return place;
  }
  // A service, "env -i" or a container may leave HOME out: the password database knows it.
  errno = 0;
  const passwd* entry = ::getpwuid(::getuid());
  if (entry != nullptr && absolute(entry->pw_dir)) {
    place.folder = std::string(entry->pw_dir) + "/.local/state/bourse";
    return place;
  }
  place.problem = "there is no home folder";
  return place;
}

std::optional<std::string> defaultSaveFolder() {
  return defaultSavePlace().folder;
}

std::string localDateAndTime(std::int64_t seconds) {
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (::localtime_r(&when, &local) == nullptr) return "?";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string playersOf(const GameState& state) {
  std::string names;
  const int count = std::clamp<int>(state.playerCount, 1, kMaxPlayers);
  for (int p = 1; p <= count; ++p) {
    if (p > 1) names += p == count ? " and " : ", ";
    names += state.playerName[p];
  }
  return names;
}

std::string shortDateAndTime(std::int64_t seconds, std::int64_t now) {
  const std::time_t when = static_cast<std::time_t>(seconds);
  const std::time_t today = static_cast<std::time_t>(now);
  std::tm played{};
  std::tm current{};
  if (::localtime_r(&when, &played) == nullptr || ::localtime_r(&today, &current) == nullptr) {
    return "?";
  }
  const auto day = [](const std::tm& t) { return std::tuple(t.tm_year, t.tm_mon, t.tm_mday); };
  const auto yearBefore = std::tuple(current.tm_year - 1, current.tm_mon, current.tm_mday);
  const char* form = "%Y-%m-%d";
  if (day(played) == day(current)) {
    form = "today %H:%M";
  } else if (day(played) < day(current) && day(played) > yearBefore) {
    form = "%m-%d %H:%M";
  }
  char text[32];
  std::strftime(text, sizeof text, form, &played);
  return text;
}

std::string gameNameFor(const GameState& state, std::int64_t begun) {
  const std::time_t when = static_cast<std::time_t>(begun);
  std::tm local{};
  char date[32] = "game";
  if (::localtime_r(&when, &local) != nullptr) {
    std::strftime(date, sizeof date, "%Y-%m-%d-%H%M", &local);
  }
  std::string players;
  for (int p = 1; p <= std::min<int>(state.playerCount, kMaxPlayers); ++p) {
    if (state.computerLevel[p] != 0) continue;
    std::string part;
    for (const char c : state.playerName[p]) {
      if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
        part += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
    }
    if (part.empty() || players.size() + part.size() + 1 > kLongestPlayersPart) continue;
    players += "-" + part;
  }
  return std::string(date) + players;
}

SaveFolder::SaveFolder(Files& files, std::string folder)
    : files_(files), folder_(std::move(folder)) {}

SaveFolder::Access SaveFolder::open() {
  if (const FileError error = files_.makeFolders(gamesFolder()); error != 0) {
    problem_ = gamesFolder() + ": " + because(error);
    return Access::Unusable;
  }
  if (const FileError error = files_.canWrite(gamesFolder()); error != 0) {
    problem_ = gamesFolder() + ": " + because(error);
    return Access::ReadOnly;
  }
  takeOverEarlierLayout();
  adoptLoneBackups();
  return Access::Own;
}

// A backup whose game's file is gone (removed by hand, say) becomes the game's file again, so
// that no game is reachable only through its backup.
void SaveFolder::adoptLoneBackups() {
  const std::string backup = std::string(kJson) + ".backup";
  for (const std::string& file : files_.list(gamesFolder())) {
    if (!endsWith(file, backup) || file.size() == backup.size()) continue;
    const std::string name = file.substr(0, file.size() - backup.size());
    if (files_.exists(fileOf(name))) continue;
    if (files_.lock(lockOf(name)) != 0) continue;
    if (!files_.exists(fileOf(name)) && files_.rename(backupOf(name), fileOf(name)) == 0) {
      files_.syncFolder(gamesFolder());
    }
    files_.unlock(lockOf(name));
  }
}

// game.json and game.json.backup of earlier versions become games of their own in games/.  Each
// is written there whole before the old name goes; the new name comes from the file's own date,
// so that a start cut short in between finds the same name, with the same bytes, next time.
void SaveFolder::takeOverEarlierLayout() {
  const std::string oldLock = folder_ + "/game.lock";
  const bool oldGames =
      files_.exists(folder_ + "/game.json") || files_.exists(folder_ + "/game.json.backup");
  if (!oldGames) return;
  // An earlier version still playing it keeps it.
  if (files_.lock(oldLock) != 0) return;
  for (const char* old : {"game.json", "game.json.backup"}) {
    const std::string path = folder_ + "/" + old;
    const FileContents contents = files_.readFile(path, kSizeLimit);
    if (contents.kind == FileContents::Kind::Missing) continue;
    std::string name = "game";
    if (contents.kind == FileContents::Kind::Read) {
      const ReadOutcome outcome = readSave(contents.bytes);
      if (outcome.game) name = gameNameFor(outcome.game->state, contents.modified);
    }
    // Taken over already by a start cut short after writing it.
    bool there = false;
    for (int n = 1; n <= 99 && !there; ++n) {
      const std::string candidate = n == 1 ? name : name + "-" + std::to_string(n);
      const FileContents found = files_.readFile(fileOf(candidate), kSizeLimit);
      there = found.kind == FileContents::Kind::Read && contents.kind == FileContents::Kind::Read &&
              found.bytes == contents.bytes;
      if (found.kind == FileContents::Kind::Missing) break;
    }
    if (!there) {
      const std::string fresh = freeName(name);
      if (contents.kind == FileContents::Kind::Read) {
        if (writeAtomically(fresh, contents.bytes)) continue;  // it stays where it was
      } else {
        // Not readable as a save: moved as it is, to be told of and kept aside like any other.
        if (files_.rename(path, fileOf(fresh)) != 0) continue;
        files_.syncFolder(gamesFolder());
        continue;
      }
    }
    if (files_.remove(path) == 0) files_.syncFolder(folder_);
  }
  files_.unlock(oldLock);
}

std::vector<WaitingGame> SaveFolder::waitingGames() {
  std::vector<WaitingGame> games;
  for (const std::string& file : files_.list(gamesFolder())) {
    if (!endsWith(file, kJson) || file.size() == std::strlen(kJson)) continue;
    WaitingGame waiting;
    waiting.name = file.substr(0, file.size() - std::strlen(kJson));
    waiting.path = fileOf(waiting.name);
    const FileContents contents = files_.readFile(waiting.path, kSizeLimit);
    waiting.lastPlayed = contents.modified;
    using Kind = FileContents::Kind;
    switch (contents.kind) {
      case Kind::Missing:
        continue;  // gone meanwhile
      case Kind::Read: {
        ReadOutcome outcome = readSave(contents.bytes);
        waiting.game = std::move(outcome.game);
        waiting.problem = outcome.problem;
        waiting.damaged = !waiting.game;
        break;
      }
      case Kind::SymbolicLink:
        waiting.problem = "a symbolic link, not a file";
        waiting.damaged = true;
        break;
      case Kind::NotAFile:
        waiting.problem = "not a plain file";
        waiting.damaged = true;
        break;
      case Kind::TooLarge:
        waiting.problem = "the file is too large (" + std::to_string(contents.size) +
                          " bytes, more than " + std::to_string(kSizeLimit) + ")";
        waiting.damaged = true;
        break;
      case Kind::Failed:
        // Not damaged: it cannot be opened (its mode, say), and stays where it is.
        waiting.problem = because(contents.error);
        break;
    }
    if (waiting.name != current_) {
      const FileError locked = files_.lock(lockOf(waiting.name));
      waiting.busy = locked == EWOULDBLOCK;
      if (locked == 0) files_.unlock(lockOf(waiting.name));
    }
    games.push_back(std::move(waiting));
  }
  std::sort(games.begin(), games.end(), [](const WaitingGame& a, const WaitingGame& b) {
    if (a.lastPlayed != b.lastPlayed) return a.lastPlayed > b.lastPlayed;
    return a.name < b.name;
  });
  return games;
}

FileError SaveFolder::take(const std::string& name) {
  return files_.lock(lockOf(name));
}

void SaveFolder::letGo(const std::string& name) {
  if (name != current_) files_.unlock(lockOf(name));
}

void SaveFolder::beginNewGame() {
  if (!current_.empty()) files_.unlock(lockOf(current_));
  current_.clear();
  lastSaved_.clear();
  refused_.clear();
}

std::string SaveFolder::freeName(const std::string& wanted) {
  for (int n = 1;; ++n) {
    const std::string name = n == 1 ? wanted : wanted + "-" + std::to_string(n);
    if (!files_.exists(fileOf(name)) && !files_.exists(backupOf(name)) &&
        !files_.exists(lockOf(name))) {
      return name;
    }
  }
}

// The first save of a new game: a free name, locked, so that no other program takes it.
std::optional<std::string> SaveFolder::nameNewGame(const GameState& state) {
  const std::string wanted = gameNameFor(state, files_.now());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = freeName(wanted);
    const FileError error = files_.lock(lockOf(name));
    if (error == 0) {
      current_ = name;
      return std::nullopt;
    }
    // Another program took the same name at the same moment: the next one.
    if (error != EWOULDBLOCK) return because(error);
  }
  return "no free name for the game";
}

std::optional<std::string> SaveFolder::keepAside(const std::string& name) {
  // The numbers go on from the highest kept so far, over every game, so the newest is known.
  long highest = 0;
  std::vector<std::pair<long, std::string>> kept;
  for (const std::string& file : files_.list(gamesFolder())) {
    const std::size_t at = file.rfind(kUnreadable);
    if (at == std::string::npos) continue;
    const long n = wholeNumber(file.substr(at + std::strlen(kUnreadable)));
    if (n < 0) continue;
    highest = std::max(highest, n);
    kept.emplace_back(n, file);
  }
  const std::string keptAs = name + kUnreadable + std::to_string(highest + 1);
  if (files_.rename(fileOf(name), gamesFolder() + "/" + keptAs) != 0) return std::nullopt;
  kept.emplace_back(highest + 1, keptAs);
  std::sort(kept.begin(), kept.end());
  for (std::size_t i = 0; i + kKeptAside < kept.size(); ++i) {
    files_.remove(gamesFolder() + "/" + kept[i].second);
  }
  files_.syncFolder(gamesFolder());
  return keptAs;
}

std::optional<SavedGame> SaveFolder::restoreBackup(const std::string& name) {
  const FileContents contents = files_.readFile(backupOf(name), kSizeLimit);
  if (contents.kind != FileContents::Kind::Read) return std::nullopt;
  ReadOutcome outcome = readSave(contents.bytes);
  if (!outcome.game) return std::nullopt;
  if (files_.exists(fileOf(name))) return std::nullopt;
  if (files_.rename(backupOf(name), fileOf(name)) != 0) return std::nullopt;
  files_.syncFolder(gamesFolder());
  return std::move(outcome.game);
}

bool SaveFolder::deleteGame(const std::string& name) {
  if (name != current_ && files_.lock(lockOf(name)) == EWOULDBLOCK) return false;
  files_.remove(fileOf(name));
  if (files_.exists(backupOf(name))) files_.remove(backupOf(name));
  files_.remove(lockOf(name));
  files_.syncFolder(gamesFolder());
  files_.unlock(lockOf(name));
  if (name == current_) {
    current_.clear();
    lastSaved_.clear();
  }
  return true;
}

std::optional<std::string> SaveFolder::save(const GameState& state, std::uint32_t randomState) {
  if (!refused_.empty()) return refused_;
  // What the reader would refuse is never written: the last good save stays.
  if (std::string problem = stateProblem(state); !problem.empty()) {
    refused_ = std::move(problem);
    return refused_;
  }
  std::string text = writeSave(state, randomState);
  if (text == lastSaved_) return std::nullopt;
  if (current_.empty()) {
    if (std::optional<std::string> problem = nameNewGame(state)) return problem;
  }
  if (std::optional<std::string> problem = writeAtomically(current_, text)) return problem;
  lastSaved_ = std::move(text);
  return std::nullopt;
}

// A new name for a file, made free first: a leftover of a save cut short is removed only when
// it is there.
FileError SaveFolder::createFresh(const std::string& path, int& handle) {
  FileError error = files_.create(path, handle);
  if (error == EEXIST) {
    files_.remove(path);
    error = files_.create(path, handle);
  }
  return error;
}

// The save about to be replaced becomes the backup under a second name; where the file system
// has no second names the backup stays as it was.
void SaveFolder::keepBackup(const std::string& name) {
  const std::string fresh = backupOf(name) + kNew;
  FileError error = files_.link(fileOf(name), fresh);
  if (error == EEXIST) {
    files_.remove(fresh);
    error = files_.link(fileOf(name), fresh);
  }
  if (error != 0) return;
  if (files_.rename(fresh, backupOf(name)) != 0) files_.remove(fresh);
}

std::optional<std::string> SaveFolder::writeAtomically(const std::string& name,
                                                       const std::string& text) {
  const std::string fresh = fileOf(name) + kNew;
  // A signal that ends the game waits until the new save has its name.
  files_.holdSignals();
  struct Release {
    Files& files;
    ~Release() { files.releaseSignals(); }
  } release{files_};
  int handle = -1;
  if (const FileError error = createFresh(fresh, handle); error != 0) {
    return because(error);
  }
  FileError error = files_.write(handle, text);
  if (error == 0) error = files_.sync(handle);
  const FileError closed = files_.close(handle);
  if (error == 0) error = closed;
  if (error == 0 && files_.exists(fileOf(name))) keepBackup(name);
  if (error == 0) error = files_.rename(fresh, fileOf(name));
  if (error != 0) {
    files_.remove(fresh);
    return because(error);
  }
  if (const FileError synced = files_.syncFolder(gamesFolder()); synced != 0) {
    return because(synced);
  }
  return std::nullopt;
}

void SaveFolder::remove() {
  if (current_.empty()) return;
  files_.remove(fileOf(current_));
  if (files_.exists(backupOf(current_))) files_.remove(backupOf(current_));
  files_.remove(lockOf(current_));
  files_.syncFolder(gamesFolder());
  files_.unlock(lockOf(current_));
  current_.clear();
  lastSaved_.clear();
}

}  // namespace bourse::play::save
