// The game's random source: a 24-bit linear congruential generator.
#pragma once

#include <cstdint>

namespace bourse {

class RandomSource {
 public:
  static constexpr std::uint32_t kStartState = 327680;

  // The next draw in [0, 1).
  float next();
  // Replaces bits 8 to 23 of the state by the exclusive-or of the two most significant 16-bit
  // words of the seed's double-precision form; the lowest 8 bits stay.
  void randomize(double seed);

  std::uint32_t state() const { return state_; }
  void setState(std::uint32_t state) { state_ = state & 0xFFFFFF; }

 private:
  std::uint32_t state_ = kStartState;
};

}  // namespace bourse
