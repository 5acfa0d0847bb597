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

// A whole number in at most `width` characters: its digits when they fit, otherwise as few
// leading digits as fit with the power of ten ("1.1E5" for 106170 in five).
std::string shortNumber(double value, std::size_t width);

// One value through the picture, in at most `room` characters (at least the picture's width):
// a value that written in full behind the "%" would take more room keeps the text before the
// field and shows the short form, right-aligned ("$  -12114671600" for "$#############,"), so a
// figure never runs out of the window or column it stands in.
std::string formatPictureInRoom(std::string_view picture, Number value, std::size_t room);

// The same two forms worked out from the decimal digits every time, without the shortcut taken
// for whole numbers; the tests hold the shortcut to these.
std::string plainNumberByDigits(Number value);
std::string formatPictureByDigits(std::string_view picture, std::span<const Number> values);

}  // namespace bourse
