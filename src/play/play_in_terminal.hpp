// Runs a game in the real terminal from start-up to its end, for `bourse` and the test-only
// `bourse-seeded`: the terminal is given back on every way out, and a failure is reported on
// standard error once it is.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <string>

#include "console/console.hpp"
#include "console/curses/curses_terminal.hpp"
#include "console/system_clock.hpp"
#include "console/terminal_text.hpp"
#include "game.hpp"
#include "play/command_line.hpp"

namespace bourse {

// The exit status when standard input or output is not a terminal, as for bad arguments: the
// program was started the wrong way.
constexpr int kNotATerminalStatus = 2;

// True when standard input and output are both a terminal; otherwise says on standard error
// which is not, and what to do.
inline bool standardStreamsAreATerminal(const char* programName) {
  const bool input = isatty(STDIN_FILENO) == 1;
  const bool output = isatty(STDOUT_FILENO) == 1;
  if (input && output) return true;
  const char* which = !input && !output ? "standard input and output are not a terminal"
                      : !input          ? "standard input is not a terminal"
                                        : "standard output is not a terminal";
  std::fprintf(stderr,
               "%s: %s: the game reads its keys from a terminal and draws its screens on it.\n"
               "Run it in a terminal window, with nothing redirected or piped into or out of it.\n",
               programName, which);
  return false;
}

// Returns the exit status: the game's own on quitting, 2 when standard input or output is not a
// terminal (nothing is touched then), 1 after a failure (an unknown or unusable terminal type
// among them).  Without colour the screens are drawn in reverse video, bold and underline.
inline int playInTerminal(const char* programName, const std::function<void(Game&)>& startUp,
                          bool colour) {
  if (!standardStreamsAreATerminal(programName)) return kNotATerminalStatus;
  int status = 0;
  std::string farewell;
  try {
    SystemClock clock;
    // The terminal's own screen stays on view through the opening pause, with a line that says
    // what the pause is.
    CursesTerminal terminal(
        CursesTerminal::Opening::AfterTheFirstWait,
        colour ? CursesTerminal::Colours::WhereTheTerminalHasThem : CursesTerminal::Colours::Never,
        play::openingLine());
    Console console(terminal, clock);
    Game game{GameState{}, console};
    try {
      startUp(game);
    } catch (const ProgramExit& exit) {
      status = exit.status;
      // A game played to its end says nothing.
      if (!exit.gameOver) farewell = exit.whereSaved;
    }
  } catch (const std::exception& error) {
    // The terminal is back to normal here: the curses terminal was destroyed on the way out.
    std::fprintf(stderr, "%s: %s\n", programName, terminalText(error.what()).c_str());
    status = 1;
  }
  // Said once the terminal is given back, so that it stays on the terminal's own screen; a
  // control character (from a folder's name in a file error) is shown as "?".
  farewell = terminalText(farewell);
  if (!farewell.empty()) std::printf("%s\n", farewell.c_str());
  return status;
}

}  // namespace bourse
