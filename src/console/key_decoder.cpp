#include "console/key_decoder.hpp"

#include "console/keys.hpp"

namespace bourse {

namespace {

constexpr int kEscapeByte = 27;
// Parameter bytes kept of a control sequence; no key of ours has as many.
constexpr std::size_t kMaxParameters = 16;

bool isFinalByte(int byte) {
  return byte >= 0x40 && byte <= 0x7E;
}
bool isParameterOrIntermediate(int byte) {
  return byte >= 0x20 && byte <= 0x3F;
}

std::vector<std::string> concat(std::vector<std::string> first, std::vector<std::string> second) {
  for (std::string& key : second) first.push_back(std::move(key));
  return first;
}

// The arrow for a final byte A to D, or "".
std::string arrow(int finalByte) {
  switch (finalByte) {
    case 'A':
      return keys::kUp;
    case 'B':
      return keys::kDown;
    case 'C':
      return keys::kRight;
    case 'D':
      return keys::kLeft;
    default:
      return {};
  }
}

}  // namespace

std::optional<std::int64_t> KeyDecoder::deadline() const {
  switch (state_) {
    case State::Ground:
      return std::nullopt;
    case State::Escape:
      return lastByteMicros_ + kDigitWaitMicros;
    default:
      return lastByteMicros_ + kSequenceGapMicros;
  }
}

std::vector<std::string> KeyDecoder::giveUp() {
  std::vector<std::string> out;
  switch (state_) {
    case State::Ground:
      break;
    case State::Escape:
      out = {keys::kEscape};
      break;
    // Escape and then O or [ as a person would type them.
    case State::Ss3:
      out = {keys::kEscape, "O"};
      break;
    case State::Csi:
      if (parameters_.empty()) out = {keys::kEscape, "["};
      break;  // a broken control sequence with parameters is dropped
    case State::LinuxF:
      break;
    case State::Utf8:
      out = {std::string(1, static_cast<char>(utf8Lead_))};
      break;
  }
  state_ = State::Ground;
  parameters_.clear();
  return out;
}

std::vector<std::string> KeyDecoder::flush() {
  return giveUp();
}

void KeyDecoder::discardHeld() {
  giveUp();
}

std::vector<std::string> KeyDecoder::expire(std::int64_t nowMicros) {
  const std::optional<std::int64_t> due = deadline();
  if (!due || nowMicros < *due) return {};
  return giveUp();
}

std::vector<std::string> KeyDecoder::ground(int byte) {
  switch (byte) {
    case kEscapeByte:
      state_ = State::Escape;
      return {};
    case '\r':
    case '\n':
      return {keys::kEnter};
    case 8:
    case 127:
      return {keys::kBackspace};
    default:
      if (byte >= 0x80 && encoding_ == Encoding::Utf8) return startUtf8(byte);
      return {std::string(1, static_cast<char>(byte))};
  }
}

std::vector<std::string> KeyDecoder::finishCsi(int finalByte) {
  const std::string parameters = parameters_;
  state_ = State::Ground;
  parameters_.clear();
  if (finalByte == '~') {
    static const std::pair<const char*, int> kTilde[] = {
        {"11", 1}, {"12", 2}, {"13", 3}, {"14", 4},  {"15", 5},  {"17", 6},
        {"18", 7}, {"19", 8}, {"20", 9}, {"21", 10}, {"23", 30}, {"24", 31},
    };
    for (const auto& [code, trapNumber] : kTilde) {
      if (parameters == code) return {keys::functionKey(trapNumber)};
    }
    if (parameters == "5") return {keys::kPageUp};
    if (parameters == "6") return {keys::kPageDown};
    return {};
  }
  if (parameters.empty() || parameters == "1") {
    if (std::string key = arrow(finalByte); !key.empty()) return {key};
  }
  return {};
}

std::vector<std::string> KeyDecoder::startUtf8(int leadByte) {
  // The lead byte says how many continuation bytes follow, and the first of them is narrowed
  // where a wider range would give an overlong form, a surrogate or a code point past U+10FFFF.
  utf8Low_ = 0x80;
  utf8High_ = 0xBF;
  if (leadByte >= 0xC2 && leadByte <= 0xDF) {
    utf8Missing_ = 1;
    utf8Character_ = static_cast<std::uint32_t>(leadByte & 0x1F);
  } else if (leadByte >= 0xE0 && leadByte <= 0xEF) {
    utf8Missing_ = 2;
    utf8Character_ = static_cast<std::uint32_t>(leadByte & 0x0F);
    if (leadByte == 0xE0) utf8Low_ = 0xA0;
    if (leadByte == 0xED) utf8High_ = 0x9F;
  } else if (leadByte >= 0xF0 && leadByte <= 0xF4) {
    utf8Missing_ = 3;
    utf8Character_ = static_cast<std::uint32_t>(leadByte & 0x07);
    if (leadByte == 0xF0) utf8Low_ = 0x90;
    if (leadByte == 0xF4) utf8High_ = 0x8F;
  } else {
    return {std::string(1, static_cast<char>(leadByte))};  // no sequence starts with it
  }
  state_ = State::Utf8;
  utf8Lead_ = leadByte;
  return {};
}

std::vector<std::string> KeyDecoder::continueUtf8(int byte) {
  if (byte < utf8Low_ || byte > utf8High_) {
    // Broken off: the sequence so far is one key, and the byte is read anew.
    std::vector<std::string> out = giveUp();
    return concat(std::move(out), ground(byte));
  }
  utf8Low_ = 0x80;
  utf8High_ = 0xBF;
  utf8Character_ = (utf8Character_ << 6) | static_cast<std::uint32_t>(byte & 0x3F);
  if (--utf8Missing_ > 0) return {};
  state_ = State::Ground;
  const std::uint32_t character = utf8Character_;
  return {std::string(1, static_cast<char>(character < 256 ? character : 255))};
}

std::vector<std::string> KeyDecoder::feed(int byte, std::int64_t nowMicros) {
  // Bytes held longer than their wait are given up before this one is looked at.
  std::vector<std::string> out = expire(nowMicros);
  lastByteMicros_ = nowMicros;
  switch (state_) {
    case State::Ground:
      return concat(std::move(out), ground(byte));
    case State::Escape:
      if (byte >= '1' && byte <= '8') {
        state_ = State::Ground;
        out.push_back(keys::functionKey(byte - '0'));
        return out;
      }
      if (byte == 'O') {
        state_ = State::Ss3;
        return out;
      }
      if (byte == '[') {
        state_ = State::Csi;
        return out;
      }
      // Escape on its own, then the next key as it comes (another Escape waits afresh).
      state_ = State::Ground;
      out.push_back(keys::kEscape);
      return concat(std::move(out), ground(byte));
    case State::Ss3:
      if (byte >= 0x20 && byte <= 0x7E) {
        state_ = State::Ground;
        if (byte >= 'P' && byte <= 'S') out.push_back(keys::functionKey(byte - 'P' + 1));
        if (std::string key = arrow(byte); !key.empty()) out.push_back(key);
        return out;  // any other SS3 key is swallowed
      }
      break;
    case State::Csi:
      if (byte == '[' && parameters_.empty()) {
        state_ = State::LinuxF;
        return out;
      }
      if (isParameterOrIntermediate(byte)) {
        // No key of ours has a longer list; such a sequence is read to its end and dropped.
        if (parameters_.size() < kMaxParameters) parameters_.push_back(static_cast<char>(byte));
        return out;
      }
      if (isFinalByte(byte)) return concat(std::move(out), finishCsi(byte));
      break;
    case State::Utf8:
      return concat(std::move(out), continueUtf8(byte));
    case State::LinuxF:
      if (byte >= 0x20 && byte <= 0x7E) {
        state_ = State::Ground;
        if (byte >= 'A' && byte <= 'E') out.push_back(keys::functionKey(byte - 'A' + 1));
        return out;
      }
      break;
  }
  // A control byte in the middle of a sequence: the sequence is given up and the byte read anew.
  out = concat(std::move(out), giveUp());
  return concat(std::move(out), ground(byte));
}

}  // namespace bourse
