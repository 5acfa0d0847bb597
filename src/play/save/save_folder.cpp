#include "play/save/save_folder.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace bourse::play::save {

namespace {

constexpr const char* kGameFile = "game.json";
constexpr const char* kNewGameFile = "game.json.new";
constexpr const char* kBackupFile = "game.json.backup";
constexpr const char* kNewBackupFile = "game.json.backup.new";
constexpr const char* kUnreadableFile = "game.json.unreadable";
constexpr const char* kLockFile = "game.lock";
// Names tried for a file kept aside: game.json.unreadable, then .2, .3 and so on.
constexpr int kMostKeptAside = 1000;

// Why a save failed, as the player is told it: the system's own words.
std::string because(FileError error) {
  return std::strerror(error);
}

}  // namespace

std::optional<std::string> defaultSaveFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/bourse";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/bourse";
  return std::nullopt;
}

SaveFolder::SaveFolder(Files& files, std::string folder)
    : files_(files), folder_(std::move(folder)) {}

SaveFolder::Access SaveFolder::open() {
  if (const FileError error = files_.makeFolders(folder_); error != 0) {
    problem_ = because(error);
    return Access::Unusable;
  }
  const FileError error = files_.lock(path(kLockFile));
  if (error == EWOULDBLOCK) return Access::Busy;
  if (error != 0) {
    problem_ = because(error);
    return Access::Unusable;
  }
  return Access::Own;
}

SaveFolder::Waiting SaveFolder::load() {
  Waiting waiting;
  const FileContents contents = files_.readFile(path(kGameFile), kSizeLimit);
  using Kind = FileContents::Kind;
  switch (contents.kind) {
    case Kind::Missing:
      return waiting;
    case Kind::Read: {
      ReadOutcome outcome = readSave(contents.bytes);
      if (outcome.game) {
        waiting.kind = Waiting::Kind::Readable;
        waiting.game = std::move(outcome.game);
        return waiting;
      }
      waiting.problem = outcome.problem;
      break;
    }
    case Kind::SymbolicLink:
      waiting.problem = "a symbolic link, not a file";
      break;
    case Kind::NotAFile:
      waiting.problem = "not a plain file";
      break;
    case Kind::TooLarge:
      waiting.problem = "the file is too large";
      break;
    case Kind::Failed:
      waiting.problem = std::string("unreadable: ") + because(contents.error);
      break;
  }
  waiting.kind = Waiting::Kind::Unreadable;
  return waiting;
}

std::optional<std::string> SaveFolder::keepAside() {
  for (int n = 1; n <= kMostKeptAside; ++n) {
    std::string name = kUnreadableFile;
    if (n > 1) name.append(".").append(std::to_string(n));
    if (files_.exists(path(name.c_str()))) continue;
    if (files_.rename(path(kGameFile), path(name.c_str())) != 0) return std::nullopt;
    files_.syncFolder(folder_);
    return name;
  }
  return std::nullopt;
}

std::optional<std::string> SaveFolder::save(const GameState& state, std::uint32_t randomState) {
  std::string text = writeSave(state, randomState);
  if (text == lastSaved_) return std::nullopt;
  if (backupPending_) {
    if (std::optional<std::string> problem = keepBackup()) return problem;
    backupPending_ = false;
  }
  if (std::optional<std::string> problem = writeAtomically(text)) return problem;
  lastSaved_ = std::move(text);
  return std::nullopt;
}

// The waiting game becomes the backup under a second name first, so that game.json itself is
// at every moment the old game or the new one.
std::optional<std::string> SaveFolder::keepBackup() {
  if (!files_.exists(path(kGameFile))) return std::nullopt;
  files_.remove(path(kNewBackupFile));
  FileError error = files_.link(path(kGameFile), path(kNewBackupFile));
  if (error == 0) {
    error = files_.rename(path(kNewBackupFile), path(kBackupFile));
    if (error != 0) files_.remove(path(kNewBackupFile));
  } else {
    // A file system without a second name for a file: the waiting game is moved instead, and
    // until the new save is written there is only the backup.
    error = files_.rename(path(kGameFile), path(kBackupFile));
  }
  if (error != 0) return because(error);
  return std::nullopt;
}

std::optional<std::string> SaveFolder::writeAtomically(const std::string& text) {
  const std::string fresh = path(kNewGameFile);
  // A file left over by a game that stopped half way through a save.
  files_.remove(fresh);
  int handle = -1;
  if (const FileError error = files_.create(fresh, handle); error != 0) {
    return because(error);
  }
  FileError error = files_.write(handle, text);
  if (error == 0) error = files_.sync(handle);
  const FileError closed = files_.close(handle);
  if (error == 0) error = closed;
  if (error == 0) error = files_.rename(fresh, path(kGameFile));
  if (error != 0) {
    files_.remove(fresh);
    return because(error);
  }
  if (const FileError synced = files_.syncFolder(folder_); synced != 0) {
    return because(synced);
  }
  return std::nullopt;
}

void SaveFolder::remove() {
  files_.remove(path(kGameFile));
  files_.syncFolder(folder_);
  lastSaved_.clear();
}

}  // namespace bourse::play::save
