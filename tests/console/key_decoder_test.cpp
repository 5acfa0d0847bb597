/*
 * Checks how a decoder turns terminal bytes, each with its arrival time, into keys, without a
 * terminal or a real clock. The table cases go through decode, which feeds a fresh decoder and
 * then moves the time far ahead, so bytes still held must come out or be dropped. The separate
 * tests call the decoder directly where the moment matters: its deadline, the point where a wait
 * runs out, and the ways to flush or discard what is held. Times are plain microsecond counts
 * chosen by the tests, so the results never depend on the speed of the machine.
 */
#include "console/key_decoder.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "console/keys.hpp"

namespace bourse {
namespace {

// Microseconds in a millisecond, so that 900 * kMs reads as 900 ms.
constexpr std::int64_t kMs = 1000;

// One byte and the moment it arrives.
struct Byte {
  // From 0 to 255, never negative; burst converts its chars for this reason.
  int value;
  std::int64_t atMicros;
};

// Feeds the bytes in order, lets every wait run out well after the last one, and returns all
// keys that came out.
std::vector<std::string> decode(const std::vector<Byte>& bytes) {
  KeyDecoder decoder;
  std::vector<std::string> out;
  std::int64_t last = 0;
  for (const Byte& byte : bytes) {
    // One byte can release several keys: a 9 after a held Escape gives both Escape and "9". No
    // expire is called between bytes, so feed itself must notice from the new byte's time that an
    // earlier wait has run out.
    for (std::string& key : decoder.feed(byte.value, byte.atMicros)) out.push_back(key);
    last = byte.atMicros;
  }
  // Ten digit waits after the last byte, a held Escape or an unfinished character has certainly
  // run out, so a lone Escape comes out here.
  for (std::string& key : decoder.expire(last + 10 * KeyDecoder::kDigitWaitMicros)) {
    out.push_back(key);
  }
  EXPECT_FALSE(decoder.holding());
  return out;
}

// Bytes sent in one piece, as a terminal sends a sequence.
std::vector<Byte> burst(const std::string& text, std::int64_t at = 0) {
  std::vector<Byte> bytes;
  // Where char is signed, 0xe9 would otherwise arrive as -23 instead of 233.
  for (char c : text) bytes.push_back({static_cast<unsigned char>(c), at});
  return bytes;
}

struct Case {
  // Also becomes the test's name, so two names must still differ once their punctuation is
  // replaced by underscores.
  const char* name;
  std::vector<Byte> bytes;
  // Empty when the bytes are swallowed without giving a key.
  std::vector<std::string> keys;
};

class KeyDecoding : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoding, GivesTheKeys) {
  const Case& c = GetParam();
  EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

// A string rather than a literal, so that + joins it to what follows. Written in one literal,
// "\x1b5" would be read as a single, too large hex escape; the split literals in the table avoid
// the same trap.
const std::string kEsc = "\x1b";

// Timing decides some cases: a digit 999 ms after Escape makes a function key, one at 1000 ms
// stands alone, and a [ that comes 10 ms after Escape is a key instead of the start of a sequence.
// A broken escape sequence gives no key, while a broken UTF-8 character gives its lead byte. Valid
// characters become one byte: c3 a9 is U+00E9 and gives e9, but the euro sign, U+20AC, does not
// fit and gives ff.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyDecoding,
    ::testing::Values(
        Case{"plain letter", burst("a"), {"a"}},
        Case{"carriage return is Enter", burst("\r"), {keys::kEnter}},
        Case{"line feed is Enter", burst("\n"), {keys::kEnter}},
        Case{"delete is Backspace", burst("\x7f"), {keys::kBackspace}},
        Case{"control-H is Backspace", burst("\b"), {keys::kBackspace}},
        Case{"lone Escape", burst(kEsc), {keys::kEscape}},
        Case{"Escape then 1 is F1", burst(kEsc + "1"), {keys::kF1}},
        Case{"Escape then 5 is F5", burst(kEsc + "5"), {keys::kF5}},
        Case{"Escape then 8 is F8", burst(kEsc + "8"), {keys::kF8}},
        Case{"Escape then 9 is Escape and 9", burst(kEsc + "9"), {keys::kEscape, "9"}},
        Case{"Escape then 0 is Escape and 0", burst(kEsc + "0"), {keys::kEscape, "0"}},
        Case{"Escape then a letter", burst(kEsc + "x"), {keys::kEscape, "x"}},
        Case{"two Escapes", burst(kEsc + kEsc), {keys::kEscape, keys::kEscape}},
        Case{"Escape Escape 3", burst(kEsc + kEsc + "3"), {keys::kEscape, keys::kF3}},
        Case{"digit 900 ms after Escape", {{27, 0}, {'4', 900 * kMs}}, {keys::kF4}},
        Case{"digit 999 ms after Escape", {{27, 0}, {'2', 999 * kMs}}, {keys::kF2}},
        Case{"digit a second after Escape", {{27, 0}, {'4', 1000 * kMs}}, {keys::kEscape, "4"}},
        Case{"digit two seconds after Escape", {{27, 0}, {'7', 2000 * kMs}}, {keys::kEscape, "7"}},
        Case{"ESC O P is F1", burst(kEsc + "OP"), {keys::kF1}},
        Case{"ESC O S is F4", burst(kEsc + "OS"), {keys::kF4}},
        Case{"ESC [ 11 ~ is F1", burst(kEsc + "[11~"), {keys::kF1}},
        Case{"ESC [ 14 ~ is F4", burst(kEsc + "[14~"), {keys::kF4}},
        Case{"ESC [ 15 ~ is F5", burst(kEsc + "[15~"), {keys::kF5}},
        Case{"ESC [ 19 ~ is F8", burst(kEsc + "[19~"), {keys::kF8}},
        Case{"ESC [ 24 ~ is F12", burst(kEsc + "[24~"), {keys::kF12}},
        Case{"ESC [ [ A is F1", burst(kEsc + "[[A"), {keys::kF1}},
        Case{"ESC [ [ E is F5", burst(kEsc + "[[E"), {keys::kF5}},
        Case{"ESC [ A is Up", burst(kEsc + "[A"), {keys::kUp}},
        Case{"ESC O D is Left", burst(kEsc + "OD"), {keys::kLeft}},
        Case{"ESC [ B is Down", burst(kEsc + "[B"), {keys::kDown}},
        Case{"ESC [ C is Right", burst(kEsc + "[C"), {keys::kRight}},
        Case{"ESC [ 1 A is Up", burst(kEsc + "[1A"), {keys::kUp}},
        Case{"ESC [ 20 ~ is F9", burst(kEsc + "[20~"), {keys::kF9}},
        Case{"ESC [ 5 ~ is PgUp", burst(kEsc + "[5~"), {keys::kPageUp}},
        Case{"ESC [ 6 ~ is PgDn", burst(kEsc + "[6~"), {keys::kPageDown}},
        Case{"modified PgDn is swallowed", burst(kEsc + "[6;5~"), {}},
        Case{"PgUp then a letter", burst(kEsc + "[5~q"), {keys::kPageUp, "q"}},
        Case{"question mark", burst("?"), {"?"}},
        Case{"Escape then ? is Escape and ?", burst(kEsc + "?"), {keys::kEscape, "?"}},
        Case{"? typed 900 ms after Escape", {{27, 0}, {'?', 900 * kMs}}, {keys::kEscape, "?"}},
        Case{"unknown sequence is swallowed whole", burst(kEsc + "[3;5~x"), {"x"}},
        Case{"modified F1 is swallowed", burst(kEsc + "[1;2P"), {}},
        Case{"sequence then letters", burst(kEsc + "[12~ab"), {keys::kF2, "a", "b"}},
        Case{"Escape and [ typed by hand", {{27, 0}, {'[', 10 * kMs}}, {keys::kEscape, "["}},
        Case{"control byte breaks a sequence", burst(kEsc + "[1\r"), {keys::kEnter}},
        // A UTF-8 locale: a character is one key, whatever its length.
        Case{"UTF-8 e acute is one key", burst("\xc3\xa9"), {"\xe9"}},
        Case{"UTF-8 euro sign is one key", burst("\xe2\x82\xac"), {"\xff"}},
        Case{"UTF-8 four bytes are one key", burst("\xf0\x9f\x98\x80x"), {"\xff", "x"}},
        // Invalid and incomplete sequences: given up, and the next key works.
        Case{"Latin-1 e acute then 2 and Enter",
             burst("\xe9"
                   "2\r"),
             {"\xe9", "2", keys::kEnter}},
        Case{"lone continuation byte",
             burst("\x80"
                   "a"),
             {"\x80", "a"}},
        Case{"overlong two-byte lead", burst("\xc0\xafx"), {"\xc0", "\xaf", "x"}},
        Case{"overlong three-byte form", burst("\xe0\x80\x80"), {"\xe0", "\x80", "\x80"}},
        Case{"surrogate", burst("\xed\xa0\x80"), {"\xed", "\xa0", "\x80"}},
        Case{"past U+10FFFF", burst("\xf4\x90\x80\x80"), {"\xf4", "\x90", "\x80", "\x80"}},
        Case{"byte 0xFF",
             burst("\xff"
                   "1"),
             {"\xff", "1"}},
        Case{"incomplete at the end", burst("\xe2\x82"), {"\xe2"}},
        Case{"rest of a sequence too late",
             {{0xe2, 0}, {0x82, 200 * kMs}, {'5', 201 * kMs}},
             {"\xe2", "\x82", "5"}},
        Case{"Escape breaks a sequence", burst("\xe2" + kEsc + "1"), {"\xe2", keys::kF1}},
        Case{"Enter breaks a sequence", burst("\xf0\x9f\r"), {"\xf0", keys::kEnter}}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name;
      for (const char* p = info.param.name; *p != '\0'; ++p) {
        // isalnum is undefined for negative values, hence the cast. GoogleTest allows only
        // letters, digits and underscores here: "ESC O P is F1" becomes ESC_O_P_is_F1.
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      }
      return name;
    });

TEST(KeyDecoder, HeldEscapeWaitsASecondForItsDigit) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.feed(27, 5 * kMs).empty());
  ASSERT_TRUE(decoder.deadline().has_value());
  // The deadline is a moment, not a duration: the Escape came at 5 ms, so it falls at 1005 ms.
  EXPECT_EQ(*decoder.deadline(), 5 * kMs + KeyDecoder::kDigitWaitMicros);
  EXPECT_TRUE(decoder.expire(500 * kMs).empty());
  EXPECT_TRUE(decoder.holding());
  // The deadline itself already counts as run out, which agrees with the table's digit at exactly
  // 1000 ms.
  EXPECT_EQ(decoder.expire(1005 * kMs), std::vector<std::string>{keys::kEscape});
  EXPECT_FALSE(decoder.deadline().has_value());
}

// Whatever byte from 128 to 255 comes alone, it is one key and the keys after it arrive at once.
TEST(KeyDecoder, AnyHighByteAloneIsOneKeyAndTheNextKeysWork) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    KeyDecoder decoder;
    std::vector<std::string> out = decoder.feed(byte, 0);
    // A lead byte such as 0xe2 is held at first and comes out only here, together with the "2", so
    // the keys of all three feeds are gathered before comparing. All bytes arrive at time 0, so no
    // timeout helps.
    for (std::string& key : decoder.feed('2', 0)) out.push_back(key);
    for (std::string& key : decoder.feed('\r', 0)) out.push_back(key);
    const std::vector<std::string> expected = {std::string(1, static_cast<char>(byte)), "2",
                                               keys::kEnter};
    EXPECT_EQ(out, expected) << "byte " << byte;
    EXPECT_FALSE(decoder.holding()) << "byte " << byte;
  }
}

TEST(KeyDecoder, AnIncompleteSequenceIsGivenUpAfterTheSequenceGap) {
  KeyDecoder decoder;
  // 0xe2 opens a three-byte character, so the decoder waits for the rest.
  EXPECT_TRUE(decoder.feed(0xe2, 0).empty());
  ASSERT_TRUE(decoder.deadline().has_value());
  EXPECT_EQ(*decoder.deadline(), KeyDecoder::kSequenceGapMicros);
  // One microsecond early, nothing may be given up yet.
  EXPECT_TRUE(decoder.expire(KeyDecoder::kSequenceGapMicros - 1).empty());
  EXPECT_EQ(decoder.expire(KeyDecoder::kSequenceGapMicros), std::vector<std::string>{"\xe2"});
}

TEST(KeyDecoder, OutsideUtf8EachHighByteIsAKey) {
  KeyDecoder decoder(KeyDecoder::Encoding::SingleBytes);
  // In the default encoding these two bytes would make the single key e9.
  EXPECT_EQ(decoder.feed(0xc3, 0), std::vector<std::string>{"\xc3"});
  EXPECT_EQ(decoder.feed(0xa9, 0), std::vector<std::string>{"\xa9"});
  EXPECT_FALSE(decoder.holding());
}

TEST(KeyDecoder, DiscardHeldForgetsTheHeldBytesWithoutAKey) {
  // The three kinds of held input: an Escape waiting for its digit, an escape sequence begun, and
  // a character lacking its last byte.
  for (const std::string& held : {kEsc, kEsc + "[1", std::string("\xe2\x82")}) {
    KeyDecoder decoder;
    for (char c : held) EXPECT_TRUE(decoder.feed(static_cast<unsigned char>(c), 0).empty());
    decoder.discardHeld();
    EXPECT_FALSE(decoder.holding());
    EXPECT_TRUE(decoder.expire(10 * KeyDecoder::kDigitWaitMicros).empty());
    // A surviving Escape would turn this 5 into F5, and a surviving e2 would come out ahead of it.
    EXPECT_EQ(decoder.feed('5', 0), std::vector<std::string>{"5"});
  }
}

TEST(KeyDecoder, FlushGivesUpAHeldEscapeAtOnce) {
  KeyDecoder decoder;
  decoder.feed(27, 0);
  EXPECT_EQ(decoder.flush(), std::vector<std::string>{keys::kEscape});
  EXPECT_FALSE(decoder.holding());
  // Only 10 ms after the Escape, this 1 would have made F1 had the Escape still been held.
  EXPECT_EQ(decoder.feed('1', 10 * kMs), std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace bourse
