// The saved game's reader under libFuzzer: any bytes at all are refused with one short line of
// plain characters, or give a game whose every figure passes the save's own checks and that
// reads back the same when written again.  Built with clang (-DBOURSE_FUZZ=ON) and run for a
// bounded time by `make asan`, from the real saves in tests/play/data/corpus.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "play/save/save_format.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bourse::play::save;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ReadOutcome outcome = readSave(text);
  if (!outcome.game) {
    if (outcome.problem.empty() || outcome.problem.size() > 80) std::abort();
    for (const char c : outcome.problem) {
      if (c < 32 || c > 126) std::abort();
    }
    return 0;
  }
  if (!stateProblem(outcome.game->state).empty()) std::abort();
  const std::string again = writeSave(outcome.game->state, outcome.game->randomState);
  const ReadOutcome reread = readSave(again);
  if (!reread.game || writeSave(reread.game->state, reread.game->randomState) != again) {
    std::abort();
  }
  return 0;
}
