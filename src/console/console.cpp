#include "console/console.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "console/number_entry.hpp"

namespace bourse {

namespace {
// Long enough for any answer the game asks for, short enough to stay on the screen.
constexpr std::size_t kMaxLineLength = 160;
constexpr char kRedo[] = "Redo from start";
}  // namespace

Console::Console(Terminal& terminal, Clock& clock) : terminal_(terminal), clock_(clock) {}

// --- The screen ------------------------------------------------------------------------------

Cell Console::blankCell() const {
  return Cell{' ', static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)};
}

void Console::setTextMode(int columns, int rows) {
  grid_.reset(columns, rows, blankCell());
  row_ = 1;
  column_ = 1;
  scrolls_ = 0;
}

void Console::clearScreen() {
  grid_.reset(grid_.columns(), grid_.rows(), blankCell());
  row_ = 1;
  column_ = 1;
  scrolls_ = 0;
}

Console::SavedScreen Console::saveScreen() const {
  return SavedScreen{grid_, row_, column_, foreground_, background_};
}

void Console::restoreScreen(const SavedScreen& saved) {
  grid_ = saved.grid;
  row_ = saved.row;
  column_ = saved.column;
  foreground_ = saved.foreground;
  background_ = saved.background;
}

void Console::locate(std::optional<int> row, std::optional<int> column) {
  if (row) row_ = *row;
  if (column) column_ = *column;
  // Positions come from the game's own dialogues; keep them on the screen whatever happens.
  if (row_ < 1) row_ = 1;
  if (row_ > grid_.rows()) row_ = grid_.rows();
  if (column_ < 1) column_ = 1;
  if (column_ > grid_.columns()) column_ = grid_.columns();
}

void Console::setColor(std::optional<int> foreground, std::optional<int> background) {
  if (foreground) foreground_ = *foreground & 31;
  if (background) background_ = *background & 7;
}

void Console::newLine() {
  column_ = 1;
  if (row_ == grid_.rows()) {
    grid_.scrollUp(blankCell());
    ++scrolls_;
  } else {
    ++row_;
  }
}

void Console::putCharacter(char character) {
  // A character that would start past the last column wraps first; writing the last cell of the
  // last row does not scroll until something more is written.
  if (column_ > grid_.columns()) newLine();
  Cell& cell = grid_.at(row_, column_);
  cell.character = static_cast<std::uint8_t>(character);
  cell.foreground = static_cast<std::uint8_t>(foreground_);
  cell.background = static_cast<std::uint8_t>(background_);
  ++column_;
}

void Console::printText(std::string_view text, bool endOfLine) {
  // Written a row's run at a time: the same cells as one putCharacter per character, without
  // finding each cell anew (the year end writes thousands of rows).
  const Cell pen{0, static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)};
  while (!text.empty()) {
    if (column_ > grid_.columns()) newLine();
    const std::size_t room = static_cast<std::size_t>(grid_.columns() - column_ + 1);
    const std::size_t run = std::min(room, text.size());
    Cell* cell = &grid_.at(row_, column_);
    for (std::size_t i = 0; i < run; ++i, ++cell) {
      *cell = pen;
      cell->character = static_cast<std::uint8_t>(text[i]);
    }
    column_ += static_cast<int>(run);
    text.remove_prefix(run);
  }
  if (endOfLine) {
    newLine();
  } else if (column_ > grid_.columns()) {
    // The cursor rests on the last column until more is written (the cell after the text would
    // be off the row).
    column_ = grid_.columns() + 1;
  }
}

void Console::printNumber(Number value, bool endOfLine) {
  printText(plainNumber(value), endOfLine);
}

void Console::printUsing(std::string_view picture, std::initializer_list<Number> values,
                         bool endOfLine) {
  if (values.size() == 1) {
    printText(formatPictureInRoom(picture, *values.begin(), 0), endOfLine);
    return;
  }
  printText(formatPicture(picture, std::span<const Number>(values.begin(), values.size())),
            endOfLine);
}

// --- Prompted entry ------------------------------------------------------------------------

std::string Console::readLine() {
  std::string line;
  // Where each echoed character went, so Backspace can blank it.  The echo stops short of the
  // last column (the right edge of the message window): a long entry is kept, up to the cap,
  // but never wraps onto the next row.
  std::vector<std::pair<int, int>> positions;
  const int lastEchoColumn = grid_.columns() - 1;
  cursorVisible_ = true;
  for (;;) {
    std::optional<std::string> key = readKey(-1, WaitKind::Read);
    if (!key) continue;  // a trapped key: it runs after the line is done
    if (*key == keys::kEnter) break;
    if (*key == keys::kBackspace || *key == "\x7f") {
      if (!line.empty()) {
        if (positions.size() == line.size()) {
          auto [row, column] = positions.back();
          positions.pop_back();
          grid_.at(row, column) = blankCell();
          row_ = row;
          column_ = column;
        }
        line.pop_back();
      }
      continue;
    }
    // Only printable one-character keys enter a line: no control character, no escape
    // sequence and no two-character key can end up in a name or on the screen.
    if (key->size() != 1) continue;
    const auto character = static_cast<unsigned char>((*key)[0]);
    if (character < 32 || character > 126 || line.size() >= kMaxLineLength) continue;
    if (positions.size() == line.size() && column_ <= lastEchoColumn) {
      putCharacter(static_cast<char>(character));
      positions.emplace_back(row_, column_ - 1);
    }
    line.push_back(static_cast<char>(character));
  }
  cursorVisible_ = false;
  newLine();
  pollEvents();
  return line;
}

std::string Console::readValidLine(std::string_view prompt,
                                   const std::function<bool(std::string_view)>& valid) {
  // The prompt is asked again where it stood, with "Redo from start" on the row below at its
  // column; once an entry is taken, the cells under the message are put back as they were.
  const int row = row_;
  const int column = std::min(column_, grid_.columns());
  const int redoRow = row < grid_.rows() ? row + 1 : row - 1;
  const int redoLength = static_cast<int>(std::string_view(kRedo).size());
  const int redoColumn = std::max(1, std::min(column, grid_.columns() - redoLength + 1));
  std::vector<Cell> underRedo;
  for (;;) {
    printText(prompt);
    printText("? ");
    const int entryRow = row_;
    const int entryColumn = column_;
    std::string line = readLine();
    if (valid(line)) {
      for (std::size_t i = 0; i < underRedo.size(); ++i) {
        grid_.at(redoRow, redoColumn + static_cast<int>(i)) = underRedo[i];
      }
      return line;
    }
    // Blank what the wrong entry echoed, on the prompt's row only.
    const int echoEnd = std::min(entryColumn + static_cast<int>(line.size()), grid_.columns());
    for (int c = entryColumn; c < echoEnd; ++c) grid_.at(entryRow, c) = blankCell();
    if (underRedo.empty()) {
      for (int c = redoColumn; c < redoColumn + redoLength; ++c) {
        underRedo.push_back(grid_.at(redoRow, c));
      }
    }
    locate(redoRow, redoColumn);
    printText(kRedo);
    locate(row, column);
  }
}

double Console::inputNumber(std::string_view prompt, Precision target) {
  const std::string line = readValidLine(prompt, [target](std::string_view entry) {
    return parseNumberEntry(entry, target).has_value();
  });
  return *parseNumberEntry(line, target);
}

std::string Console::inputText(std::string_view prompt) {
  const std::string line = readValidLine(
      prompt, [](std::string_view entry) { return parseTextEntry(entry).has_value(); });
  return *parseTextEntry(line);
}

// --- Keys --------------------------------------------------------------------------------------

Console::Trap* Console::trap(int keyNumber) {
  return keyNumber >= 0 && keyNumber < kTrapCount ? &traps_[static_cast<std::size_t>(keyNumber)]
                                                  : nullptr;
}

const Console::Trap* Console::trap(int keyNumber) const {
  return const_cast<Console*>(this)->trap(keyNumber);
}

void Console::onKey(int keyNumber, std::function<void()> handler) {
  if (Trap* t = trap(keyNumber)) t->handler = std::move(handler);
}

void Console::keyTrapOn(int keyNumber) {
  if (Trap* t = trap(keyNumber)) t->on = true;
}

void Console::keyTrapOff(int keyNumber) {
  if (Trap* t = trap(keyNumber)) {
    t->on = false;
    t->pending = false;
  }
}

bool Console::keyTrapIsOn(int keyNumber) const {
  const Trap* t = trap(keyNumber);
  return t != nullptr && t->on;
}

void Console::pollEvents() {
  for (int keyNumber = 0; keyNumber < kTrapCount; ++keyNumber) {
    Trap& t = traps_[static_cast<std::size_t>(keyNumber)];
    // A handler is not entered again while it runs; a press of its key during that time waits
    // until it has returned.
    if (!t.pending || !t.on || t.running) continue;
    t.pending = false;
    if (!t.handler) continue;
    t.running = true;
    handlerRan_ = true;
    // The handler may be replaced while it runs (a new game binds new handlers); run a copy.
    std::function<void()> handler = t.handler;
    struct Reset {
      Trap& trap;
      ~Reset() { trap.running = false; }
    } reset{t};
    handler();
    // The handler's own waits (a key, a line) clear the mark for themselves; set it again so the
    // wait it interrupted learns that a handler has run.
    handlerRan_ = true;
    keyNumber = -1;  // a handler may have left other presses pending: look again from the start
  }
}

std::optional<std::string> Console::readKey(std::int64_t timeoutMicros, WaitKind kind,
                                            bool* trapped) {
  bool shown = false;
  if (afterShown_) {
    present();
    const std::function<void()> work = std::exchange(afterShown_, {});
    const ScreenGrid before = grid_;
    work();
    shown = grid_ == before;
  }
  if (!typeAhead_.empty()) {
    std::string key = std::move(typeAhead_.front());
    typeAhead_.pop_front();
    return key;
  }
  if (timeoutMicros != 0 && !shown) present();
  std::optional<std::string> key = terminal_.readKey(timeoutMicros, kind);
  if (!key) return std::nullopt;
  if (Trap* t = trap(keys::trapNumberOf(*key)); t != nullptr && t->on) {
    t->pending = true;
    if (trapped != nullptr) *trapped = true;
    return std::nullopt;
  }
  return key;
}

std::string Console::pollKey() {
  pollEvents();
  // A trapped press ends the poll: its handler runs now, and the keys typed behind it stay in
  // the buffer for whatever the handler or the next poll reads, as they would on a keyboard.
  std::optional<std::string> key = readKey(0, WaitKind::Read);
  pollEvents();
  return key ? *key : std::string();
}

std::string Console::waitKey() {
  for (;;) {
    std::string key = pollKey();
    if (!key.empty()) return key;
    waitForInput();
  }
}

void Console::waitForInput() {
  handlerRan_ = false;
  pollEvents();
  while (!handlerRan_ && typeAhead_.empty()) {
    if (std::optional<std::string> key = readKey(-1, WaitKind::Read)) {
      typeAhead_.push_back(std::move(*key));  // an ordinary key: the next pollKey takes it
    } else {
      pollEvents();
    }
  }
}

void Console::dropTypedAhead() {
  typeAhead_.clear();
  terminal_.dropTypedAhead();
}

// --- Time --------------------------------------------------------------------------------------

bool Console::pause(double seconds) {
  pollEvents();
  bool ended = false;
  std::int64_t deadline =
      clock_.monotonicMicros() + static_cast<std::int64_t>(std::llround(seconds * 1e6));
  // An ordinary key ends the pause and is consumed.  A trapped one runs its handler at once; a
  // handler that returns (the quit question declined) gives the pause back the time it had left.
  for (;;) {
    const std::int64_t remaining = deadline - clock_.monotonicMicros();
    if (remaining <= 0) break;
    bool trapped = false;
    if (readKey(remaining, WaitKind::Pause, &trapped)) {
      ended = true;
      break;
    }
    if (trapped) {
      const std::int64_t left = deadline - clock_.monotonicMicros();
      pollEvents();
      deadline = clock_.monotonicMicros() + left;
    }
  }
  pollEvents();
  return ended;
}

bool Console::refusalPause(double seconds) {
  const bool ended = pause(seconds);
  dropTypedAhead();
  return ended;
}

float Console::timeOfDay() {
  const std::int64_t hundredths = clock_.microsSinceMidnight() / 10'000;
  return static_cast<float>(static_cast<double>(hundredths) / 100.0);
}

std::int64_t Console::busyClockMicros() {
  // What has been drawn is shown before the search sleeps on it ("I'm thinking...."); the later
  // readings find it shown and send nothing.
  if (grid_ != presented_) present();
  clock_.tickForBusyReading();
  return clock_.monotonicMicros();
}

void Console::present() {
  presented_ = grid_;
  terminal_.present(grid_, row_, column_, cursorVisible_);
}

}  // namespace bourse
