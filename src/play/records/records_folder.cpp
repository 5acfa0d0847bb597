/*
 * Keeps the hall of fame in one JSON file that several games may want to change at the same
 * moment. Both add and read take the lock file first and then load the hall; add goes on to put
 * the game into a copy and replaces the stored hall by way of a second file. Results gather step
 * by step in one Outcome, where an empty problem means nothing failed. load and writeAtomically do
 * no locking themselves, so they may run only between takeLock and unlock.
 */
#include "play/records/records_folder.hpp"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace bourse::play::records {

namespace {

constexpr const char* kHallFile = "hall-of-fame.json";
constexpr const char* kNewHallFile = "hall-of-fame.json.new";
constexpr const char* kDamagedFile = "hall-of-fame.json.damaged";
constexpr const char* kLockFile = "hall-of-fame.lock";
// Another game adds itself in a few milliseconds; ten seconds means it is stuck.
constexpr int kLockTries = 1000;
constexpr int kMostKeptAside = 1000;

// An empty string stands for success in takeLock and writeAtomically, so this is called only with
// an error other than 0.
std::string because(save::FileError error) {
  return std::strerror(error);
}

}  // namespace

std::optional<std::string> defaultRecordsFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/bourse";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/bourse";
  return std::nullopt;
}

RecordsFolder::RecordsFolder(save::Files& files, std::string folder,
                             std::function<void()> waitAWhile)
    : files_(files), folder_(std::move(folder)), waitAWhile_(std::move(waitAWhile)) {
  // Calling an empty std::function throws, so takeLock needs a real pause here.
  if (!waitAWhile_) {
    waitAWhile_ = [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); };
  }
}

std::string RecordsFolder::takeLock() {
  if (const save::FileError error = files_.makeFolders(folder_); error != 0) return because(error);
  for (int attempt = 0; attempt < kLockTries; ++attempt) {
    const save::FileError error = files_.lock(path(kLockFile));
    if (error == 0) return "";
    // Only a lock held elsewhere is worth waiting for; another error is told at once.
    if (error != EWOULDBLOCK) return because(error);
    waitAWhile_();
  }
  return "another game holds the hall of fame";
}

bool RecordsFolder::load(Outcome& outcome, bool keepAside) {
  const save::FileContents contents = files_.readFile(path(kHallFile), kHallSizeLimit);
  using Kind = save::FileContents::Kind;
  switch (contents.kind) {
    case Kind::Missing:
      // No file yet is no failure: the hall stays empty and add writes the first one.
      return true;
    case Kind::Read: {
      HallReadOutcome read = readHall(contents.bytes);
      if (read.hall) {
        outcome.hall = std::move(*read.hall);
        return true;
      }
      outcome.damage = read.problem;
      break;
    }
    case Kind::TooLarge:
      outcome.damage = "the file is too large";
      break;
    case Kind::SymbolicLink:
      outcome.damage = "it is a symbolic link";
      break;
    case Kind::NotAFile:
      outcome.damage = "it is not a plain file";
      break;
    case Kind::Failed:
      outcome.problem = because(contents.error);
      return false;
  }
  // For read, a damaged hall ends here with damage set, problem empty and the file untouched.
  if (!keepAside) return false;
  // Damaged: kept aside under a free name, and a new hall begun.
  for (int n = 1; n <= kMostKeptAside; ++n) {
    std::string name = kDamagedFile;
    if (n > 1) name.append(".").append(std::to_string(n));
    // A rename would replace an earlier damaged file, so taken names are passed over: with
    // .damaged and .damaged.2 there, the third goes to .damaged.3.
    if (files_.exists(path(name.c_str()))) continue;
    if (const save::FileError error = files_.rename(path(kHallFile), path(name.c_str()));
        error != 0) {
      outcome.problem = "the damaged hall of fame could not be moved: " + because(error);
      return false;
    }
    files_.syncFolder(folder_);
    outcome.keptAside = path(name.c_str());
    return true;
  }
  outcome.problem = "too many damaged halls of fame kept aside";
  return false;
}

std::string RecordsFolder::writeAtomically(const std::string& text) {
  const std::string fresh = path(kNewHallFile);
  // A new file left by a game that stopped halfway is of no use.
  if (files_.exists(fresh)) files_.remove(fresh);
  int handle = -1;
  if (const save::FileError error = files_.create(fresh, handle); error != 0) {
    return because(error);
  }
  save::FileError error = files_.write(handle, text);
  if (error == 0) error = files_.sync(handle);
  const save::FileError closed = files_.close(handle);
  // The first error is the one told, but the handle is closed whatever happened before. A failed
  // close also stops the rename, so the old hall stays.
  if (error == 0) error = closed;
  if (error == 0) error = files_.rename(fresh, path(kHallFile));
  if (error != 0) {
    files_.remove(fresh);
    return because(error);
  }
  // The new hall already has its name here; the error means only that the rename may not survive a
  // crash.
  if (const save::FileError synced = files_.syncFolder(folder_); synced != 0) {
    return because(synced);
  }
  return "";
}

RecordsFolder::Outcome RecordsFolder::add(const HallGame& game) {
  Outcome outcome;
  outcome.problem = takeLock();
  if (!outcome.problem.empty()) return outcome;
  if (load(outcome, true)) {
    Hall updated = outcome.hall;
    const std::size_t index = addGame(updated, game);
    // The signals that end the program wait while the new hall replaces the old one.
    struct SignalsHeld {
      save::Files& files;
      explicit SignalsHeld(save::Files& f) : files(f) { files.holdSignals(); }
      ~SignalsHeld() { files.releaseSignals(); }
      SignalsHeld(const SignalsHeld&) = delete;
      SignalsHeld& operator=(const SignalsHeld&) = delete;
    };
    {
      // Signals are held just for this block. One that came meanwhile is let through at its end,
      // when the write has succeeded or failed as a whole.
      const SignalsHeld held(files_);
      outcome.problem = writeAtomically(writeHall(updated));
    }
    // The table shows the game even when it could not be kept.
    outcome.hall = std::move(updated);
    outcome.added = index;
  }
  files_.unlock(path(kLockFile));
  return outcome;
}

RecordsFolder::Outcome RecordsFolder::read() {
  Outcome outcome;
  // Nothing to read where no folder was ever made.
  if (!files_.exists(folder_)) return outcome;
  outcome.problem = takeLock();
  if (!outcome.problem.empty()) return outcome;
  // The result can be dropped, since outcome already carries the hall, the damage or the problem.
  load(outcome, false);
  files_.unlock(path(kLockFile));
  return outcome;
}

}  // namespace bourse::play::records
