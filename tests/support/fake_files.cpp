/*
 * Keeps files as shared nodes under two maps of names: names_ is what a running program sees,
 * durable_ what outlives a crash. A write changes only a node's data, sync copies the data to its
 * synced bytes, and syncFolder copies names_ to durable_. A new file therefore survives whole only
 * after create, write, sync and syncFolder, with any rename before the last of these. The changing
 * operations pass through failsNow, which logs, counts and then fails or crashes them before their
 * normal effect. Results are errno values, with 0 for success.
 */
#include "support/fake_files.hpp"

#include <cerrno>

namespace bourse::test {

using play::save::FileContents;
using play::save::FileError;

// Gives back only this object's locks, as the end of a program would. The shared table is held by
// reference and must outlive the object.
FakeFiles::~FakeFiles() {
  for (const std::string& path : held_) locks_.erase(path);
}

// Both maps get the same node, so the file survives a crash at once. Nothing is logged or counted,
// which leaves failAt and crashAt free for the code under test.
void FakeFiles::put(const std::string& path, const std::string& bytes) {
  auto node = std::make_shared<Node>();
  node->data = bytes;
  node->synced = bytes;
  node->modified = clock;
  names_[path] = node;
  durable_[path] = node;
}

void FakeFiles::putFolder(const std::string& path) {
  auto node = std::make_shared<Node>();
  node->kind = Node::Kind::Folder;
  names_[path] = node;
  durable_[path] = node;
}

void FakeFiles::putLink(const std::string& path) {
  auto node = std::make_shared<Node>();
  node->kind = Node::Kind::Link;
  names_[path] = node;
  durable_[path] = node;
}

std::optional<std::string> FakeFiles::contents(const std::string& path) const {
  const auto found = names_.find(path);
  if (found == names_.end()) return std::nullopt;
  return found->second->data;
}

std::set<std::string> FakeFiles::names() const {
  std::set<std::string> all;
  for (const auto& [name, node] : names_) all.insert(name);
  return all;
}

// A name can be durable while its bytes are not: write "abc", sync, write "de", syncFolder leaves
// "abc".
std::map<std::string, std::string> FakeFiles::afterCrash() const {
  std::map<std::string, std::string> disk;
  for (const auto& [name, node] : durable_) disk[name] = node->synced;
  return disk;
}

void FakeFiles::touch(const std::string& path, std::int64_t when) {
  if (const auto found = names_.find(path); found != names_.end()) found->second->modified = when;
}

void FakeFiles::note(const std::string& what) {
  log.push_back(what);
  if (onOperation) onOperation(what);
}

// With failAt 3 only the third operation fails; with crashAt 3 the third and all later ones throw,
// and a crash wins over a failure. The count starts from 1, so 0 turns either off.
bool FakeFiles::failsNow(const std::string& what) {
  note(what);
  ++operations;
  if (crashAt != 0 && operations >= crashAt) throw Crash{};
  return operations == failAt;
}

FileError FakeFiles::makeFolders(const std::string&) {
  return makeFoldersFails;
}

FileContents FakeFiles::readFile(const std::string& path, std::size_t limit) {
  FileContents read;
  const auto found = names_.find(path);
  // A read failure applies only to a name that exists; otherwise the answer is still Missing.
  if (const auto fails = readFails.find(path); fails != readFails.end() && found != names_.end()) {
    read.kind = FileContents::Kind::Failed;
    read.error = fails->second;
    return read;
  }
  if (found == names_.end()) {
    read.kind = FileContents::Kind::Missing;
  } else if (found->second->kind == Node::Kind::Folder) {
    read.kind = FileContents::Kind::NotAFile;
  } else if (found->second->kind == Node::Kind::Link) {
    read.kind = FileContents::Kind::SymbolicLink;
  } else if (found->second->data.size() > limit) {
    read.kind = FileContents::Kind::TooLarge;
    read.size = found->second->data.size();
  } else {
    read.kind = FileContents::Kind::Read;
    read.bytes = found->second->data;
    read.size = read.bytes.size();
  }
  if (found != names_.end()) read.modified = found->second->modified;
  return read;
}

bool FakeFiles::exists(const std::string& path) {
  if (names_.count(path) != 0) return true;
  // A folder is there when a name is in it.
  const auto after = names_.lower_bound(path + "/");
  // The slash keeps "saves2/a" from making "saves" exist. Names are sorted, so the first one not
  // before "saves/" settles it.
  return after != names_.end() && after->first.compare(0, path.size() + 1, path + "/") == 0;
}

FileError FakeFiles::create(const std::string& path, int& handle) {
  // The count comes first, so an attempt that ends in EEXIST still uses up a number.
  if (failsNow("create " + path)) return failWith;
  if (createFails != 0) return createFails;
  if (names_.count(path) != 0) return EEXIST;
  auto node = std::make_shared<Node>();
  node->modified = clock;
  names_[path] = node;
  handle = nextHandle_++;
  handles_[handle] = node;
  handleNames_[handle] = path;
  return 0;
}

FileError FakeFiles::write(int handle, std::string_view bytes) {
  // An unknown handle is turned away uncounted, and before the lookups below could insert a null
  // node for it.
  if (handles_.count(handle) == 0) return EBADF;
  // A failed write may have written part of the bytes.
  clock += 60;
  handles_[handle]->modified = clock;
  if (failsNow("write " + handleNames_[handle])) {
    // Half is rounded down: of 5 bytes, 2 are kept.
    handles_[handle]->data.append(bytes.substr(0, bytes.size() / 2));
    return failWith;
  }
  handles_[handle]->data.append(bytes);
  return 0;
}

FileError FakeFiles::sync(int handle) {
  if (handles_.count(handle) == 0) return EBADF;
  if (failsNow("sync " + handleNames_[handle])) return failWith;
  handles_[handle]->synced = handles_[handle]->data;
  return 0;
}

FileError FakeFiles::close(int handle) {
  if (handles_.count(handle) == 0) return EBADF;
  const bool fails = failsNow("close " + handleNames_[handle]);
  // The handle is gone even when the close reports failure, and closing syncs nothing.
  handles_.erase(handle);
  return fails ? failWith : 0;
}

FileError FakeFiles::rename(const std::string& from, const std::string& to) {
  if (failsNow("rename " + from + " " + to)) return failWith;
  const auto found = names_.find(from);
  if (found == names_.end()) return ENOENT;
  // The node is copied out before the erase ends the iterator. An existing target is replaced,
  // unlike in link.
  auto node = found->second;
  names_.erase(found);
  names_[to] = node;
  return 0;
}

FileError FakeFiles::link(const std::string& from, const std::string& to) {
  if (failsNow("link " + from + " " + to)) return failWith;
  if (linkFails != 0) return linkFails;
  const auto found = names_.find(from);
  if (found == names_.end()) return ENOENT;
  if (names_.count(to) != 0) return EEXIST;
  // Both names share one node, so later writes show under either.
  names_[to] = found->second;
  return 0;
}

FileError FakeFiles::remove(const std::string& path) {
  if (failsNow("remove " + path)) return failWith;
  return names_.erase(path) != 0 ? 0 : ENOENT;
}

FileError FakeFiles::syncFolder(const std::string& path) {
  if (failsNow("sync folder " + path)) return failWith;
  // The path serves only the log; names from all folders become durable together.
  durable_ = names_;
  return 0;
}

std::vector<std::string> FakeFiles::list(const std::string& folder) {
  std::vector<std::string> found;
  const std::string prefix = folder + "/";
  for (const auto& [name, node] : names_) {
    // Only direct children count: for "saves", "saves/a" gives "a" and "saves/x/b" is skipped.
    if (name.compare(0, prefix.size(), prefix) == 0 &&
        name.find('/', prefix.size()) == std::string::npos) {
      found.push_back(name.substr(prefix.size()));
    }
  }
  return found;
}

FileError FakeFiles::canWrite(const std::string&) {
  return canWriteFails;
}

void FakeFiles::unlock(const std::string& path) {
  // A lock held by another program is left in the shared table.
  if (held_.erase(path) != 0) locks_.erase(path);
}

FileError FakeFiles::lock(const std::string& path) {
  // One FakeFiles stands for one program, whose games one after the other take the lock again.
  if (held_.count(path) != 0) return 0;
  if (const auto found = names_.find(path); found != names_.end()) {
    if (found->second->kind == Node::Kind::Link) return ELOOP;
    if (found->second->kind == Node::Kind::Folder) return EISDIR;
  }
  if (locks_.count(path) != 0) return EWOULDBLOCK;
  locks_.insert(path);
  held_.insert(path);
  return 0;
}

}  // namespace bourse::test
