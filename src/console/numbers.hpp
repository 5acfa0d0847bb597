// The game's rules of arithmetic: rounding, floors and signs.
#pragma once

#include <cmath>
#include <cstdint>

namespace bourse {

// The three kinds of number the game keeps; printing and entry depend on the kind.
enum class Precision { Integer, Single, Double };

// The greatest whole number not above x (so -2.5 gives -3).
inline double floorOf(double x) {
  return std::floor(x);
}

// -1, 0 or 1.
inline int signOf(double x) {
  return (x > 0) - (x < 0);
}

// Rounds half to the even neighbour, as every real stored into an integer is.
inline double roundHalfEven(double x) {
  return std::nearbyint(x);
}

// True when x, rounded half to even, fits an int16.
inline bool fitsInt16(double x) {
  double r = roundHalfEven(x);
  return r >= -32768.0 && r <= 32767.0;
}

// Stores a real into an int16: rounded half to even.  The caller must make sure the value fits
// (prompts refuse entries that do not; computed values are compared before they are stored).
// Checked builds stop on a value that does not fit instead of converting it silently.
std::int16_t toInt16(double x);

// Rounds a real once to single precision, as storing into a single-precision field does.
inline float toSingle(double x) {
  return static_cast<float>(x);
}

}  // namespace bourse
