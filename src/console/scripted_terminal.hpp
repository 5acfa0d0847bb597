// The in-memory twin of the terminal and the clock, used by every test, the headless runner and
// the benchmarks.  Keys are queued by the caller; waits advance the virtual clock at once.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.hpp"

namespace bourse {

// Time stands still until a wait moves it on.  It keeps whole microseconds, so a deadline a
// few seconds ahead is met exactly.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(double startSecondsSinceMidnight = 0.0)
      : startMicros_(std::llround(startSecondsSinceMidnight * 1e6)) {}
  std::int64_t microsSinceMidnight() override;
  std::int64_t monotonicMicros() override { return elapsedMicros_; }
  void tickForBusyReading() override {
    if (onBusyReading) onBusyReading();
    elapsedMicros_ += kBusyReadingMicros;
  }
  void advance(std::int64_t micros) { elapsedMicros_ += micros > 0 ? micros : 0; }
  // Called at each reading taken inside a busy search, just before the step it sleeps.
  std::function<void()> onBusyReading;

 private:
  std::int64_t startMicros_;
  std::int64_t elapsedMicros_ = 0;
};

// Thrown when the game waits for a key and the script has none left.  In a test this is a
// failure; its message shows the screen the game was waiting on.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown when the game keeps polling for a key without waiting and without the virtual clock
// moving: a wait that can never end.  Unlike running out of keys this is never a normal end of a
// run; its message names the wait and shows the screen.
class ScriptStalled : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Splits a key script into keys: plain characters stand for themselves, a line end is Enter, and
// <F1>..<F12>, <Enter>, <Esc>, <Backspace>, <Up>, <Down>, <Left>, <Right> name those keys ("<"
// alone, not starting such a name, is the character).
std::vector<std::string> parseKeyScript(std::string_view script);

// A grid as lines without trailing blanks, box characters in UTF-8: the screen in a failure
// message.
std::string gridText(const ScreenGrid& grid);

class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(VirtualClock& clock) : clock_(clock) {}

  // Answers for the game's key reads and line entries, in order.  A timed pause does not take
  // them: it passes on the virtual clock.
  void type(std::string_view keyScript);
  void typeKey(std::string key);
  // A key pressed at a moment of virtual time (seconds from the start): it reaches whatever the
  // game is doing then, a pause included, and ends that pause.
  void pressAt(double seconds, std::string key);
  // The keys pressed at a moment of virtual time that the game dropped unread as typed ahead.
  int droppedCount() const { return dropped_; }

  // Where answers come from once the typed ones run out (the soak and fuzz tests make them up as
  // the game asks); no value from it means there is none.
  void setAnswerSource(std::function<std::optional<std::string>()> source) {
    answerSource_ = std::move(source);
  }
  // Called with every screen presented, that is at every wait of the game, pauses included.
  void setPresentWatcher(std::function<void(const ScreenGrid&)> watcher) {
    presentWatcher_ = std::move(watcher);
  }
  // Forgets the typed answers not taken yet.
  void dropAnswers() { answers_.clear(); }

  std::size_t keysLeft() const { return answers_.size() + timed_.size(); }
  // The grid as last presented, that is as the player saw it at the last wait.
  const ScreenGrid& shownScreen() const { return shown_; }
  std::string shownScreenText() const;
  int presentCount() const { return presents_; }

  void present(const ScreenGrid& grid, int cursorRow, int cursorColumn,
               bool cursorVisible) override;
  std::optional<std::string> readKey(std::int64_t timeoutMicros, WaitKind kind) override;
  // A typed answer counts as arriving when the game reads it, so only the keys pressed at a
  // moment already past can have been typed ahead: those are dropped.
  void dropTypedAhead() override;

  // Empty zero-timeout reads in a row at one moment of virtual time after which the run ends
  // with ScriptStalled.  The game polls a few times around each wait; a loop that never waits
  // reaches this many in well under a second.
  static constexpr int kStillReadLimit = 100'000;

 private:
  std::optional<std::string> nextKey(std::int64_t timeoutMicros, WaitKind kind);
  // Counts an empty zero-timeout read; throws ScriptStalled once too many came in a row while
  // the clock stood still.
  void noteEmptyPoll(WaitKind kind);

  struct TimedKey {
    std::int64_t atMicros;
    std::string key;
  };
  VirtualClock& clock_;
  std::deque<std::string> answers_;
  std::deque<TimedKey> timed_;  // in order of time
  std::function<std::optional<std::string>()> answerSource_;
  std::function<void(const ScreenGrid&)> presentWatcher_;
  ScreenGrid shown_{80, 43};
  int presents_ = 0;
  int dropped_ = 0;
  std::int64_t stillAtMicros_ = -1;  // the moment of the last empty zero-timeout read
  int stillReads_ = 0;               // such reads in a row at that moment
};

}  // namespace bourse
