// The curses terminal on a pseudo-terminal: waiting for keys when the terminal stays, and when it
// goes away.
#include "console/curses/curses_terminal.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "console/keys.hpp"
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

// The input at its end (a file, /dev/null): every read gives nothing at once.  The wait must not
// spin on it; the program ends as a hang-up ends it.
TEST(CursesTerminalDeathTest, EndsByHangUpWhenTheInputEnds) {
  EXPECT_EXIT(
      {
        alarm(5);
        setenv("TERM", "xterm-256color", 1);
        PseudoTerminal pty(80, 43);
        std::FILE* nothing = std::fopen("/dev/null", "r");
        CursesTerminal terminal(nothing, pty.out());
        terminal.readKey(-1, WaitKind::Read);
        std::exit(0);
      },
      testing::KilledBySignal(SIGHUP), "");
}

// Keys from bytes: a byte that is not valid UTF-8 (a Latin-1 e acute) is one key, and the keys
// typed after it come at once instead of being taken into it.
TEST(CursesTerminal, AByteInvalidInTheLocaleDoesNotSwallowTheNextKeys) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  PseudoTerminal pty(80, 43);
  CursesTerminal terminal(pty.in(), pty.out());
  drain(pty);
  ASSERT_EQ(write(pty.terminalSide(),
                  "\xe9"
                  "2\r",
                  3),
            3);
  EXPECT_EQ(terminal.readKey(2'000'000, WaitKind::Read), std::optional<std::string>("\xe9"));
  EXPECT_EQ(terminal.readKey(2'000'000, WaitKind::Read), std::optional<std::string>("2"));
  EXPECT_EQ(terminal.readKey(2'000'000, WaitKind::Read), std::optional<std::string>("\r"));
  ASSERT_EQ(write(pty.terminalSide(), "\xc3\xa9", 2), 2);
  EXPECT_EQ(terminal.readKey(2'000'000, WaitKind::Read), std::optional<std::string>("\xe9"));
}

TEST(CursesTerminal, DroppingTypedAheadForgetsTypedAndHeldKeys) {
  setenv("TERM", "xterm-256color", 1);
  PseudoTerminal pty(80, 43);
  CursesTerminal terminal(pty.in(), pty.out());
  drain(pty);
  // An Escape held for its digit, and keys typed behind it.
  ASSERT_EQ(write(pty.terminalSide(), "\x1b", 1), 1);
  EXPECT_EQ(terminal.readKey(50'000, WaitKind::Read), std::nullopt);
  ASSERT_EQ(write(pty.terminalSide(), "xy", 2), 2);
  usleep(50'000);
  terminal.dropTypedAhead();
  ASSERT_EQ(write(pty.terminalSide(), "5", 1), 1);
  EXPECT_EQ(terminal.readKey(2'000'000, WaitKind::Read), std::optional<std::string>("5"));
}

// A window too small for the screen shows the notice of the sizes; keys pressed while it stands
// are dropped, and once the window is large enough the screen is back and keys count again.
TEST(CursesTerminal, KeysPressedWhileTheWindowIsTooSmallAreDropped) {
  setenv("TERM", "xterm-256color", 1);
  PseudoTerminal pty(40, 20);
  CursesTerminal terminal(pty.in(), pty.out());
  drain(pty);
  ScreenGrid grid(80, 43);
  writeText(grid, 1, 1, "The game");
  terminal.present(grid, 1, 1, false);
  EXPECT_NE(pty.sentSoFar().find("Please make it larger."), std::string::npos);
  ASSERT_EQ(write(pty.terminalSide(), "12\r", 3), 3);
  EXPECT_EQ(terminal.readKey(200'000, WaitKind::Read), std::nullopt);

  pty.resize(80, 43);
  raise(SIGWINCH);
  EXPECT_EQ(terminal.readKey(200'000, WaitKind::Read), std::nullopt);
  EXPECT_NE(pty.sentSoFar().find("The game"), std::string::npos);
  ASSERT_EQ(write(pty.terminalSide(), "k", 1), 1);
  EXPECT_EQ(terminal.readKey(2'000'000, WaitKind::Read), std::optional<std::string>("k"));
}

// Opened for the game: until the first wait has ended, by a key or by its time, the terminal's
// own screen stays (nothing is sent); a key typed then is read all the same, and the next present
// takes the full screen.
TEST(CursesTerminal, TheTerminalsOwnScreenStaysThroughTheFirstWait) {
  struct Ending {
    std::string typed;
    std::optional<std::string> key;
  };
  const Ending endings[] = {{"\x1b[19~", keys::kF8}, {"", std::nullopt}};  // F8 as xterm sends it
  for (const Ending& ending : endings) {
    setenv("TERM", "xterm-256color", 1);
    PseudoTerminal pty(80, 43);
    CursesTerminal terminal(pty.in(), pty.out(), CursesTerminal::Opening::AfterTheFirstWait);
    ScreenGrid grid(80, 43);
    writeText(grid, 1, 1, "Hello");
    terminal.present(grid, 1, 1, false);
    EXPECT_EQ(pty.sentSoFar(), "");
    const auto length = static_cast<ssize_t>(ending.typed.size());
    ASSERT_EQ(write(pty.terminalSide(), ending.typed.data(), ending.typed.size()), length);
    const std::int64_t wait = ending.key ? 7'000'000 : 20'000;
    EXPECT_EQ(terminal.readKey(wait, WaitKind::Pause), ending.key);
    EXPECT_EQ(pty.sentSoFar(), "") << "the full screen taken before the next present";
    terminal.present(grid, 1, 1, false);
    const std::string sent = pty.sentSoFar();
    EXPECT_NE(sent.find("\x1b[?1049h"), std::string::npos) << "no alternate screen";
    EXPECT_NE(sent.find("Hello"), std::string::npos);
  }
}

// A terminal that cannot move the cursor, or an unknown one, is refused with a message naming
// the reason, before anything is sent to it.
TEST(CursesTerminal, RefusesATerminalThatCannotMoveTheCursor) {
  for (const char* term : {"dumb", "no-such-terminal-type"}) {
    setenv("TERM", term, 1);
    PseudoTerminal pty(80, 43);
    try {
      CursesTerminal terminal(pty.in(), pty.out());
      ADD_FAILURE() << term << " was taken";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(std::string("'") + term + "'"), std::string::npos) << message;
      if (std::string(term) == "dumb") {
        EXPECT_NE(message.find("cup"), std::string::npos) << message;
      }
    }
    EXPECT_EQ(pty.sentSoFar(), "") << term;
  }
}

// The game's sixteen colours in their own tones where the terminal has 256 colours (brown as
// brown: index 130), the ANSI colours where it has eight (brown is ANSI yellow there).
TEST(CursesTerminal, ColoursInTrueTonesWhereTheTerminalHas256) {
  const int kTones[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  setenv("TERM", "xterm-256color", 1);
  PseudoTerminal pty(80, 43);
  CursesTerminal terminal(pty.in(), pty.out());
  drain(pty);
  ScreenGrid grid(80, 43);
  for (int colour = 1; colour < 16; ++colour) {
    grid.at(1, 2 * colour) = Cell{'Z', static_cast<std::uint8_t>(colour), 0};
    grid.at(3, 2 * colour) = Cell{'Z', 0, static_cast<std::uint8_t>(colour & 7)};
  }
  terminal.present(grid, 1, 1, false);
  const std::string sent = pty.sentSoFar();
  for (int colour = 1; colour < 16; ++colour) {
    const std::string foreground = "\x1b[38;5;" + std::to_string(kTones[colour]) + "m";
    EXPECT_NE(sent.find(foreground), std::string::npos) << "colour " << colour;
    if (colour < 8) {
      const std::string background = "\x1b[48;5;" + std::to_string(kTones[colour]) + "m";
      EXPECT_NE(sent.find(background), std::string::npos) << "background " << colour;
    }
  }
}

TEST(CursesTerminal, BrownIsAnsiYellowWhereTheTerminalHasEightColours) {
  setenv("TERM", "xterm", 1);
  PseudoTerminal pty(80, 43);
  CursesTerminal terminal(pty.in(), pty.out());
  drain(pty);
  ScreenGrid grid(80, 43);
  grid.at(1, 1) = Cell{'Z', 6, 0};
  terminal.present(grid, 1, 1, false);
  const std::string sent = pty.sentSoFar();
  EXPECT_NE(sent.find("\x1b[33m"), std::string::npos);
  EXPECT_EQ(sent.find("38;5;"), std::string::npos);
}

}  // namespace
}  // namespace bourse
