/*
 * Logs each presented screen (while shots are kept) and each read (once a console is watched) with
 * its virtual time around the scripted terminal's own handling, then searches the kept shots by
 * text and measures how long one stood.
 */
#include "support/recording_terminal.hpp"

namespace bourse::test {

std::string textOf(const ScreenGrid& grid, int row, int column, int length) {
  std::string text;
  // Cut at the right edge: on 80 columns, 5 characters from column 78 give only 3.
  for (int c = column; c < column + length && c <= grid.columns(); ++c) {
    text += static_cast<char>(grid.at(row, c).character);
  }
  return text;
}

bool gridHas(const ScreenGrid& grid, std::string_view text) {
  for (int r = 1; r <= grid.rows(); ++r) {
    if (grid.rowText(r).find(text) != std::string::npos) return true;
  }
  return false;
}

void RecordingTerminal::present(const ScreenGrid& grid, int cursorRow, int cursorColumn,
                                bool cursorVisible) {
  // Calling an empty std::function would throw.
  if (onPresent) onPresent(grid);
  ScriptedTerminal::present(grid, cursorRow, cursorColumn, cursorVisible);
  if (keepShots_) shots.push_back({clock_.monotonicMicros(), grid});
}

std::optional<std::string> RecordingTerminal::readKey(std::int64_t timeoutMicros, WaitKind kind) {
  if (console_ != nullptr) {
    // Logged before the base call, so time and grid are those at the wait's start.
    waits.push_back({kind, timeoutMicros, clock_.monotonicMicros(), console_->grid()});
  }
  return ScriptedTerminal::readKey(timeoutMicros, kind);
}

std::optional<std::size_t> RecordingTerminal::firstShotWith(std::string_view text,
                                                            std::size_t from) const {
  // `from` is included; pass the last hit plus one to find the next.
  for (std::size_t i = from; i < shots.size(); ++i) {
    if (gridHas(shots[i].grid, text)) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> RecordingTerminal::firstShotWith(int row, int column,
                                                            std::string_view text,
                                                            std::size_t from) const {
  for (std::size_t i = from; i < shots.size(); ++i) {
    // A text cut at the edge comes back shorter, so it never matches.
    if (textOf(shots[i].grid, row, column, static_cast<int>(text.size())) == text) return i;
  }
  return std::nullopt;
}

double RecordingTerminal::secondsShown(std::size_t i) const {
  // Shots at 1000000 and 3500000 give 2.5 seconds; an index past the end throws in `at` below.
  const std::int64_t end = i + 1 < shots.size() ? shots[i + 1].atMicros : clock_.monotonicMicros();
  return static_cast<double>(end - shots.at(i).atMicros) / 1e6;
}

}  // namespace bourse::test
