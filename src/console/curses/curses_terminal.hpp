// The real terminal, on ncursesw.  Constructing it takes over the terminal (full screen, keys
// unbuffered); destroying it, or any fatal signal, gives the terminal back as it was found.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "console/terminal.hpp"

namespace bourse {

class CursesTerminal : public Terminal {
 public:
  // When the full screen is taken: at once, or only once the first wait has ended (its time ran
  // out or a key came), so that the terminal's own screen stays on view through the game's
  // opening pause.  Keys are read, unechoed, from the start either way.
  enum class Opening { FullScreenAtOnce, AfterTheFirstWait };
  // Whether the grid's colours are shown.  Without colour (asked for, or on a terminal that has
  // none) every colour is told by reverse video, bold, underline or blinking instead
  // (console/curses/monochrome.hpp).
  enum class Colours { WhereTheTerminalHasThem, Never };

  // The terminal of the program: standard input and output.  With AfterTheFirstWait, an opening
  // line (plain text, without its line end) is written at the cursor of the terminal's own
  // screen, so that the pause says what it is; it stays there when the game is over.
  explicit CursesTerminal(Opening opening = Opening::FullScreenAtOnce,
                          Colours colours = Colours::WhereTheTerminalHasThem,
                          const std::string& openingLine = {});
  // A terminal reached through the given streams (a pseudo-terminal, for measurements); TERM
  // names its type as usual.  Throws when the type is unknown or cannot move the cursor.
  CursesTerminal(std::FILE* in, std::FILE* out, Opening opening = Opening::FullScreenAtOnce,
                 Colours colours = Colours::WhereTheTerminalHasThem,
                 const std::string& openingLine = {});
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void present(const ScreenGrid& grid, int cursorRow, int cursorColumn,
               bool cursorVisible) override;
  std::optional<std::string> readKey(std::int64_t timeoutMicros, WaitKind kind) override;
  void dropTypedAhead() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bourse
