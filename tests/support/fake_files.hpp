// The in-memory twin of the saved games' file system, for tests.  It keeps, besides the names
// and contents a program sees, what a disk would still hold after a crash: only contents that
// were synced, under only the names that were synced into their folder.  Any operation can be
// made to fail, or the "machine" made to crash before it, so that a test can stop a save at
// every step and look at what is left.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "play/save/files.hpp"

namespace bourse::test {

// Thrown by the operation at which the machine crashes.
struct Crash {};

class FakeFiles : public play::save::Files {
 public:
  // The locks held, shared by every FakeFiles that stands for a program on the same machine.
  // A lock this program already holds is taken again at once.
  using LockTable = std::set<std::string>;
  explicit FakeFiles(LockTable& locks) : locks_(locks) {}
  FakeFiles(const FakeFiles&) = delete;
  FakeFiles& operator=(const FakeFiles&) = delete;
  ~FakeFiles() override;

  // A file already on the disk, synced.
  void put(const std::string& path, const std::string& bytes);
  // A folder, or a symbolic link, where a file is looked for.
  void putFolder(const std::string& path);
  void putLink(const std::string& path);
  // The contents under a name now, or nothing.
  std::optional<std::string> contents(const std::string& path) const;
  std::set<std::string> names() const;

  // The operations that change the disk (create, write, sync, close, rename, link, remove,
  // syncFolder) are counted from 1.  The one numbered failAt fails with failWith; from the one
  // numbered crashAt on, every operation throws Crash.
  int operations = 0;
  int failAt = 0;
  play::save::FileError failWith = EIO;
  int crashAt = 0;
  // Makes every create fail (a folder that cannot be written, a full disk).
  play::save::FileError createFails = 0;
  // Makes every link fail (a file system without second names, FAT say: EPERM).
  play::save::FileError linkFails = 0;
  // Makes the folder impossible to create.
  play::save::FileError makeFoldersFails = 0;
  // Files that cannot be opened for reading (their mode 000, say), with the error.
  std::map<std::string, play::save::FileError> readFails;
  // Makes every folder one that cannot be written (its mode 0500, say).
  play::save::FileError canWriteFails = 0;
  // The time of day, in seconds since 1970; every operation that changes a file stamps it, and
  // the clock moves on a minute with each stamp, so that the last written is the newest.
  std::int64_t clock = 1'798'761'600;  // 2027-01-01 00:00 UTC
  // Every operation that changes the disk, in order ("create <path>", "write <path>", "sync
  // <path>", "rename <from> <to>", "hold signals", "release signals"...), for tests of order.
  std::vector<std::string> log;
  // Called at every operation with its log entry, before it is done (a test may look at the
  // screen there).
  std::function<void(const std::string&)> onOperation;
  // The locks this program holds.
  const std::set<std::string>& held() const { return held_; }
  // A file's modification time.
  void touch(const std::string& path, std::int64_t when);

  // What the disk holds after the crash: the synced names with their synced contents.
  std::map<std::string, std::string> afterCrash() const;

  play::save::FileError makeFolders(const std::string& path) override;
  play::save::FileContents readFile(const std::string& path, std::size_t limit) override;
  bool exists(const std::string& path) override;
  play::save::FileError create(const std::string& path, int& handle) override;
  play::save::FileError write(int handle, std::string_view bytes) override;
  play::save::FileError sync(int handle) override;
  play::save::FileError close(int handle) override;
  play::save::FileError rename(const std::string& from, const std::string& to) override;
  play::save::FileError link(const std::string& from, const std::string& to) override;
  play::save::FileError remove(const std::string& path) override;
  play::save::FileError syncFolder(const std::string& path) override;
  std::vector<std::string> list(const std::string& folder) override;
  play::save::FileError canWrite(const std::string& folder) override;
  std::int64_t now() override { return clock; }
  play::save::FileError lock(const std::string& path) override;
  void unlock(const std::string& path) override;
  void holdSignals() override { note("hold signals"); }
  void releaseSignals() override { note("release signals"); }

 private:
  struct Node {
    std::string data;
    std::string synced;
    std::int64_t modified = 0;
    enum class Kind { File, Folder, Link } kind = Kind::File;
  };
  // Counts the operation; true when it is the one to fail.
  bool failsNow(const std::string& what);
  void note(const std::string& what);
  std::map<int, std::string> handleNames_;

  LockTable& locks_;
  std::set<std::string> held_;
  std::map<std::string, std::shared_ptr<Node>> names_;
  std::map<std::string, std::shared_ptr<Node>> durable_;
  std::map<int, std::shared_ptr<Node>> handles_;
  int nextHandle_ = 3;
};

}  // namespace bourse::test
