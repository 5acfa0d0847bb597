// A pseudo-terminal for running the curses terminal where a test can see both sides: the
// program's side (what the game reads keys from and draws on) and the terminal's side (the bytes
// sent, and the keys a player would type).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace bourse::test {

class PseudoTerminal {
 public:
  // A window of the given size.
  PseudoTerminal(int columns, int rows) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    const char* name = ptsname(master_);
    if (name == nullptr) throw std::runtime_error("no pseudo-terminal name");
    slave_ = open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0) throw std::runtime_error("cannot open the pseudo-terminal");
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);
    in_ = fdopen(dup(slave_), "r");
    out_ = fdopen(dup(slave_), "w");
  }
  ~PseudoTerminal() {
    if (in_ != nullptr) std::fclose(in_);
    if (out_ != nullptr) std::fclose(out_);
    close(slave_);
    closeTerminalSide();
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // The program's side, as streams for the curses terminal.
  std::FILE* in() const { return in_; }
  std::FILE* out() const { return out_; }
  int programSide() const { return slave_; }
  // The terminal's side.
  int terminalSide() const { return master_; }

  // Everything the program has sent to the terminal so far and not yet read.  A mark written on
  // the program's side after it shows where that ends (an application-program command, which
  // curses never sends).
  std::string sentSoFar() const {
    static constexpr char kEndMark[] = "\x1b_sent-so-far\x1b\\";
    const std::size_t markLength = std::strlen(kEndMark);
    if (write(slave_, kEndMark, markLength) != static_cast<ssize_t>(markLength)) {
      throw std::runtime_error("cannot write the end mark");
    }
    std::string received;
    char buffer[8192];
    while (received.size() < markLength ||
           received.compare(received.size() - markLength, markLength, kEndMark) != 0) {
      pollfd side{master_, POLLIN, 0};
      if (poll(&side, 1, 2000) <= 0) throw std::runtime_error("the end mark never came");
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) throw std::runtime_error("the terminal's side closed");
      received.append(buffer, static_cast<std::size_t>(got));
    }
    received.resize(received.size() - markLength);
    return received;
  }

  // The window takes a new size (the program learns of it by SIGWINCH, which the test raises).
  void resize(int columns, int rows) const {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);
  }

  // The window is closed: the program's side hangs up.
  void closeTerminalSide() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
};

}  // namespace bourse::test
