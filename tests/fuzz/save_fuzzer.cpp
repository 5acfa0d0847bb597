// The saved game's reader under libFuzzer: any bytes at all are refused with one short line of
// plain characters, or give a game whose every figure passes the save's own checks and that
// reads back the same when written again; read as a finished game's record too, whose history
// can then be written as CSV.  Built with clang (-DBOURSE_FUZZ=ON) and run for a
// bounded time by `make asan`, from the real saves in tests/play/data/corpus.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "play/records/history_export.hpp"
#include "play/save/save_format.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bourse::play::save;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Read as a waiting game, and as a finished game's record (bourse --export --from).
  for (const Kind kind : {Kind::Waiting, Kind::Finished}) {
    const ReadOutcome outcome = readSave(text, kind);
    if (!outcome.game) {
      if (outcome.problem.empty() || outcome.problem.size() > 80) std::abort();
      for (const char c : outcome.problem) {
        if (c < 32 || c > 126) std::abort();
      }
      continue;
    }
    if (!stateProblem(outcome.game->state, kind).empty()) std::abort();
    // The history of whatever was read can be written.
    if (kind == Kind::Finished) bourse::play::records::historyCsv(outcome.game->state);
    const std::string again = writeSave(outcome.game->state, outcome.game->randomState);
    const ReadOutcome reread = readSave(again, kind);
    if (!reread.game || writeSave(reread.game->state, reread.game->randomState) != again) {
      std::abort();
    }
  }
  return 0;
}
