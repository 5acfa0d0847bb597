/*
 * Steps a 24-bit state and scales it to a float; reseeding keeps the low byte.
 */
#include "console/random_source.hpp"

#include <bit>

namespace bourse {

float RandomSource::next() {
  state_ = (state_ * 214013u + 2531011u) & 0xFFFFFFu;
  // A float holds 24 bits exactly, so even the largest state stays below 1.
  return static_cast<float>(state_) / 16777216.0f;
}

void RandomSource::randomize(double seed) {
  const auto bits = std::bit_cast<std::uint64_t>(seed);
  const std::uint32_t high = static_cast<std::uint32_t>(bits >> 48) & 0xFFFFu;
  const std::uint32_t next = static_cast<std::uint32_t>(bits >> 32) & 0xFFFFu;
  state_ = (state_ & 0xFFu) | ((high ^ next) << 8);
}

}  // namespace bourse
