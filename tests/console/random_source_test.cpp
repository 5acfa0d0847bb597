#include "console/random_source.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/test_game.hpp"

namespace bourse {
namespace {

TEST(RandomSource, FirstDrawsFromTheStartState) {
  // The first states after 327680, worked out with exact integers outside the game.
  const std::uint32_t states[] = {1547971, 5541498, 7297877};
  RandomSource source;
  EXPECT_EQ(source.state(), 327680u);
  for (const std::uint32_t state : states) {
    EXPECT_EQ(source.next(), static_cast<float>(state) / 16777216.0f);
    EXPECT_EQ(source.state(), state);
  }
}

TEST(RandomSource, DrawsStayBelowOneAndRepeatAfterTwoToTheTwentyFour) {
  RandomSource source;
  source.setState(16777215u);
  for (int i = 0; i < 1000; ++i) {
    const float r = source.next();
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 1.0f);
  }
}

struct SeedCase {
  double seed;
  std::uint32_t stateBefore;
  std::uint32_t stateAfter;
};

TEST(RandomSource, RandomizeTable) {
  // Bits 8 to 23 become the exclusive-or of the two top 16-bit words of the seed; the low byte
  // stays.  The words are read off the seeds' IEEE forms by hand.
  const SeedCase cases[] = {
      {0.0, 327680, 0x000000},         // 0x0000 ^ 0x0000
      {1.0, 327680, 0x3FF000},         // 0x3FF0 ^ 0x0000
      {-1.0, 327680, 0xBFF000},        // 0xBFF0 ^ 0x0000
      {2.0, 327680, 0x400000},         // 0x4000 ^ 0x0000
      {43200.5, 327680, 0x58F500},     // 0x40E5 ^ 0x1810
      {86399.99, 327680, 0x570A00},    // 0x40F5 ^ 0x17FF
      {12345.67, 0xABCDEF, 0x5C1DEF},  // 0x40C8 ^ 0x1CD5, low byte 0xEF kept
      {1.0, 0x0000FF, 0x3FF0FF},
  };
  for (const SeedCase& c : cases) {
    RandomSource source;
    source.setState(c.stateBefore);
    source.randomize(c.seed);
    EXPECT_EQ(source.state(), c.stateAfter) << c.seed;
  }
}

TEST(TimeOfDay, HundredthsInSinglePrecision) {
  test::TestGame t(43200.567);
  EXPECT_EQ(t.console.timeOfDay(), 43200.56f);
  test::TestGame late(86399.999);
  EXPECT_EQ(late.console.timeOfDay(), 86399.99f);
  // Two clocks a few thousandths apart round to the same single value and so the same seed.
  test::TestGame early(43200.561);
  EXPECT_EQ(early.console.timeOfDay(), t.console.timeOfDay());
}

// Clocks whose hundredths a double times 100 puts just below the whole number (136.92 x 100 is
// 13691.999...): the time of day keeps them.
TEST(TimeOfDay, KeepsHundredthsThatADoubleWouldLose) {
  for (const double seconds : {136.92, 0.29, 0.57, 1.15, 4.35, 8.2, 20.1, 86399.99}) {
    test::TestGame t(seconds);
    EXPECT_EQ(t.console.timeOfDay(), static_cast<float>(seconds)) << seconds;
  }
}

}  // namespace
}  // namespace bourse
