// The part of reading the keyboard that the terminal library leaves to us: bytes it did not
// recognise as a key of its own, turned into keys as pollKey gives them.
//
// - Escape followed by a digit 1 to 8 is F1 to F8.  People type it as two keys on terminals that
//   keep the function keys for themselves, so the digit may come up to a second later.
// - The function-key sequences that differ between terminals: ESC O P..S, ESC [ 11~..14~ and
//   ESC [ [ A..E for F1 to F4 (F5), ESC [ 15~ 17~ 18~ 19~ 20~ 21~ 23~ 24~ for F5 to F12, and the
//   arrows ESC [ A..D and ESC O A..D.
// - Any other complete control sequence (ESC [ ... final, ESC O x) is swallowed whole, so its
//   bytes never reach a prompt as typed characters.
// - A lone Escape, once its second has passed, is the key "\x1b".
// - Enter (13 or 10) is "\r", Backspace (8 or 127) is "\b", other bytes stand for themselves.
//
// The decoder is a pure function of the bytes and the moments they came at, so it is tested with
// a table of sequences and no terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bourse {

class KeyDecoder {
 public:
  // How long an Escape waits for the digit that makes it a function key.
  static constexpr std::int64_t kDigitWaitMicros = 1'000'000;
  // How long the rest of a control sequence may take once it has begun.  Terminals send a
  // sequence in one piece, so this only matters when a person types Escape and "[" by hand.
  static constexpr std::int64_t kSequenceGapMicros = 100'000;

  // One byte (0 to 255) read at the given moment; returns the keys it completes (often none,
  // sometimes two: a held Escape and the key after it).
  std::vector<std::string> feed(int byte, std::int64_t nowMicros);
  // No byte came until now: returns the keys whose wait has run out (a lone Escape).
  std::vector<std::string> expire(std::int64_t nowMicros);
  // Gives up whatever is held at once, as if its wait had run out (a key the terminal library
  // decoded itself is about to follow).
  std::vector<std::string> flush();
  // The moment the bytes held now must be given up, or nothing when none are held.
  std::optional<std::int64_t> deadline() const;
  bool holding() const { return state_ != State::Ground; }

 private:
  enum class State {
    Ground,  // nothing held
    Escape,  // ESC
    Ss3,     // ESC O
    Csi,     // ESC [ and perhaps parameter bytes
    LinuxF,  // ESC [ [
  };
  // The keys the held bytes give when their wait runs out, and back to Ground.
  std::vector<std::string> giveUp();
  std::vector<std::string> ground(int byte);
  std::vector<std::string> finishCsi(int finalByte);

  State state_ = State::Ground;
  std::string parameters_;  // of the control sequence being read
  std::int64_t lastByteMicros_ = 0;
};

}  // namespace bourse
