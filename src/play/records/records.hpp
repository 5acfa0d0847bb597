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
// `record` says where the game itself is kept (keepFinishedGame), or why it is not.
void recordFinishedGame(Game& game, const RecordOptions& options, const std::string& record = "");

// The hall of fame as plain text (hallText), for `bourse --hall-of-fame`.  It only reads: a
// damaged file is said and left where it is (the next game to end keeps it aside).
std::string hallOfFameListing(const RecordOptions& options);

// The game has ended (the extension answered 0): its last state, after the final year end, is
// kept as a saved game in the records folder's finished/ (made 0700), under the date and time
// it ended and its players' names (2026-12-31-2140-ann-bob.json, -2... when taken), written to
// a new file, synced and given its name only when whole.  `bourse --export --from` reads it.
struct FinishedRecord {
  std::string path;     // where it is kept; "" when it is not
  std::string problem;  // why it could not be kept; "" when it was, or when there is no folder
};
FinishedRecord keepFinishedGame(const Game& game, const RecordOptions& options);

// bourse --export FILE [--from GAMEFILE] [--force]: the history of a game as CSV in FILE
// (history_export.hpp).  The game is the saved game in GAMEFILE (a waiting game's file or a
// finished game's record, read as untrusted as any save), or else the one game waiting in the
// save folder; when several wait, nothing is written and they are named, for --from.  The exit
// status (0 when written, 1 when not); `message` says what was written or why nothing was.
struct ExportRequest {
  std::string to;
  std::optional<std::string> from;
  bool force = false;
};
int exportHistory(const ExportRequest& request, const std::optional<std::string>& saveFolder,
                  save::Files* files, std::string& message);

// "2026-12-31 21:40", the local time now.
std::string localDateAndTime();

}  // namespace bourse::play::records
