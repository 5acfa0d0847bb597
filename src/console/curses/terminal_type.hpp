// What the curses terminal learns from the terminal's description before it takes the terminal
// over.  Kept apart from the terminal itself: the description's header names every capability
// as a macro (lines, columns...), which the rest of the backend must not see.
#pragma once

namespace bourse::curses {

// Throws, with a message naming the problem, when the terminal type in TERM is unknown or cannot
// do what the game needs (move the cursor).  Sends nothing to the terminal.
void checkTerminalType(int outputFd);
// The refusal of a terminal type that is not known.
[[noreturn]] void refuseUnknownTerminal();

}  // namespace bourse::curses
