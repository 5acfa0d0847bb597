#include "console/number_forms.hpp"

#include <algorithm>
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

// Reads the digits and the exponent of a number written by to_chars in scientific form.
void readScientific(std::string_view text, Decimal& d) {
  d.digits.clear();
  d.negative = !text.empty() && text[0] == '-';
  const std::size_t e = text.find('e');
  for (std::size_t i = d.negative ? 1 : 0; i < e; ++i) {
    if (text[i] != '.') d.digits += text[i];
  }
  int exponent = 0;
  const std::string_view power = text.substr(e + 1);
  std::from_chars(power.data() + (power[0] == '+' ? 1 : 0), power.data() + power.size(), exponent);
  d.exponent = exponent + 1;
}

// The value's exact decimal digits.  A float or double is a whole number m times 2^k, so its
// decimal expansion ends: with k < 0 it has as many significant digits as m times 5^-k, at most
// 9 (float) or 18 (double) and 0.7 more for each halving; with k >= 0 it is a whole number of at
// most 40 or 310 digits.
void exactDigits(Number number, Decimal& d) {
  char buffer[1100];
  std::to_chars_result result;
  if (number.precision == Precision::Single) {
    const float v = static_cast<float>(number.value);
    const int k = std::ilogb(v) - 23;
    const int digits = k >= 0 ? 40 : 9 + (-k * 7 + 9) / 10;
    result =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, digits);
  } else {
    const double v = number.value;
    const int k = std::ilogb(v) - 52;
    const int digits = k >= 0 ? 310 : 18 + (-k * 7 + 9) / 10;
    result =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, digits);
  }
  readScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), d);
}

Decimal toDecimal(Number number, bool shortcut = true) {
  Decimal d;
  if (shortcut) {
    if (number.precision == Precision::Single) {
      if (wholeDecimal(static_cast<float>(number.value), 1e7, d)) return d;
    } else if (wholeDecimal(number.value, 1e15, d)) {
      return d;
    }
  }
  char buffer[64];
  std::to_chars_result result;
  int maxDigits;
  if (number.precision == Precision::Single) {
    const float v = static_cast<float>(number.value);
    if (v == 0.0f) return d;
    result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
    maxDigits = 7;
  } else {
    const double v = number.value;
    if (v == 0.0) return d;
    result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
    maxDigits = number.precision == Precision::Integer ? 17 : 16;
  }
  readScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), d);
  if (static_cast<int>(d.digits.size()) > maxDigits) {
    // No form of the precision's digits reproduces the value: show the value itself rounded to
    // that many digits, half away from zero.  Rounding the shortest form instead would round
    // twice (the shortest form of 1.00035846f is 1.0003585, the value rounds to 1.000358).
    exactDigits(number, d);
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

// An infinity or a NaN has no digits; it is named instead, so that a fault upstream shows on the
// screen rather than stopping the game.
bool isNonFinite(Number number, std::string& text) {
  if (std::isfinite(number.value)) return false;
  text = std::isnan(number.value) ? "NAN" : (number.value < 0 ? "-INF" : "INF");
  return true;
}

// The field's full form without its padding: the sign, the digits with the field's commas and
// decimals; longer than the field's width when it does not fit.
std::string fieldText(const Field& field, Number number, bool shortcut) {
  Fixed f;
  if (!shortcut || !wholeFixed(number, field.places, f)) {
    f = toFixed(toDecimal(number, shortcut), field.places);
  }
  std::string integer = field.commas ? withCommas(f.integer) : f.integer;
  std::string body = integer;
  if (field.point) body += "." + f.fraction;
  const std::string sign = f.negative ? "-" : "";
  std::string text = sign + body;
  // A value below one gets its 0 before the point when the field has a position for it.
  if (integer.empty() && static_cast<int>(text.size()) < field.width) text = sign + "0" + body;
  if (integer.empty() && !field.point) text = sign + "0";
  return text;
}

std::string padded(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}

std::string formatField(const Field& field, Number number, bool shortcut) {
  // No field is wide enough for an infinity.
  if (std::string word; isNonFinite(number, word)) return "%" + word;
  const std::string text = fieldText(field, number, shortcut);
  if (static_cast<int>(text.size()) > field.width) return "%" + text;
  return padded(text, static_cast<std::size_t>(field.width));
}

std::string withoutPadding(const std::string& text) {
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// The power-of-ten form of a decimal: its first digit, the point and the rest when there is a
// rest, "E" and the power without a plus sign or leading zeros ("-1.25E15", "4E-7").
std::string powerForm(const Decimal& d) {
  std::string out = d.negative ? "-" : "";
  out.push_back(d.digits.empty() ? '0' : d.digits[0]);
  if (d.digits.size() > 1) {
    out.push_back('.');
    out.append(d.digits, 1);
  }
  out.push_back('E');
  out.append(std::to_string(d.digits.empty() ? 0 : d.exponent - 1));
  return out;
}

// The decimal cut to `count` significant digits, half away from zero, trailing zeros dropped.
Decimal roundedTo(Decimal d, std::size_t count) {
  if (d.digits.size() > count) {
    const bool up = d.digits[count] >= '5';
    d.digits.resize(count);
    if (up) {
      std::size_t i = count;
      while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
      if (i == 0) {
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        ++d.exponent;
      } else {
        ++d.digits[i - 1];
      }
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// The power-of-ten form with as many significant digits as `width` holds (at least one).
std::string shortPowerForm(Number number, std::size_t width) {
  const Decimal d = toDecimal(number);
  std::size_t count = d.digits.size();
  std::string text = powerForm(roundedTo(d, count));
  while (text.size() > width && count > 1) {
    --count;
    text = powerForm(roundedTo(d, count));
  }
  return text;
}

std::string plainForm(Number number, bool shortcut) {
  if (std::string word; isNonFinite(number, word)) {
    return word[0] == '-' ? word + " " : " " + word + " ";
  }
  const Decimal d = toDecimal(number, shortcut);
  std::string out = d.negative ? "-" : " ";
  if (d.digits.empty()) return out + "0 ";
  const int digitCount = static_cast<int>(d.digits.size());
  const int limit = number.precision == Precision::Single ? 7 : 16;
  if (d.exponent > limit || d.exponent < -limit) {
    // Beyond the precision's digits: the power-of-ten form of the short form, "1.234568E7".
    out.append(powerForm(Decimal{false, d.digits, d.exponent}));
    out.push_back(' ');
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

bool startsField(std::string_view picture, std::size_t at) {
  const char c = picture[at];
  return c == '#' || (c == '.' && at + 1 < picture.size() && picture[at + 1] == '#');
}

// Reads the field that starts at `at` and moves `at` past it.
Field readField(std::string_view picture, std::size_t& at) {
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
  return field;
}

std::string pictureForm(std::string_view picture, std::span<const Number> values, bool shortcut) {
  std::string out;
  std::size_t next = 0;
  std::size_t at = 0;
  while (at < picture.size()) {
    if (!startsField(picture, at)) {
      out += picture[at];
      ++at;
      continue;
    }
    if (next >= values.size()) break;  // no value left for this field: the picture ends here
    const Field field = readField(picture, at);
    out += formatField(field, values[next++], shortcut);
  }
  return out;
}

// The short form in `width`; with `asPicture` the full form is taken whenever it fits, as the
// field's own picture writes it, else only with no more whole digits than the precision holds.
std::string shortForm(Number value, std::size_t width, FieldShape shape, bool asPicture) {
  if (std::string word; isNonFinite(value, word)) return padded(word, width);
  Field field{static_cast<int>(width), shape.places, shape.point, shape.commas};
  std::string text = fieldText(field, value, true);
  if (asPicture && text.size() <= width) return padded(text, width);
  // A shorter fixed form may not show more whole digits than the value's precision holds (the
  // rest would be zeros standing in for digits it does not have).
  const std::size_t precision = value.precision == Precision::Single ? 7 : 16;
  const auto fits = [&](const std::string& t) {
    const std::size_t whole = t.find('.');
    const std::size_t digits = std::count_if(
        t.begin(), whole == std::string::npos ? t.end() : t.begin() + static_cast<long>(whole),
        [](char c) { return c >= '0' && c <= '9'; });
    return t.size() <= width && digits <= precision;
  };
  if (fits(text)) return padded(text, width);
  if (field.commas) {
    field.commas = false;
    text = fieldText(field, value, true);
    if (fits(text)) return padded(text, width);
  }
  while (field.point) {
    field.places = std::max(0, field.places - 1);
    field.point = field.places > 0;
    text = fieldText(field, value, true);
    if (fits(text)) return padded(text, width);
  }
  return padded(shortPowerForm(value, width), width);
}

}  // namespace

std::string plainNumber(Number value) {
  return plainForm(value, true);
}

std::string formatPicture(std::string_view picture, std::span<const Number> values) {
  return pictureForm(picture, values, true);
}

std::string shortFigure(Number value, std::size_t width, FieldShape shape) {
  return shortForm(value, width, shape, true);
}

std::string shortNumber(Number value, std::size_t width) {
  return withoutPadding(shortForm(value, width, FieldShape{}, false));
}

std::string plainNumberInRoom(Number value, std::size_t room) {
  std::string plain = plainNumber(value);
  if (plain.size() <= room) return plain;
  // The figure keeps the plain form's decimals as long as they fit.
  const Decimal d = toDecimal(value);
  const int decimals = std::clamp(static_cast<int>(d.digits.size()) - d.exponent, 0, 16);
  const bool negative = plain[0] == '-';
  const std::size_t width = room > 2 ? room - (negative ? 1 : 2) : 1;
  std::string out = negative ? "" : " ";
  out += withoutPadding(shortForm(value, width, FieldShape{decimals, false, decimals > 0}, false));
  out.push_back(' ');
  return out;
}

std::string formatPictureInRoom(std::string_view picture, Number value, std::size_t room) {
  std::size_t start = 0;
  while (start < picture.size() && !startsField(picture, start)) ++start;
  if (start == picture.size()) return std::string(picture);
  std::size_t end = start;
  const Field field = readField(picture, end);
  const std::string before(picture.substr(0, start));
  const std::string after(picture.substr(end));
  if (std::string word; !isNonFinite(value, word)) {
    const std::string text = fieldText(field, value, true);
    if (static_cast<int>(text.size()) <= field.width) {
      return before + padded(text, static_cast<std::size_t>(field.width)) + after;
    }
  }
  // The short form for the whole room, as narrow as it can be: a figure grows past its own
  // field only as far as it needs.
  const FieldShape shape{field.places, field.commas, field.point};
  const std::size_t own = static_cast<std::size_t>(field.width);
  const std::size_t literals = before.size() + after.size();
  const std::size_t wide = room > literals + own ? room - literals : own;
  return before + padded(withoutPadding(shortForm(value, wide, shape, false)), own) + after;
}

std::string plainNumberByDigits(Number value) {
  return plainForm(value, false);
}

std::string formatPictureByDigits(std::string_view picture, std::span<const Number> values) {
  return pictureForm(picture, values, false);
}

}  // namespace bourse
