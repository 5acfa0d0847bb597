// The scripted terminal that keeps what the players saw, shared by every room's tests: each
// screen presented, with the moment of virtual time it was shown, so that a message a later
// window covers can still be read and its pause measured; and, once it watches the console,
// every wait the game made (a pause or a read) with the screen as the game had drawn it then.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/scripted_terminal.hpp"

namespace bourse::test {

// `length` characters of a grid from row, column; plain characters only.
std::string textOf(const ScreenGrid& grid, int row, int column, int length);
// True when the text appears on some row of the grid (box characters read as UTF-8).
bool gridHas(const ScreenGrid& grid, std::string_view text);
// (The whole grid as text is gridText, beside the scripted terminal.)

class RecordingTerminal : public ScriptedTerminal {
 public:
  // A screen presented, and when.
  struct Shot {
    std::int64_t atMicros;
    ScreenGrid grid;
    std::string text() const { return gridText(grid); }
  };
  // A wait the game began: what for, its limit (-1: none), when, and the screen as drawn.
  struct Wait {
    WaitKind kind;
    std::int64_t timeoutMicros;
    std::int64_t atMicros;
    ScreenGrid screen;
    std::string textAt(int row, int column, int length) const {
      return textOf(screen, row, column, length);
    }
    bool has(std::string_view text) const { return gridHas(screen, text); }
  };

  explicit RecordingTerminal(VirtualClock& clock) : ScriptedTerminal(clock), clock_(clock) {}

  // From now on keeps a Wait at every read, with the console's grid: a poll with no time to
  // wait presents nothing, so the last shot can be older than what the game had drawn.
  void watch(const Console& console) { console_ = &console; }
  // Whether each presented screen is kept in `shots` (it is unless switched off: a whole game
  // would keep thousands).
  void keepShots(bool keep) { keepShots_ = keep; }
  // Shown each presented screen first, kept or not: the game presents the screen before every
  // wait, timed pauses included, so a watcher sees the messages that stay up only for a pause.
  std::function<void(const ScreenGrid&)> onPresent;

  void present(const ScreenGrid& grid, int cursorRow, int cursorColumn,
               bool cursorVisible) override;
  std::optional<std::string> readKey(std::int64_t timeoutMicros, WaitKind kind) override;

  std::vector<Shot> shots;
  std::vector<Wait> waits;

  // The first shot (from `from` on) that holds the text anywhere, or at row, column; or none.
  std::optional<std::size_t> firstShotWith(std::string_view text, std::size_t from = 0) const;
  std::optional<std::size_t> firstShotWith(int row, int column, std::string_view text,
                                           std::size_t from = 0) const;
  // How long shot i stood before the next one (a pause, or the wait for a key); the last one
  // stands until now.
  double secondsShown(std::size_t i) const;

 private:
  VirtualClock& clock_;
  const Console* console_ = nullptr;
  bool keepShots_ = true;
};

}  // namespace bourse::test
