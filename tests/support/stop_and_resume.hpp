// A terminal that passes everything to another, and stops the game at its Nth main-screen wait
// (a key read with F5's trap on) by throwing GameStopped, as if the program had been killed
// there.  The key it would have read stays queued.  A game started again on it afterwards gets
// one answer first (the "y" of the continue question) and then the keys the stopped game left.
#pragma once

#include <optional>
#include <string>

#include "console/console.hpp"
#include "console/terminal.hpp"

namespace bourse::test {

struct GameStopped {};

class StopAndResume : public Terminal {
 public:
  // stopAtWait 0: never stops.
  StopAndResume(Terminal& inner, int stopAtWait) : inner_(inner), stopAtWait_(stopAtWait) {}

  // The console of the game now running on this terminal.
  void watch(const Console& console) { console_ = &console; }
  // The next key read is answered with this, before the queued keys.
  void answerFirst(std::string key) { firstAnswer_ = std::move(key); }
  int mainScreenWaits() const { return waits_; }

  void present(const ScreenGrid& grid, int cursorRow, int cursorColumn,
               bool cursorVisible) override {
    inner_.present(grid, cursorRow, cursorColumn, cursorVisible);
  }

  std::optional<std::string> readKey(std::int64_t timeoutMicros, WaitKind kind) override {
    if (kind == WaitKind::Read && firstAnswer_) {
      std::optional<std::string> key = std::move(firstAnswer_);
      firstAnswer_.reset();
      return key;
    }
    if (kind == WaitKind::Read && console_ != nullptr && console_->keyTrapIsOn(kNextYearKey)) {
      if (++waits_ == stopAtWait_) throw GameStopped{};
    }
    return inner_.readKey(timeoutMicros, kind);
  }

  void dropTypedAhead() override { inner_.dropTypedAhead(); }

 private:
  static constexpr int kNextYearKey = 5;
  Terminal& inner_;
  int stopAtWait_;
  const Console* console_ = nullptr;
  std::optional<std::string> firstAnswer_;
  int waits_ = 0;
};

}  // namespace bourse::test
