/*
 * Reads the real clocks: local wall time for the time of day, and a steady clock, unaffected by
 * clock changes, for measuring intervals.
 */
#include "console/system_clock.hpp"

#include <chrono>
#include <ctime>
#include <thread>

namespace bourse {

std::int64_t SystemClock::microsSinceMidnight() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Taken from the same now as the seconds, so both describe one instant.
  const std::int64_t fraction =
      duration_cast<microseconds>(now.time_since_epoch()).count() % 1'000'000;
  // The 64-bit factor matters: 13:00 is already 46,800,000,000 microseconds.
  return (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * std::int64_t{1'000'000} +
         fraction;
}

void SystemClock::tickForBusyReading() {
  std::this_thread::sleep_for(std::chrono::microseconds(kBusyReadingMicros));
}

std::int64_t SystemClock::monotonicMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace bourse
