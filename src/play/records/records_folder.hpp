// The folder of what outlives a game, $XDG_DATA_HOME/bourse (~/.local/share/bourse), and the
// hall of fame kept in it:
//
//   hall-of-fame.json             the hall (hall_of_fame.hpp)
//   hall-of-fame.json.new         the next hall while it is written
//   hall-of-fame.json.damaged...  a file that could not be read, kept aside (never deleted)
//   hall-of-fame.lock             locked while a game adds itself, so that two games ending at
//                                 once both count
//
// The hall is written whole to a new file, synced, renamed over the old one and the folder
// synced, so that a crash at any moment leaves the old hall or the new one.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "play/records/hall_of_fame.hpp"
#include "play/save/files.hpp"

namespace bourse::play::records {

// $XDG_DATA_HOME/bourse, or ~/.local/share/bourse when XDG_DATA_HOME is unset, empty or not an
// absolute path; nothing when there is no home folder either.
std::optional<std::string> defaultRecordsFolder();

class RecordsFolder {
 public:
  // `waitAWhile` is how long to wait before asking again for the lock another game holds (a
  // hundredth of a second when left out).
  RecordsFolder(save::Files& files, std::string folder, std::function<void()> waitAWhile = {});

  struct Outcome {
    Hall hall;                         // the hall as it stands now
    std::optional<std::size_t> added;  // the index of the game added, when it was
    std::string problem;               // why the hall could not be read or written; "" if fine
    std::string keptAside;             // where a damaged hall was moved; "" when none was found
    std::string damage;                // what was wrong with it
  };
  // Adds the finished game to the hall, under the lock.
  Outcome add(const HallGame& game);
  // The hall as it stands.  Only reads: a damaged one is said (damage) and left where it is, for
  // the next add to keep aside.
  Outcome read();

  std::string path(const char* name) const { return folder_ + "/" + name; }

 private:
  // Takes the lock, waiting for another game that holds it; "" or why it could not.
  std::string takeLock();
  // Reads the hall into outcome (under the lock); a damaged one is kept aside when `keepAside`.
  // False when it cannot go on.
  bool load(Outcome& outcome, bool keepAside);
  std::string writeAtomically(const std::string& text);

  save::Files& files_;
  std::string folder_;
  std::function<void()> waitAWhile_;
};

}  // namespace bourse::play::records
