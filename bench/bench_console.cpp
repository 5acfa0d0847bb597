// The console's hot paths: number pictures and a full-screen fill, as every redraw uses them.
#include <benchmark/benchmark.h>

#include "console/console.hpp"
#include "console/scripted_terminal.hpp"

namespace {

void pictureOfMoney(benchmark::State& state) {
  const bourse::Number values[] = {1234567.891};
  for (auto _ : state) {
    benchmark::DoNotOptimize(bourse::formatPicture("$###############,", values));
  }
}
BENCHMARK(pictureOfMoney);

void fillTheScreen(benchmark::State& state) {
  bourse::VirtualClock clock;
  bourse::ScriptedTerminal terminal(clock);
  bourse::Console console(terminal, clock);
  const std::string line(80, 'x');
  for (auto _ : state) {
    console.locate(1, 1);
    for (int row = 1; row <= 42; ++row) console.printText(line, true);
    benchmark::DoNotOptimize(console.grid());
  }
}
BENCHMARK(fillTheScreen);

}  // namespace
