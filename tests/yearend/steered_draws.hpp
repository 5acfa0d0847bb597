// Steering the game's dice in tests: a random-source state whose next draws pass given tests, and
// the state a fresh source reaches after a number of draws, and how many draws lie between two
// states.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "console/random_source.hpp"

namespace bourse::test {

using DrawTest = std::function<bool(float)>;

// Any draw at all.
inline DrawTest anyDraw() {
  return [](float) { return true; };
}
// A draw r with low <= r < high.
inline DrawTest drawIn(double low, double high) {
  return [=](float r) { return r >= low && r < high; };
}
// A draw r for which floorOf(r x times + plus) is the given whole number.
inline DrawTest drawGiving(double whole, double times, double plus) {
  return [=](float r) { return std::floor(r * static_cast<double>(times) + plus) == whole; };
}

// The first state (from `from` on) whose next draws pass the tests in order.
inline std::uint32_t stateForDraws(const std::vector<DrawTest>& tests, std::uint32_t from = 0) {
  for (std::uint32_t x = from; x < (1u << 24); ++x) {
    RandomSource source;
    source.setState(x);
    bool passes = true;
    for (const DrawTest& test : tests) {
      if (!test(source.next())) {
        passes = false;
        break;
      }
    }
    if (passes) return x;
  }
  throw std::runtime_error("no random-source state gives these draws");
}

// The state of a source started at `state` after `draws` draws.
inline std::uint32_t stateAfter(std::uint32_t state, int draws) {
  RandomSource source;
  source.setState(state);
  for (int i = 0; i < draws; ++i) source.next();
  return source.state();
}

// The number of draws that take a source from state `from` to state `to`; `limit` when that many
// draws have not got there.
inline int drawsBetween(std::uint32_t from, std::uint32_t to, int limit) {
  RandomSource source;
  source.setState(from);
  int made = 0;
  while (source.state() != to && made < limit) {
    source.next();
    ++made;
  }
  return made;
}

}  // namespace bourse::test
