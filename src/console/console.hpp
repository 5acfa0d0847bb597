// The console every screen of the game is drawn through: a text screen of 80x43 or 40x25 cells,
// a cursor and colours, numbers in their plain form or through pictures, prompted line entry,
// single keys, function-key traps, timed pauses and the random source.
//
// Drawing only writes into the grid.  The grid is handed to the terminal just before the game
// waits for anything (a pause, a key, a line), so the terminal shows every step of an animation
// and nothing in between.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "console/keys.hpp"
#include "console/number_forms.hpp"
#include "console/numbers.hpp"
#include "console/random_source.hpp"
#include "console/screen_grid.hpp"
#include "console/terminal.hpp"

namespace bourse {

class Console {
 public:
  Console(Terminal& terminal, Clock& clock);

  // --- The screen -------------------------------------------------------------------------
  // 40x25 or 80x43; the screen is cleared and the cursor put at row 1, column 1.
  void setTextMode(int columns, int rows);
  int columns() const { return grid_.columns(); }
  int rows() const { return grid_.rows(); }
  // Every cell a blank in the current background colour; cursor to row 1, column 1.
  void clearScreen();
  // Either argument may be left out (std::nullopt) and keeps its value.
  void locate(std::optional<int> row, std::optional<int> column = std::nullopt);
  void setColor(std::optional<int> foreground, std::optional<int> background = std::nullopt);
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  // How often the whole screen has scrolled up since it was last cleared (a line written below
  // the last row, or a character past the last cell).
  int scrollCount() const { return scrolls_; }

  // Everything the screen shows, with the cursor and the colours, to be put back as it was
  // after something has been shown over it.
  struct SavedScreen {
    ScreenGrid grid;
    int row;
    int column;
    int foreground;
    int background;
  };
  SavedScreen saveScreen() const;
  void restoreScreen(const SavedScreen& saved);

  // Writes at the cursor, wrapping at the last column and scrolling below the last row.  With
  // the end-of-line flag the cursor then goes to column 1 of the next row.  The text is in
  // code page 437 (see screen_grid.hpp for the box characters).
  void printText(std::string_view text, bool endOfLine = false);
  // The plain number form (" 3 ", "-12.5 "), at the precision of the value's type.
  void printNumber(Number value, bool endOfLine = false);
  // Values through a picture such as "$#############,".  One value too wide for its field takes
  // the short form in the field's own width, so the "%" of the picture never reaches the screen.
  void printUsing(std::string_view picture, std::initializer_list<Number> values,
                  bool endOfLine = false);

  const ScreenGrid& grid() const { return grid_; }
  // A row as text (UTF-8 box characters), for tests and the headless runner.
  std::string rowText(int row) const { return grid_.rowText(row); }

  // --- Prompted entry -----------------------------------------------------------------------
  // Writes the prompt and "? ", reads a line (printable keys echoed up to the last column but
  // one, Backspace, Enter) and moves to the next row.  A bad entry is cleared, answered "Redo
  // from start" on the row below at the prompt's column, and asked again where it stood.  The
  // result is the value as the target variable holds it: rounded half to even for Integer, to
  // single for Single; it always fits the target.
  double inputNumber(std::string_view prompt, Precision target = Precision::Double);
  // The line without surrounding blanks; quotes let a text hold commas.
  std::string inputText(std::string_view prompt);

  // --- Keys -----------------------------------------------------------------------------------
  // The next key from the keyboard, or "" when none is waiting.  Returns at once.
  std::string pollKey();
  // Repeats pollKey until it gives a key and returns that key; waits without spinning, and key
  // handlers run between the polls as usual.
  std::string waitKey();
  // Waits, without spinning, until a key is waiting or a trap handler has run.  For loops that
  // poll keys and also watch a flag a handler sets (the main loop).
  void waitForInput();

  // Function-key traps: key numbers 1 to 10 are F1 to F10, 30 is F11, 31 is F12.  A press of a
  // key whose trap is on does not reach the keyboard; its handler runs at the next event poll.
  void onKey(int keyNumber, std::function<void()> handler);
  void keyTrapOn(int keyNumber);
  // Switches the trap off and forgets a pending press; the key then reaches the keyboard.
  void keyTrapOff(int keyNumber);
  bool keyTrapIsOn(int keyNumber) const;
  // Runs the handlers of pending keys.  Called at every key read, line entry and pause, before
  // and after it waits, so a handler runs as soon as the step in progress has ended.
  void pollEvents();
  // Forgets the keys typed before now, so that the wait that follows is ended only by a key
  // pressed while it lasts: a message the player must see is not passed by keys pressed ahead.
  void dropTypedAhead();
  // The key is read again: the next read takes it before anything typed (a key that ends one
  // screen and also begins the answer to the question after it).
  void putBackKey(std::string key) { typeAhead_.push_front(std::move(key)); }

  // --- Time -----------------------------------------------------------------------------------
  // Waits until the seconds have passed or a key is pressed; a key that ends the pause is
  // consumed.  True when a key ended it.  A trapped key (F8's quit question) does not end it:
  // its handler runs, and the pause then goes on, with whatever the handler put back on the
  // screen, for the time it had left when the key was pressed.
  bool pause(double seconds);
  // The wait of a refusal or a warning: a pause, after which every key typed while it was shown
  // is dropped (dropTypedAhead), so the question asked again, or the dialogue that follows,
  // starts with nothing typed.  True when a key ended it.
  bool refusalPause(double seconds);
  // Seconds since midnight, with hundredths, in single precision.
  float timeOfDay();
  // The monotonic clock in microseconds.
  std::int64_t monotonicMicros() { return clock_.monotonicMicros(); }
  // The monotonic clock read from inside a busy search against a deadline (see Clock); the
  // screen drawn so far is presented first when it has not been.
  std::int64_t busyClockMicros();

  // --- Random source --------------------------------------------------------------------------
  void randomize(double seed) { random_.randomize(seed); }
  float random() { return random_.next(); }
  RandomSource& randomSource() { return random_; }

  // Hands the grid to the terminal now (normally done before each wait).
  void present();
  // Runs the work once, at the next read of a key or wait of any kind, just after the screen
  // drawn so far has been shown and before any key is taken: so that slow work (a save to the
  // disk) never stands between a key and the screen it leads to, and no key is acted on before
  // it is done.  What the work draws is shown at once.  A later call replaces work not yet run;
  // an empty one cancels it.
  void afterShown(std::function<void()> work) { afterShown_ = std::move(work); }

 private:
  struct Trap {
    std::function<void()> handler;
    bool on = false;
    bool pending = false;
    bool running = false;
  };
  static constexpr int kTrapCount = 32;

  Trap* trap(int keyNumber);
  const Trap* trap(int keyNumber) const;
  // Reads one key (the type-ahead first); a trapped key is marked pending, nothing is returned
  // and *trapped is set.
  std::optional<std::string> readKey(std::int64_t timeoutMicros, WaitKind kind,
                                     bool* trapped = nullptr);
  void putCharacter(char character);
  void newLine();
  std::string readLine();
  // Writes the prompt and reads lines until one is valid; a wrong one is cleared and answered.
  std::string readValidLine(std::string_view prompt,
                            const std::function<bool(std::string_view)>& valid);
  Cell blankCell() const;

  Terminal& terminal_;
  Clock& clock_;
  ScreenGrid grid_{80, 43};
  ScreenGrid presented_{0, 0};  // the grid as last handed to the terminal
  int row_ = 1;
  int column_ = 1;
  int foreground_ = 7;
  int background_ = 0;
  bool cursorVisible_ = false;
  bool handlerRan_ = false;
  int scrolls_ = 0;
  std::array<Trap, kTrapCount> traps_{};
  // Keys taken from the terminal by waitForInput, handed out first by the next read.
  std::deque<std::string> typeAhead_;
  std::function<void()> afterShown_;
  RandomSource random_;
};

}  // namespace bourse
