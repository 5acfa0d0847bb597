// One save and one load of a game well under way (40 years of a 60-year game, two people and the
// computer, positions held), in a real folder on the disk: writing is serialise, write, fsync,
// rename and fsync of the folder; loading is reading the file and checking every field.  The
// folder is made under $TMPDIR (or /tmp), which should be an ordinary disk for these figures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/console.hpp"
#include "console/scripted_terminal.hpp"
#include "game.hpp"
#include "play/play.hpp"
#include "play/save/save_folder.hpp"

namespace {

using namespace bourse;

play::save::SavedGame fortyYears() {
  std::string script = "2\nAnn\nBob\ny\n6\n60\n\n1000\n<F2>1\n11\n10\n4<F2>2\n23\n10\n4";
  for (int year = 1; year < 40; ++year) script += "<F5> ";
  VirtualClock clock(45296);
  ScriptedTerminal terminal(clock);
  terminal.type(script);
  Console console(terminal, clock);
  Game game{GameState{}, console};
  try {
    play::startUp(game);
  } catch (const ScriptExhausted&) {
  }
  return {game.state, console.randomSource().state()};
}

std::string scratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string name = std::string(tmp != nullptr ? tmp : "/tmp") + "/bourse-bench-XXXXXX";
  if (::mkdtemp(name.data()) == nullptr) return "";
  return name;
}

void serialise(benchmark::State& state) {
  const play::save::SavedGame game = fortyYears();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = play::save::writeSave(game.state, game.randomState).size();
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["year"] = game.state.year;
}
BENCHMARK(serialise)->Unit(benchmark::kMicrosecond);

void saveToDisk(benchmark::State& state) {
  play::save::SavedGame game = fortyYears();
  const std::string folder = scratchFolder();
  play::save::PosixFiles files;
  play::save::SaveFolder saves(files, folder);
  if (saves.open() != play::save::SaveFolder::Access::Own) state.SkipWithError("no folder");
  for (auto _ : state) {
    // A new random state each time, so that every save is written.
    game.randomState = (game.randomState + 1) & 0xFFFFFF;
    if (saves.save(game.state, game.randomState)) state.SkipWithError("the save failed");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(saveToDisk)->Unit(benchmark::kMillisecond);

void loadFromDisk(benchmark::State& state) {
  const play::save::SavedGame game = fortyYears();
  const std::string folder = scratchFolder();
  play::save::PosixFiles files;
  play::save::SaveFolder saves(files, folder);
  if (saves.open() != play::save::SaveFolder::Access::Own ||
      saves.save(game.state, game.randomState)) {
    state.SkipWithError("no save to load");
  }
  for (auto _ : state) {
    const auto waiting = saves.load();
    if (waiting.kind != play::save::SaveFolder::Waiting::Kind::Readable) {
      state.SkipWithError("the save did not load");
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(loadFromDisk)->Unit(benchmark::kMillisecond);

}  // namespace
