// The in-memory twin of the saved games' file system, for tests.  It keeps, besides the names
// and contents a program sees, what a disk would still hold after a crash: only contents that
// were synced, under only the names that were synced into their folder.  Any operation can be
// made to fail, or the "machine" made to crash before it, so that a test can stop a save at
// every step and look at what is left.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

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
  // Makes the folder impossible to create.
  play::save::FileError makeFoldersFails = 0;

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
  play::save::FileError lock(const std::string& path) override;

 private:
  struct Node {
    std::string data;
    std::string synced;
    enum class Kind { File, Folder, Link } kind = Kind::File;
  };
  // Counts the operation; true when it is the one to fail.
  bool failsNow();

  LockTable& locks_;
  std::set<std::string> held_;
  std::map<std::string, std::shared_ptr<Node>> names_;
  std::map<std::string, std::shared_ptr<Node>> durable_;
  std::map<int, std::shared_ptr<Node>> handles_;
  int nextHandle_ = 3;
};

}  // namespace bourse::test
