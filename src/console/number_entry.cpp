#include "console/number_entry.hpp"

#include <locale.h>
#include <stdlib.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace bourse {

namespace {

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// sign? (digits ('.' digits?)? | '.' digits) (('e'|'E') sign? digits)?
bool isNumberText(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t mantissaDigits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++mantissaDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == s.size();
}

// The value of a number text, read with the decimal point "." whatever locale the terminal set
// up (a German or French locale would otherwise read "2.5" as 2).
double readDecimal(const std::string& text) {
  static const locale_t plain = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(text.c_str(), nullptr, plain);
}

}  // namespace

std::optional<double> parseNumberEntry(std::string_view line, Precision target) {
  const std::string_view text = trimBlanks(line);
  if (text.empty()) return 0.0;
  if (!isNumberText(text)) return std::nullopt;  // commas and quotes fail here too
  const std::string copy(text);
  const double value = readDecimal(copy);
  if (!std::isfinite(value)) return std::nullopt;
  switch (target) {
    case Precision::Integer:
      if (!fitsInt16(value)) return std::nullopt;
      return roundHalfEven(value);
    case Precision::Single:
      if (std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
      return static_cast<double>(static_cast<float>(value));
    case Precision::Double:
      return value;
  }
  return std::nullopt;
}

std::optional<std::string> parseTextEntry(std::string_view line) {
  const std::string_view text = trimBlanks(line);
  if (!text.empty() && text.front() == '"') {
    const std::size_t close = text.find('"', 1);
    if (close == std::string_view::npos) return std::string(text.substr(1));
    // Only blanks may follow the closing quote; a comma there is a second value.
    if (!trimBlanks(text.substr(close + 1)).empty()) return std::nullopt;
    return std::string(text.substr(1, close - 1));
  }
  if (text.find(',') != std::string_view::npos) return std::nullopt;
  return std::string(text);
}

}  // namespace bourse
