// The real clock: local time of day, and a monotonic clock for waits.
#pragma once

#include "console/terminal.hpp"

namespace bourse {

class SystemClock : public Clock {
 public:
  std::int64_t microsSinceMidnight() override;
  std::int64_t monotonicMicros() override;
  // Waits a hundredth of a second, the step the virtual clock counts for a busy reading: a
  // search against a deadline then makes about as many readings as headless and costs almost
  // no CPU while the player reads "I'm thinking....".
  void tickForBusyReading() override;
};

}  // namespace bourse
