#include "console/number_forms.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "console/numbers.hpp"
#include "support/test_game.hpp"

namespace bourse {
namespace {

struct PlainCase {
  Number value;
  const char* text;
};

struct PictureCase {
  const char* picture;
  std::vector<Number> values;
  const char* text;
};

TEST(PlainNumberForm, Table) {
  const PlainCase cases[] = {
      {std::int16_t{3}, " 3 "},
      {3.0f, " 3 "},
      {3.0, " 3 "},
      {-12.5f, "-12.5 "},
      {0.5f, " .5 "},
      {-0.25, "-.25 "},
      {0.0, " 0 "},
      {std::int16_t{0}, " 0 "},
      {std::int16_t{-32768}, "-32768 "},
      {5000.0, " 5000 "},
      {1234567.0f, " 1234567 "},
      // The shortest form at the variable's own precision.
      {0.1f, " .1 "},
      {0.1, " .1 "},
      {static_cast<float>(1.0 / 3.0), " .3333333 "},
      {1.0 / 3.0, " .3333333333333333 "},
      {2.0 / 3.0, " .6666666666666666 "},
      {static_cast<float>(2.0 / 3.0), " .6666667 "},
      {1234.56f, " 1234.56 "},
      {-0.05, "-.05 "},
  };
  for (const PlainCase& c : cases) {
    EXPECT_EQ(plainNumber(c.value), c.text) << c.value.value;
  }
}

// A value needing more digits than its precision shows is the value rounded to those digits, not
// its shortest form rounded again.
TEST(PlainNumberForm, LongValuesAreRoundedOnceToTheirPrecision) {
  const PlainCase cases[] = {
      // Shortest forms 1.0003585 and 0.10000029700038625 end in a 5, the values lie below it.
      {1.00035846f, " 1.000358 "},
      {-1.00035846f, "-1.000358 "},
      {0.10000029700038625, " .1000002970003862 "},
      {1.00054348f, " 1.000543 "},
      // A value exactly halfway between two seven-digit forms goes away from zero.
      {1234567.5f, " 1234568 "},
      {1234568.5f, " 1234569 "},
      {-1234568.5f, "-1234569 "},
      {9999999.5f, " 1E+07 "},
      {16777216.0f, " 1.677722E+07 "},
      {12345678.0f, " 1.234568E+07 "},
  };
  for (const PlainCase& c : cases) {
    EXPECT_EQ(plainNumber(c.value), c.text) << c.value.value;
  }
  const PictureCase pictures[] = {
      {"#.######", {1.00035846f}, "1.000358"},
      {"##.################", {0.10000029700038625}, " 0.1000002970003862"},
  };
  for (const PictureCase& c : pictures) {
    EXPECT_EQ(formatPicture(c.picture, c.values), c.text) << c.picture;
  }
}

// A fault upstream that yields an infinity or a NaN shows as such instead of stopping the game.
TEST(NumberForms, InfinityAndNanAreNamed) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(plainNumber(inf), " INF ");
  EXPECT_EQ(plainNumber(-inf), "-INF ");
  EXPECT_EQ(plainNumber(static_cast<float>(nan)), " NAN ");
  const std::vector<Number> values{inf, static_cast<float>(-inf), nan};
  EXPECT_EQ(formatPicture("$#####,.## | ####.#% | ##", values), "$%INF | %-INF% | %NAN");
}

// Whole numbers take a shortcut to their digits; it must give what the digit-by-digit way gives,
// above all near the precisions' limits (10^7 for single, 10^15 for double) and for -0.
TEST(NumberForms, TheShortcutForWholeNumbersMatchesTheDigits) {
  std::vector<Number> values{-0.0,
                             -0.0f,
                             0.0,
                             0.0f,
                             std::int16_t{0},
                             std::int16_t{-32768},
                             std::int16_t{32767},
                             std::int16_t{-1}};
  std::vector<double> wholes;
  for (double power = 1; power <= 1e17; power *= 10) {
    for (double offset = -3; offset <= 3; ++offset) wholes.push_back(power + offset);
  }
  for (double power = 1 << 20; power <= 9007199254740992.0 * 4; power *= 2) {
    for (double offset = -2; offset <= 2; ++offset) wholes.push_back(power + offset);
  }
  std::mt19937_64 draws(20261222);
  for (int i = 0; i < 2000; ++i) {
    const int digits = static_cast<int>(draws() % 17) + 1;
    wholes.push_back(
        std::floor(std::ldexp(static_cast<double>(draws() >> 11), -53) * std::pow(10.0, digits)));
  }
  for (const double whole : wholes) {
    for (const double v : {whole, -whole}) {
      values.emplace_back(v);
      values.emplace_back(static_cast<float>(v));
      values.emplace_back(v + 0.5);
      values.emplace_back(static_cast<float>(v + 0.5));  // 9999999.5f is 10^7, a whole single
    }
  }
  for (const float single : {9999999.5f, 16777216.0f, 16777217.0f, 12345678.0f, 9999999.0f,
                             10000001.0f, 8388607.5f, 8388608.0f}) {
    values.emplace_back(single);
    values.emplace_back(-single);
  }
  const char* pictures[] = {"#",
                            "####",
                            "#######,",
                            "###############,",
                            "$#################.",
                            "##.##",
                            "###,.#",
                            "#######################,.###"};
  for (const Number& n : values) {
    EXPECT_EQ(plainNumber(n), plainNumberByDigits(n))
        << n.value << " at precision " << static_cast<int>(n.precision);
    for (const char* picture : pictures) {
      const std::vector<Number> one{n};
      EXPECT_EQ(formatPicture(picture, one), formatPictureByDigits(picture, one))
          << n.value << " at precision " << static_cast<int>(n.precision) << " in " << picture;
    }
  }
}

TEST(Pictures, Table) {
  const PictureCase cases[] = {
      // The worked examples.
      {"#######,", {1234567.0}, "%1,234,567"},
      {"############,", {1234567.0}, "    1,234,567"},
      {"##.##", {3.25}, " 3.25"},
      {"###.#%", {12.25}, " 12.3%"},
      {"$#################.", {1234.5}, "$             1235."},
      // Zero in the yield column: five positions and the "%".
      {"###.#%", {0.0f}, "  0.0%"},
      // Half away from zero in a picture (the same half stored into an integer gives 0).
      {"####", {0.5}, "   1"},
      {"####", {-0.5}, "  -1"},
      {"####", {2.5}, "   3"},
      {"##.##", {0.5}, " 0.50"},
      {"#.##", {-0.5}, "-.50"},  // no room for the 0
      {"##.##", {-0.5}, "-0.50"},
      {"$###", {5.0}, "$  5"},
      {"###", {-5.0}, " -5"},
      {"###.#", {-12.25}, "-12.3"},
      {"###", {0.4}, "  0"},
      {"###", {-0.4}, "  0"},
      {".##", {0.25}, ".25"},
      {"####,", {1000.0}, "1,000"},
      {"#####,", {999.0}, "   999"},
      {"$####,.##", {1234.567}, "$1,234.57"},
      {"$####,.##", {-12345.0}, "$%-12,345.00"},
      {"You bought #######,", {1500.0}, "You bought    1,500"},
      // A value too wide pushes the rest of the line to the right.
      {"##|", {123.0}, "%123|"},
      {"## ##", {1.0, 2.0}, " 1  2"},
      {"####", {10000.0f}, "%10000"},
      // A whole single value beyond its seven digits shows them rounded; a double shows all.
      {"###########,", {12345678.0f}, "  12,345,680"},
      {"###########,", {12345678.0}, "  12,345,678"},
      {"#######", {9999999.0f}, "9999999"},
      {"#####,.##", {-1200.0f}, "-1,200.00"},
      // The value at its own precision: 0.15 as a single reads 0.15 and rounds up.
      {"#.#", {0.15f}, "0.2"},
      {"#.#", {std::int16_t{7}}, "7.0"},
      {"###.##", {99.999}, "100.00"},
  };
  for (const PictureCase& c : cases) {
    EXPECT_EQ(formatPicture(c.picture, c.values), c.text) << c.picture;
  }
}

TEST(Rounding, RealsStoredIntoIntegersGoHalfToEven) {
  const std::pair<double, std::int16_t> cases[] = {
      {0.5, 0},    {1.5, 2},    {2.5, 2},         {-0.5, 0},          {-1.5, -2},
      {2.4999, 2}, {2.5001, 3}, {32767.4, 32767}, {-32768.4, -32768},
  };
  for (const auto& [real, whole] : cases) EXPECT_EQ(toInt16(real), whole) << real;
}

// A real that does not fit an int16 is never converted silently; checked and debug builds stop.
TEST(RoundingDeathTest, ARealBeyondAnInt16StopsTheCheckedBuild) {
  EXPECT_DEATH(toInt16(32767.5), "does not fit");
  EXPECT_DEATH(toInt16(-40000.0), "does not fit");
  EXPECT_DEATH(toInt16(std::nan("")), "does not fit");
}

TEST(Rounding, FloorAndSign) {
  EXPECT_EQ(floorOf(-2.5), -3);
  EXPECT_EQ(floorOf(2.5), 2);
  EXPECT_EQ(floorOf(-0.0), 0);
  EXPECT_EQ(signOf(-0.1), -1);
  EXPECT_EQ(signOf(0.0), 0);
  EXPECT_EQ(signOf(7.0), 1);
}

TEST(Console, PrintUsingWritesAtTheCursorInTheCurrentColours) {
  test::TestGame t;
  t.console.setColor(14, 1);
  t.console.locate(5, 10);
  t.console.printUsing("$###", {std::int16_t{42}});
  EXPECT_EQ(t.textAt(5, 10, 4), "$ 42");
  EXPECT_EQ(t.console.cursorColumn(), 14);
  EXPECT_EQ(t.foregroundAt(5, 13), 14);
  EXPECT_EQ(t.backgroundAt(5, 13), 1);
  t.console.printNumber(-12.5f, true);
  EXPECT_EQ(t.textAt(5, 14, 6), "-12.5 ");
  EXPECT_EQ(t.console.cursorRow(), 6);
  EXPECT_EQ(t.console.cursorColumn(), 1);
}

}  // namespace
}  // namespace bourse
