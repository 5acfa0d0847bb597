// The saved game's file: what is written reads back exactly, and nothing else gets through.
#include "play/save/save_format.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "play/save_fixture.hpp"
#include "support/case_name.hpp"
#include "support/invariants.hpp"
#include "support/state_json.hpp"

namespace bourse {
namespace {

using play::save::readSave;
using play::save::writeSave;
using Json = nlohmann::ordered_json;

// A game a few years in, with a purchase on the books, and its save.
const play::save::SavedGame& sample() {
  // Built on the first call and shared by the tests that follow, so the game is played once. It is
  // handed out as const: a test that needs another state copies it or edits a parsed copy of its
  // text.
  static const play::save::SavedGame game = test::playedGame(3);
  return game;
}
const std::string& sampleText() {
  // The text is kept the same way as the game. Tests that damage it take their own std::string
  // copy first.
  static const std::string text = test::saveOf(sample());
  return text;
}

// A refused file says why in one short line of plain characters.
void expectClearRefusal(const play::save::ReadOutcome& outcome, const std::string& what) {
  EXPECT_FALSE(outcome.game) << what;
  EXPECT_FALSE(outcome.problem.empty()) << what;
  // The length is counted in bytes, which equals characters here because the loop below admits
  // only plain ASCII.
  EXPECT_LE(outcome.problem.size(), 60u) << what << ": " << outcome.problem;
  // Holds whether char is signed or not: a byte above 127 is either negative, and fails the lower
  // bound, or too large, and fails the upper one.
  for (char c : outcome.problem) EXPECT_TRUE(c >= 32 && c <= 126) << what;
}

// An accepted file holds a sound game.
void expectSoundGame(const play::save::ReadOutcome& outcome, const std::string& what) {
  // ASSERT_TRUE leaves only this helper, which keeps the lines below from reading an empty game.
  // The calling test carries on, so the corpus test looks at the game again before it uses it.
  ASSERT_TRUE(outcome.game) << what;
  EXPECT_EQ(test::stateFaults(outcome.game->state), std::vector<std::string>{}) << what;
  // The random state has 24 bits, so 16,777,215 is the largest value. The refusals below try 1 <<
  // 24, which is 16,777,216, the first one too large.
  EXPECT_LE(outcome.game->randomState, 0xFFFFFFu) << what;
}

// Pins the facts that later cases count on: with year 4 and three players, year 5 is not yet
// played, index 2 is the last player and index 3 is a player not in the game. If the fixture
// changes, this test fails first and explains the others.
TEST(SaveFormat, TheSampleIsAGameInProgress) {
  EXPECT_EQ(sample().state.year, 4);
  EXPECT_EQ(sample().state.playerCount, 3);
  EXPECT_EQ(play::save::stateProblem(sample().state), "");
}

TEST(SaveFormat, WhatIsWrittenReadsBackFieldForFieldAndTheRandomStateToo) {
  const auto outcome = readSave(sampleText());
  // An assertion rather than an expectation, because the lines below read through outcome.game.
  ASSERT_TRUE(outcome.game) << outcome.problem;
  EXPECT_EQ(test::stateToJson(outcome.game->state), test::stateToJson(sample().state));
  EXPECT_EQ(outcome.game->randomState, sample().randomState);
  // Written again, it is the same file.
  EXPECT_EQ(writeSave(outcome.game->state, outcome.game->randomState), sampleText());
}

TEST(SaveFormat, TheFileNamesItsFormatAndVersion) {
  // The document is read here with a plain JSON parser, not with readSave, so a mistake made alike
  // in the writer and the reader would still show.
  const Json document = Json::parse(sampleText());
  EXPECT_EQ(document["format"], "bourse saved game");
  EXPECT_EQ(document["version"], 3);
  EXPECT_EQ(document["random"], sample().randomState);
  EXPECT_EQ(document["state"]["playerName"][0], "Ann");
  // The lists in the file count from 0 while the game counts from 1: row 0 is stock 1, and row 39
  // is stock 40.
  EXPECT_EQ(document["state"]["stockData"].size(), 40u);
  EXPECT_EQ(document["state"]["stockData"][0].size(), 65u);
}

// --- Refusals: one case per rule ----------------------------------------------------------

struct Mutation {
  const char* what;
  // Edits a freshly parsed sample in place, so a case can change several entries and leaves
  // nothing behind for the next one.
  std::function<void(Json&)> change;
};

// The operator[] of a non-const Json adds a name it does not find, with null as its value. The
// unknown field "bonus" is made that way. A misspelt name in a case would therefore also add an
// unknown field, and the file would be refused for that instead of for the rule meant.
Json& field(Json& d, const char* name) {
  return d["state"][name];
}

const std::vector<Mutation>& mutations() {
  // Indices in these cases count from 0, so stockData[4][0] is the price of stock 5. In a stock
  // row, column 0 is the price, 1 the dividend, 2 the volatility and 3 the outlook. In tables of
  // holdings the row is the stock and the column the player: marginDebt[5][1] is player 2's debt
  // on stock 6.
  static const std::vector<Mutation> cases = {
      {"another format", [](Json& d) { d["format"] = "some other game"; }},
      {"a later version", [](Json& d) { d["version"] = 4; }},
      {"version 2 with the dividends of version 3", [](Json& d) { d["version"] = 2; }},
      {"version 0", [](Json& d) { d["version"] = 0; }},
      {"the version as a text", [](Json& d) { d["version"] = "2"; }},
      {"version 1 with the road", [](Json& d) { d["version"] = 1; }},
      {"no random state", [](Json& d) { d.erase("random"); }},
      {"a negative random state", [](Json& d) { d["random"] = -1; }},
      {"a random state over 24 bits", [](Json& d) { d["random"] = 1 << 24; }},
      {"an unknown entry", [](Json& d) { d["extra"] = 1; }},
      {"an unknown state field", [](Json& d) { field(d, "bonus") = 1; }},
      {"the state as a list", [](Json& d) { d["state"] = Json::array(); }},
      {"no players", [](Json& d) { field(d, "playerCount") = 0; }},
      {"seven players", [](Json& d) { field(d, "playerCount") = 7; }},
      {"a player count of 2.5", [](Json& d) { field(d, "playerCount") = 2.5; }},
      {"a player count beyond 16 bits", [](Json& d) { field(d, "playerCount") = 70000; }},
      {"year 0", [](Json& d) { field(d, "year") = 0; }},
      {"year 62", [](Json& d) { field(d, "year") = 62; }},
      {"a year two past the years of play", [](Json& d) { field(d, "year") = 12; }},
      {"year 61",
       [](Json& d) {
         // The years of play go up first, so that year 61 is only one past them. Otherwise the
         // file would also break the rule of the case above, where the year is two past the years
         // of play.
         field(d, "gameYears") = 60;
         field(d, "year") = 61;
       }},
      {"61 years of play", [](Json& d) { field(d, "gameYears") = 61; }},
      {"negative years of play", [](Json& d) { field(d, "gameYears") = -1; }},
      {"the redraw flag naming a player", [](Json& d) { field(d, "redrawFlag") = 2; }},
      {"the computer's turn under way", [](Json& d) { field(d, "computerWorkingLevel") = 3; }},
      {"a wildness below 1", [](Json& d) { field(d, "wildness") = 0.5; }},
      {"a wildness as a text", [](Json& d) { field(d, "wildness") = "NaN"; }},
      {"a negative salary", [](Json& d) { field(d, "salary") = -1; }},
      {"a salary over $10,000", [](Json& d) { field(d, "salary") = 10001; }},
      {"another stock name", [](Json& d) { field(d, "stockName")[3] = "Ponzi & Sons"; }},
      {"another rating word", [](Json& d) { field(d, "outlookWord")[0] = "Splendid"; }},
      {"a stock name too long", [](Json& d) { field(d, "stockName")[0] = std::string(70, 'x'); }},
      {"a negative price", [](Json& d) { field(d, "stockData")[4][0] = -1.0; }},
      {"a price that is not whole", [](Json& d) { field(d, "stockData")[4][0] = 2.5; }},
      {"a price over a billion", [](Json& d) { field(d, "stockData")[4][0] = 2e9; }},
      {"a price beyond single precision", [](Json& d) { field(d, "stockData")[4][0] = 1e39; }},
      {"a negative volatility", [](Json& d) { field(d, "stockData")[4][2] = -1.0; }},
      {"a volatility of 101", [](Json& d) { field(d, "stockData")[4][2] = 101.0; }},
      {"an outlook of a million", [](Json& d) { field(d, "stockData")[4][3] = 1e6; }},
      {"a negative price in the history", [](Json& d) { field(d, "stockData")[4][6] = -3.0; }},
      {"a stock row too short", [](Json& d) { field(d, "stockData")[4].erase(64); }},
      {"an interest rate of 4%", [](Json& d) { field(d, "interestRate")[1] = 4; }},
      {"an interest rate of 21%", [](Json& d) { field(d, "interestRate")[0] = 21; }},
      {"a fund of company 0", [](Json& d) { field(d, "fundComponent")[0][0] = 0; }},
      {"a fund holding a fund", [](Json& d) { field(d, "fundComponent")[4][2] = 38; }},
      {"a name of 14 characters", [](Json& d) { field(d, "playerName")[0] = "Annabel Smiths"; }},
      {"a name with a control character", [](Json& d) { field(d, "playerName")[1] = "B\x1b[2Jb"; }},
      {"a name with a byte above 126", [](Json& d) { field(d, "playerName")[1] = "Bj\xc3\xb6rn"; }},
      {"a name as a number", [](Json& d) { field(d, "playerName")[1] = 7; }},
      {"a debt count of 1.5", [](Json& d) { field(d, "debtCount")[0] = 1.5; }},
      {"a negative debt count", [](Json& d) { field(d, "debtCount")[0] = -1; }},
      {"a suspension of 101 years", [](Json& d) { field(d, "suspension")[1] = 101; }},
      {"half a year's suspension", [](Json& d) { field(d, "suspension")[1] = 0.5; }},
      {"a computer level for a first player", [](Json& d) { field(d, "computerLevel")[0] = 2; }},
      {"the computer with a human name", [](Json& d) { field(d, "playerName")[2] = "Carl"; }},
      {"a fund call mark of 0.3", [](Json& d) { field(d, "fundCallMark")[0] = 0.3; }},
      {"a share count of 10.5", [](Json& d) { field(d, "shares")[0][0] = 10.5; }},
      {"margin debt without shares", [](Json& d) { field(d, "marginDebt")[5][1] = 100.0; }},
      {"short credit not the positions' sum", [](Json& d) { field(d, "shortCredit")[1] = 50.0; }},
      {"a player beyond the count with cash", [](Json& d) { field(d, "cash")[4] = 5.0; }},
      {"a player beyond the count with a name", [](Json& d) { field(d, "playerName")[5] = "X"; }},
      {"seven players' cash", [](Json& d) { field(d, "cash").push_back(0.0); }},
      {"five players' names", [](Json& d) { field(d, "playerName").erase(5); }},
      {"a holding row of seven players", [](Json& d) { field(d, "shares")[3].push_back(0.0); }},
      {"holdings of 41 stocks",
       [](Json& d) { field(d, "shares").push_back(field(d, "shares")[0]); }},
      {"a table as a number", [](Json& d) { field(d, "marketLevel") = 1000; }},
      {"a number as a list", [](Json& d) { field(d, "year") = Json::array({4}); }},
      {"a number as null", [](Json& d) { field(d, "salary") = nullptr; }},
      {"a number as true", [](Json& d) { field(d, "year") = true; }},
      {"the road starting in year 0", [](Json& d) { field(d, "netAssetHistoryFirstYear") = 0; }},
      {"the road starting after this year",
       [](Json& d) { field(d, "netAssetHistoryFirstYear") = 5; }},
      {"a step of the road in a year not yet played",
       [](Json& d) { field(d, "netAssetHistory")[4][0] = 100.0; }},
      {"a step of the road for a player not in the game",
       [](Json& d) { field(d, "netAssetHistory")[1][3] = 100.0; }},
      {"a step of the road before its first year",
       [](Json& d) {
         // Row 0 is year 1, which lies before the road once its first year is 2. The sample
         // already has 5,000 there as the starting money, so moving the first year is what breaks
         // the rule.
         field(d, "netAssetHistoryFirstYear") = 2;
         field(d, "netAssetHistory")[0][0] = 5000.0;
       }},
      {"a road of 62 years",
       [](Json& d) { field(d, "netAssetHistory").push_back(field(d, "netAssetHistory")[0]); }},
      {"a step of the road as a text", [](Json& d) { field(d, "netAssetHistory")[2][1] = "1"; }},
      {"the dividends starting in year 0",
       [](Json& d) { field(d, "dividendHistoryFirstYear") = 0; }},
      {"the dividends starting after this year",
       [](Json& d) { field(d, "dividendHistoryFirstYear") = 5; }},
      {"a dividend in a year not yet played",
       [](Json& d) { field(d, "dividendHistory")[4][0] = 1.5; }},
      {"a dividend before the dividends' first year",
       [](Json& d) {
         // The same rule for the dividends: with the first year at 2, a figure in row 0, which is
         // year 1, has no place.
         field(d, "dividendHistoryFirstYear") = 2;
         field(d, "dividendHistory")[0][0] = 1.5;
       }},
      {"the dividends of 41 stocks",
       [](Json& d) { field(d, "dividendHistory")[1].push_back(1.0); }},
      {"a dividend as a text", [](Json& d) { field(d, "dividendHistory")[2][1] = "1"; }},
  };
  return cases;
}

// Figures the game never holds, each refused naming its field.
struct NamedRefusal {
  // Also becomes the test's name through caseName, so the names made from these texts must differ
  // within the list: GoogleTest does not take the same name twice in one suite.
  const char* what;
  std::function<void(Json&)> change;
  // The whole expected message, compared letter for letter. A change of wording in the reader has
  // to be made here too.
  const char* problem;
};

class RefusedByName : public ::testing::TestWithParam<NamedRefusal> {};

TEST_P(RefusedByName, NamesTheField) {
  // Parsed anew for each case, so the changes of one case cannot reach another.
  Json document = Json::parse(sampleText());
  GetParam().change(document);
  // dump writes a double with enough digits to read back as the same value, so an extreme figure
  // such as 1e39 reaches the reader as it was set.
  const auto outcome = readSave(document.dump());
  expectClearRefusal(outcome, GetParam().what);
  EXPECT_EQ(outcome.problem, GetParam().problem) << GetParam().what;
}

// Messages count from 1 as the game does, while the changes count from 0: interestRate[1] in the
// file is reported as interestRate[2]. The funds are stocks 38 to 40, so fundFactor[0] is reported
// as fundFactor[38], and fundComponent[0][0] as fundComponent(1,38).
INSTANTIATE_TEST_SUITE_P(
    SaveFormat, RefusedByName,
    ::testing::Values(
        NamedRefusal{"year 62", [](Json& d) { field(d, "year") = 62; },
                     "the year is out of range (62)"},
        NamedRefusal{"a player count beyond 16 bits",
                     [](Json& d) { field(d, "playerCount") = 70000; },
                     "playerCount is out of range (70000)"},
        NamedRefusal{"an interest rate of 4%", [](Json& d) { field(d, "interestRate")[1] = 4; },
                     "interestRate[2] is out of range (4)"},
        NamedRefusal{"a fund of company 0", [](Json& d) { field(d, "fundComponent")[0][0] = 0; },
                     "fundComponent(1,38) is out of range (0)"},
        NamedRefusal{"a suspension of 101 years", [](Json& d) { field(d, "suspension")[1] = 101; },
                     "player 2's suspension is out of range (101)"},
        NamedRefusal{"a price beyond single precision",
                     [](Json& d) { field(d, "stockData")[4][0] = 1e39; },
                     "stockData[5][1] is out of range (1e+39)"},
        NamedRefusal{"a negative fund factor", [](Json& d) { field(d, "fundFactor")[0] = -1.0; },
                     "fundFactor[38] is out of range (-1)"},
        NamedRefusal{"a fund factor of 0", [](Json& d) { field(d, "fundFactor")[1] = 0.0; },
                     "fundFactor[39] is out of range (0)"},
        NamedRefusal{"a fund factor of 3.4e38", [](Json& d) { field(d, "fundFactor")[2] = 3.4e38; },
                     "fundFactor[40] is out of range (3.4e+38)"},
        NamedRefusal{"a negative fund price",
                     [](Json& d) { field(d, "fundScaledPrice")[0] = -5.0; },
                     "fundScaledPrice[38] is out of range (-5)"},
        NamedRefusal{"a fund price of 3e38", [](Json& d) { field(d, "fundScaledPrice")[0] = 3e38; },
                     "fundScaledPrice[38] is out of range (3e+38)"},
        NamedRefusal{"a negative dividend", [](Json& d) { field(d, "stockData")[4][1] = -3.4e38; },
                     "dividend[5] is out of range (-3.4e+38)"},
        NamedRefusal{"a dividend of 3.4e38", [](Json& d) { field(d, "stockData")[4][1] = 3.4e38; },
                     "dividend[5] is out of range (3.4e+38)"},
        NamedRefusal{"a negative market level", [](Json& d) { field(d, "marketLevel")[1] = -1.0; },
                     "marketLevel[2] is out of range (-1)"},
        NamedRefusal{"a market level of 3.4e38",
                     [](Json& d) { field(d, "marketLevel")[0] = 3.4e38; },
                     "marketLevel[1] is out of range (3.4e+38)"},
        NamedRefusal{"negative margin debt", [](Json& d) { field(d, "marginDebt")[0][0] = -1.0; },
                     "marginDebt(1,1) is out of range (-1)"},
        NamedRefusal{"a negative average price",
                     [](Json& d) { field(d, "averagePrice")[0][0] = -2.0; },
                     "averagePrice(1,1) is out of range (-2)"},
        NamedRefusal{"1e300 shares of a stock priced over 1e8",
                     [](Json& d) {
                       // Both figures pass alone: the price is under a billion and the share count
                       // is finite. Their product is 5e308, past the largest double of about
                       // 1.8e308, so the holding has no finite value.
                       field(d, "stockData")[0][0] = 5e8;
                       field(d, "shares")[0][0] = 1e300;
                     },
                     "player 1's holdings are too large to value"},
        NamedRefusal{"a short position without short credit",
                     [](Json& d) {
                       // Row 5, column 1 is stock 6 for player 2. Ten shares sold short at an
                       // average of 50 brought in money, so a credit is expected. The accepted
                       // short sale further down has an average price of 0 and needs none.
                       field(d, "shares")[5][1] = -10.0;
                       field(d, "averagePrice")[5][1] = 50.0;
                     },
                     "player 2's short position in stock 6 without short credit"},
        NamedRefusal{"short credit on a long position",
                     [](Json& d) {
                       // The position's credit and the player's total are set to the same 100, so
                       // that the refusal is about a credit without a short position and not about
                       // a total that disagrees.
                       field(d, "positionShortCredit")[0][0] = 100.0;
                       field(d, "shortCredit")[0] = 100.0;
                     },
                     "player 1's short credit on stock 1 without a short position"},
        NamedRefusal{"negative short credit",
                     [](Json& d) {
                       // The short position has to be there, or the credit would be refused for
                       // having no position before its sign mattered.
                       field(d, "shares")[5][1] = -10.0;
                       field(d, "positionShortCredit")[5][1] = -100.0;
                       field(d, "shortCredit")[1] = -100.0;
                     },
                     "positionShortCredit(6,2) is out of range (-100)"}),
    [](const auto& info) { return test::caseName(info.param.what); });

// What the document's text itself hides: a name given twice (the last would win unseen) and a
// NUL byte after the document (where a reader stops).
TEST(SaveFormat, ANameGivenTwiceOrANulByteIsRefusedAndNamed) {
  std::string twice = sampleText();
  // The 11 characters replaced are exactly "version":3 with its quotes. When the version goes up,
  // find returns npos and replace throws, so this text must follow the version. A parser that
  // keeps the last value would read version 1 here.
  twice.replace(twice.find("\"version\":3"), 11, "\"version\":3,\"version\":1");
  EXPECT_EQ(readSave(twice).problem, "version is given twice");
  std::string twiceInState = sampleText();
  // Puts a second entry in front of the real one, giving "year":3,"year":4. The opening quote in
  // the search keeps it from matching inside a longer name.
  twiceInState.replace(twiceInState.find("\"year\":"), 7, "\"year\":3,\"year\":");
  EXPECT_EQ(readSave(twiceInState).problem, "year is given twice");
  std::string nul = sampleText();
  nul.pop_back();  // the line end
  const std::size_t end = nul.size();
  // The NUL is built with an explicit count because a literal would end at it and add nothing. The
  // "{}" after it shows that text behind the NUL is not passed over unseen.
  nul += std::string(1, '\0') + "{}";
  EXPECT_EQ(readSave(nul).problem, "a NUL byte (line 1, column " + std::to_string(end + 1) + ")");
}

// The game's own arithmetic reaches these: a short sale of 1e308 shares typed for a stock priced
// 0, sold for nothing, so with no credit; they load.
TEST(SaveFormat, FiguresTheGameItselfReachesAreAccepted) {
  Json document = Json::parse(sampleText());
  // A price of 0 keeps the value of the holding at 0. With a price of 5 the same shares would come
  // to 5e308 and overflow.
  field(document, "stockData")[5][0] = 0.0;
  field(document, "shares")[5][1] = -1e308;
  field(document, "averagePrice")[5][1] = 0.0;
  expectSoundGame(readSave(document.dump()), "-1e308 shares of a stock priced 0");
  // A fund as long wild games leave it (soak seeds 395-1400): its factor past 1e13, its price
  // past 1e16.
  Json fund = Json::parse(sampleText());
  // Row 37 is stock 38, the first fund. Its price of about 3.3e16 is accepted, though 2e9 is
  // refused for stock 5: the limit of a billion does not hold for funds.
  field(fund, "stockData")[37][0] = 32802887885127680.0;
  field(fund, "stockData")[37][1] = 2784625426432.0;
  field(fund, "fundScaledPrice")[0] = 1.6401444157312205e+17;
  field(fund, "fundFactor")[0] = 69615635922944.0;
  expectSoundGame(readSave(fund.dump()), "a fund grown wild");
}

class Refused : public ::testing::TestWithParam<Mutation> {};

TEST_P(Refused, AndSaysWhy) {
  Json document = Json::parse(sampleText());
  GetParam().change(document);
  // Asks only for a clear refusal, not for a particular reason, so a case here would also pass if
  // another rule refused the file. Where the reason matters, the case belongs in the RefusedByName
  // list.
  expectClearRefusal(readSave(document.dump()), GetParam().what);
}

// No name function is given, so GoogleTest numbers the cases by position. A case put in the middle
// of the list shifts the numbers of those after it, while the text in what still identifies a
// failure.
INSTANTIATE_TEST_SUITE_P(SaveFormat, Refused, ::testing::ValuesIn(mutations()));

// Each case above breaks only its own rule: the sample itself is accepted.
TEST(SaveFormat, TheUnchangedSampleIsAccepted) {
  // Goes through the same parse and dump as the changed files. If that alone upset the reader, the
  // refusals above would prove nothing.
  expectSoundGame(readSave(Json::parse(sampleText()).dump()), "the sample");
}

// The road holds every year from the first: the starting money, then each year end's values.
TEST(SaveFormat, TheRoadIsSavedFromYearOneToThisYear) {
  const GameState& state = sample().state;
  EXPECT_EQ(state.netAssetHistoryFirstYear, 1);
  for (int p = 1; p <= state.playerCount; ++p) {
    EXPECT_EQ(state.netAssetHistory(1, p), 5000) << p;
    for (int year = 2; year <= state.year; ++year) EXPECT_NE(state.netAssetHistory(year, p), 0);
  }
  const Json document = Json::parse(sampleText());
  // The table is saved at its full length of 61 years however far the game has come. Years not yet
  // played stay 0, as the refusal of a step in year 5 shows.
  EXPECT_EQ(document["state"]["netAssetHistory"].size(), 61u);
  // Row 3, column 2 in the file is year 4, player 3 in the game.
  EXPECT_EQ(document["state"]["netAssetHistory"][3][2], state.netAssetHistory(4, 3));
}

// A game saved before the road was kept (version 1) or before the dividends were (version 2)
// goes on, what it lacks starting at the year it was saved in, from the books and the stock
// table of that year; everything else reads as it was written.
TEST(SaveFormat, AnOlderSaveLoadsWithWhatItLacksStartingAtItsYear) {
  // Older saves are made from the current one by taking away what their version lacked: version 1
  // has neither the road nor the dividends, version 2 lacks only the dividends.
  for (const int version : {1, 2}) {
    SCOPED_TRACE("version " + std::to_string(version));
    Json document = Json::parse(sampleText());
    document["version"] = version;
    if (version < 2) {
      // Changing the version number is not enough: a version 1 file that still has the road is
      // refused, as one of the cases above checks.
      document["state"].erase("netAssetHistory");
      document["state"].erase("netAssetHistoryFirstYear");
    }
    document["state"].erase("dividendHistory");
    document["state"].erase("dividendHistoryFirstYear");
    const auto outcome = readSave(document.dump());
    expectSoundGame(outcome, "an older version");
    const GameState& loaded = outcome.game->state;
    // Starts as the sample and gets only the filled-in histories and their first years. The
    // comparison of the whole state below then shows that nothing else differs.
    GameState expected = sample().state;
    if (version < 2) {
      EXPECT_EQ(loaded.netAssetHistoryFirstYear, 4);
      // Runs over the full table and not just the players and years in use, so that a stray figure
      // in an unused place is found.
      for (int p = 1; p <= kMaxPlayers; ++p) {
        for (int year = 1; year <= kLastYear; ++year) {
          // One row is filled: for year 4 and players 1 to 3 it has the net assets worked out from
          // the loaded books. Year 3, or player 4 in any year, must be 0.
          const double value = year == 4 && p <= 3 ? valueAssets(loaded, p).netAssets : 0;
          EXPECT_EQ(loaded.netAssetHistory(year, p), value) << year << ", " << p;
        }
      }
      // Without this the loop above would also pass if the valuation gave 0 for the players.
      EXPECT_NE(loaded.netAssetHistory(4, 1), 0);
      // Taken from the loaded game because the loop above has already checked these figures one by
      // one.
      expected.netAssetHistory = loaded.netAssetHistory;
      expected.netAssetHistoryFirstYear = 4;
    }
    EXPECT_EQ(loaded.dividendHistoryFirstYear, 4);
    for (int year = 1; year <= kLastYear; ++year) {
      for (int stock = 1; stock <= kStockCount; ++stock) {
        // Year 4 gets the dividends now in the stock table. Years 1 to 3 stay 0, since the old
        // file says nothing of them.
        EXPECT_EQ(loaded.dividendHistory(year, stock), year == 4 ? loaded.dividend(stock) : 0)
            << year << ", " << stock;
      }
    }
    expected.dividendHistory = loaded.dividendHistory;
    expected.dividendHistoryFirstYear = 4;
    EXPECT_EQ(test::stateToJson(loaded), test::stateToJson(expected));
    // Saved again, it is a save of this version that reads back to the same game.
    const std::string again = writeSave(loaded, outcome.game->randomState);
    // Loading brings an old game up to date, so writing it gives version 3 and not the version it
    // came from.
    EXPECT_EQ(Json::parse(again)["version"], 3);
    EXPECT_EQ(test::stateToJson(readSave(again).game->state), test::stateToJson(loaded));
  }
}

// Every year's dividends are kept from the first year: each year end's, as the year opened.
TEST(SaveFormat, TheDividendsAreSavedFromYearOneToThisYear) {
  const GameState& state = sample().state;
  EXPECT_EQ(state.dividendHistoryFirstYear, 1);
  bool changed = false;
  for (int stock = 1; stock <= kStockCount; ++stock) {
    EXPECT_EQ(state.dividendHistory(state.year, stock), state.dividend(stock)) << stock;
    // Looks for at least one stock whose first dividend differs from today's. If none did, a
    // history that merely repeated the current dividends would pass the check above.
    changed = changed || state.dividendHistory(1, stock) != state.dividend(stock);
  }
  EXPECT_TRUE(changed) << "no dividend moved in three year ends";
  const Json document = Json::parse(sampleText());
  EXPECT_EQ(document["state"]["dividendHistory"].size(), 61u);
  // Row 1, column 4 is year 2, stock 5. The figure is read as a float, so the comparison is made
  // in single precision and not with the parser's double.
  EXPECT_EQ(document["state"]["dividendHistory"][1][4].get<float>(), state.dividendHistory(2, 5));
}

TEST(SaveFormat, EveryFieldMissingOrOfTheWrongTypeIsRefused) {
  const Json original = Json::parse(sampleText());
  // Walks the names found in the sample's own save, so a field added to the format is tested here
  // without a change to this test.
  for (const auto& [name, value] : original["state"].items()) {
    Json missing = original;
    missing["state"].erase(name);
    const auto outcome = readSave(missing.dump());
    expectClearRefusal(outcome, "without " + name);
    EXPECT_EQ(outcome.problem, "no " + name);

    // The first three are of the wrong type for a figure. The last is a proper number, so a field
    // with a single figure has to refuse it by its range, while a field with a list refuses it by
    // its type.
    for (const Json& wrong : {Json("text"), Json::object(), Json(nullptr), Json(-1e300)}) {
      Json changed = original;
      changed["state"][name] = wrong;
      expectClearRefusal(readSave(changed.dump()), name + " as " + wrong.dump());
    }
    if (value.is_array()) {
      Json longer = original;
      // Repeats the first element, which is of the right type, so the length is the plain fault.
      longer["state"][name].push_back(value[0]);
      expectClearRefusal(readSave(longer.dump()), name + " one longer");
      Json shorter = original;
      shorter["state"][name].erase(shorter["state"][name].size() - 1);
      expectClearRefusal(readSave(shorter.dump()), name + " one shorter");
      Json wrongElement = original;
      // Makes the first element a list holding an empty list, which fits neither a single figure
      // or text nor a row of them.
      wrongElement["state"][name][0] = Json::array({Json::array()});
      expectClearRefusal(readSave(wrongElement.dump()), name + " with a nested element");
    }
  }
}

TEST(SaveFormat, TheLastPlayerMayBeAComputerOfAnyLevelTheSetUpTakes) {
  // The set-up takes the level as typed; a game with such a level saves and reads back.
  for (double level : {0.0, -5.0, 2.5, 9.0, 1e300}) {
    Json document = Json::parse(sampleText());
    // Index 2 is player 3, the last in this game, and is read back as computerLevel[3]. The same
    // change for player 1 is among the refusals.
    field(document, "computerLevel")[2] = level;
    const auto outcome = readSave(document.dump());
    ASSERT_TRUE(outcome.game) << level << ": " << outcome.problem;
    EXPECT_EQ(outcome.game->state.computerLevel[3], level);
  }
}

// A huge account whose short positions were all bought back keeps a credit of a few units in the
// last place of its figures, as its doubles rounded: the game saved it, and it reads back.  A
// credit that far off its positions' sum in an ordinary account is refused.
TEST(SaveFormat, AShortCreditOffItsSumByTheRoundingOfAHugeAccountReadsBack) {
  struct Case {
    double cash;
    // Becomes the whole difference from the positions' sum, which the test sets to 0. Beside the
    // huge cash, 262,144 and 524,288 are two and four units in the last place and pass. 1e9 is
    // more than 7,000 units and fails. Beside 5,000 in cash, 262,144 is no rounding and fails.
    double credit;
    bool accepted;
  };
  // A unit in the last place of 9.266614465e20 is 131,072 dollars.
  for (const Case& c :
       {Case{9.266614465e20, 2 * 131072.0, true}, Case{9.266614465e20, 4 * 131072.0, true},
        Case{9.266614465e20, 1e9, false}, Case{5000, 2 * 131072.0, false}}) {
    Json document = Json::parse(sampleText());
    // Column 0 is player 1. With all of this player's position credits at 0, their sum is 0 too.
    for (Json& row : field(document, "positionShortCredit")) row[0] = 0.0;
    for (Json& row : field(document, "shares")) {
      // Short positions must go as well, since one left without its credit could be refused for
      // that reason. Long positions stay.
      if (row[0].get<double>() < 0) row[0] = 0.0;
    }
    field(document, "cash")[0] = c.cash;
    field(document, "shortCredit")[0] = c.credit;
    const auto outcome = readSave(document.dump());
    EXPECT_EQ(bool(outcome.game), c.accepted)
        << c.cash << ", " << c.credit << ": " << outcome.problem;
  }
}

// --- Damaged and hostile files --------------------------------------------------------------

TEST(SaveFormatFuzz, EveryTruncationIsRefusedOrTheWholeGame) {
  const std::string& text = sampleText();
  // Stops one short of the full length, because the complete text is covered by the round-trip
  // test.
  for (std::size_t length = 0; length < text.size(); ++length) {
    const auto outcome = readSave(std::string_view(text).substr(0, length));
    if (outcome.game) {
      // Only the line end may go: the document is whole without it.
      EXPECT_EQ(length, text.size() - 1);
      EXPECT_EQ(test::stateToJson(outcome.game->state), test::stateToJson(sample().state));
    } else {
      EXPECT_FALSE(outcome.problem.empty()) << length;
    }
  }
}

TEST(SaveFormatFuzz, RandomByteChangesGiveARefusalOrASoundGame) {
  // A fixed seed gives the same damage on every run, and mt19937 yields the same numbers with any
  // standard library. The trial number in a failure is therefore enough to find the damaged text
  // again.
  std::mt19937 random(20261224);
  const std::string& text = sampleText();
  int accepted = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    std::string damaged = text;
    // One to four changes in turn: trial 0 makes one, trial 3 makes four, trial 4 one again.
    const int changes = 1 + trial % 4;
    for (int i = 0; i < changes; ++i) {
      const std::size_t at = random() % damaged.size();
      // The new byte may equal the old one, so a trial can leave the text as it was. That counts
      // as an accepted, sound game.
      damaged[at] = static_cast<char>(random() % 256);
    }
    const auto outcome = readSave(damaged);
    if (outcome.game) {
      ++accepted;
      expectSoundGame(outcome, "trial " + std::to_string(trial));
      // The save's own check must agree with the separate one in the test support.
      EXPECT_EQ(play::save::stateProblem(outcome.game->state), "");
    } else {
      expectClearRefusal(outcome, "trial " + std::to_string(trial));
    }
  }
  // Some changes land in figures and leave a game that is still sound; most break the file.
  EXPECT_GT(accepted, 0);
  // Together with the bound above, this makes sure that both branches of the loop have run.
  EXPECT_LT(accepted, 3000);
}

TEST(SaveFormatFuzz, HugeNumbersAreRefused) {
  // Beyond a double, for every field; beyond the field's range, for a year and a salary (money
  // has no limit but being finite: the game takes any amount typed).
  const std::vector<std::pair<const char*, std::vector<const char*>>> cases = {
      {"1e400", {"year", "cash", "salary", "wildness"}},
      {"-1e400", {"year", "cash", "salary", "wildness"}},
      {"1e308", {"year", "salary"}},
      {"123456789012345678901234567890", {"year", "salary"}},
      {"-9223372036854775809", {"year", "salary"}},
      {"18446744073709551616", {"year", "salary"}},
  };
  for (const auto& [number, names] : cases) {
    for (const char* name : names) {
      // Works on the text and not on a parsed document, because a number like 1e400 does not fit
      // in a double and could not be put into a Json value and dumped again.
      std::string text = sampleText();
      const std::string key = std::string("\"") + name + "\":";
      const std::size_t at = text.find(key) + key.size();
      // A single figure runs up to the next comma or bracket.
      const std::size_t end = text.find_first_of(",]", at);
      if (std::string(name) == "cash") {
        // The cash is a list, so the position found is its opening bracket. The replacement starts
        // one further on and runs to the first comma, which changes player 1's amount and leaves
        // the list whole.
        text.replace(at + 1, text.find(',', at) - at - 1, number);
      } else {
        text.replace(at, end - at, number);
      }
      expectClearRefusal(readSave(text), std::string(name) + " = " + number);
    }
  }
}

TEST(SaveFormatFuzz, DeepNestingIsRefusedWithoutBuildingIt) {
  const std::string arrays(1'000'000, '[');
  expectClearRefusal(readSave(arrays), "a million brackets");
  std::string objects;
  // The objects are opened and not closed, so the text is both deeply nested and incomplete.
  for (int i = 0; i < 100'000; ++i) objects += "{\"a\":";
  expectClearRefusal(readSave(objects), "a hundred thousand objects");
  // A nested list where a figure belongs.
  std::string text = sampleText();
  const std::string key = "\"year\":";
  const std::size_t at = text.find(key) + key.size();
  // Replaces one character, which is right only while the sample's year has one digit. The 50
  // brackets are closed again, so the text is still valid JSON and has to be refused for the list
  // itself.
  text.replace(at, 1, std::string(50, '[') + "4" + std::string(50, ']'));
  expectClearRefusal(readSave(text), "a deep list for the year");
}

TEST(SaveFormatFuzz, AHundredMegabytesAreRefusedBySizeBeforeParsing) {
  // Valid JSON all through, so only the size check can refuse it quickly.
  std::string huge(100 * 1024 * 1024 + 2, ' ');
  huge.front() = '[';
  huge.back() = ']';
  // Started after the text is built, so filling 100 MB is not timed. The steady clock is not moved
  // by a change of the system's time.
  const auto start = std::chrono::steady_clock::now();
  const auto outcome = readSave(huge);
  const auto took = std::chrono::steady_clock::now() - start;
  expectClearRefusal(outcome, "100 MB");
  EXPECT_EQ(outcome.problem, "the file is too large");
  // Parsing it would take seconds; the size is known at once.
  EXPECT_LT(took, std::chrono::milliseconds(100));
}

TEST(SaveFormatFuzz, OtherDocumentsAreRefused) {
  // From nothing at all, through valid JSON of the wrong shape and a byte order mark, to a right
  // heading with no state behind it. The text with the NUL is given its length of 3, since a bare
  // literal would end at its first byte and repeat the empty case.
  for (const std::string& text : std::vector<std::string>{
           "", "null", "42", "\"bourse saved game\"", "[]", "{}", "{\"format\":1}",
           "\xef\xbb\xbf{}", "{\"format\":\"bourse saved game\",\"version\":1}",
           std::string("\0\1\2", 3), "{\"format\":\"bourse saved game\"", "}{"}) {
    expectClearRefusal(readSave(text), text);
  }
}

// The fuzzer's seeds are real saves, of every version, and a finished game's record: each loads,
// passes the save's checks and is written again as the same game.
TEST(SaveFormat, TheRealSavesOfTheFuzzersCorpusAllLoad) {
  int count = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(BOURSE_PLAY_TEST_DATA) + "/corpus")) {
    // Opened as binary so that the bytes reach the reader unchanged, without line ends being
    // translated on platforms that do so.
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    const auto outcome = readSave(text);
    expectSoundGame(outcome, entry.path().string());
    // Needed because the assertion in expectSoundGame does not end this loop. A file that failed
    // is already reported, and the remaining ones are still tried.
    if (!outcome.game) continue;
    EXPECT_EQ(play::save::stateProblem(outcome.game->state), "") << entry.path();
    ++count;
  }
  // Catches an empty folder, where the loop would check nothing, as well as a save that did not
  // load. A file added to the corpus needs this number raised.
  EXPECT_EQ(count, 5);
}

}  // namespace
}  // namespace bourse
