#include "support/screen_structure.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "screen/screen.hpp"
#include "support/case_name.hpp"

namespace bourse::test {
namespace {

struct Written {
  int row;
  int column;
  std::string text;
};

ScreenGrid gridWith(const std::vector<Written>& texts) {
  ScreenGrid grid;
  for (const Written& w : texts) {
    for (std::size_t i = 0; i < w.text.size(); ++i) {
      grid.at(w.row, w.column + static_cast<int>(i)).character =
          static_cast<std::uint8_t>(w.text[i]);
    }
  }
  return grid;
}

const std::string kSide(1, kBoxVertical);
const std::string kPurchased =
    "Purchased Stock       Price  Ave        Shares          Value        Gain/Loss  ";
const std::string kHistory = "   Year     Price    Market    Int. Rate  ";

struct FigureCase {
  const char* what;
  std::vector<Written> texts;
  const char* fault;  // the start of the one fault found, or "" for none
};

class FigureCheck : public ::testing::TestWithParam<FigureCase> {};

TEST_P(FigureCheck, FindsTheUnreadableFigureAndOnlyIt) {
  const FigureCase& c = GetParam();
  const std::vector<std::string> faults = figureFaults(gridWith(c.texts), {});
  if (std::string(c.fault).empty()) {
    EXPECT_EQ(faults, std::vector<std::string>{}) << c.what;
  } else {
    ASSERT_EQ(faults.size(), 1u) << c.what;
    EXPECT_EQ(faults[0].substr(0, std::string(c.fault).size()), c.fault) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FigureCheck,
    ::testing::Values(
        // The stock table's price against the message window's side, and kept apart from it.
        FigureCase{"a price against the frame",
                   {{4, 1, "  3 Stock 3               2.00    0.0% 10000" + kSide}},
                   "a figure touching the frame on row 4"},
        FigureCase{"a price before the blank and the frame",
                   {{4, 1, "  3 Stock 3               2.00    0.0%  1E4 " + kSide}},
                   ""},
        FigureCase{"a figure straight after a frame",
                   {{5, 45, kSide + "12 players" + std::string(24, ' ') + kSide}},
                   "a figure touching the frame on row 5"},
        // F1: the share count and the value running past their columns, as once in a wild game.
        FigureCase{"a portfolio row past its columns",
                   {{4, 1, kPurchased},
                    {6, 1,
                     "Fast Mutual Shares       8    9.0 1.57421154E15 1.25936923024E16 "
                     "-1.57421154E15"}},
                   "a figure running past its column in the portfolio on row 6"},
        FigureCase{"a portfolio row in its columns",
                   {{4, 1, kPurchased},
                    {6, 1,
                     "Fast Mutual Shares       8    9.0 1.574212E15    1.259369232E16  "
                     "-1.57421154E15"}},
                   ""},
        FigureCase{"a portfolio figure short of its column's end",
                   {{4, 1, kPurchased}, {6, 1, "Stock 1                  8    9.0 1000       "}},
                   "a figure not ending where its column ends in the portfolio on row 6"},
        // F7: a four-digit price starting where the column starts, and one ending where it ends.
        FigureCase{"a history price past its column",
                   {{4, 2, kHistory}, {6, 6, "34       1015      933        16%"}},
                   "a figure running past its column in the price history on row 6"},
        FigureCase{"a history price ending on its column",
                   {{4, 2, kHistory}, {6, 6, "34      1015       933        16%"}},
                   ""},
        // Without the listing's heading the same row is not held to its columns.
        FigureCase{"no heading, no columns", {{6, 6, "34       1015      933        16%"}}, ""}),
    [](const auto& info) { return test::caseName(info.param.what); });

}  // namespace
}  // namespace bourse::test
