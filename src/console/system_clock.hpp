// The real clock: local time of day, and a monotonic clock for waits.
#pragma once

#include "console/terminal.hpp"

namespace bourse {

class SystemClock : public Clock {
 public:
  double secondsSinceMidnight() override;
  std::int64_t monotonicMicros() override;
};

}  // namespace bourse
