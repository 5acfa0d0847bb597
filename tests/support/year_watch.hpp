// A terminal that passes everything to another and notices each time the main screen waits for
// the players in a new year: the first wait for a key with the action keys armed (F5's trap on)
// after the year counter has moved on.  The headless runner prints the state there; the year the
// game starts in is only noted, since no year end led to it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "console/terminal.hpp"
#include "state/game_state.hpp"

namespace bourse::test {

class YearEndWatch : public Terminal {
 public:
  explicit YearEndWatch(Terminal& inner) : inner_(inner) {}

  // From now on calls onYearEnd at each first main-screen wait of a new year.
  void watch(const Console& console, const GameState& state,
             std::function<void(const GameState&)> onYearEnd) {
    console_ = &console;
    state_ = &state;
    onYearEnd_ = std::move(onYearEnd);
  }

  void present(const ScreenGrid& grid, int cursorRow, int cursorColumn,
               bool cursorVisible) override {
    inner_.present(grid, cursorRow, cursorColumn, cursorVisible);
  }

  std::optional<std::string> readKey(std::int64_t timeoutMicros, WaitKind kind) override {
    if (kind == WaitKind::Read && console_ != nullptr && console_->keyTrapIsOn(kNextYearKey) &&
        state_->year != yearSeen_) {
      if (yearSeen_ != 0 && onYearEnd_) onYearEnd_(*state_);
      yearSeen_ = state_->year;
    }
    return inner_.readKey(timeoutMicros, kind);
  }
  void dropTypedAhead() override { inner_.dropTypedAhead(); }

 private:
  static constexpr int kNextYearKey = 5;
  Terminal& inner_;
  const Console* console_ = nullptr;
  const GameState* state_ = nullptr;
  std::function<void(const GameState&)> onYearEnd_;
  int yearSeen_ = 0;
};

}  // namespace bourse::test
