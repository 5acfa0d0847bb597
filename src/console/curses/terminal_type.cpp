/*
 * Looks up the terminal type named by TERM in terminfo and throws std::runtime_error, quoting that
 * name, when the type is unknown or lacks cursor addressing.
 */
#include "console/curses/terminal_type.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>

namespace bourse::curses {

namespace {

std::string terminalName() {
  const char* name = std::getenv("TERM");
  return name != nullptr ? name : "";
}

}  // namespace

void refuseUnknownTerminal() {
  throw std::runtime_error("cannot use the terminal '" + terminalName() + "' (is TERM set?)");
}

void checkTerminalType(int outputFd) {
  int error = 0;
  // Given a non-null error pointer, setupterm returns its failure; with null it would print a
  // message and exit the program.
  if (setupterm(nullptr, outputFd, &error) != OK) refuseUnknownTerminal();
  // TERM=dumb and its like: no way to put a character where it belongs on the screen.
  const char* cursorAddress = tigetstr(const_cast<char*>("cup"));
  const bool canAddress = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
  // Frees the description that cursorAddress may point into, so canAddress is worked out first.
  del_curterm(cur_term);
  if (!canAddress) {
    throw std::runtime_error("cannot use the terminal '" + terminalName() +
                             "': it cannot move the cursor (it lacks the capability cup); set "
                             "TERM to the type of your terminal, for instance xterm-256color");
  }
}

}  // namespace bourse::curses
