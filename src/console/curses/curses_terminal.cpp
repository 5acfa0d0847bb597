// The real terminal on ncursesw.
//
// The grid is shown only when the console presents it (just before it waits), and only the
// cells that changed since the last present are touched; ncurses then sends only what differs.
// Keys come back in the form pollKey gives them.  The terminal is given back on every way out.
#include "console/curses/curses_terminal.hpp"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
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

#include "console/key_decoder.hpp"
#include "console/keys.hpp"

namespace bourse {

namespace {

// --- Giving the terminal back --------------------------------------------------------------

// True while curses owns the terminal.  Read by the signal handlers.
volatile std::sig_atomic_t gCursesActive = 0;

void restoreTerminal() {
  if (gCursesActive) {
    gCursesActive = 0;
    endwin();
  }
}

// The signals that end the program: the terminal is restored, then the signal is raised again
// with its default action, so the program ends as it would have without us (and the shell sees
// the signal as the cause).
constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};
struct sigaction gPreviousActions[sizeof kFatalSignals / sizeof kFatalSignals[0]];
std::terminate_handler gPreviousTerminate = nullptr;

extern "C" void onFatalSignal(int signalNumber) {
  restoreTerminal();
  std::signal(signalNumber, SIG_DFL);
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

void installExitHandlers() {
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(kFatalSignals[i], &action, &gPreviousActions[i]);
  }
  gPreviousTerminate = std::set_terminate(onTerminate);
}

void removeExitHandlers() {
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    sigaction(kFatalSignals[i], &gPreviousActions[i], nullptr);
  }
  std::set_terminate(gPreviousTerminate);
}

// --- Colours and characters -------------------------------------------------------------------

// The classic text palette runs black, blue, green, cyan, red, magenta, brown, white; curses
// numbers the same colours in the ANSI order.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

enum class ColourKind {
  None,     // a monochrome terminal: reverse video for coloured backgrounds
  Eight,    // eight colours: the bright foregrounds bold
  Sixteen,  // sixteen colours: the bright foregrounds as colours 8 to 15
};

// The plain-ASCII stand-in for a code-page-437 character outside UTF-8 locales.
char asciiFallback(std::uint8_t character) {
  switch (character) {
    case 201:
    case 187:
    case 200:
    case 188:
      return '+';
    case 205:
      return '=';
    case 186:
    case 179:
      return '|';
    case 196:
      return '-';
    case 219:
    case 176:
    case 177:
    case 178:
    case 254:
      return '#';
    case 250:
      return '.';
    default:
      break;
  }
  if (character >= 32 && character <= 126) return static_cast<char>(character);
  return '?';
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
    default:
      return {};
  }
}

// The terminal went away under the program (the window was closed, the connection dropped)
// without the hang-up signal reaching it: it ends as that signal would have ended it.  Should
// the signal be ignored, the program still ends, through an error.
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
  ColourKind colours = ColourKind::None;
  KeyDecoder decoder;
  std::deque<std::string> keys;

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

  Impl(std::FILE* input, std::FILE* output) : in(input), out(output) {
    std::setlocale(LC_ALL, "");
    utf8 = localeIsUtf8();
    // newterm rather than initscr: initscr ends the program itself when the terminal is unknown.
    screen = newterm(nullptr, out, in);
    if (screen == nullptr) {
      const char* name = std::getenv("TERM");
      throw std::runtime_error(std::string("cannot use the terminal '") +
                               (name != nullptr ? name : "") + "' (is TERM set?)");
    }
    gCursesActive = 1;
    installExitHandlers();
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    curs_set(0);
    if (has_colors()) {
      start_color();
      if (COLORS >= 16 && COLOR_PAIRS >= 128) {
        colours = ColourKind::Sixteen;
      } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        colours = ColourKind::Eight;
      }
      // Pair 0 is black on black like every other pair: pair = foreground x 8 + background.
      if (colours != ColourKind::None) assume_default_colors(COLOR_BLACK, COLOR_BLACK);
      const int foregrounds = colours == ColourKind::Sixteen ? 16 : 8;
      for (int fg = 0; colours != ColourKind::None && fg < foregrounds; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
          if (fg == 0 && bg == 0) continue;
          const short curses = static_cast<short>(kCursesColour[fg & 7] + (fg & 8));
          init_pair(static_cast<short>(fg * 8 + bg), curses, kCursesColour[bg]);
        }
      }
    }
    if (COLS < kLargestColumns || LINES < kLargestRows) requestResize();
  }

  ~Impl() {
    restoreTerminal();
    removeExitHandlers();
    delscreen(screen);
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
        *pair = static_cast<short>(fg * 8 + bg);
        break;
      case ColourKind::Eight:
        *pair = static_cast<short>((fg & 7) * 8 + bg);
        if ((fg & 8) != 0) *attributes |= A_BOLD;
        break;
      case ColourKind::None:
        if (bg != 0) *attributes |= A_REVERSE;
        if ((fg & 8) != 0) *attributes |= A_BOLD;
        break;
    }
  }

  void drawCell(int row, int column, const Cell& cell) {
    attr_t attributes;
    short pair;
    cellStyle(cell, &attributes, &pair);
    wchar_t text[2] = {
        utf8 ? unicodeOf(cell.character) : static_cast<wchar_t>(asciiFallback(cell.character)),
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

  // True when the terminal has hung up: no key can ever come, and every read fails at once (the
  // wait would turn into a busy loop).
  bool inputGone() const {
    pollfd input{fileno(in), POLLIN, 0};
    return poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  }

  void take(std::vector<std::string> decoded) {
    for (std::string& key : decoded) keys.push_back(std::move(key));
  }
};

CursesTerminal::CursesTerminal() : CursesTerminal(stdin, stdout) {}

CursesTerminal::CursesTerminal(std::FILE* in, std::FILE* out)
    : impl_(std::make_unique<Impl>(in, out)) {}

CursesTerminal::~CursesTerminal() = default;

void CursesTerminal::present(const ScreenGrid& grid, int cursorRow, int cursorColumn,
                             bool cursorVisible) {
  impl_->wanted = grid;
  impl_->haveGrid = true;
  impl_->cursorRow = cursorRow;
  impl_->cursorColumn = cursorColumn;
  impl_->cursorVisible = cursorVisible;
  impl_->show();
}

void CursesTerminal::dropTypedAhead() {
  // The keys already decoded, the bytes the decoder holds and what curses has buffered.
  Impl& t = *impl_;
  t.keys.clear();
  (void)t.decoder.flush();
  flushinp();
}

std::optional<std::string> CursesTerminal::readKey(std::int64_t timeoutMicros, WaitKind) {
  Impl& t = *impl_;
  const std::int64_t start = nowMicros();
  for (;;) {
    if (!t.keys.empty()) {
      std::string key = std::move(t.keys.front());
      t.keys.pop_front();
      return key;
    }
    // Wait for the next byte, but no longer than the call allows or a held Escape may wait.
    const std::int64_t now = nowMicros();
    std::int64_t wait =
        timeoutMicros < 0 ? -1 : std::max<std::int64_t>(0, start + timeoutMicros - now);
    if (std::optional<std::int64_t> due = t.decoder.deadline()) {
      const std::int64_t untilDue = std::max<std::int64_t>(0, *due - now);
      wait = wait < 0 ? untilDue : std::min(wait, untilDue);
    }
    constexpr std::int64_t kLongestWaitMillis = 3'600'000;  // waits longer than this go round again
    timeout(wait < 0 ? -1 : static_cast<int>(std::min(kLongestWaitMillis, (wait + 999) / 1000)));
    wint_t character = 0;
    const int result = get_wch(&character);
    const std::int64_t after = nowMicros();
    if (result == ERR) {
      if (t.inputGone()) endOnHangUp();
      t.take(t.decoder.expire(after));
      if (t.keys.empty() && timeoutMicros >= 0 && after - start >= timeoutMicros) {
        return std::nullopt;
      }
      continue;
    }
    if (result == KEY_CODE_YES) {
      if (character == KEY_RESIZE) {
        // The window changed: the notice, or the screen again the moment it fits.
        t.shownValid = false;
        t.show();
        continue;
      }
      std::string key = keyOfCursesCode(static_cast<int>(character));
      if (key.empty()) continue;  // a key the game has no use for
      t.take(t.decoder.flush());
      t.keys.push_back(std::move(key));
      continue;
    }
    if (character < 128) {
      t.take(t.decoder.feed(static_cast<int>(character), after));
    } else {
      // A character outside ASCII has no place in the game's code page: it comes as one key
      // that no prompt accepts.
      t.take(t.decoder.flush());
      t.keys.emplace_back(1, static_cast<char>(character < 256 ? character : 255));
    }
  }
}

}  // namespace bourse
