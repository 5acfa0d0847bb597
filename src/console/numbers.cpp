#include "console/numbers.hpp"

#include <cstdio>
#include <cstdlib>

namespace bourse {

std::int16_t toInt16(double x) {
  if (!fitsInt16(x)) {
#if defined(BOURSE_CHECKED) || !defined(NDEBUG)
    std::fprintf(stderr, "toInt16: %g does not fit a 16-bit integer\n", x);
    std::abort();
#else
    // Never convert out of range: that is undefined.  Saturate instead.
    return std::isnan(x) ? 0 : (x < 0 ? INT16_MIN : INT16_MAX);
#endif
  }
  return static_cast<std::int16_t>(roundHalfEven(x));
}

}  // namespace bourse
