// One save and one load of a game well under way (40 years of a 60-year game, two people and the
// computer, positions held), in a real folder on the disk: writing is serialise, write, fsync,
// rename and fsync of the folder; loading is reading the file and checking every field.  The
// folder is made under $TMPDIR (or /tmp), which should be an ordinary disk for these figures.
// And a purchase's Enter to its report on the screen, saved on a disk whose syncs take 50 ms and
// not saved at all: the game shows the report before it saves.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "console/console.hpp"
#include "console/keys.hpp"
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
    const auto waiting = saves.waitingGames();
    if (waiting.size() != 1 || !waiting[0].game) state.SkipWithError("the save did not load");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(loadFromDisk)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The real file system on a slow disk: every sync of a file or a folder takes 50 ms more.
class SlowDisk : public play::save::PosixFiles {
 public:
  int syncs = 0;
  play::save::FileError sync(int handle) override {
    ++syncs;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return PosixFiles::sync(handle);
  }
  play::save::FileError syncFolder(const std::string& path) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return PosixFiles::syncFolder(path);
  }
};

// The scripted terminal, timing on the real clock the step from the Enter that books a purchase
// (the third Enter after F2) to the first screen presented after it: the purchase's report.
class TradeTimer : public ScriptedTerminal {
 public:
  using ScriptedTerminal::ScriptedTerminal;
  std::optional<std::string> readKey(std::int64_t timeoutMicros, WaitKind kind) override {
    std::optional<std::string> key = ScriptedTerminal::readKey(timeoutMicros, kind);
    if (key && *key == keys::kF2) entersAfterF2_ = 0;
    if (key && *key == keys::kEnter && entersAfterF2_ >= 0 && ++entersAfterF2_ == 3) {
      pressed_ = std::chrono::steady_clock::now();
    }
    return key;
  }
  void present(const ScreenGrid& grid, int row, int column, bool cursor) override {
    if (pressed_ && !shown_) shown_ = std::chrono::steady_clock::now();
    ScriptedTerminal::present(grid, row, column, cursor);
  }
  std::optional<double> seconds() const {
    if (!pressed_ || !shown_) return std::nullopt;
    return std::chrono::duration<double>(*shown_ - *pressed_).count();
  }

 private:
  int entersAfterF2_ = -1;
  std::optional<std::chrono::steady_clock::time_point> pressed_;
  std::optional<std::chrono::steady_clock::time_point> shown_;
};

// The time from a purchase's Enter to its report on the screen, with the game saved on a disk
// whose syncs take 50 ms, or not saved at all: the save comes after the report, so the two
// should be within a few hundred microseconds of each other.
void tradeEnterToReport(benchmark::State& state, bool saving) {
  const std::string folder = scratchFolder();
  SlowDisk disk;
  for (auto _ : state) {
    VirtualClock clock(45296);
    TradeTimer terminal(clock);
    terminal.type("2\nAnn\nBob\ny\n3\n10\n5\n500\n<F2>1\n11\n10\n");
    Console console(terminal, clock);
    Game game{GameState{}, console};
    play::SaveOptions options;
    if (saving) options = {folder, true, &disk};
    try {
      play::startUp(game, options);
    } catch (const ScriptExhausted&) {
    }
    const std::optional<double> seconds = terminal.seconds();
    if (!seconds) {
      state.SkipWithError("the purchase's report was not shown");
      break;
    }
    state.SetIterationTime(*seconds);
  }
  // The saving really ran: each game synced its saves.
  if (saving && disk.syncs == 0) state.SkipWithError("nothing was saved");
  state.counters["syncs"] = disk.syncs;
  std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(tradeEnterToReport, saved_on_a_50ms_disk, true)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(tradeEnterToReport, not_saved, false)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
