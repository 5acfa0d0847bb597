#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/curses/monochrome.hpp"
#include "console/keys.hpp"
#include "play/play.hpp"
#include "screen/screen.hpp"
#include "support/test_game.hpp"
#include "yearend/yearend.hpp"

namespace bourse {
namespace {

using test::TestGame;

// Which of the traps 1 to 8 and 31 are on, as a text such as "11111111 1".
std::string trapStates(const Console& console) {
  std::string states;
  for (int key = 1; key <= 8; ++key) states += console.keyTrapIsOn(key) ? '1' : '0';
  states += ' ';
  states += console.keyTrapIsOn(31) ? '1' : '0';
  return states;
}

// The game as the year end leaves it when the game is over: year 11 of a 10-year game.
void finishTenYears(TestGame& t, int players = 2) {
  t.setUpSimpleGame(players);
  t.state().gameYears = 10;
  t.state().year = 11;
}

// Inside F5: F8 armed with the real quit confirmation, F1 to F7 held.
void armAsDuringTheYearEnd(TestGame& t) {
  play::armActionKeys(t.game);
  for (int key = 1; key <= 7; ++key) t.console.keyTrapOff(key);
}

bool leftPanelBlank(const TestGame& t) {
  for (int row = 1; row <= 41; ++row) {
    if (t.textAt(row, 1, 44) != std::string(44, ' ')) return false;
    if (t.foregroundAt(row, 1) != 1 || t.backgroundAt(row, 44) != 3) return false;
  }
  return true;
}

TEST(EndOfGame, NothingHappensWhileYearsRemain) {
  TestGame t;
  t.setUpSimpleGame();
  t.state().year = 10;
  t.state().gameYears = 10;
  screen::drawMainScreen(t.game, play::keyBarLabels());
  const ScreenGrid before = t.console.grid();
  yearend::checkEndOfGame(t.game);  // no key is typed: it must not wait
  EXPECT_TRUE(before == t.console.grid());
  EXPECT_EQ(t.state().gameYears, 10);
}

// --- The winner --------------------------------------------------------------------------------

struct WinnerCase {
  const char* what;
  std::vector<double> cash;
  int winner;
};

class Winner : public ::testing::TestWithParam<WinnerCase> {};

TEST_P(Winner, HighestNetAssetsWinsAndATieGoesToTheLowerNumber) {
  const WinnerCase& c = GetParam();
  TestGame t;
  finishTenYears(t, static_cast<int>(c.cash.size()));
  for (std::size_t i = 0; i < c.cash.size(); ++i) {
    const int p = static_cast<int>(i) + 1;
    t.state().playerName[p] = "Player" + std::to_string(p);
    t.state().cash[p] = c.cash[i];
    t.state().netAssetValue[p] = 5000;  // as last drawn; the winner is chosen on fresh values
  }
  EXPECT_THROW(yearend::checkEndOfGame(t.game), ScriptExhausted);  // at "any key"
  EXPECT_EQ(t.console.columns(), 40);
  EXPECT_EQ(t.textAt(5, 11, 17), "The game is over!");
  EXPECT_EQ(t.textAt(8, 13, 13), "The winner is");
  EXPECT_EQ(t.textAt(11, 16, 7), "Player" + std::to_string(c.winner)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    EndOfGame, Winner,
    ::testing::Values(
        WinnerCase{"equal values", {5000, 5000}, 1},
        WinnerCase{"equal values whose single rounding lies below them", {5000.3, 5000.3}, 1},
        WinnerCase{"a tie for the lead behind a third", {300, 100, 300}, 1},
        WinnerCase{"the last player ahead", {100, 200, 300, 250}, 3},
        WinnerCase{"a small lead that survives single rounding", {5000, 5000.3}, 2}));

TEST(EndOfGame, WinnerChosenOnAssetsRecomputedAfterTheLastSettlement) {
  TestGame t;
  finishTenYears(t);
  t.state().netAssetValue[1] = 9000;  // before a fine took 6000 of it
  t.state().cash[1] = 3000;
  t.state().netAssetValue[2] = 5000;
  t.state().cash[2] = 5000;
  EXPECT_THROW(yearend::checkEndOfGame(t.game), ScriptExhausted);
  EXPECT_EQ(t.textAt(11, 18, 3), "Bob");
}

struct CentringCase {
  std::string name;
  int column;
};

class WinnerName : public ::testing::TestWithParam<CentringCase> {};

TEST_P(WinnerName, CentredInBlinkingRedOnWhite) {
  const CentringCase& c = GetParam();
  TestGame t;
  finishTenYears(t, 1);
  t.state().playerName[1] = c.name;
  EXPECT_THROW(yearend::checkEndOfGame(t.game), ScriptExhausted);
  const int length = static_cast<int>(c.name.size());
  EXPECT_EQ(t.textAt(11, c.column, length), c.name);
  EXPECT_EQ(t.textAt(11, 1, c.column - 1),
            std::string(static_cast<std::size_t>(c.column - 1), ' '));
  EXPECT_EQ(t.foregroundAt(11, c.column), 20);
  EXPECT_EQ(t.backgroundAt(11, c.column + length - 1), 7);
}

INSTANTIATE_TEST_SUITE_P(EndOfGame, WinnerName,
                         ::testing::Values(CentringCase{"Thirteen Char", 13},
                                           CentringCase{"Twelve chars", 13},
                                           CentringCase{"Abcd", 17}, CentringCase{"Abc", 18},
                                           CentringCase{"A", 19}));

// --- The extension -----------------------------------------------------------------------------

struct ExtensionCase {
  const char* what;
  int gameYears;
  int year;
  const char* answers;  // after the key that ends the winner's screen
  int newGameYears;
};

class Extension : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(Extension, RaisesTheLastYearAndGoesBackToPlay) {
  const ExtensionCase& c = GetParam();
  TestGame t;
  t.setUpSimpleGame();
  t.state().gameYears = static_cast<std::int16_t>(c.gameYears);
  t.state().year = static_cast<std::int16_t>(c.year);
  t.type(std::string("x") + c.answers);
  yearend::checkEndOfGame(t.game);
  EXPECT_EQ(t.state().gameYears, c.newGameYears) << c.what;
  EXPECT_EQ(t.terminal.keysLeft(), 0u) << c.what;
  EXPECT_EQ(t.console.columns(), 80);
  EXPECT_TRUE(leftPanelBlank(t)) << t.screenText();
  EXPECT_EQ(t.state().redrawFlag, 9);
}

INSTANTIATE_TEST_SUITE_P(
    EndOfGame, Extension,
    ::testing::Values(ExtensionCase{"2.5 more rounds to even", 10, 11, "2.5\n", 12},
                      ExtensionCase{"3.5 more rounds to even", 10, 11, "3.5\n", 14},
                      ExtensionCase{"a negative entry is asked again", 10, 11, "-1\n4\n", 14},
                      ExtensionCase{"past 60 years is asked again", 10, 11, "51\n50\n", 60},
                      ExtensionCase{"a fraction that rounds up adds its year", 10, 11, ".6\n", 11},
                      ExtensionCase{"a game set to 0 years counts from the year reached", 0, 5,
                                    "1\n", 5},
                      ExtensionCase{"a bad entry is redone", 10, 11, "1,2\n1\n", 11}));

// An entry that adds no whole year once rounded is asked again, so the year just opened is
// never played beyond the last year: after 60 years it would be year 61, whose year end reads
// the tables past their end.
struct NoWholeYearCase {
  const char* entry;
  int gameYears;
};

class NoWholeYear : public ::testing::TestWithParam<NoWholeYearCase> {};

TEST_P(NoWholeYear, IsAskedAgain) {
  const NoWholeYearCase& c = GetParam();
  TestGame t;
  t.setUpSimpleGame();
  t.state().gameYears = static_cast<std::int16_t>(c.gameYears);
  t.state().year = static_cast<std::int16_t>(c.gameYears + 1);
  t.type(std::string("x") + c.entry + "\n");
  // Asked again, the offer waits for the next entry.
  EXPECT_THROW(yearend::checkEndOfGame(t.game), ScriptExhausted) << c.entry;
  EXPECT_EQ(t.textAt(8, 1, 32), "    or enter 0 to really quit.? ") << c.entry;
  EXPECT_EQ(t.state().gameYears, c.gameYears) << c.entry;
}

INSTANTIATE_TEST_SUITE_P(EndOfGame, NoWholeYear,
                         ::testing::Values(NoWholeYearCase{"1e-40", 60},
                                           NoWholeYearCase{"1e-15", 60}, NoWholeYearCase{".4", 60},
                                           NoWholeYearCase{".5", 60}, NoWholeYearCase{".6", 60},
                                           NoWholeYearCase{"1e-40", 10},
                                           NoWholeYearCase{"1e-15", 10}, NoWholeYearCase{".4", 10},
                                           NoWholeYearCase{".5", 10}));

TEST(EndOfGame, OfferCountsTheYearsLeftUpTo60) {
  TestGame t;
  finishTenYears(t);
  t.type("x ");  // the winner's key, then the standings'
  EXPECT_THROW(yearend::checkEndOfGame(t.game), ScriptExhausted);
  EXPECT_EQ(t.textAt(4, 5, 24), "To extend the game enter");
  EXPECT_EQ(t.textAt(6, 1, 34), "    additional years from 1 to 50 ");
  EXPECT_EQ(t.textAt(8, 1, 32), "    or enter 0 to really quit.? ");
  EXPECT_EQ(t.foregroundAt(6, 5), 4);
  EXPECT_EQ(t.backgroundAt(6, 5), 0);
}

TEST(EndOfGame, AfterSixtyYearsOnlyZeroIsOfferedAndEndsTheProgram) {
  TestGame t;
  t.setUpSimpleGame();
  t.state().gameYears = 60;
  t.state().year = 61;
  // 1 would pass 60 years, and 1e-40 adds no year but would let play go on past the tables:
  // both are asked again.
  t.type("x1\n1e-40\n0\n");
  EXPECT_THROW(yearend::checkEndOfGame(t.game), ProgramExit);
  EXPECT_EQ(t.textAt(6, 1, 33), "    additional years from 1 to 0 ");
  EXPECT_EQ(t.textAt(8, 1, 33), "    or enter 0 to really quit.? 0");
  EXPECT_EQ(t.state().gameYears, 60);
}

// --- F8 at the end of the game -----------------------------------------------------------------

TEST(EndOfGame, QuitDeclinedAtTheWinnersScreenShowsItAgain) {
  TestGame t;
  finishTenYears(t);
  armAsDuringTheYearEnd(t);
  t.terminal.pressAt(0.5, keys::kF8);
  t.terminal.pressAt(1.0, "n");
  EXPECT_THROW(yearend::checkEndOfGame(t.game), ScriptExhausted);
  EXPECT_EQ(t.console.columns(), 40);
  EXPECT_EQ(t.textAt(5, 11, 17), "The game is over!");
  EXPECT_EQ(t.textAt(11, 18, 3), "Ann");
  EXPECT_EQ(trapStates(t.console), "00000001 0");
}

TEST(EndOfGame, QuitTypedAheadAtTheWinnersScreenTakesTheKeysBehindIt) {
  struct Case {
    const char* keys;
    bool quits;
    int gameYears;
  };
  // "n" and "y" answer the confirmation; the winner is then shown again until "x".
  for (const Case& c : {Case{"<F8>nx2\n", false, 12}, Case{"<F8>y", true, 10}}) {
    TestGame t;
    finishTenYears(t);
    armAsDuringTheYearEnd(t);
    t.type(c.keys);
    if (c.quits) {
      EXPECT_THROW(yearend::checkEndOfGame(t.game), ProgramExit) << c.keys;
    } else {
      yearend::checkEndOfGame(t.game);
    }
    EXPECT_EQ(t.state().gameYears, c.gameYears) << c.keys;
    EXPECT_EQ(t.terminal.keysLeft(), 0u) << c.keys;
  }
}

TEST(EndOfGame, QuitDeclinedDuringTheOfferShowsTheOfferAgain) {
  TestGame t;
  finishTenYears(t);
  armAsDuringTheYearEnd(t);
  // 5 is typed when F8 is pressed; the confirmation comes after the line and the offer is then
  // made afresh, so 5 is not taken.
  t.type("x5<F8>\nn3\n");
  yearend::checkEndOfGame(t.game);
  EXPECT_EQ(t.state().gameYears, 13);
  EXPECT_EQ(t.console.columns(), 80);
  EXPECT_TRUE(leftPanelBlank(t));
}

TEST(EndOfGame, QuitDeclinedDuringTheOfferKeepsTheOffersColours) {
  TestGame t;
  finishTenYears(t);
  armAsDuringTheYearEnd(t);
  t.type("x <F8>\nn");
  EXPECT_THROW(yearend::checkEndOfGame(t.game), ScriptExhausted);
  EXPECT_EQ(t.console.columns(), 40);
  EXPECT_EQ(t.textAt(4, 5, 24), "To extend the game enter");
  EXPECT_EQ(t.foregroundAt(4, 5), 4);
  EXPECT_EQ(t.backgroundAt(1, 1), 0);
  EXPECT_FALSE(t.screenHas("Do you really want to quit?"));
}

// --- The final standings ------------------------------------------------------------------------

TEST(EndOfGame, TheStandingsComeBetweenTheWinnersKeyAndTheOffer) {
  TestGame t(test::Keep::Screens);
  finishTenYears(t, 3);
  t.state().cash[2] = 7000;
  t.pressAtEachWait("xy0\n");
  EXPECT_THROW(yearend::checkEndOfGame(t.game), ProgramExit);
  const int winner = t.firstShown("The winner is");
  const int standings = t.firstShown("The final standings");
  const int offer = t.firstShown("To extend the game enter");
  ASSERT_GE(winner, 0);
  EXPECT_LT(winner, standings);
  EXPECT_LT(standings, offer);
  // The 80-column page, Bob first, and its key ("y") is not taken by the offer.
  const ScreenGrid& page = t.shot(static_cast<std::size_t>(standings));
  EXPECT_EQ(page.columns(), 80);
  EXPECT_EQ(test::textOf(page, 7, 3, 8), "1. 2 Bob");
  EXPECT_EQ(test::textOf(page, 43, 34, 14), "Press any Key.");
  EXPECT_EQ(t.textAt(8, 1, 33), "    or enter 0 to really quit.? 0");
}

struct HandedOnCase {
  const char* keys;  // after the winner's key
  int gameYears;
};

class StandingsKey : public ::testing::TestWithParam<HandedOnCase> {};

// A player who types his answer at once loses nothing: a key that can begin a number both ends
// the standings and begins the answer; any other key only ends the standings.
TEST_P(StandingsKey, ThatCanBeginANumberBeginsTheAnswer) {
  TestGame t;
  finishTenYears(t);
  t.type(std::string("x") + GetParam().keys);
  yearend::checkEndOfGame(t.game);
  EXPECT_EQ(t.state().gameYears, GetParam().gameYears) << GetParam().keys;
  EXPECT_EQ(t.terminal.keysLeft(), 0u) << GetParam().keys;
}

INSTANTIATE_TEST_SUITE_P(EndOfGame, StandingsKey,
                         ::testing::Values(HandedOnCase{"2\n", 12}, HandedOnCase{"15\n", 25},
                                           HandedOnCase{"2.5\n", 12}, HandedOnCase{".5\n3\n", 13},
                                           HandedOnCase{" 4\n", 14}, HandedOnCase{"q7\n", 17}));

TEST(EndOfGame, QuitDeclinedAtTheStandingsShowsThemAgain) {
  TestGame t;
  finishTenYears(t);
  armAsDuringTheYearEnd(t);
  t.terminal.pressAt(0.5, " ");
  t.terminal.pressAt(1.0, keys::kF8);
  t.terminal.pressAt(1.5, "n");
  EXPECT_THROW(yearend::checkEndOfGame(t.game), ScriptExhausted);
  EXPECT_EQ(t.console.columns(), 80);
  EXPECT_TRUE(t.screenHas("The final standings"));
  EXPECT_FALSE(t.screenHas("Do you really want to quit?"));
  EXPECT_EQ(trapStates(t.console), "00000001 0");
}

TEST(EndOfGame, QuitConfirmedDuringTheOfferEndsTheProgram) {
  TestGame t;
  finishTenYears(t);
  armAsDuringTheYearEnd(t);
  t.type("x<F8>\ny");
  EXPECT_THROW(yearend::checkEndOfGame(t.game), ProgramExit);
  EXPECT_EQ(t.state().gameYears, 10);
}

// --- The quit confirmation ---------------------------------------------------------------------

struct QuitCase {
  const char* keys;
  bool quits;
};

class QuitAnswer : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitAnswer, OnlyYesAndNoAct) {
  const QuitCase& c = GetParam();
  TestGame t;
  t.setUpSimpleGame();
  screen::drawMainScreen(t.game, play::keyBarLabels());
  t.console.locate(7, 50);
  t.console.setColor(11, 1);
  const ScreenGrid before = t.console.grid();
  t.type(c.keys);
  if (c.quits) {
    EXPECT_THROW(yearend::confirmQuit(t.game), ProgramExit);
    EXPECT_EQ(t.textAt(5, 7, 27), "Do you really want to quit?");
    EXPECT_EQ(t.foregroundAt(5, 7), 7);
    EXPECT_EQ(t.backgroundAt(5, 7), 4);
  } else {
    yearend::confirmQuit(t.game);
    // The screen the question covered is back, with the cursor and the colours.
    EXPECT_TRUE(t.console.grid() == before);
    EXPECT_EQ(t.console.cursorRow(), 7);
    EXPECT_EQ(t.console.cursorColumn(), 50);
    EXPECT_EQ(t.console.foreground(), 11);
    EXPECT_EQ(t.console.background(), 1);
  }
  EXPECT_EQ(t.terminal.keysLeft(), 0u);
  EXPECT_EQ(t.state().redrawFlag, 9);
}

INSTANTIATE_TEST_SUITE_P(EndOfGame, QuitAnswer,
                         ::testing::Values(QuitCase{"y", true}, QuitCase{"Y", true},
                                           QuitCase{"n", false}, QuitCase{"N", false},
                                           QuitCase{"x\nq<Esc><F2><F8>y", true},
                                           QuitCase{"x\nq<Esc><F2><F8>N", false}));

TEST(QuitConfirmation, ActionKeysAreHeldWhileItAsksAndRestoredAfter) {
  struct StartCase {
    std::vector<int> onBefore;
    std::string states;
  };
  const std::vector<StartCase> starts = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, "11111111 0"},      // at the main screen
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 31}, "11111111 1"},  // after the first action
      {{8}, "00000001 0"},                              // inside an action
  };
  for (const StartCase& start : starts) {
    TestGame t;
    t.setUpSimpleGame();
    int ran = 0;
    for (int key : {1, 2, 3, 4, 5, 6, 7, 8, 9, 31}) t.console.onKey(key, [&ran] { ++ran; });
    for (int key : start.onBefore) t.console.keyTrapOn(key);
    t.type("<F2><F8><F9><F12>n");
    yearend::confirmQuit(t.game);
    EXPECT_EQ(ran, 0) << start.states;  // the keys were swallowed by the confirmation
    EXPECT_EQ(trapStates(t.console), start.states);
    // The help's F9 comes back as it was.
    EXPECT_EQ(t.console.keyTrapIsOn(9), start.onBefore.size() > 1) << start.states;
  }
}

// Keys pressed ahead (during the year end) pass neither the winner's screen nor the extension
// question: the screen waits for a key pressed while it stands, and the question for its answer.
TEST(EndOfGame, KeysPressedAheadPassNeitherTheWinnerNorTheOffer) {
  TestGame t;
  finishTenYears(t);
  t.clock.advance(3'000'000);
  t.terminal.pressAt(1, "x");
  t.terminal.pressAt(2, keys::kEnter);
  t.terminal.pressAt(5, "y");  // ends the winner's screen
  t.terminal.pressAt(6, "0");
  t.terminal.pressAt(7, keys::kEnter);
  EXPECT_THROW(yearend::checkEndOfGame(t.game), ProgramExit);
  EXPECT_EQ(t.clock.monotonicMicros(), 7'000'000);
  EXPECT_EQ(t.terminal.droppedCount(), 2);
}

// A cell as it is drawn without colour.
curses::MonochromeStyle withoutColour(const TestGame& t, int row, int column) {
  return curses::monochromeStyle(Cell{' ', static_cast<std::uint8_t>(t.foregroundAt(row, column)),
                                      static_cast<std::uint8_t>(t.backgroundAt(row, column))});
}

// Without colour the winner's name still blinks, and stands apart from the words around it.
TEST(EndOfGame, WithoutColourTheWinnerStillBlinksApart) {
  TestGame t;
  finishTenYears(t, 2);
  t.state().playerName[1] = "Ann";
  t.state().playerName[2] = "Bob";
  t.state().cash[2] = 9000;
  EXPECT_THROW(yearend::checkEndOfGame(t.game), ScriptExhausted);  // at "any key"
  ASSERT_EQ(t.textAt(11, 18, 3), "Bob");
  const curses::MonochromeStyle winner = withoutColour(t, 11, 18);
  EXPECT_TRUE(winner.blink);
  for (const auto& [row, column] : {std::pair{5, 11}, std::pair{8, 13}}) {
    EXPECT_FALSE(withoutColour(t, row, column).blink) << t.textAt(row, column, 10);
    EXPECT_NE(withoutColour(t, row, column), winner) << t.textAt(row, column, 10);
  }
}

}  // namespace
}  // namespace bourse
