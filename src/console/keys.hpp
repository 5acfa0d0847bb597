// Keys as pollKey gives them: a one-character text for a key with a character, and two
// characters, 0 and the scan code, for a key without one.  Trap numbers name the function keys.
#pragma once

#include <string>

namespace bourse::keys {

inline std::string scanKey(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

inline const std::string kF1 = scanKey(59);
inline const std::string kF2 = scanKey(60);
inline const std::string kF3 = scanKey(61);
inline const std::string kF4 = scanKey(62);
inline const std::string kF5 = scanKey(63);
inline const std::string kF6 = scanKey(64);
inline const std::string kF7 = scanKey(65);
inline const std::string kF8 = scanKey(66);
inline const std::string kF9 = scanKey(67);
inline const std::string kF10 = scanKey(68);
inline const std::string kF11 = scanKey(133);
inline const std::string kF12 = scanKey(134);
inline const std::string kUp = scanKey(72);
inline const std::string kDown = scanKey(80);
inline const std::string kLeft = scanKey(75);
inline const std::string kRight = scanKey(77);
inline const std::string kPageUp = scanKey(73);
inline const std::string kPageDown = scanKey(81);
inline const std::string kEnter = "\r";
inline const std::string kBackspace = "\b";
inline const std::string kEscape = "\x1b";

// The function key F1 to F10 (n), F11 (30) or F12 (31) for a trap number.
std::string functionKey(int trapNumber);
// The trap number of a key (1 to 10 for F1 to F10, 30 for F11, 31 for F12), or 0.
int trapNumberOf(const std::string& key);

}  // namespace bourse::keys
