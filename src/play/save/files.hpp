// The door to the file system for saved games: the few operations the save folder needs, behind
// one small interface, so that tests can run the saving on an in-memory twin that fails or
// "crashes" at any step.  PosixFiles is the real one.
#pragma once

#include <signal.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bourse::play::save {

// 0 when an operation succeeded, otherwise the errno value of its failure.
using FileError = int;

// What reading a file found.
struct FileContents {
  enum class Kind {
    Read,          // bytes holds the whole file
    Missing,       // nothing at that name
    SymbolicLink,  // a symbolic link (never followed)
    NotAFile,      // a folder, a device, a pipe...
    TooLarge,      // longer than the limit; not read
    Failed,        // could not be opened or read: error says why
  };
  Kind kind = Kind::Missing;
  FileError error = 0;
  std::size_t size = 0;       // the size found, for TooLarge and Read
  std::int64_t modified = 0;  // when it was last written, in seconds since 1970
  std::string bytes;
};

class Files {
 public:
  virtual ~Files() = default;

  // Creates the folder, and any missing folder above it, with mode 0700; an existing folder is
  // left as it is.
  virtual FileError makeFolders(const std::string& path) = 0;
  // Reads a plain file of at most `limit` bytes.  A symbolic link is not followed, and the size
  // is checked before anything is read.
  virtual FileContents readFile(const std::string& path, std::size_t limit) = 0;
  // True when anything (a file, a folder, a link) has this name.
  virtual bool exists(const std::string& path) = 0;
  // The names in a folder (without "." and ".."), in no particular order; empty when it cannot
  // be read.
  virtual std::vector<std::string> list(const std::string& folder) = 0;
  // 0 when files can be made in the folder, otherwise why not.
  virtual FileError canWrite(const std::string& folder) = 0;
  // The time of day, in seconds since 1970, as the file system stamps it on files.
  virtual std::int64_t now() = 0;

  // Writing a file: create (a new file of mode 0600; the name must be free), write, sync to
  // the disk, close.  A handle is valid from a successful create to its close.
  virtual FileError create(const std::string& path, int& handle) = 0;
  virtual FileError write(int handle, std::string_view bytes) = 0;
  virtual FileError sync(int handle) = 0;
  virtual FileError close(int handle) = 0;

  // Moves a name over another in the same folder, replacing it in one step.
  virtual FileError rename(const std::string& from, const std::string& to) = 0;
  // A second name for the same file (the new name must be free).
  virtual FileError link(const std::string& from, const std::string& to) = 0;
  virtual FileError remove(const std::string& path) = 0;
  // Makes the folder's names (creations, renames, removals) durable.
  virtual FileError syncFolder(const std::string& path) = 0;

  // Takes an advisory lock on the file (created, mode 0600) and holds it until unlock or until
  // this object is destroyed.  EWOULDBLOCK when another program holds it.  The lock is the
  // kernel's, held on the open file, so it dies with the program that holds it.
  virtual FileError lock(const std::string& path) = 0;
  virtual void unlock(const std::string& path) = 0;

  // While held, the signals that end the program (hang-up, terminate, interrupt, quit) wait,
  // so that a save is never cut between its first write and its rename.  Released, a signal
  // that came meanwhile takes its course.
  virtual void holdSignals() {}
  virtual void releaseSignals() {}
};

// The real file system (POSIX calls).  A lock's file stays open as long as the lock is held.
class PosixFiles : public Files {
 public:
  PosixFiles() = default;
  PosixFiles(const PosixFiles&) = delete;
  PosixFiles& operator=(const PosixFiles&) = delete;
  ~PosixFiles() override;

  FileError makeFolders(const std::string& path) override;
  FileContents readFile(const std::string& path, std::size_t limit) override;
  bool exists(const std::string& path) override;
  FileError create(const std::string& path, int& handle) override;
  FileError write(int handle, std::string_view bytes) override;
  FileError sync(int handle) override;
  FileError close(int handle) override;
  FileError rename(const std::string& from, const std::string& to) override;
  FileError link(const std::string& from, const std::string& to) override;
  FileError remove(const std::string& path) override;
  FileError syncFolder(const std::string& path) override;
  std::vector<std::string> list(const std::string& folder) override;
  FileError canWrite(const std::string& folder) override;
  std::int64_t now() override;
  FileError lock(const std::string& path) override;
  void unlock(const std::string& path) override;
  void holdSignals() override;
  void releaseSignals() override;

 private:
  std::map<std::string, int> locks_;
  int signalsHeld_ = 0;
  sigset_t signalsBefore_{};
};

}  // namespace bourse::play::save
