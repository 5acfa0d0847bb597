// What outlives a game: the hall of fame (hall_of_fame.hpp, kept in the records folder,
// records_folder.hpp), and the page a finished game shows of it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game.hpp"
#include "play/save/files.hpp"

namespace bourse::play::records {

struct RecordOptions {
  std::optional<std::string> folder;  // nothing is kept without one
  save::Files* files = nullptr;       // the real file system when left out
  // Before asking again for the lock another game holds; a hundredth of a second if empty.
  std::function<void()> waitAWhile = {};
};

// The game has ended (the extension answered 0): adds it to the hall of fame and shows the
// table of its length of play with this game marked, until a key.  Nothing without a folder.
void recordFinishedGame(Game& game, const RecordOptions& options);

// The hall of fame as plain text (hallText), for `bourse --hall-of-fame`; a damaged file is
// kept aside and said so first.
std::string hallOfFameListing(const RecordOptions& options);

// "2026-12-31 21:40", the local time now.
std::string localDateAndTime();

}  // namespace bourse::play::records
