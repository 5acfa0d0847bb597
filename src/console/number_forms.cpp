#include "console/number_forms.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace bourse {

namespace {

// A value as decimal digits: value = 0.d1d2d3... x 10^exponent (no leading zero digit), or no
// digits for zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// The shortest decimal form that reads back to the value at its own precision, cut to the
// precision's significant digits (7 for single, 16 for double).
// A whole number small enough that all its digits count: its digits directly, as the shortest
// form would give them (prices, share counts and whole dollars are most of what the game shows).
bool wholeDecimal(double v, double limit, Decimal& d) {
  if (!(std::fabs(v) < limit) || v != std::floor(v) || v == 0.0) return false;
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(std::fabs(v)));
  std::string_view digits(buffer, static_cast<std::size_t>(result.ptr - buffer));
  d.negative = v < 0;
  d.exponent = static_cast<int>(digits.size());
  while (digits.back() == '0') digits.remove_suffix(1);
  d.digits.assign(digits);
  return true;
}

Decimal toDecimal(Number number) {
  Decimal d;
  if (number.precision == Precision::Single) {
    if (wholeDecimal(static_cast<float>(number.value), 1e7, d)) return d;
  } else if (wholeDecimal(number.value, 1e15, d)) {
    return d;
  }
  char buffer[64];
  std::to_chars_result result;
  int maxDigits;
  if (number.precision == Precision::Single) {
    const float v = static_cast<float>(number.value);
    result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
    maxDigits = 7;
    if (v == 0.0f) return d;
  } else {
    const double v = number.value;
    result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
    maxDigits = number.precision == Precision::Integer ? 17 : 16;
    if (v == 0.0) return d;
  }
  std::string text(buffer, result.ptr);
  std::size_t at = 0;
  if (text[0] == '-') {
    d.negative = true;
    at = 1;
  }
  const std::size_t e = text.find('e');
  for (std::size_t i = at; i < e; ++i) {
    if (text[i] != '.') d.digits += text[i];
  }
  d.exponent = std::atoi(text.c_str() + e + 1) + 1;
  if (static_cast<int>(d.digits.size()) > maxDigits) {
    // Too many digits for the precision: round to the allowed count, half away from zero.
    const std::size_t keep = static_cast<std::size_t>(maxDigits);
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
      int i = maxDigits - 1;
      while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
        d.digits[static_cast<std::size_t>(i)] = '0';
        --i;
      }
      if (i < 0) {
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        ++d.exponent;
      } else {
        ++d.digits[static_cast<std::size_t>(i)];
      }
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// The integer and fraction digits of a decimal rounded to `places` decimals, half away from zero.
struct Fixed {
  bool negative = false;
  std::string integer;   // no leading zeros; empty for zero
  std::string fraction;  // exactly `places` digits
};

Fixed toFixed(const Decimal& d, int places) {
  // Digit k (0-based) of d.digits has weight 10^(exponent - 1 - k).  Keep digits of weight
  // 10^-places and above.
  Fixed f;
  f.negative = d.negative;
  const int integerDigits = d.exponent;  // may be <= 0
  const int keep = integerDigits + places;
  std::string all;  // the kept digits, integer part padded
  if (keep > 0) {
    for (int k = 0; k < keep; ++k) {
      all += k < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(k)] : '0';
    }
  }
  const bool up = keep >= 0 && keep < static_cast<int>(d.digits.size()) &&
                  d.digits[static_cast<std::size_t>(keep)] >= '5';
  // Left-pad so the string holds at least places digits of fraction plus one integer digit.
  const int totalWanted = places + 1;
  if (static_cast<int>(all.size()) < totalWanted) {
    all.insert(all.begin(), static_cast<std::size_t>(totalWanted - static_cast<int>(all.size())),
               '0');
  }
  if (up) {
    int i = static_cast<int>(all.size()) - 1;
    while (i >= 0 && all[static_cast<std::size_t>(i)] == '9') {
      all[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      all.insert(all.begin(), '1');
    } else {
      ++all[static_cast<std::size_t>(i)];
    }
  }
  f.integer = all.substr(0, all.size() - static_cast<std::size_t>(places));
  f.fraction = all.substr(all.size() - static_cast<std::size_t>(places));
  const std::size_t firstNonZero = f.integer.find_first_not_of('0');
  f.integer = firstNonZero == std::string::npos ? "" : f.integer.substr(firstNonZero);
  if (f.integer.empty() && f.fraction.find_first_not_of('0') == std::string::npos) {
    f.negative = false;  // a value that rounds to zero shows no sign
  }
  return f;
}

std::string withCommas(const std::string& digits) {
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[static_cast<std::size_t>(i)];
  }
  return out;
}

struct Field {
  int width = 0;
  int places = 0;
  bool point = false;
  bool commas = false;
};

// A whole number of no more digits than its precision shows has its fixed form at once: its digits
// and a fraction of zeros.  Prices, share counts and dollar figures are most of what is printed.
bool wholeFixed(Number number, int places, Fixed& f) {
  // A single value shows at most 7 significant digits, so only those below 10^7 are whole here.
  const bool single = number.precision == Precision::Single;
  const double v = single ? static_cast<double>(static_cast<float>(number.value)) : number.value;
  if (!(std::fabs(v) < (single ? 1e7 : 1e15)) || v != std::floor(v)) return false;
  if (v != 0) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(std::fabs(v)));
    f.integer.assign(buffer, result.ptr);
    f.negative = v < 0;
  }
  f.fraction.assign(static_cast<std::size_t>(places), '0');
  return true;
}

std::string formatField(const Field& field, Number number) {
  Fixed f;
  if (!wholeFixed(number, field.places, f)) f = toFixed(toDecimal(number), field.places);
  std::string integer = field.commas ? withCommas(f.integer) : f.integer;
  std::string body = integer;
  if (field.point) body += "." + f.fraction;
  const std::string sign = f.negative ? "-" : "";
  std::string text = sign + body;
  // A value below one gets its 0 before the point when the field has a position for it.
  if (integer.empty() && static_cast<int>(text.size()) < field.width) text = sign + "0" + body;
  if (integer.empty() && !field.point) text = sign + "0";
  if (static_cast<int>(text.size()) > field.width) return "%" + text;
  return std::string(static_cast<std::size_t>(field.width) - text.size(), ' ') + text;
}

}  // namespace

std::string plainNumber(Number number) {
  const Decimal d = toDecimal(number);
  std::string out = d.negative ? "-" : " ";
  if (d.digits.empty()) return out + "0 ";
  const int digitCount = static_cast<int>(d.digits.size());
  const int limit = number.precision == Precision::Single ? 7 : 16;
  if (d.exponent > limit || d.exponent < -limit) {
    // Beyond the precision's digits: the exponent form, "1.234568E+07".
    out.push_back(d.digits[0]);
    if (digitCount > 1) {
      out.push_back('.');
      out.append(d.digits, 1);
    }
    const int e = d.exponent - 1;
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d ", e < 0 ? '-' : '+', std::abs(e));
    out.append(exponent);
    return out;
  }
  // (Appended piece by piece: g++ 12 warns falsely on chains of string concatenation.)
  if (d.exponent <= 0) {
    out.push_back('.');
    out.append(static_cast<std::size_t>(-d.exponent), '0');
    out.append(d.digits);
  } else if (d.exponent >= digitCount) {
    out.append(d.digits);
    out.append(static_cast<std::size_t>(d.exponent - digitCount), '0');
  } else {
    out.append(d.digits, 0, static_cast<std::size_t>(d.exponent));
    out.push_back('.');
    out.append(d.digits, static_cast<std::size_t>(d.exponent));
  }
  out.push_back(' ');
  return out;
}

std::string formatPicture(std::string_view picture, std::span<const Number> values) {
  std::string out;
  std::size_t next = 0;
  std::size_t at = 0;
  while (at < picture.size()) {
    const char c = picture[at];
    const bool startsField =
        c == '#' || (c == '.' && at + 1 < picture.size() && picture[at + 1] == '#');
    if (!startsField) {
      out += c;
      ++at;
      continue;
    }
    if (next >= values.size()) break;  // no value left for this field: the picture ends here
    Field field;
    while (at < picture.size() && (picture[at] == '#' || picture[at] == ',')) {
      if (picture[at] == ',') field.commas = true;
      ++field.width;
      ++at;
    }
    if (at < picture.size() && picture[at] == '.') {
      field.point = true;
      ++field.width;
      ++at;
      while (at < picture.size() && picture[at] == '#') {
        ++field.places;
        ++field.width;
        ++at;
      }
    }
    out += formatField(field, values[next++]);
  }
  return out;
}

}  // namespace bourse
