// The bytes the curses terminal sends to the terminal when the game presents its screen: the
// main screen again unchanged (goal: under 100 bytes), and the main screen with some rows of the
// assets box changed (goal: bytes in proportion to the rows changed, not to the screen).
//
// The curses terminal runs on a pseudo-terminal of 80x43 as TERM=xterm-256color in a UTF-8
// locale; the benchmark reads the terminal's side and counts what arrives.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "console/console.hpp"
#include "console/curses/curses_terminal.hpp"
#include "console/scripted_terminal.hpp"
#include "game.hpp"
#include "play/play.hpp"
#include "screen/screen.hpp"
#include "setup/setup.hpp"
#include "support/pseudo_terminal.hpp"

namespace {

using namespace bourse;

// The main screen of a six-player game, drawn into a grid.
struct MainScreen {
  VirtualClock clock{36000.0};
  ScriptedTerminal scripted{clock};
  Console console{scripted, clock};
  Game game{GameState{}, console};

  MainScreen() {
    console.randomize(777);
    setup::loadStockTable(game.state);
    scripted.type("6\nAnn\nBob\nCy\nDi\nEd\nFlo\n20\n5\n0\n");
    setup::newGameSetup(game);
    console.setTextMode(80, 43);
    screen::drawMainScreen(game, play::keyBarLabels());
  }

  // The screen with the figures of the first `rows` rows of the assets box changed (rows 28 to
  // 39: each player's net assets, then cash and short power).
  ScreenGrid withAssetsRowsChanged(int rows) {
    screen::drawMainScreen(game, play::keyBarLabels());
    for (int r = 0; r < rows; ++r) {
      const int row = 28 + r;
      const double figure = 123456 + 1111 * r;
      console.setColor(r % 2 == 0 ? 14 : 0, r % 2 == 0 ? 4 : 7);
      if (r % 2 == 0) {
        console.locate(row, 62);
        console.printUsing("$###############,", {figure});
      } else {
        console.locate(row, 47);
        console.printUsing("$#############,", {figure});
        console.printUsing("  $#############,", {figure});
      }
    }
    ScreenGrid changed = console.grid();
    screen::drawMainScreen(game, play::keyBarLabels());
    return changed;
  }
};

void useXtermInUtf8() {
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
}

struct CursesOnPseudoTerminal {
  test::PseudoTerminal pty{80, 43};
  CursesTerminal terminal;
  std::size_t firstPresentBytes = 0;

  // The terminal type and locale come from the environment, as for the game: call
  // useXtermInUtf8 first.
  explicit CursesOnPseudoTerminal(const ScreenGrid& first) : terminal(pty.in(), pty.out()) {
    pty.sentSoFar();  // what taking over the terminal sends
    terminal.present(first, 1, 1, false);
    firstPresentBytes = pty.sentSoFar().size();
  }

  // Presents a grid; returns the bytes sent and adds the time it took to `seconds`.
  std::size_t present(const ScreenGrid& grid, double* seconds) {
    const auto start = std::chrono::steady_clock::now();
    terminal.present(grid, 1, 1, false);
    const auto end = std::chrono::steady_clock::now();
    *seconds = std::chrono::duration<double>(end - start).count();
    return pty.sentSoFar().size();
  }
};

// The main loop's redraw after an action that changed nothing: the whole screen drawn again into
// the grid, then presented.
void presentUnchangedMainScreen(benchmark::State& state) {
  MainScreen screen;
  useXtermInUtf8();
  CursesOnPseudoTerminal curses(screen.console.grid());
  std::size_t bytes = 0;
  for (auto _ : state) {
    double seconds = 0;
    screen::drawMainScreen(screen.game, play::keyBarLabels());
    bytes += curses.present(screen.console.grid(), &seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["bytes_per_present"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  state.counters["full_screen_bytes"] = static_cast<double>(curses.firstPresentBytes);
}
BENCHMARK(presentUnchangedMainScreen)->UseManualTime()->Iterations(200);

// Alternates between the main screen and the screen with `rows` assets rows changed, so that
// every present changes those rows.
void presentChangedAssetsRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  MainScreen screen;
  const ScreenGrid main = screen.console.grid();
  const ScreenGrid changed = screen.withAssetsRowsChanged(rows);
  useXtermInUtf8();
  CursesOnPseudoTerminal curses(main);
  std::size_t bytes = 0;
  bool showChanged = true;
  for (auto _ : state) {
    double seconds = 0;
    bytes += curses.present(showChanged ? changed : main, &seconds);
    state.SetIterationTime(seconds);
    showChanged = !showChanged;
  }
  const double perPresent = static_cast<double>(bytes) / static_cast<double>(state.iterations());
  state.counters["bytes_per_present"] = perPresent;
  state.counters["bytes_per_row"] = perPresent / rows;
}
BENCHMARK(presentChangedAssetsRows)
    ->UseManualTime()
    ->Iterations(200)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(12);

}  // namespace
