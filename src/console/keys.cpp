/*
 * Maps trap numbers to function keys and back, giving empty text or 0 for no match.
 */
#include "console/keys.hpp"

namespace bourse::keys {

std::string functionKey(int trapNumber) {
  if (trapNumber >= 1 && trapNumber <= 10) return scanKey(58 + trapNumber);
  if (trapNumber == 30) return kF11;
  if (trapNumber == 31) return kF12;
  return {};
}

int trapNumberOf(const std::string& key) {
  if (key.size() != 2 || key[0] != '\0') return 0;
  // Where char is signed, F11's 133 would otherwise read as -123.
  const int scan = static_cast<unsigned char>(key[1]);
  if (scan >= 59 && scan <= 68) return scan - 58;
  if (scan == 133) return 30;
  if (scan == 134) return 31;
  return 0;
}

}  // namespace bourse::keys
