// The level-2 computer's search against its three-second deadline, on the real clock: the CPU
// it takes while the player reads "I'm thinking....".  Each iteration reads the clock as the
// search does until a deadline a third of a second ahead; compare the CPU time with the real
// time (a busy loop makes them equal).
#include <benchmark/benchmark.h>

#include "console/console.hpp"
#include "console/scripted_terminal.hpp"
#include "console/system_clock.hpp"

namespace {

void searchToADeadline(benchmark::State& state) {
  bourse::SystemClock clock;
  bourse::VirtualClock keys;  // the terminal is never asked for a key here
  bourse::ScriptedTerminal terminal(keys);
  bourse::Console console(terminal, clock);
  std::int64_t readings = 0;
  for (auto _ : state) {
    const std::int64_t deadline = console.monotonicMicros() + 333'333;
    while (console.busyClockMicros() < deadline) ++readings;
  }
  state.counters["readings"] =
      benchmark::Counter(static_cast<double>(readings), benchmark::Counter::kAvgIterations);
}
BENCHMARK(searchToADeadline)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
