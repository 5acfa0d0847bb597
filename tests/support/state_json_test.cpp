/*
 * Checks the JSON text with two small scanners instead of a JSON library. fieldText cuts the raw
 * text of one top-level field out of the line, and elements splits an array's text into its parts;
 * applied twice, it reaches into nested arrays. The tests fill a fresh GameState, write it once
 * and compare the raw pieces, so the quotes around texts are part of what is expected.
 */
#include "support/state_json.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace bourse::test {
namespace {

// The raw text of a top-level field's value.
std::string fieldText(const std::string& json, const std::string& name) {
  // The quotes and the colon make the match exact: "year" does not hit "gameYears", nor
  // "netAssetHistory" the longer "netAssetHistoryFirstYear".
  const std::string key = "\"" + name + "\":";
  const std::size_t start = json.find(key);
  // A missing field gives an empty text, which elements turns into an empty list, so the size
  // checks fail on it.
  if (start == std::string::npos) return {};
  std::size_t at = start + key.size();
  int depth = 0;
  bool inText = false;
  const std::size_t from = at;
  for (; at < json.size(); ++at) {
    const char c = json[at];
    if (inText) {
      // Steps over the escaped character, so that \" inside a name does not end the text.
      if (c == '\\')
        ++at;
      else if (c == '"')
        inText = false;
      continue;
    }
    if (c == '"') inText = true;
    if (c == '[') ++depth;
    if (c == ']') --depth;
    // The value ends at the first comma or brace outside all brackets. For [1,2],"year" the comma
    // between 1 and 2 is at depth 1 and is passed over; the one after ']' is at depth 0 and stops
    // the scan.
    if (depth < 0 || (depth == 0 && (c == ',' || c == '}'))) break;
  }
  return json.substr(from, at - from);
}

// The elements of an array's text, split at its top level.
std::vector<std::string> elements(const std::string& array) {
  std::vector<std::string> out;
  if (array.size() < 2 || array.front() != '[') return out;
  int depth = 0;
  bool inText = false;
  std::string current;
  // Runs between the outer brackets only, so depth 0 means the top level of this array.
  for (std::size_t i = 1; i + 1 < array.size(); ++i) {
    const char c = array[i];
    if (inText) {
      current += c;
      // Copies the backslash and the character after it together, keeping the element's raw text
      // whole while hiding an escaped quote from the test below.
      if (c == '\\')
        current += array[++i];
      else if (c == '"')
        inText = false;
      continue;
    }
    if (c == '"') inText = true;
    if (c == '[') ++depth;
    if (c == ']') --depth;
    if (c == ',' && depth == 0) {
      out.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // No comma follows the last element, so it is added here. For the same reason "[]" gives one
  // empty element, not none.
  out.push_back(current);
  return out;
}

TEST(StateJson, EveryTableHasItsWholeRangeInOrder) {
  GameState state;
  // The marks sit mostly at the ends of the ranges, so a table that starts or stops one place off,
  // or swaps its two indexes, shows up below.
  state.price(1) = 11;
  state.price(40) = 22;
  state.priceHistory(2, 61) = 7;
  state.shares(3, 6) = -4;
  state.fundComponent(2, 39) = 17;
  state.fundFactor[38] = 0.5f;
  state.interestRate[61] = 9;
  state.playerName[6] = "Zed";
  const std::string json = stateToJson(state);

  struct Shape {
    const char* name;
    std::size_t outer;
    std::size_t inner;  // 0: a flat array
  };
  const Shape shapes[] = {
      {"stockName", 40, 0},
      {"volatilityWord", 9, 0},
      {"outlookWord", 10, 0},
      {"price", 40, 0},
      {"dividend", 40, 0},
      {"volatility", 40, 0},
      {"outlook", 40, 0},
      {"priceHistory", 40, 61},
      {"interestRate", 61, 0},
      {"marketLevel", 61, 0},
      {"fundComponent", 5, 3},
      {"fundScaledPrice", 3, 0},
      {"fundFactor", 3, 0},
      {"playerName", 6, 0},
      {"cash", 6, 0},
      {"netAssetValue", 6, 0},
      {"shortCredit", 6, 0},
      {"shortPower", 6, 0},
      {"debtCount", 6, 0},
      {"suspension", 6, 0},
      {"computerLevel", 6, 0},
      {"fundCallMark", 6, 0},
      {"shares", 40, 6},
      {"marginDebt", 40, 6},
      {"averagePrice", 40, 6},
      {"positionShortCredit", 40, 6},
      {"netAssetHistory", 61, 6},
  };
  for (const Shape& shape : shapes) {
    const std::vector<std::string> outer = elements(fieldText(json, shape.name));
    // Stops the test on a wrong size, because outer[0] below must exist.
    ASSERT_EQ(outer.size(), shape.outer) << shape.name;
    if (shape.inner != 0) {
      EXPECT_EQ(elements(outer[0]).size(), shape.inner) << shape.name;
    }
  }
  // A fresh GameState holds 0 in these, and the test sets none of them.
  for (const char* scalar : {"playerCount", "year", "gameYears", "redrawFlag", "wildness", "salary",
                             "computerWorkingLevel", "netAssetHistoryFirstYear"}) {
    EXPECT_EQ(fieldText(json, scalar), "0") << scalar;
  }

  EXPECT_EQ(elements(fieldText(json, "price")).front(), "11");
  EXPECT_EQ(elements(fieldText(json, "price")).back(), "22");
  EXPECT_EQ(elements(elements(fieldText(json, "priceHistory"))[1]).back(), "7");
  // Array positions count from 0 and stocks from 1, so shares(3, 6) is the last element of the
  // array at [2].
  EXPECT_EQ(elements(elements(fieldText(json, "shares"))[2]).back(), "-4");
  // Slot 2 is at [1], and fund 39 is at [1] because the funds start at 38.
  EXPECT_EQ(elements(elements(fieldText(json, "fundComponent"))[1])[1], "17");
  EXPECT_EQ(elements(fieldText(json, "fundFactor")).front(), "0.5");
  EXPECT_EQ(elements(fieldText(json, "interestRate")).back(), "9");
  EXPECT_EQ(elements(fieldText(json, "playerName")).back(), "\"Zed\"");
}

TEST(StateJson, NumbersAreTheShortestFormAtTheirOwnPrecision) {
  struct Case {
    double value;
    const char* asDouble;
    const char* asSingle;
  };
  // Each value is written once as a double and once after rounding to float: 1234567.891 keeps all
  // its digits as a double but needs only 1234567.9 as a float. Negative zero keeps its sign.
  const Case cases[] = {
      {5000, "5000", "5000"},
      {0.1, "0.1", "0.1"},
      {1.0 / 3.0, "0.3333333333333333", "0.33333334"},
      {-12.5, "-12.5", "-12.5"},
      {1234567.891, "1234567.891", "1234567.9"},
      {-0.0, "-0", "-0"},
  };
  for (const Case& c : cases) {
    GameState state;
    // Cash is written as a double and price as a float, so one state tests both precisions.
    state.cash[1] = c.value;
    state.price(1) = static_cast<float>(c.value);
    const std::string json = stateToJson(state);
    EXPECT_EQ(elements(fieldText(json, "cash")).front(), c.asDouble) << c.value;
    EXPECT_EQ(elements(fieldText(json, "price")).front(), c.asSingle) << c.value;
  }
}

TEST(StateJson, EveryNumberReadsBackToTheSameValue) {
  // Includes the hard ends of the range: the largest value, numbers below the smallest normal one,
  // and 7e15 + 1, which needs all sixteen digits.
  const std::vector<double> doubles = {0.1,   2.0 / 3.0, 1e-300,   4.9e-324, DBL_MAX,
                                       -1e22, 123.456,   7e15 + 1, 99.99,    -5000.01};
  // 16777217 is 2^24 + 1, which a float cannot hold; the literal is already rounded to 16777216
  // before it is stored, and that is the value compared.
  const std::vector<float> singles = {0.1f,   2.0f / 3.0f, FLT_MIN,     FLT_MAX, 1.17e-40f,
                                      99.99f, -0.3f,       16777217.0f, 1e-7f,   123456.79f};
  GameState state;
  for (std::size_t i = 0; i < doubles.size(); ++i) {
    // Stocks count from 1, so value i goes to stock i + 1 and comes back at position i of the
    // array.
    state.marginDebt(static_cast<long>(i) + 1, 1) = doubles[i];
  }
  for (std::size_t i = 0; i < singles.size(); ++i) {
    state.price(static_cast<long>(i) + 1) = singles[i];
  }
  const std::string json = stateToJson(state);
  const std::vector<std::string> prices = elements(fieldText(json, "price"));
  for (std::size_t i = 0; i < singles.size(); ++i) {
    // Read back directly as a float, and compared exactly, not within a tolerance.
    EXPECT_EQ(std::strtof(prices[i].c_str(), nullptr), singles[i]) << prices[i];
  }
  const std::vector<std::string> debts = elements(fieldText(json, "marginDebt"));
  for (std::size_t i = 0; i < doubles.size(); ++i) {
    const std::string first = elements(debts[i])[0];
    EXPECT_EQ(std::strtod(first.c_str(), nullptr), doubles[i]) << first;
  }
}

TEST(StateJson, TextsAndOddValuesStayValidJson) {
  GameState state;
  state.playerName[1] = "A\"b\\c";
  // The hex escape ends at '[', which is no hex digit, so the text holds the single byte 1b
  // followed by "[2Jy".
  state.playerName[2] = std::string("x\x1b[2Jy");
  // 201 is C9 in hex, above 126, so it must come out as an escape.
  state.stockName[1] = std::string(1, static_cast<char>(201));
  state.cash[1] = std::numeric_limits<double>::quiet_NaN();
  state.cash[2] = -std::numeric_limits<double>::infinity();
  const std::string json = stateToJson(state);
  const std::vector<std::string> names = elements(fieldText(json, "playerName"));
  EXPECT_EQ(names[0], R"("A\"b\\c")");
  EXPECT_EQ(names[1], R"("x\u001b[2Jy")");
  EXPECT_EQ(elements(fieldText(json, "stockName"))[0], R"("\u00c9")");
  const std::vector<std::string> cash = elements(fieldText(json, "cash"));
  // The quotes belong to the expected text: NaN is written as a JSON string, not as a bare word.
  EXPECT_EQ(cash[0], "\"NaN\"");
  EXPECT_EQ(cash[1], "\"-Infinity\"");
}

}  // namespace
}  // namespace bourse::test
