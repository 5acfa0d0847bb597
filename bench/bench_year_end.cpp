// The whole year end of a full game (five people, the computer player at its highest level),
// headless: the scripted terminal answers every wait at once and pauses pass on the virtual
// clock, so what is measured is the game's own work per year.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "computer/computer.hpp"
#include "console/console.hpp"
#include "console/scripted_terminal.hpp"
#include "game.hpp"
#include "setup/setup.hpp"
#include "yearend/yearend.hpp"

namespace {

using namespace bourse;

// The scripted terminal without its copy of every screen shown: what is measured is the game,
// not the test harness's record of it.
class UnwatchedTerminal : public ScriptedTerminal {
 public:
  using ScriptedTerminal::ScriptedTerminal;
  void present(const ScreenGrid&, int, int, bool) override {}
};

struct HeadlessGame {
  VirtualClock clock{36000.0};
  UnwatchedTerminal terminal{clock};
  Console console{terminal, clock};
  Game game{GameState{}, console};

  HeadlessGame() {
    console.randomize(12345);
    setup::loadStockTable(game.state);
    // Five people and the computer at level 6, 60 years, wildness 1, a salary of 2,000.
    terminal.type("5\nAnn\nBob\nFast\nSafe\nIncome\ny\n6\n60\n1\n2000\n");
    setup::newGameSetup(game);
    // Every later wait ("Press any Key." and the like) is answered at once.
    terminal.setAnswerSource([] { return std::optional<std::string>("\r"); });
  }
};

void wholeYearEnd(benchmark::State& state) {
  HeadlessGame headless;
  const GameState start = headless.game.state;
  for (auto _ : state) {
    if (headless.game.state.year >= 55) {
      state.PauseTiming();
      headless.game.state = start;
      state.ResumeTiming();
    }
    computer::investForFundPlayers(headless.game);
    computer::playComputerTurn(headless.game);
    yearend::runYearEnd(headless.game);
    benchmark::DoNotOptimize(headless.game.state.year);
  }
  state.SetLabel("per year, 6 players incl. the computer");
}
BENCHMARK(wholeYearEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
