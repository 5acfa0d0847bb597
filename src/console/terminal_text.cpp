/*
 * Copies text while replacing what a terminal could act on. terminalText walks the bytes, keeps
 * printable ASCII and line feeds, and asks printableCharacterAt to decode anything from 0x80 up; a
 * length of 0 means the byte is refused.
 */
#include "console/terminal_text.hpp"

#include <cstddef>

namespace bourse {

namespace {

// The length of the well-formed UTF-8 character of U+00A0 or above that starts at `at`, or 0.
std::size_t printableCharacterAt(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t code = 0;
  // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only codes beyond
  // U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  // Must come before the loop, which reads all the continuation bytes.
  if (at + length > text.size()) return 0;
  for (std::size_t i = at + 1; i < at + length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  // Indexed by length, so the first two entries are only padding. E0 80 AF decodes to 0x2F, below
  // 0x800, and is refused.
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10FFFF) return 0;  // overlong or beyond Unicode
  if (code >= 0xD800 && code <= 0xDFFF) return 0;            // a surrogate half
  if (code < 0xA0) return 0;                                 // a C1 control
  return length;
}

}  // namespace

std::string terminalText(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == '\n' || (c >= 32 && c < 127)) {
      shown += static_cast<char>(c);
      ++at;
    } else if (const std::size_t length = c >= 0x80 ? printableCharacterAt(text, at) : 0) {
      shown.append(text, at, length);
      at += length;
    } else {
      shown += '?';
      // Only one byte is skipped, so a broken lead does not swallow what follows: E2 41 becomes
      // "?A".
      ++at;
    }
  }
  return shown;
}

}  // namespace bourse
