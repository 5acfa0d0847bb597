// The curses terminal on a pseudo-terminal: waiting for keys when the terminal stays, and when it
// goes away.
#include "console/curses/curses_terminal.hpp"

#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>
#include <cstdlib>

#include "support/pseudo_terminal.hpp"

namespace bourse {
namespace {

using test::PseudoTerminal;

// Reads what the program sent so far, so that its output never fills the terminal's buffer.
void drain(const PseudoTerminal& pty) {
  char buffer[4096];
  pollfd side{pty.terminalSide(), POLLIN, 0};
  while (poll(&side, 1, 20) > 0 && (side.revents & POLLIN) != 0) {
    if (read(pty.terminalSide(), buffer, sizeof buffer) <= 0) break;
  }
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
