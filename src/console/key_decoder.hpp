// The part of reading the keyboard that the terminal library leaves to us: bytes it did not
// recognise as a key of its own, turned into keys as pollKey gives them.
//
// - Escape followed by a digit 1 to 8 is F1 to F8.  People type it as two keys on terminals that
//   keep the function keys for themselves, so the digit may come up to a second later.
// - The function-key sequences that differ between terminals: ESC O P..S, ESC [ 11~..14~ and
//   ESC [ [ A..E for F1 to F4 (F5), ESC [ 15~ 17~ 18~ 19~ 20~ 21~ 23~ 24~ for F5 to F12, the
//   arrows ESC [ A..D and ESC O A..D, and ESC [ 5~ and 6~ for PgUp and PgDn.
// - Any other complete control sequence (ESC [ ... final, ESC O x) is swallowed whole, so its
//   bytes never reach a prompt as typed characters.
// - A lone Escape, once its second has passed, is the key "\x1b".
// - Enter (13 or 10) is "\r", Backspace (8 or 127) is "\b", other ASCII bytes stand for
//   themselves.
// - Bytes 128 to 255 are characters of the locale: in a UTF-8 locale a whole UTF-8 sequence is one
//   key (its character when it is below 256, else "\xff"); elsewhere each byte is one key.  No
//   prompt takes them, but they end a wait as any key does.  An invalid UTF-8 sequence, or one
//   left incomplete for the sequence gap, is given up as one key (its first byte) and the byte
//   that broke it is read anew, so the next key always works.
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
  enum class Encoding { Utf8, SingleBytes };
  explicit KeyDecoder(Encoding encoding = Encoding::Utf8) : encoding_(encoding) {}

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
  // Forgets the bytes held now without giving any key for them (keys typed ahead are being
  // dropped).
  void discardHeld();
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
    Utf8,    // the lead byte of a UTF-8 sequence and perhaps some of its continuation bytes
  };
  // The keys the held bytes give when their wait runs out, and back to Ground.
  std::vector<std::string> giveUp();
  std::vector<std::string> ground(int byte);
  std::vector<std::string> finishCsi(int finalByte);
  std::vector<std::string> startUtf8(int leadByte);
  std::vector<std::string> continueUtf8(int byte);

  State state_ = State::Ground;
  std::string parameters_;  // of the control sequence being read
  std::int64_t lastByteMicros_ = 0;
  Encoding encoding_;
  // Of the UTF-8 sequence being read: its lead byte, the continuation bytes still to come, the
  // range the next one must lie in, and the character so far.
  int utf8Lead_ = 0;
  int utf8Missing_ = 0;
  int utf8Low_ = 0x80;
  int utf8High_ = 0xBF;
  std::uint32_t utf8Character_ = 0;
};

}  // namespace bourse
