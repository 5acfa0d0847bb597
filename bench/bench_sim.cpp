// A whole 60-year game as the headless runner plays it: the virtual clock, the scripted terminal
// behind the year-end watch, the start-up seeded from the clock, one key script for the set-up,
// sixty year ends (each "Press any Key." answered), the winner's screen and the final 0, and the
// state written out as JSON at every year end and at the end.  Two people and a level-6 computer
// opponent, so the computer's searches run every year.
#include <benchmark/benchmark.h>

#include <string>

#include "console/console.hpp"
#include "console/scripted_terminal.hpp"
#include "game.hpp"
#include "play/play.hpp"
#include "support/state_json.hpp"
#include "support/year_watch.hpp"

namespace {

using namespace bourse;

std::string sixtyYearScript() {
  std::string script = "2\nAnn\nBob\ny\n6\n60\n\n1000\n";
  // Ann buys a lot of stock 1 in the first year; then every year end is answered.
  script += "<F2>1\n11\n10\n4";
  for (int year = 1; year <= 60; ++year) script += "<F5> ";
  script += " 0\n";
  return script;
}

void sixtyYearGame(benchmark::State& state) {
  const std::string script = sixtyYearScript();
  std::size_t jsonBytes = 0;
  for (auto _ : state) {
    VirtualClock clock(45296);
    ScriptedTerminal scripted(clock);
    scripted.type(script);
    test::YearEndWatch terminal(scripted);
    Console console(terminal, clock);
    Game game{GameState{}, console};
    terminal.watch(console, game.state,
                   [&jsonBytes](const GameState& s) { jsonBytes += test::stateToJson(s).size(); });
    bool quit = false;
    try {
      play::startUp(game);
    } catch (const ProgramExit&) {
      quit = true;
    } catch (const ScriptExhausted&) {
    }
    jsonBytes += test::stateToJson(game.state).size();
    if (!quit || game.state.year != 61) {
      state.SkipWithError("the key script did not play the game to its end");
      break;
    }
  }
  benchmark::DoNotOptimize(jsonBytes);
}
BENCHMARK(sixtyYearGame)->Unit(benchmark::kMillisecond);

}  // namespace
