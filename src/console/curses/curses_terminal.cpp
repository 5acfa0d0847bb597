// The real terminal on ncursesw.
//
// The grid is shown only when the console presents it (just before it waits), and only the
// cells that changed since the last present are touched; ncurses then sends only what differs.
// Keys are read as bytes and decoded by the KeyDecoder (the function keys that terminfo names
// curses decodes itself), in the form pollKey gives them.  The terminal is given back on every
// way out.
#include "console/curses/curses_terminal.hpp"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <stdexcept>
#include <string>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#include "console/curses/monochrome.hpp"
#include "console/curses/terminal_type.hpp"
#include "console/key_decoder.hpp"
#include "console/keys.hpp"

namespace bourse {

namespace {

// --- Giving the terminal back --------------------------------------------------------------

// What there is to give back, read by the signal handlers: nothing, the terminal modes (keys
// are read without echo while the terminal's own screen stays on view), or the full screen too.
enum TakenOver : int { kNothing = 0, kModes = 1, kFullScreen = 2 };
volatile std::sig_atomic_t gTaken = kNothing;

// The terminal modes as the program found them, and the bytes that leave the full screen
// (attributes off, cursor shown, keypad off, the terminal's own screen back), worked out before
// they are needed: a signal handler may only write them and set the modes.
termios gFoundModes{};
int gModesFd = -1;
int gScreenFd = -1;
char gLeaveFullScreen[256];
std::size_t gLeaveFullScreenLength = 0;

// The normal way back: curses leaves the full screen itself (and sets the modes it found).
void restoreTerminal() {
  const int taken = gTaken;
  gTaken = kNothing;
  if (taken == kFullScreen) {
    endwin();
  } else if (taken == kModes) {
    tcsetattr(gModesFd, TCSADRAIN, &gFoundModes);
  }
}

// Every signal whose default action ends the program: the terminal is given back, then the
// signal is raised again with its default action, so the program ends as it would have without
// us (the shell sees the signal as the cause, and a core is dumped where one would be).  Only
// what is safe in a signal handler is done here.  Ctrl-Z and window changes are curses' own.
constexpr int kFatalSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
// Whether each signal number got our handler, and what it had before.
struct sigaction gPreviousActions[NSIG];
bool gHandled[NSIG];
std::terminate_handler gPreviousTerminate = nullptr;

extern "C" void onFatalSignal(int signalNumber) {
  const int saved = errno;
  const int taken = gTaken;
  gTaken = kNothing;
  if (taken == kFullScreen && gLeaveFullScreenLength > 0) {
    [[maybe_unused]] const ssize_t written =
        write(gScreenFd, gLeaveFullScreen, gLeaveFullScreenLength);
  }
  if (taken != kNothing) tcsetattr(gModesFd, TCSANOW, &gFoundModes);
  errno = saved;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signalNumber, &fallback, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signalNumber);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signalNumber);
}

void onTerminate() {
  restoreTerminal();
  if (gPreviousTerminate != nullptr) gPreviousTerminate();
  std::abort();
}

// A signal that already has a disposition of its own keeps it: ignored (HUP under nohup, say)
// stays ignored, and a handler someone else set (a sanitizer's) stays theirs.
void handleSignal(int signalNumber) {
  if (signalNumber <= 0 || signalNumber >= NSIG || gHandled[signalNumber]) return;
  struct sigaction previous {};
  if (sigaction(signalNumber, nullptr, &previous) != 0) return;
  if ((previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = onFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  if (sigaction(signalNumber, &action, &gPreviousActions[signalNumber]) == 0) {
    gHandled[signalNumber] = true;
  }
}

// The modes keys are read in while the terminal's own screen stays on view.  A shell that takes
// the terminal back on Ctrl-Z does not give them back on fg, so they are set again on resuming
// (in full-screen mode curses does this itself).
termios gOpeningModes{};
struct sigaction gPreviousContinue {};

extern "C" void onContinue(int) {
  const int saved = errno;
  if (gTaken == kModes) tcsetattr(gModesFd, TCSANOW, &gOpeningModes);
  errno = saved;
}

void installExitHandlers() {
  struct sigaction resume {};
  resume.sa_handler = onContinue;
  sigemptyset(&resume.sa_mask);
  resume.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &resume, &gPreviousContinue);
  for (const int signalNumber : kFatalSignals) handleSignal(signalNumber);
#ifdef SIGRTMIN
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
    handleSignal(signalNumber);
  }
#endif
  gPreviousTerminate = std::set_terminate(onTerminate);
}

void removeExitHandlers() {
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
    if (!gHandled[signalNumber]) continue;
    sigaction(signalNumber, &gPreviousActions[signalNumber], nullptr);
    gHandled[signalNumber] = false;
  }
  sigaction(SIGCONT, &gPreviousContinue, nullptr);
  std::set_terminate(gPreviousTerminate);
}

// Appends a terminfo string of the terminal curses runs on to the bytes that leave the full
// screen (nothing when the terminal lacks it).
void appendLeaving(const char* capability) {
  const char* text = tigetstr(const_cast<char*>(capability));
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return;
  const std::size_t length = std::strlen(text);
  if (gLeaveFullScreenLength + length > sizeof gLeaveFullScreen) return;
  std::memcpy(gLeaveFullScreen + gLeaveFullScreenLength, text, length);
  gLeaveFullScreenLength += length;
}

void workOutLeavingBytes() {
  gLeaveFullScreenLength = 0;
  for (const char* capability : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) appendLeaving(capability);
}

// --- Colours and characters -------------------------------------------------------------------

// The classic text palette runs black, blue, green, cyan, red, magenta, brown, white; curses
// numbers the same colours in the ANSI order.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

enum class ColourKind {
  None,       // a monochrome terminal: reverse video for coloured backgrounds
  Eight,      // eight colours: the bright foregrounds bold
  Sixteen,    // sixteen colours: the bright foregrounds as colours 8 to 15
  TrueTones,  // 256 colours: each of the sixteen in its own tone, brown as brown
};

// The sixteen colours as the game means them (the text-mode palette: the dark ones at two
// thirds, the bright ones at full, brown with its green at one third), as red, green, blue.
struct Tone {
  int red, green, blue;
};
constexpr Tone kTones[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// The 256-colour index nearest to a tone: the 6x6x6 cube (16 to 231) or the grey ramp (232 to
// 255).  The first sixteen indices are left out: each terminal shows them as it likes.
int nearest256(const Tone& tone) {
  static constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};
  const auto square = [](int d) { return d * d; };
  const auto distance = [&](int r, int g, int b) {
    return square(r - tone.red) + square(g - tone.green) + square(b - tone.blue);
  };
  int best = 16;
  int bestDistance = distance(0, 0, 0);
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        const int d = distance(kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
        if (d < bestDistance) {
          best = 16 + 36 * r + 6 * g + b;
          bestDistance = d;
        }
      }
    }
  }
  for (int step = 0; step < 24; ++step) {
    const int grey = 8 + 10 * step;
    if (const int d = distance(grey, grey, grey); d < bestDistance) {
      best = 232 + step;
      bestDistance = d;
    }
  }
  return best;
}

// The terminal's colour number for a game colour 0 to 15 (a background is 0 to 7).
short terminalColour(ColourKind kind, int colour) {
  if (kind == ColourKind::TrueTones) return static_cast<short>(nearest256(kTones[colour & 15]));
  return static_cast<short>(kCursesColour[colour & 7] + (colour & 8));
}

// The Unicode character for a code-page-437 character (decoded from its UTF-8 form).
wchar_t unicodeOf(std::uint8_t character) {
  const std::string utf8 = cp437ToUtf8(character);
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]) & 0x3Fu; };
  const auto lead = static_cast<unsigned char>(utf8[0]);
  if (lead < 0x80) return static_cast<wchar_t>(lead);
  if (lead < 0xE0 && utf8.size() >= 2) return static_cast<wchar_t>(((lead & 0x1Fu) << 6) | byte(1));
  if (utf8.size() >= 3) {
    return static_cast<wchar_t>(((lead & 0x0Fu) << 12) | (byte(1) << 6) | byte(2));
  }
  return L'?';
}

bool localeIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr) return false;
  std::string name(codeset);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name == "UTF-8" || name == "UTF8";
}

std::int64_t nowMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// The key for a code curses decoded itself, or "" for one the game has no use for.
std::string keyOfCursesCode(int code) {
  for (int n = 1; n <= 10; ++n) {
    if (code == KEY_F(n)) return keys::functionKey(n);
  }
  if (code == KEY_F(11)) return keys::kF11;
  if (code == KEY_F(12)) return keys::kF12;
  switch (code) {
    case KEY_ENTER:
      return keys::kEnter;
    case KEY_BACKSPACE:
      return keys::kBackspace;
    case KEY_UP:
      return keys::kUp;
    case KEY_DOWN:
      return keys::kDown;
    case KEY_LEFT:
      return keys::kLeft;
    case KEY_RIGHT:
      return keys::kRight;
    case KEY_PPAGE:
      return keys::kPageUp;
    case KEY_NPAGE:
      return keys::kPageDown;
    default:
      return {};
  }
}

// The terminal went away under the program (the window was closed, the connection dropped, the
// input ended) without the hang-up signal reaching it: it ends as that signal would have ended
// it.  Should the signal be ignored, the program still ends, through an error.
[[noreturn]] void endOnHangUp() {
  raise(SIGHUP);
  restoreTerminal();
  throw std::runtime_error("the terminal has gone away");
}

// The largest screen the game draws; a smaller window is asked once to grow to it.
constexpr int kLargestColumns = 80;
constexpr int kLargestRows = 43;

}  // namespace

struct CursesTerminal::Impl {
  std::FILE* in;
  std::FILE* out;
  SCREEN* screen = nullptr;
  bool utf8 = false;
  bool colourWanted = true;
  ColourKind colours = ColourKind::None;
  KeyDecoder decoder;
  std::deque<std::string> keys;
  // True until the first wait has ended, when the terminal's own screen stays on view.
  bool openingWait = false;

  // The grid last handed over, and what of it the window shows.
  ScreenGrid wanted{80, 43};
  bool haveGrid = false;
  ScreenGrid shown{80, 43};
  bool shownValid = false;  // false: the next present redraws every cell
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;
  int topRow = 0;  // the window position of the grid's row 1 and column 1
  int leftColumn = 0;
  bool showingNotice = false;
  bool resizeRequested = false;

  Impl(std::FILE* input, std::FILE* output, Opening opening, Colours colourChoice,
       const std::string& openingLine)
      : in(input),
        out(output),
        utf8((std::setlocale(LC_ALL, ""), localeIsUtf8())),
        colourWanted(colourChoice == Colours::WhereTheTerminalHasThem),
        decoder(utf8 ? KeyDecoder::Encoding::Utf8 : KeyDecoder::Encoding::SingleBytes) {
    curses::checkTerminalType(fileno(out));
    // The modes belong to the terminal, reached through either stream (the game refuses to
    // start unless both are the terminal; a measurement may read keys from elsewhere).
    gScreenFd = fileno(out);
    gModesFd = fileno(in);
    if (tcgetattr(gModesFd, &gFoundModes) != 0) {
      gModesFd = fileno(out);
      if (tcgetattr(gModesFd, &gFoundModes) != 0) throw std::runtime_error("no terminal to use");
    }
    installExitHandlers();
    try {
      begin(opening, openingLine);
    } catch (...) {
      restoreTerminal();
      removeExitHandlers();
      throw;
    }
  }

  void begin(Opening opening, const std::string& openingLine) {
    if (opening == Opening::AfterTheFirstWait) {
      writeOpeningLine(openingLine);
      // Keys come unbuffered and unechoed while the terminal's own screen stays on view.
      gOpeningModes = gFoundModes;
      gOpeningModes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
      gOpeningModes.c_cc[VMIN] = 1;
      gOpeningModes.c_cc[VTIME] = 0;
      gTaken = kModes;
      tcsetattr(gModesFd, TCSADRAIN, &gOpeningModes);
      openingWait = true;
    } else {
      takeFullScreen();
    }
  }

  // The line and its line end, at the cursor of the terminal's own screen; only printable ASCII
  // is sent, so the text can never be a control sequence.
  void writeOpeningLine(const std::string& line) {
    if (line.empty()) return;
    std::string text;
    for (char c : line) {
      if (c >= 32 && c < 127) text += c;
    }
    text += "\r\n";
    std::fflush(out);
    [[maybe_unused]] const ssize_t written = write(fileno(out), text.data(), text.size());
  }

  ~Impl() {
    restoreTerminal();
    removeExitHandlers();
    if (screen != nullptr) delscreen(screen);
  }

  // Full-screen mode: curses takes the terminal over from the modes the program found.
  void takeFullScreen() {
    if (gTaken == kModes) tcsetattr(gModesFd, TCSADRAIN, &gFoundModes);
    // newterm rather than initscr: initscr ends the program itself when the terminal is unknown.
    screen = newterm(nullptr, out, in);
    if (screen == nullptr) {
      gTaken = kNothing;
      curses::refuseUnknownTerminal();
    }
    workOutLeavingBytes();
    gTaken = kFullScreen;
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    curs_set(0);
    if (colourWanted && has_colors()) {
      start_color();
      if (COLORS >= 256 && COLOR_PAIRS >= 128) {
        colours = ColourKind::TrueTones;
      } else if (COLORS >= 16 && COLOR_PAIRS >= 128) {
        colours = ColourKind::Sixteen;
      } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        colours = ColourKind::Eight;
      }
      // Pair 0 is black on black like every other pair: pair = foreground x 8 + background.
      if (colours != ColourKind::None) assume_default_colors(COLOR_BLACK, COLOR_BLACK);
      const int foregrounds = colours == ColourKind::Eight ? 8 : 16;
      for (int fg = 0; colours != ColourKind::None && fg < foregrounds; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
          if (fg == 0 && bg == 0) continue;
          init_pair(static_cast<short>(fg * 8 + bg), terminalColour(colours, fg),
                    terminalColour(colours, bg));
        }
      }
    }
    if (COLS < kLargestColumns || LINES < kLargestRows) requestResize();
  }

  // Asks the terminal, once, to grow to the game's largest screen (terminals that allow it do;
  // the others ignore the request and the notice below asks the player instead).
  void requestResize() {
    if (resizeRequested) return;
    resizeRequested = true;
    char request[32];
    std::snprintf(request, sizeof request, "\x1b[8;%d;%dt", kLargestRows, kLargestColumns);
    std::fflush(out);
    [[maybe_unused]] const ssize_t written = write(fileno(out), request, std::strlen(request));
  }

  bool fits() const { return COLS >= wanted.columns() && LINES >= wanted.rows(); }

  // The attributes and colour pair of a cell.
  void cellStyle(const Cell& cell, attr_t* attributes, short* pair) const {
    const int fg = cell.foreground & 15;
    const int bg = cell.background & 7;
    *attributes = (cell.foreground & 16) != 0 ? A_BLINK : A_NORMAL;
    *pair = 0;
    switch (colours) {
      case ColourKind::Sixteen:
      case ColourKind::TrueTones:
        *pair = static_cast<short>(fg * 8 + bg);
        break;
      case ColourKind::Eight:
        *pair = static_cast<short>((fg & 7) * 8 + bg);
        if ((fg & 8) != 0) *attributes |= A_BOLD;
        break;
      case ColourKind::None: {
        const curses::MonochromeStyle style = curses::monochromeStyle(cell);
        if (style.reverse) *attributes |= A_REVERSE;
        if (style.bold) *attributes |= A_BOLD;
        if (style.underline) *attributes |= A_UNDERLINE;
        break;
      }
    }
  }

  void drawCell(int row, int column, const Cell& cell) {
    attr_t attributes;
    short pair;
    cellStyle(cell, &attributes, &pair);
    // Text in its own background colour is not seen in colour, nor without.
    const bool unseen = colours == ColourKind::None && curses::monochromeStyle(cell).hidden;
    wchar_t text[2] = {unseen ? L' '
                       : utf8 ? unicodeOf(cell.character)
                              : static_cast<wchar_t>(cp437ToAscii(cell.character)),
                       L'\0'};
    cchar_t wide;
    setcchar(&wide, text, attributes, pair, nullptr);
    mvadd_wch(topRow + row - 1, leftColumn + column - 1, &wide);
  }

  // Writes a sentence from the given row on, broken between words where the window is narrower
  // than it, as far as the window goes; returns the row after it.
  static int writeWrapped(int row, const std::string& sentence) {
    const std::size_t width = static_cast<std::size_t>(std::max(COLS, 1));
    std::size_t start = 0;
    while (start < sentence.size() && row < LINES) {
      std::size_t end = sentence.size();
      if (end - start > width) {
        end = sentence.rfind(' ', start + width);
        if (end == std::string::npos || end <= start) end = start + width;
      }
      mvaddnstr(row, 0, sentence.c_str() + start, static_cast<int>(end - start));
      ++row;
      start = end;
      while (start < sentence.size() && sentence[start] == ' ') ++start;
    }
    return row;
  }

  // While the window is smaller than the screen needs: a plain notice of both sizes, one sentence
  // to a line, so that even a narrow window shows both sizes whole.
  void drawNotice() {
    requestResize();
    showingNotice = true;
    shownValid = false;
    attrset(A_NORMAL);
    bkgdset(' ' | COLOR_PAIR(colours == ColourKind::None ? 0 : 7 * 8));
    erase();
    char needed[96];
    std::snprintf(needed, sizeof needed, "Bourse needs a window of %d x %d characters.",
                  wanted.columns(), wanted.rows());
    char now[64];
    std::snprintf(now, sizeof now, "This window is %d x %d.", COLS, LINES);
    int row = writeWrapped(0, needed);
    row = writeWrapped(row, now);
    writeWrapped(row, "Please make it larger.");
    curs_set(0);
    refresh();
  }

  // Shows the wanted grid, touching only the cells that changed since the last present.
  void show() {
    if (!haveGrid) return;
    if (!fits()) {
      drawNotice();
      return;
    }
    const int top = (LINES - wanted.rows()) / 2;
    const int left = (COLS - wanted.columns()) / 2;
    const bool redrawAll = !shownValid || showingNotice || top != topRow || left != leftColumn ||
                           shown.columns() != wanted.columns() || shown.rows() != wanted.rows();
    if (redrawAll) {
      topRow = top;
      leftColumn = left;
      bkgdset(' ' | COLOR_PAIR(0));
      erase();
    }
    showingNotice = false;
    for (int row = 1; row <= wanted.rows(); ++row) {
      for (int column = 1; column <= wanted.columns(); ++column) {
        const Cell& cell = wanted.at(row, column);
        if (redrawAll || !(cell == shown.at(row, column))) drawCell(row, column, cell);
      }
    }
    shown = wanted;
    shownValid = true;
    const int row = std::clamp(cursorRow, 1, wanted.rows());
    const int column = std::clamp(cursorColumn, 1, wanted.columns());
    move(topRow + row - 1, leftColumn + column - 1);
    curs_set(cursorVisible ? 1 : 0);
    refresh();
  }

  // True when no key can ever come: the terminal hung up, or the input is at its end (a file or
  // /dev/null reads as ready and gives nothing).  Called after a read failed; the wait would
  // otherwise turn into a busy loop.
  bool inputGone() const {
    pollfd input{fileno(in), POLLIN, 0};
    if (poll(&input, 1, 0) <= 0) return false;
    if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return true;
    int waiting = 0;
    return (input.revents & POLLIN) != 0 &&
           (ioctl(fileno(in), FIONREAD, &waiting) != 0 || waiting == 0);
  }

  void take(std::vector<std::string> decoded) {
    for (std::string& key : decoded) keys.push_back(std::move(key));
  }

  // How long a read may wait: no longer than the call allows (negative: without limit) or the
  // bytes the decoder holds may wait.
  std::int64_t waitMicros(std::int64_t start, std::int64_t timeoutMicros) const {
    const std::int64_t now = nowMicros();
    std::int64_t wait =
        timeoutMicros < 0 ? -1 : std::max<std::int64_t>(0, start + timeoutMicros - now);
    if (std::optional<std::int64_t> due = decoder.deadline()) {
      const std::int64_t untilDue = std::max<std::int64_t>(0, *due - now);
      wait = wait < 0 ? untilDue : std::min(wait, untilDue);
    }
    return wait;
  }

  // Reads what came before the full screen was taken: bytes straight from the input, through the
  // decoder.  Returns true when the wait ran out.
  bool readBytes(std::int64_t start, std::int64_t timeoutMicros) {
    constexpr std::int64_t kLongestWaitMillis = 3'600'000;
    const std::int64_t wait = waitMicros(start, timeoutMicros);
    pollfd input{fileno(in), POLLIN, 0};
    const int ready =
        poll(&input, 1,
             wait < 0 ? -1 : static_cast<int>(std::min(kLongestWaitMillis, (wait + 999) / 1000)));
    const std::int64_t after = nowMicros();
    if (ready > 0) {
      unsigned char bytes[64];
      const ssize_t got = read(fileno(in), bytes, sizeof bytes);
      if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) endOnHangUp();
      for (ssize_t i = 0; i < got; ++i) take(decoder.feed(bytes[i], after));
      return false;
    }
    take(decoder.expire(after));
    return timeoutMicros >= 0 && after - start >= timeoutMicros;
  }

  // Reads one byte or key through curses.  Returns true when the wait ran out.
  bool readThroughCurses(std::int64_t start, std::int64_t timeoutMicros) {
    constexpr std::int64_t kLongestWaitMillis = 3'600'000;  // waits longer than this go round again
    const std::int64_t wait = waitMicros(start, timeoutMicros);
    const int waitMillis =
        wait < 0 ? -1 : static_cast<int>(std::min(kLongestWaitMillis, (wait + 999) / 1000));
    timeout(waitMillis);
    const std::int64_t before = nowMicros();
    const int code = getch();
    const std::int64_t after = nowMicros();
    if (code == ERR) {
      // A read that fails before its time is up may mean the input has gone.
      const bool early =
          waitMillis < 0 || after - before < static_cast<std::int64_t>(waitMillis) * 1000;
      if (early && inputGone()) endOnHangUp();
      take(decoder.expire(after));
      return timeoutMicros >= 0 && after - start >= timeoutMicros;
    }
    if (code == KEY_RESIZE) {
      // The window changed: the notice, or the screen again the moment it fits.
      shownValid = false;
      show();
      return false;
    }
    if (showingNotice) {
      // Keys pressed while the notice stands are not kept for the game: the player cannot see
      // what they would answer.  Only a window large enough ends the notice.
      decoder.discardHeld();
      return false;
    }
    if (code >= KEY_MIN) {
      std::string key = keyOfCursesCode(code);
      if (key.empty()) return false;  // a key the game has no use for
      take(decoder.flush());
      keys.push_back(std::move(key));
      return false;
    }
    take(decoder.feed(code & 0xFF, after));
    return false;
  }
};

CursesTerminal::CursesTerminal(Opening opening, Colours colours, const std::string& openingLine)
    : CursesTerminal(stdin, stdout, opening, colours, openingLine) {}

CursesTerminal::CursesTerminal(std::FILE* in, std::FILE* out, Opening opening, Colours colours,
                               const std::string& openingLine)
    : impl_(std::make_unique<Impl>(in, out, opening, colours, openingLine)) {}

CursesTerminal::~CursesTerminal() = default;

void CursesTerminal::present(const ScreenGrid& grid, int cursorRow, int cursorColumn,
                             bool cursorVisible) {
  Impl& t = *impl_;
  t.wanted = grid;
  t.haveGrid = true;
  t.cursorRow = cursorRow;
  t.cursorColumn = cursorColumn;
  t.cursorVisible = cursorVisible;
  if (t.openingWait) return;  // the terminal's own screen stays until the first wait ends
  if (t.screen == nullptr) t.takeFullScreen();
  t.show();
}

void CursesTerminal::dropTypedAhead() {
  // What the terminal has buffered (before curses starts, straight from the terminal), the bytes
  // the decoder holds and the keys decoded but not handed out.
  Impl& t = *impl_;
  if (t.screen != nullptr) {
    flushinp();
  } else {
    tcflush(fileno(t.in), TCIFLUSH);
  }
  t.decoder.discardHeld();
  t.keys.clear();
}

std::optional<std::string> CursesTerminal::readKey(std::int64_t timeoutMicros, WaitKind) {
  Impl& t = *impl_;
  const std::int64_t start = nowMicros();
  // The first wait ends with its key or its time; the next present takes the full screen.
  struct OpeningEnds {
    Impl& t;
    bool waits;
    ~OpeningEnds() {
      if (waits) t.openingWait = false;
    }
  } openingEnds{t, timeoutMicros != 0};
  for (;;) {
    if (!t.keys.empty()) {
      std::string key = std::move(t.keys.front());
      t.keys.pop_front();
      return key;
    }
    const bool ranOut = t.screen == nullptr ? t.readBytes(start, timeoutMicros)
                                            : t.readThroughCurses(start, timeoutMicros);
    if (ranOut && t.keys.empty()) return std::nullopt;
  }
}

}  // namespace bourse
