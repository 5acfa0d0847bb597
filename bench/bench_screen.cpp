// A full redraw of the main screen into the grid, as every key on the main screen causes.
#include <benchmark/benchmark.h>

#include "console/console.hpp"
#include "console/scripted_terminal.hpp"
#include "game.hpp"
#include "play/play.hpp"
#include "screen/screen.hpp"
#include "setup/setup.hpp"

namespace {

using namespace bourse;

void redrawMainScreen(benchmark::State& state) {
  VirtualClock clock{36000.0};
  ScriptedTerminal terminal{clock};
  Console console{terminal, clock};
  Game game{GameState{}, console};
  console.randomize(777);
  setup::loadStockTable(game.state);
  terminal.type("6\nAnn\nBob\nCy\nDi\nEd\nFlo\n20\n5\n0\n");
  setup::newGameSetup(game);
  console.setTextMode(80, 43);
  for (auto _ : state) {
    screen::drawMainScreen(game, play::keyBarLabels());
    benchmark::DoNotOptimize(console.grid());
  }
}
BENCHMARK(redrawMainScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
