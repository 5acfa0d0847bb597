// bourse-sim: the game, unchanged, on the scripted terminal and the virtual clock, for whole-game
// tests and comparisons.
//
//   bourse-sim [--clock SECONDS] [--keys FILE] [--screen] [--dump-each-year]
//              [--save-folder DIR [--new] [--stop-at-wait N]] [--data-folder DIR]
//              [--check-saves]
//
// The virtual clock starts SECONDS past midnight (0 when left out), so the start-up seeds the
// random source from it as a real start does.  Keys come from FILE, or from standard input, as
// one key script: plain characters stand for themselves, a line end is Enter, and <F1>..<F12>,
// <Enter>, <Esc>, <Backspace> name those keys.  Timed pauses pass at once and take no key; a
// key goes to the game only when it reads a key or a line.
//
// When the keys run out (the normal end) or the game ends, the game state is printed as one
// JSON line; with --screen the screen rows follow it.  With --dump-each-year a JSON line is also
// printed each time the main screen waits for the players after a year end.
//
// Nothing is saved unless --save-folder names a folder: the game is then saved there as the
// real game saves in its own, offers a game waiting there (answered from the keys), and --new
// starts a new game without offering it.  --stop-at-wait N stops the game at its Nth main-screen
// wait as if it were killed there, starts it again from the folder, answers "y" to the continue
// question and plays on with the keys left: a game that resumes exactly prints what the same
// keys print without the stop.
//
// Nothing outlives a game unless --data-folder names a folder: a game played to its end then
// joins the hall of fame there and leaves its record in its finished/, as the real game does in
// its own.
//
// --check-saves runs the save's own checks (those the reader applies and the writer refuses to
// write past) on the state at every year end's main screen and when the keys run out; a state
// they refuse is named on standard error, and the status is then 3.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "console/console.hpp"
#include "console/scripted_terminal.hpp"
#include "game.hpp"
#include "play/play.hpp"
#include "play/save/save_format.hpp"
#include "support/state_json.hpp"
#include "support/stop_and_resume.hpp"
#include "support/year_watch.hpp"

namespace {

using namespace bourse;

int usage(const char* problem) {
  std::fprintf(stderr,
               "bourse-sim: %s\nusage: bourse-sim [--clock SECONDS] [--keys FILE] [--screen] "
               "[--dump-each-year] [--save-folder DIR [--new] [--stop-at-wait N]] "
               "[--data-folder DIR] [--check-saves]\n",
               problem);
  return 2;
}

void printState(const GameState& state) {
  std::string line = test::stateToJson(state);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
}

void printScreen(const Console& console) {
  for (int row = 1; row <= console.rows(); ++row) {
    std::string line = console.rowText(row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  double clockSeconds = 0;
  const char* keyFile = nullptr;
  bool showScreen = false;
  bool dumpEachYear = false;
  bool checkSaves = false;
  play::SaveOptions saves;
  int stopAtWait = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--clock" && i + 1 < argc) {
      char* end = nullptr;
      clockSeconds = std::strtod(argv[++i], &end);
      if (end == argv[i] || *end != '\0' || !(clockSeconds >= 0 && clockSeconds < 86400)) {
        return usage("--clock takes the seconds since midnight, 0 to below 86400");
      }
    } else if (argument == "--keys" && i + 1 < argc) {
      keyFile = argv[++i];
    } else if (argument == "--screen") {
      showScreen = true;
    } else if (argument == "--dump-each-year") {
      dumpEachYear = true;
    } else if (argument == "--check-saves") {
      checkSaves = true;
    } else if (argument == "--save-folder" && i + 1 < argc) {
      saves.folder = argv[++i];
    } else if (argument == "--data-folder" && i + 1 < argc) {
      saves.records.folder = argv[++i];
    } else if (argument == "--new") {
      saves.newGame = true;
    } else if (argument == "--stop-at-wait" && i + 1 < argc) {
      char* end = nullptr;
      const long wait = std::strtol(argv[++i], &end, 10);
      if (end == argv[i] || *end != '\0' || wait < 1 || wait > 1'000'000) {
        return usage("--stop-at-wait takes a main-screen wait from 1");
      }
      stopAtWait = static_cast<int>(wait);
    } else {
      return usage(("unknown argument " + argument).c_str());
    }
  }
  if ((saves.newGame || stopAtWait != 0) && !saves.folder) {
    return usage("--new and --stop-at-wait need --save-folder");
  }

  std::string script;
  if (keyFile != nullptr) {
    std::ifstream file(keyFile, std::ios::binary);
    if (!file) return usage((std::string("cannot read ") + keyFile).c_str());
    script.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } else {
    script.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }

  VirtualClock clock(clockSeconds);
  ScriptedTerminal scripted(clock);
  scripted.type(script);
  test::YearEndWatch watch(scripted);
  test::StopAndResume terminal(watch, stopAtWait);

  // One run of the program; false when it was stopped at the chosen wait.
  int status = 0;
  bool refused = false;
  const auto run = [&]() {
    Console console(terminal, clock);
    Game game{GameState{}, console};
    const auto checkSave = [&](const GameState& state) {
      if (!checkSaves) return;
      const std::string problem = play::save::stateProblem(state);
      if (problem.empty()) return;
      std::fprintf(stderr, "bourse-sim: year %d: the save would be refused: %s\n", state.year,
                   problem.c_str());
      refused = true;
    };
    if (dumpEachYear || checkSaves) {
      watch.watch(console, game.state, [&](const GameState& state) {
        if (dumpEachYear) printState(state);
        checkSave(state);
      });
    }
    terminal.watch(console);
    try {
      play::startUp(game, saves);
    } catch (const test::GameStopped&) {
      return false;
    } catch (const ScriptExhausted&) {
      // The keys ran out while the game waited: the normal end of a run.
    } catch (const ProgramExit& exit) {
      status = exit.status;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "bourse-sim: %s\n", error.what());
      status = 1;
    }
    printState(game.state);
    if (game.console.columns() == 80) checkSave(game.state);
    if (showScreen) printScreen(console);
    return true;
  };
  if (!run()) {
    saves.newGame = false;
    terminal.answerFirst("y");
    run();
  }
  return refused ? 3 : status;
}
