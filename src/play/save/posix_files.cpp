// The saved games' file operations on the real file system.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "play/save/files.hpp"

namespace bourse::play::save {

namespace {

// A failure must never come back as 0, which callers take for success, so an unset errno becomes
// EIO.
FileError lastError() {
  return errno != 0 ? errno : EIO;
}

}  // namespace

// Closing the handles gives up the locks still held. The signal mask is put back too, in case a
// hold was never released.
PosixFiles::~PosixFiles() {
  for (const auto& [path, handle] : locks_) ::close(handle);
  if (signalsHeld_ > 0) ::pthread_sigmask(SIG_SETMASK, &signalsBefore_, nullptr);
}

FileError PosixFiles::makeFolders(const std::string& path) {
  // Each folder on the way down, so that a missing ~/.local/state is made too.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    // For /home/ann/x this gives /home, /home/ann and /home/ann/x. The search starts at 1 to skip
    // the leading slash, and the last round, with npos, takes the whole path.
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return lastError();
    if (slash == std::string::npos) break;
  }
  struct stat status {};
  // mkdir answers EEXIST for a plain file as well, so the end of the path is checked to be a
  // folder.
  if (::stat(path.c_str(), &status) != 0) return lastError();
  return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

FileContents PosixFiles::readFile(const std::string& path, std::size_t limit) {
  FileContents contents;
  // Without following a link, and without blocking on a pipe put where the file should be.
  const int handle = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) {
    const FileError error = lastError();
    if (error == ENOENT) {
      contents.kind = FileContents::Kind::Missing;
    } else if (error == ELOOP) {
      // With O_NOFOLLOW, open fails with ELOOP when the last part of the path is a symbolic link.
      contents.kind = FileContents::Kind::SymbolicLink;
    } else {
      contents.kind = FileContents::Kind::Failed;
      contents.error = error;
    }
    return contents;
  }
  struct stat status {};
  // The open handle is examined rather than the name, so the checks and the reading concern the
  // same file even if the name is replaced meanwhile.
  if (::fstat(handle, &status) != 0) {
    contents.kind = FileContents::Kind::Failed;
    contents.error = lastError();
  } else if (!S_ISREG(status.st_mode)) {
    contents.kind = FileContents::Kind::NotAFile;
  } else if (static_cast<unsigned long long>(status.st_size) > limit) {
    contents.kind = FileContents::Kind::TooLarge;
    contents.size = static_cast<std::size_t>(status.st_size);
  } else {
    contents.modified = static_cast<std::int64_t>(status.st_mtime);
    // A buffer of the file's own size and one byte more, so that a file that grew meanwhile is
    // seen; it grows, up to one byte past the limit, only for such a file.
    const std::size_t expected = static_cast<std::size_t>(status.st_size);
    // A file of 100 bytes gets 101: the first read brings 100, the next returns 0 and ends the
    // loop without growing the buffer.
    contents.bytes.resize(expected + 1);
    std::size_t got = 0;
    for (;;) {
      if (got == contents.bytes.size()) {
        // One byte past the limit is enough to know the file is too large. Below that the buffer
        // doubles, but never beyond limit + 1.
        if (got > limit) break;
        contents.bytes.resize(std::min(limit + 1, got * 2));
      }
      const ssize_t n = ::read(handle, contents.bytes.data() + got, contents.bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        contents.kind = FileContents::Kind::Failed;
        contents.error = lastError();
        contents.bytes.clear();
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (contents.kind != FileContents::Kind::Failed) {
      // The size is judged again by what was really read, since the file may have grown after
      // fstat. Too large a file hands back no bytes, only the count reached.
      contents.kind = got > limit ? FileContents::Kind::TooLarge : FileContents::Kind::Read;
      contents.size = got;
      contents.bytes.resize(got > limit ? 0 : got);
      contents.bytes.shrink_to_fit();
    }
  }
  ::close(handle);
  return contents;
}

bool PosixFiles::exists(const std::string& path) {
  struct stat status {};
  // lstat looks at the link itself, so a link that points nowhere still counts as a taken name. A
  // failure of another kind also reads as false.
  return ::lstat(path.c_str(), &status) == 0;
}

std::vector<std::string> PosixFiles::list(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

FileError PosixFiles::canWrite(const std::string& folder) {
  // Making a file in a folder needs the right to search it as well as to write in it.
  return ::access(folder.c_str(), W_OK | X_OK) != 0 ? lastError() : 0;
}

std::int64_t PosixFiles::now() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

FileError PosixFiles::create(const std::string& path, int& handle) {
  // O_EXCL makes a taken name fail with EEXIST instead of emptying the file there;
  // SaveFolder::createFresh relies on that answer.
  handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  return handle < 0 ? lastError() : 0;
}

FileError PosixFiles::write(int handle, std::string_view bytes) {
  // The system may take only part of the bytes, so the rest is offered again until none is left.
  // After an error the file may hold a part, which is why callers remove it.
  while (!bytes.empty()) {
    const ssize_t n = ::write(handle, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return lastError();
    // Without this, a write that takes nothing would repeat for ever.
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

FileError PosixFiles::sync(int handle) {
  return ::fsync(handle) != 0 ? lastError() : 0;
}

FileError PosixFiles::close(int handle) {
  // Some file systems report a failed write only at close, so callers must look at this result
  // too.
  return ::close(handle) != 0 ? lastError() : 0;
}

FileError PosixFiles::rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) != 0 ? lastError() : 0;
}

FileError PosixFiles::link(const std::string& from, const std::string& to) {
  return ::link(from.c_str(), to.c_str()) != 0 ? lastError() : 0;
}

FileError PosixFiles::remove(const std::string& path) {
  return ::unlink(path.c_str()) != 0 ? lastError() : 0;
}

FileError PosixFiles::syncFolder(const std::string& path) {
  // A folder is opened for reading only, which is enough for fsync to make its names durable.
  const int handle = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return lastError();
  const FileError error = ::fsync(handle) != 0 ? lastError() : 0;
  ::close(handle);
  return error;
}

FileError PosixFiles::lock(const std::string& path) {
  // flock would refuse a second open of the same file even within this program, so a lock already
  // held is simply granted. Locks are not counted: one unlock gives it up.
  if (locks_.count(path) != 0) return 0;
  const int handle = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (handle < 0) return lastError();
  struct stat status {};
  if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(handle);
    return EINVAL;
  }
  if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
    const FileError error = lastError();  // EWOULDBLOCK when another holds it
    ::close(handle);
    return error;
  }
  // The handle must stay open, because closing it is what releases the lock; unlock does just that
  // and leaves the file in place.
  locks_[path] = handle;
  return 0;
}

void PosixFiles::unlock(const std::string& path) {
  const auto found = locks_.find(path);
  if (found == locks_.end()) return;
  ::close(found->second);
  locks_.erase(found);
}

void PosixFiles::holdSignals() {
  // Holds nest, and only the outermost saves the mask. An inner one would save a mask with the
  // signals already blocked, and releasing would then never unblock them.
  if (signalsHeld_++ > 0) return;
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) sigaddset(&ending, signal);
  ::pthread_sigmask(SIG_BLOCK, &ending, &signalsBefore_);
}

void PosixFiles::releaseSignals() {
  // Only the release matching the first hold restores the mask; one without a hold does nothing.
  // After two holds, the first release brings the count to 1 and returns.
  if (signalsHeld_ == 0 || --signalsHeld_ > 0) return;
  // A signal that came meanwhile is delivered here, and its handler ends the game as ever.
  ::pthread_sigmask(SIG_SETMASK, &signalsBefore_, nullptr);
}

}  // namespace bourse::play::save
