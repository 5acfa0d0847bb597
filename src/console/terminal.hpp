// The two doors to the outside world: the terminal the grid is shown on and keys come from, and
// the clock.  The curses backend and the scripted twin for tests implement them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/screen_grid.hpp"

namespace bourse {

// What a wait is for.  The scripted terminal hands its keys only to reads, not to timed pauses,
// so that a script reads as the answers a player gives.
enum class WaitKind { Read, Pause };

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the grid (only the changed cells need to be sent).  The cursor shows during line entry.
  virtual void present(const ScreenGrid& grid, int cursorRow, int cursorColumn,
                       bool cursorVisible) = 0;
  // Waits at most timeoutMicros (negative: without limit) for one key press and returns it as
  // pollKey gives keys, or nothing when the time ran out.  Never spins.
  virtual std::optional<std::string> readKey(std::int64_t timeoutMicros, WaitKind kind) = 0;
  // Forgets every key that has arrived and not been read yet, so that the next read takes only
  // a key pressed from now on.
  virtual void dropTypedAhead() = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Whole microseconds since local midnight (whole, so that the hundredths of the time of day
  // come out exactly: 136.92 s is not 13692 hundredths once it has been a double).
  virtual std::int64_t microsSinceMidnight() = 0;
  // A monotonic clock in microseconds, for every wait measured in seconds.
  virtual std::int64_t monotonicMicros() = 0;
  // Called before each reading taken inside a busy search: the real clock waits one step, the
  // virtual clock moves on by it, so a search against a deadline takes as many readings either
  // way, ends in tests too and does not burn a core in a real game.
  virtual void tickForBusyReading() {}
  // The step of one busy reading, in microseconds.
  static constexpr std::int64_t kBusyReadingMicros = 10'000;
};

}  // namespace bourse
