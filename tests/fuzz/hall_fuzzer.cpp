// The hall of fame's reader under libFuzzer: any bytes at all are refused with one short line of
// plain characters, or give a hall whose every game is one a finished game can leave (a length
// of play, one to six players with plain names of at most 13 characters and finite figures, no
// more games than are ever kept) and that reads back the same when written again.  Built with
// clang (-DBOURSE_FUZZ=ON) and run for a bounded time by `make fuzz` (and so `make asan`), from
// the halls in tests/play/data/hall-corpus.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "play/records/hall_of_fame.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bourse::play::records;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const HallReadOutcome outcome = readHall(text);
  if (!outcome.hall) {
    if (outcome.problem.empty() || outcome.problem.size() > 120) std::abort();
    for (const char c : outcome.problem) {
      if (c < 32 || c > 126) std::abort();
    }
    return 0;
  }
  if (outcome.hall->games.size() > kBestKept * 60 + kLastKept) std::abort();
  for (const HallGame& game : outcome.hall->games) {
    if (game.years < 1 || game.years > 60) std::abort();
    if (game.players.empty() || game.players.size() > 6) std::abort();
    if (!std::isfinite(game.wildness) || !std::isfinite(game.salary)) std::abort();
    if (bestPlayerOf(game) >= game.players.size()) std::abort();
    for (const HallPlayer& player : game.players) {
      if (player.name.size() > 13 || !std::isfinite(player.netAssets)) std::abort();
      for (const char c : player.name) {
        if (c < 32 || c > 126) std::abort();
      }
    }
  }
  // Every table and every rank line of what was read can be made.
  for (std::size_t i = 0; i < outcome.hall->games.size(); ++i) {
    const std::vector<std::size_t> table = tableOf(*outcome.hall, outcome.hall->games[i].years);
    if (table.empty()) std::abort();
    if (rankLine(*outcome.hall, i).empty()) std::abort();
  }
  hallText(*outcome.hall);
  const std::string again = writeHall(*outcome.hall);
  const HallReadOutcome reread = readHall(again);
  if (!reread.hall || writeHall(*reread.hall) != again) std::abort();
  return 0;
}
