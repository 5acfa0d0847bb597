#include "console/number_forms.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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
      {9999999.5f, " 1E7 "},
      {16777216.0f, " 1.677722E7 "},
      {12345678.0f, " 1.234568E7 "},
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

// The fields the game's windows use, by picture: its width and shape.
struct FieldCase {
  const char* picture;  // one field alone
  std::size_t width;
  FieldShape shape;
};

constexpr FieldCase kFields[] = {
    {"##", 2, {}},
    {"###", 3, {}},
    {"####", 4, {}},
    {"#####", 5, {}},
    {"##.##", 5, {2, false, true}},
    {"###.#", 5, {1, false, true}},
    {"###.##", 6, {2, false, true}},
    {"####.#", 6, {1, false, true}},
    {"######,", 7, {0, true, false}},
    {"####.##", 7, {2, false, true}},
    {"#######,", 8, {0, true, false}},
    {"#########,", 10, {0, true, false}},
    {"##########,", 11, {0, true, false}},
    {"###########,", 12, {0, true, false}},
    {"############,", 13, {0, true, false}},
    {"#############,", 14, {0, true, false}},
    {"##############,", 15, {0, true, false}},
    {"###############,", 16, {0, true, false}},
    {"################,", 17, {0, true, false}},
    {"#################.", 18, {0, false, true}},
    {"##################,", 19, {0, true, false}},
    {"####,.##", 8, {2, true, true}},
    {"#############,.", 15, {0, true, true}},
};

// The precision a text shows: half a unit of its last significant digit (a whole number's
// trailing zeros only hold places).
double halfUnitShown(const std::string& text) {
  const std::size_t e = text.find('E');
  const std::string mantissa = text.substr(0, e);
  const std::size_t point = mantissa.find('.');
  int power = 0;
  if (point != std::string::npos) {
    power = -static_cast<int>(mantissa.size() - point - 1);
  } else if (e == std::string::npos) {
    for (std::size_t i = mantissa.size(); i > 1 && mantissa[i - 1] == '0'; --i) ++power;
  }
  if (e != std::string::npos) power += std::stoi(text.substr(e + 1));
  return 0.5 * std::pow(10.0, power);
}

// The figure of a short form without its blanks and thousands commas.
std::string figureIn(std::string_view text) {
  std::string figure;
  for (const char c : text) {
    if (c != ' ' && c != ',') figure += c;
  }
  return figure;
}

// A shown figure reads back to the value within the digits it shows, keeps the value's sign and
// shows no more significant digits than the value's precision holds (7 for a single, 16 for a
// double): all of them in a power-of-ten form, the whole digits otherwise.
void expectFigureReadsBack(const std::string& figure, Number value, const std::string& where) {
  ASSERT_FALSE(figure.empty()) << where;
  if (value.value < 0) {
    EXPECT_EQ(figure[0], '-') << where;
  }
  const bool single = value.precision == Precision::Single;
  const double shown = std::strtod(figure.c_str(), nullptr);
  const double own = single ? double{static_cast<float>(value.value)} : value.value;
  const double slack = std::fabs(own) * (single ? 0x1p-23 : 0x1p-52);
  EXPECT_LE(std::fabs(shown - own), halfUnitShown(figure) + slack) << where;
  const std::size_t e = figure.find('E');
  const std::size_t end = e != std::string::npos ? e : figure.find('.');
  std::size_t digits = 0;
  for (std::size_t i = 0; i < std::min(end, figure.size()); ++i) {
    digits += std::isdigit(static_cast<unsigned char>(figure[i])) ? 1 : 0;
  }
  EXPECT_LE(digits, single ? 7u : 16u) << where;
}

// What every short form must be: as wide as its field (or the shortest power of ten when the
// field is narrower), the full form when that fits, no "%", the sign kept, and a text that reads
// back to the value within the digits it shows, at most the value's precision of them.
void expectSoundShortForm(const FieldCase& field, Number value) {
  const std::string text = shortFigure(value, field.width, field.shape);
  const std::string where = std::string(field.picture) + " with " + std::to_string(value.value);
  const std::vector<Number> one{value};
  const std::string full = formatPicture(field.picture, one);
  if (full[0] != '%') {
    EXPECT_EQ(text, full) << where;
    return;
  }
  const bool single = value.precision == Precision::Single;
  EXPECT_EQ(text.find('%'), std::string::npos) << where;
  if (field.width >= (single ? 5u : 6u)) {
    EXPECT_EQ(text.size(), field.width) << where;
  }
  expectFigureReadsBack(figureIn(text), value, where + ": " + text);
}

// The values around a field's boundaries: the largest that fits in full and one unit more, with
// and without decimals, negative; the extremes and the figures of wild games.
std::vector<double> boundaryValues(std::size_t width, FieldShape shape) {
  const int decimals = shape.point ? shape.places + 1 : 0;
  const int room = static_cast<int>(width) - decimals;
  int digits = room;
  if (shape.commas) digits = room - (room - 1) / 4;
  const double unit = std::pow(10.0, -shape.places);
  const double largest = std::pow(10.0, digits) - unit;
  return {largest,
          largest + unit,
          -largest / 10,
          -largest,
          largest * 10 + 0.75,
          -largest * 1000 - 0.25,
          1e300,
          -1e308,
          0.5,
          -0.5,
          123.45,
          1500,
          27479,
          6646.53,
          167160.48,
          42631582800.0,
          -507362275906532.0,
          99999999999999984.0,
          1.17e19,
          999999999844046336.0,
          -1.1026673716e15};
}

// Around each field's boundaries, single and double.
TEST(ShortForm, EveryFieldOfTheGameAroundItsBoundaries) {
  for (const FieldCase& field : kFields) {
    for (const double v : boundaryValues(field.width, field.shape)) {
      expectSoundShortForm(field, v);
      if (std::fabs(v) < 3e38) expectSoundShortForm(field, static_cast<float>(v));
    }
  }
}

TEST(ShortForm, Table) {
  struct Case {
    Number value;
    std::size_t width;
    FieldShape shape;
    const char* text;
  };
  const FieldShape cents{2, false, true};
  const FieldShape tenths{1, false, true};
  const FieldShape commas{0, true, false};
  const Case cases[] = {
      // What fits in full shows as a picture writes it.
      {9999.0f, 4, {}, "9999"},
      {99.99f, 5, cents, "99.99"},
      {0.5f, 5, cents, " 0.50"},
      {999999999.0, 11, commas, "999,999,999"},
      {-1234.5, 9, {2, true, true}, "-1,234.50"},
      {-1234.5, 8, {2, true, true}, "-1234.50"},
      // The commas go first, then the decimals one by one.
      {1000000000.0, 11, commas, " 1000000000"},
      {42631582800.0, 11, commas, "42631582800"},
      {-507362275906532.0, 19, commas, "   -507362275906532"},
      {100.0f, 5, cents, "100.0"},
      {123.45f, 5, cents, "123.5"},
      {123.45f, 6, cents, "123.45"},
      {1500.0f, 5, tenths, " 1500"},
      {-100.5f, 5, tenths, " -101"},
      {6646.53f, 6, tenths, "6646.5"},
      {167160.48f, 6, tenths, "167161"},  // 167160.5 at a single's seven digits
      {9999.96f, 6, tenths, " 10000"},
      {-1234567.0, 9, {2, true, true}, " -1234567"},
      // Then the power of ten, with as many digits as fit and the value holds.
      {10000.0f, 4, {}, " 1E4"},
      {27479.0f, 4, {}, " 3E4"},
      {27479.0f, 5, {}, "27479"},
      {247992.0f, 5, {}, "2.5E5"},
      {-27479.0f, 5, {}, " -3E4"},
      {123456.0f, 5, cents, "1.2E5"},
      {1234567.8f, 6, tenths, "1.23E6"},
      {123456789012.0, 11, commas, "1.234568E11"},
      {-42631582800.0, 11, commas, "-4.26316E10"},
      {999999999844046336.0, 15, commas, "9.9999999984E17"},
      {1.17e19, 15, commas, "        1.17E19"},
      {-1.1026673716e15, 14, commas, "-1.10266737E15"},
      {-1.1026673716e15, 16, commas, "-1.1026673716E15"},
      {123456789.0f, 19, {0, true, false}, "        123,456,800"},
      {1.0e300, 19, commas, "              1E300"},
      {-1.0e308, 6, {}, "-1E308"},
      {1.0e300, 5, {}, "1E300"},
      {-1.0e308, 5, {}, "-1E308"},  // too narrow for any form: the shortest
      {9.999999e37f, 4, {}, "1E38"},
      // Never more whole digits than the value's precision holds.
      {99999999999999984.0, 17, commas, "             1E17"},
      {9999999999999998.0, 17, commas, " 9999999999999998"},
      {12345678.0f, 9, commas, "1.23457E7"},
      {1234567.0f, 8, commas, " 1234567"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shortFigure(c.value, c.width, c.shape), c.text) << c.value.value << " in " << c.width;
  }
}

// A picture in a room: the text beside the field stays, the figure takes the short form, under
// its own field when the wider room adds no digit.
TEST(ShortForm, PicturesInTheirRoom) {
  struct Case {
    const char* picture;
    Number value;
    std::size_t room;
    const char* text;
  };
  const Case cases[] = {
      {"##.##", 7.3f, 6, " 7.30"},
      {"##.##", 123.45f, 6, "123.45"},
      {"##.##", 1234.5f, 6, "1234.5"},
      {"###.#%", 1500.0f, 6, " 1500%"},
      {"###.#%", -123456.0f, 6, " -1E5%"},
      {"####", 27479.0f, 5, "27479"},
      {"####", 9999.0f, 5, "9999"},
      {"####", 123456.0f, 5, "1.2E5"},
      {"##########,", 42631582800.0, 13, "42631582800"},
      {"##########,", 426315828000.0, 13, "426315828000"},
      {"You now own ############,", 42631582800.0, 32, "You now own 42,631,582,800"},
      {"shares worth $##############,", 999999999844046336.0, 32,
       "shares worth $9.9999999984405E17"},
      {"$###############,", -1.1026673716e15, 17, "$-1.1026673716E15"},
      {"$#############,", -1.1026673716e15, 15, "$-1.10266737E15"},
      {"You now own ############,", 99999999999999984.0, 32, "You now own 9.999999999999998E16"},
      {"$#############,", 5000.0, 15, "$         5,000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatPictureInRoom(c.picture, c.value, c.room), c.text) << c.picture;
  }
}

// The pictures of the game's windows in the room each has on the screen.
struct RoomCase {
  const char* window;
  const char* picture;
  std::size_t room;
};

constexpr RoomCase kRooms[] = {
    {"F1 price", "#####", 5},
    {"F1 average price", "####.#", 6},
    {"F1 shares", "##########,", 11},
    {"F1 value", "##############,", 15},
    {"F1 gain or loss", "#############,", 14},
    {"F1 summary", "##################,", 19},
    {"F1 margin", "$###########,", 30},
    {"F1 short credit", "$##############,", 30},
    {"stock table dividend", "##.##", 6},
    {"stock table yield", "###.#%", 6},
    {"stock table price", "####", 4},
    {"complete listing yield", "##.##%", 7},
    {"price history price", "###", 9},
    {"price history market level", "#####", 12},
    {"change report change", "###", 4},
    {"change report price", "to ####", 7},
    {"change report unchanged price", "at ####", 7},
    {"purchase", "You bought #######,", 25},
    {"short sale", "You shorted ##########,", 25},
    {"sale", "You sold ###########,", 25},
    {"holding", "You now own ############,", 32},
    {"short holding", "You are now short ############,", 32},
    {"buy-back", "You bought back ############,", 32},
    {"worth", "shares worth $##############,", 32},
    {"margin owed", "You owe $############,", 32},
    {"margin paid", "You paid $###########,", 31},
    {"settlement", "$#############,.", 30},
    {"Feds' fine", "$################,", 30},
    {"company event", "rises by $###.##", 40},
    {"split dividend", "and raises dividend to $##.##", 40},
    {"standings", "#######,", 8},
    {"standings gain", "#########,", 10},
    {"hall of fame", "$###########,", 13},
};

// The field of a picture of one field: where it starts, its width and its shape.
struct PictureField {
  std::size_t start = 0;
  std::size_t width = 0;
  FieldShape shape;
};

PictureField fieldOf(std::string_view picture) {
  PictureField f;
  f.start = picture.find('#');
  std::size_t at = f.start;
  while (at < picture.size() && (picture[at] == '#' || picture[at] == ',')) {
    f.shape.commas = f.shape.commas || picture[at] == ',';
    ++at;
  }
  if (at < picture.size() && picture[at] == '.') {
    f.shape.point = true;
    for (++at; at < picture.size() && picture[at] == '#'; ++at) ++f.shape.places;
  }
  f.width = at - f.start;
  return f;
}

// What every window's figure must be: the picture's own text where it fits; otherwise the
// picture's words kept around a figure in the room (or the shortest power of ten where the room
// holds none), no "%", the sign kept, reading back to the value within the digits it shows and
// never more whole digits than the value's precision holds.
void expectSoundInRoom(const RoomCase& c, Number value) {
  const std::string text = formatPictureInRoom(c.picture, value, c.room);
  const std::string where = std::string(c.window) + " with " + std::to_string(value.value);
  const std::vector<Number> one{value};
  const std::string full = formatPicture(c.picture, one);
  // A picture marks a figure too wide for it with a "%" of its own.
  const auto percents = [](std::string_view t) { return std::count(t.begin(), t.end(), '%'); };
  if (percents(full) == percents(c.picture)) {
    EXPECT_EQ(text, full) << where;
    return;
  }
  const PictureField field = fieldOf(c.picture);
  const std::string before(std::string_view(c.picture).substr(0, field.start));
  const std::string after(std::string_view(c.picture).substr(field.start + field.width));
  ASSERT_GE(text.size(), before.size() + after.size()) << where;
  EXPECT_EQ(text.substr(0, before.size()), before) << where;
  EXPECT_EQ(text.substr(text.size() - after.size()), after) << where;
  const std::string figure =
      figureIn(text.substr(before.size(), text.size() - before.size() - after.size()));
  EXPECT_EQ(figure.find('%'), std::string::npos) << where << ": " << text;
  if (text.size() > c.room) {
    // Only a room too narrow for any figure of the value: one digit and its power of ten.
    const std::size_t e = figure.find('E');
    EXPECT_NE(e, std::string::npos) << where << ": " << text;
    EXPECT_EQ(e, value.value < 0 ? 2u : 1u) << where << ": " << text;
  }
  expectFigureReadsBack(figure, value, where + ": " + text);
}

// Every window's picture in its room, around its field's boundaries, single and double.
TEST(ShortForm, EveryWindowsPictureInItsRoom) {
  for (const RoomCase& c : kRooms) {
    const PictureField field = fieldOf(c.picture);
    for (const double v : boundaryValues(field.width, field.shape)) {
      expectSoundInRoom(c, v);
      if (std::fabs(v) < 3e38) expectSoundInRoom(c, static_cast<float>(v));
    }
  }
}

// Sentences take the plain form, and its short form only when the line has no room for it.
TEST(ShortForm, PlainNumbersInTheirRoom) {
  EXPECT_EQ(plainNumberInRoom(1196.0f, 34), " 1196 ");
  EXPECT_EQ(plainNumberInRoom(1234567.5, 8), " 1.23E6 ");
  EXPECT_EQ(plainNumberInRoom(-12.75, 5), "-13 ");
  EXPECT_EQ(plainNumberInRoom(90560318258630540.0, 32), " 9.056031825863054E16 ");
  EXPECT_EQ(plainNumberInRoom(90560318258630540.0, 12), " 9.05603E16 ");
  EXPECT_EQ(plainNumberInRoom(-1e300, 8), "-1E300 ");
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
  // A value too wide for its field: the short form in the field, no "%".
  t.console.printUsing("$###", {std::int16_t{12345}});
  EXPECT_EQ(t.textAt(5, 14, 4), "$1E4");
  t.console.locate(5, 14);
  t.console.printNumber(-12.5f, true);
  EXPECT_EQ(t.textAt(5, 14, 6), "-12.5 ");
  EXPECT_EQ(t.console.cursorRow(), 6);
  EXPECT_EQ(t.console.cursorColumn(), 1);
}

}  // namespace
}  // namespace bourse
