// The curses terminal on a pseudo-terminal: waiting for keys when the terminal stays, and when it
// goes away.
#include "console/curses/curses_terminal.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "support/pseudo_terminal.hpp"

namespace bourse {
namespace {

using test::PseudoTerminal;

// Reads what the program sent so far, so that its output never fills the terminal's buffer.
void drain(const PseudoTerminal& pty) {
  pty.sentSoFar();
}

void writeText(ScreenGrid& grid, int row, int column, const std::string& text) {
  for (char c : text) grid.at(row, column++) = Cell{static_cast<std::uint8_t>(c), 14, 1};
}

TEST(CursesTerminal, SendsOnlyWhatChangedSinceTheLastPresent) {
  setenv("TERM", "xterm-256color", 1);
  PseudoTerminal pty(80, 43);
  CursesTerminal terminal(pty.in(), pty.out());
  drain(pty);
  ScreenGrid grid(80, 43);
  for (int row = 1; row <= 43; ++row) writeText(grid, row, 1, "Row " + std::to_string(row));
  terminal.present(grid, 1, 1, false);
  EXPECT_NE(pty.sentSoFar().find("Row 43"), std::string::npos);

  terminal.present(grid, 1, 1, false);
  EXPECT_LT(pty.sentSoFar().size(), 100u) << "an unchanged screen sent again";

  writeText(grid, 20, 30, "new");
  terminal.present(grid, 1, 1, false);
  const std::string change = pty.sentSoFar();
  EXPECT_NE(change.find("new"), std::string::npos);
  EXPECT_EQ(change.find("Row"), std::string::npos) << "unchanged rows sent again";
  EXPECT_LT(change.size(), 100u);
}

TEST(CursesTerminal, WaitsOutItsTimeoutWhileTheTerminalStays) {
  setenv("TERM", "xterm-256color", 1);
  PseudoTerminal pty(80, 43);
  CursesTerminal terminal(pty.in(), pty.out());
  drain(pty);
  EXPECT_EQ(terminal.readKey(50'000, WaitKind::Read), std::nullopt);
  ASSERT_EQ(write(pty.terminalSide(), "k", 1), 1);
  EXPECT_EQ(terminal.readKey(2'000'000, WaitKind::Read), std::optional<std::string>("k"));
}

// A window closed under the game: no key can come any more.  The wait must not turn into a busy
// loop of failing reads; the program ends as a hang-up ends it.  (An alarm ends a wait that
// never returns, with another signal, so the test fails instead of hanging.)
TEST(CursesTerminalDeathTest, EndsByHangUpWhenTheTerminalGoesAway) {
  EXPECT_EXIT(
      {
        alarm(5);
        setenv("TERM", "xterm-256color", 1);
        PseudoTerminal pty(80, 43);
        CursesTerminal terminal(pty.in(), pty.out());
        drain(pty);
        pty.closeTerminalSide();
        terminal.readKey(-1, WaitKind::Read);
        std::exit(0);
      },
      testing::KilledBySignal(SIGHUP), "");
}

}  // namespace
}  // namespace bourse
