// How numbers look on the screen: the plain number form and pictures such as "$####,.##".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/numbers.hpp"

namespace bourse {

// A value handed to a picture, remembering the precision of the variable it came from.
struct Number {
  double value;
  Precision precision;
  Number(double v) : value(v), precision(Precision::Double) {}         // NOLINT: implicit by design
  Number(float v) : value(v), precision(Precision::Single) {}          // NOLINT
  Number(std::int16_t v) : value(v), precision(Precision::Integer) {}  // NOLINT
  Number(int v) : value(v), precision(Precision::Integer) {}           // NOLINT
};

// The plain number form: a blank or "-", the digits (shortest form that reproduces the value, at
// most 7 significant digits for single and 16 for double; no leading zero before the point),
// then one blank.  " 3 ", "-12.5 ", " .5 ".  A value that needs more digits than its precision
// shows is rounded to them, half away from zero.
std::string plainNumber(Number value);

// Writes the values through the picture: one field for each value, everything outside the fields
// literally.  A value too wide for its field is written in full behind a "%".
std::string formatPicture(std::string_view picture, std::span<const Number> values);

// The shape of one number field: its decimal places, whether its whole part takes thousands
// commas, and whether it writes the decimal point (a field may end in a point with no places).
struct FieldShape {
  int places = 0;
  bool commas = false;
  bool point = false;
};

// The game's one short form: `value` right-aligned in exactly `width` characters.  A value whose
// full form (the field's commas and decimals, as a picture writes it) fits shows exactly so.
// Otherwise it gives up what costs the fewest significant digits, in this order: the thousands
// commas, then the decimals one by one (the point goes with the last), then the power-of-ten form
// "1.23E15" / "-4E300" with as many significant digits as the width holds, at most the value's
// precision (7 for single, 16 for double).  The sign always stays.  Only a width too narrow for
// even one digit's power of ten (below 5 for a single, 6 for a double) gets a longer text.
std::string shortFigure(Number value, std::size_t width, FieldShape shape = {});

// The plain number form when it takes at most `room` characters; otherwise the short form of the
// same figure with its leading blank (or sign) and its trailing blank, in at most `room`
// characters ("1.2E10" for the plain " 12000000000 " in eight).
std::string plainNumberInRoom(Number value, std::size_t room);

// The short form of a whole figure without its padding, in at most `width` characters ("1.1E5"
// for 106170 in five), never with more whole digits than the value's precision holds.
std::string shortNumber(Number value, std::size_t width);

// One value through a picture of one field, in at most `room` characters (at least the
// picture's width).  A value that fits the field shows exactly as formatPicture writes it.  One
// that does not keeps the text before and after the field ("$", "%", "shares") and takes the
// short form of the whole room (never more whole digits than its precision holds), right-aligned
// in its own field or running past it only as far as it needs.  The "%" of an overflowing
// picture never shows.
std::string formatPictureInRoom(std::string_view picture, Number value, std::size_t room);

// The same two forms worked out from the decimal digits every time, without the shortcut taken
// for whole numbers; the tests hold the shortcut to these.
std::string plainNumberByDigits(Number value);
std::string formatPictureByDigits(std::string_view picture, std::span<const Number> values);

}  // namespace bourse
