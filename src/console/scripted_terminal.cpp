/*
 * Plays a game from a script against a virtual clock instead of a real terminal. Scripted text is
 * split into keys that queue as answers, while timed keys sit in a second queue ordered by moment.
 * Each read picks from these queues or moves the clock on, so waiting takes no real time. A run
 * that can get no further ends in an exception carrying the last presented screen.
 */
#include "console/scripted_terminal.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "console/keys.hpp"

namespace bourse {

std::int64_t VirtualClock::microsSinceMidnight() {
  const std::int64_t day = 86'400'000'000;
  // The time of day wraps at midnight: a start at 86,399 s with 2 s elapsed gives 1 s. The
  // monotonic reading does not wrap.
  return (startMicros_ + elapsedMicros_) % day;
}

std::vector<std::string> parseKeyScript(std::string_view script) {
  // The order of the names does not matter, because the closing ">" keeps "<F1>" from matching the
  // start of "<F10>".
  static const std::pair<std::string_view, std::string> kNamed[] = {
      {"<F10>", keys::kF10},     {"<F11>", keys::kF11},     {"<F12>", keys::kF12},
      {"<F1>", keys::kF1},       {"<F2>", keys::kF2},       {"<F3>", keys::kF3},
      {"<F4>", keys::kF4},       {"<F5>", keys::kF5},       {"<F6>", keys::kF6},
      {"<F7>", keys::kF7},       {"<F8>", keys::kF8},       {"<F9>", keys::kF9},
      {"<Enter>", keys::kEnter}, {"<Esc>", keys::kEscape},  {"<Backspace>", keys::kBackspace},
      {"<Up>", keys::kUp},       {"<Down>", keys::kDown},   {"<Left>", keys::kLeft},
      {"<Right>", keys::kRight}, {"<PgUp>", keys::kPageUp}, {"<PgDn>", keys::kPageDown},
  };
  std::vector<std::string> keysOut;
  std::size_t at = 0;
  while (at < script.size()) {
    bool named = false;
    if (script[at] == '<') {
      for (const auto& [name, key] : kNamed) {
        if (script.substr(at, name.size()) == name) {
          keysOut.push_back(key);
          at += name.size();
          named = true;
          break;
        }
      }
    }
    // The position is already past the name here; going on would also take the character after it.
    if (named) continue;
    if (script[at] == '\n') {
      keysOut.push_back(keys::kEnter);
    } else if (script[at] != '\r') {
      // A carriage return adds no key, so a script with CR LF line ends still gives one Enter per
      // line.
      keysOut.emplace_back(1, script[at]);
    }
    ++at;
  }
  return keysOut;
}

void ScriptedTerminal::type(std::string_view keyScript) {
  for (std::string& key : parseKeyScript(keyScript)) answers_.push_back(std::move(key));
}

void ScriptedTerminal::typeKey(std::string key) {
  answers_.push_back(std::move(key));
}

void ScriptedTerminal::pressAt(double seconds, std::string key) {
  TimedKey timed{std::llround(seconds * 1e6), std::move(key)};
  // upper_bound places a key after those of the same moment, so equal times keep the order of the
  // calls. The readers look only at the front and rely on this sorting.
  auto place = std::upper_bound(timed_.begin(), timed_.end(), timed.atMicros,
                                [](std::int64_t at, const TimedKey& k) { return at < k.atMicros; });
  timed_.insert(place, std::move(timed));
}

std::string gridText(const ScreenGrid& grid) {
  std::string text;
  for (int row = 1; row <= grid.rows(); ++row) {
    std::string line = grid.rowText(row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line;
    text += '\n';
  }
  return text;
}

std::string ScriptedTerminal::shownScreenText() const {
  return gridText(shown_);
}

void ScriptedTerminal::present(const ScreenGrid& grid, int, int, bool) {
  // Stored before the watcher runs, so a watcher that asks for shownScreen sees this same grid.
  shown_ = grid;
  ++presents_;
  if (presentWatcher_) presentWatcher_(grid);
}

void ScriptedTerminal::dropTypedAhead() {
  const std::int64_t now = clock_.monotonicMicros();
  // At 2 s, keys set for 1 s and 2 s go and one for 3 s stays.
  while (!timed_.empty() && timed_.front().atMicros <= now) {
    timed_.pop_front();
    ++dropped_;
  }
}

void ScriptedTerminal::noteEmptyPoll(WaitKind kind) {
  const std::int64_t now = clock_.monotonicMicros();
  // The stored moment starts at -1, which the clock never shows, so the first empty poll starts a
  // fresh count.
  if (now != stillAtMicros_) {
    stillAtMicros_ = now;
    stillReads_ = 0;
  }
  if (++stillReads_ < kStillReadLimit) return;
  stillReads_ = 0;
  const char* wait = kind == WaitKind::Pause ? "a pause" : "a key read";
  std::string moment = std::to_string(static_cast<double>(now) / 1e6);
  while (moment.back() == '0') moment.pop_back();
  // to_string gives six decimals: 2.500000 becomes 2.5, and 3.000000 becomes 3 once its point goes
  // too. The zeros of 10 are kept because the loop stops at the point.
  if (moment.back() == '.') moment.pop_back();
  throw ScriptStalled("the game polls in " + std::string(wait) +
                      " without waiting: " + std::to_string(kStillReadLimit) +
                      " reads with no time left while the virtual clock stands still at " + moment +
                      " s; the screen:\n" + shownScreenText());
}

std::optional<std::string> ScriptedTerminal::readKey(std::int64_t timeoutMicros, WaitKind kind) {
  std::optional<std::string> key = nextKey(timeoutMicros, kind);
  // A read that returns a key or lets time pass is progress.
  if (key || timeoutMicros != 0) {
    stillReads_ = 0;
  } else {
    noteEmptyPoll(kind);
  }
  return key;
}

// Sources are tried in a fixed order: a timed key already due, then for reads the typed answers or
// the answer source, then a timed key still to come within the limit. Only after that does the
// whole timeout pass.
std::optional<std::string> ScriptedTerminal::nextKey(std::int64_t timeoutMicros, WaitKind kind) {
  const std::int64_t now = clock_.monotonicMicros();
  // A timed key whose moment has come reaches any wait.
  if (!timed_.empty() && timed_.front().atMicros <= now) {
    std::string key = std::move(timed_.front().key);
    timed_.pop_front();
    return key;
  }
  // The source is asked only when the queue is empty. If it gives no key but queues some by
  // calling type, the next check finds them.
  if (kind == WaitKind::Read && answers_.empty() && answerSource_) {
    if (std::optional<std::string> key = answerSource_()) return key;
  }
  if (kind == WaitKind::Read && !answers_.empty()) {
    std::string key = std::move(answers_.front());
    answers_.pop_front();
    return key;
  }
  // Nothing now: wait for the next timed key within the limit, or let the time pass.
  if (!timed_.empty() && (timeoutMicros < 0 || timed_.front().atMicros <= now + timeoutMicros)) {
    // The clock jumps just to the key's moment: at 1 s with a 5 s limit and a key at 3 s, it moves
    // on 2 s and the rest of the limit is not spent.
    clock_.advance(timed_.front().atMicros - now);
    std::string key = std::move(timed_.front().key);
    timed_.pop_front();
    return key;
  }
  if (timeoutMicros < 0) {
    throw ScriptExhausted("the game waits for a key and the script has none left; the screen:\n" +
                          shownScreenText());
  }
  // A zero timeout leaves the clock where it is, which is the case readKey passes to
  // noteEmptyPoll.
  clock_.advance(timeoutMicros);
  return std::nullopt;
}

}  // namespace bourse
