/*
 * Runs the new-game dialogue, and the program start-up around it, on scripted keys and a simulated
 * clock, then checks the game state left behind and the screens recorded on the way. A test builds
 * a game, queues its answers, runs the dialogue and only then looks at the state, the recorded
 * shots and the time passed. Where chance matters, a second random source in the same state
 * replays the draws in the order the game must make them, so the expected figures are computed
 * rather than stored. Answers are consumed strictly in order, so a question added, dropped or
 * moved in the dialogue shifts every answer after it.
 */
#include "setup/setup.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "console/scripted_terminal.hpp"
#include "play/play.hpp"
#include "setup/internal.hpp"
#include "support/recording_terminal.hpp"
#include "support/test_game.hpp"
#include "yearend/yearend.hpp"

namespace bourse {
namespace {

using test::gridHas;
using test::RecordingTerminal;
using test::textOf;

// The set-up dialogue's game: the 40 x 25 screen, keeping every screen shown.
struct SetupGame : test::TestGame {
  // The dialogue is run directly in most tests, without the start-up that would set the screen, so
  // the 40-column mode is set here. Keeping the screens is what fills terminal.shots, which the
  // lookups below depend on.
  explicit SetupGame(double startSeconds = 0) : TestGame(startSeconds, test::Keep::Screens) {
    console.setTextMode(40, 25);
  }
  // Refers to the game inside this same object, so checks after a run read the live state, not a
  // copy.
  GameState& state = game.state;

  void runDialogue() { setup::newGameSetup(game); }

  // The first screen shown that holds the text; fails the test when there is none.
  const RecordingTerminal::Shot& firstShownWith(const std::string& text) {
    // The reference points into terminal.shots, so it is taken after the run. When the text was
    // never shown the failure is not fatal and the test goes on, hence the static blank 40 x 25
    // shot: it outlives the call and gives later cell reads a grid of the usual size.
    if (const auto i = shown(text)) return terminal.shots[*i];
    ADD_FAILURE() << "never shown: " << text;
    static RecordingTerminal::Shot none{-1, ScreenGrid{40, 25}};
    return none;
  }
  // The console's present grid, not a recorded shot; after a run it is what the dialogue left on
  // the screen.
  const ScreenGrid& screen() const { return console.grid(); }
  double secondsPassed() const { return seconds(); }
};

// Two players, no computer, ten years, wildness 5, salary 1000.
constexpr const char* kPlainAnswers = "2\nAnn\nBob\nn\n10\n5\n1000\n";

TEST(NewGameSetup, PlainDialogueFillsPlayersAndSettings) {
  SetupGame g;
  g.type(kPlainAnswers);
  g.runDialogue();
  EXPECT_EQ(g.state.year, 1);
  EXPECT_EQ(g.state.playerCount, 2);
  // Players are numbered from 1, so the first human is at index 1.
  EXPECT_EQ(g.state.playerName[1], "Ann");
  EXPECT_EQ(g.state.playerName[2], "Bob");
  EXPECT_EQ(g.state.gameYears, 10);
  EXPECT_EQ(g.state.wildness, 5);
  EXPECT_EQ(g.state.salary, 1000);
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(g.state.cash[p], 5000);
    EXPECT_EQ(g.state.netAssetValue[p], 5000);
    EXPECT_EQ(g.state.shortPower[p], 5000);
    EXPECT_EQ(g.state.computerLevel[p], 0);
  }
  // Nobody beyond the players gets money.
  EXPECT_EQ(g.state.cash[3], 0);
  EXPECT_EQ(g.state.shortPower[3], 0);
  // Every typed key must have been asked for; a question that disappeared would leave keys over.
  EXPECT_EQ(g.terminal.keysLeft(), 0u);
  EXPECT_EQ(g.secondsPassed(), 0);  // no refusal, no pause
}

TEST(NewGameSetup, QuestionsStandWhereAndHowTheyShould) {
  SetupGame g;
  g.type(kPlainAnswers);
  g.runDialogue();

  const ScreenGrid& count = g.firstShownWith("How many players? ").grid;
  EXPECT_EQ(textOf(count, 3, 10, 18), "How many players? ");
  EXPECT_EQ(count.at(3, 10).foreground, 0);
  EXPECT_EQ(count.at(3, 10).background, 3);
  EXPECT_EQ(count.at(1, 1).background, 3);  // the whole screen cleared in cyan
  // The top row says where the help is, in blue; the rest of it stays blank.
  EXPECT_EQ(textOf(count, 1, 1, 40), "   On the main screen, ? or F9: help    ");
  EXPECT_EQ(count.at(1, 4).foreground, 1);
  EXPECT_EQ(count.at(1, 4).background, 3);
  EXPECT_EQ(textOf(count, 2, 1, 40), std::string(40, ' '));

  // Names on rows 5 and 7 at column 5; the answer in yellow, the label in black.
  const ScreenGrid& names = g.firstShownWith("Player # 2 's Name:? ").grid;
  // The first screen with the second prompt already holds the first answer, so one shot shows both
  // rows.
  EXPECT_EQ(textOf(names, 5, 5, 24), "Player # 1 's Name:? Ann");
  EXPECT_EQ(textOf(names, 7, 5, 21), "Player # 2 's Name:? ");
  EXPECT_EQ(names.at(5, 5).foreground, 0);
  // The label's 19 characters fill columns 5 to 23, which puts the "?" at 24, a space at 25 and
  // the first typed letter at 26.
  EXPECT_EQ(names.at(5, 24).foreground, 14);  // the "?" of the prompt
  EXPECT_EQ(names.at(5, 26).foreground, 14);  // the typed name
  EXPECT_EQ(names.at(7, 5).foreground, 0);

  const ScreenGrid& offer = g.firstShownWith("May I play too? ").grid;
  EXPECT_EQ(textOf(offer, 4, 3, 16), "May I play too? ");

  // The last screen holds the years, wildness and salary questions.
  const ScreenGrid& last = g.screen();
  struct Line {
    int row;
    int column;
    std::string text;
  };
  const Line lines[] = {
      {4, 4, "How many years of play (1-60)? 10"}, {7, 4, "How wild do you want the game?"},
      {8, 4, "Enter a number.  The lower the"},    {9, 4, "wilder! (Must be 1 or above). ? 5"},
      {12, 4, "If you would like to play with a"}, {13, 4, "yearly salary, enter the salary."},
      {14, 4, "$2,000 or LESS is recommended."},   {15, 4, "$10,000 is maximum. (0 skips it.)"},
      {16, 4, "What's the annual income? 1000"},
  };
  // The expected lines end with the typed 10, 5 and 1000, so this checks the echo of the answers
  // as well as the questions.
  for (const Line& line : lines) {
    EXPECT_EQ(textOf(last, line.row, line.column, static_cast<int>(line.text.size())), line.text)
        << "row " << line.row;
  }
}

// One refused entry followed by a complete set of good answers, so that the dialogue can finish
// and use up its keys. The question's place and colour after the refusal have fields of their own
// because they can differ from the first asking.
struct RefusalCase {
  const char* name;
  const char* answers;
  const char* message;
  int row;
  int column;
  const char* askedAgain;  // the question shown again after the refusal
  int askedAgainRow;
  int askedAgainColumn;
  int askedAgainForeground;
};

TEST(NewGameSetup, RefusalsShowWhiteOnRedForFourSecondsAndAskAgain) {
  // A refused first name is asked for again on row 3 in colour 1, though it was first asked on row
  // 5 in colour 0. The player count comes back just where it stood.
  const RefusalCase cases[] = {
      {"seven players", "7\n2\nAnn\nBob\nn\n10\n5\n0\n", "No more than six players!", 2, 7,
       "How many players? ", 3, 10, 0},
      {"fourteen-character name", "1\nABCDEFGHIJKLMN\nAnn\nn\n10\n5\n0\n",
       "No more than 13 characters!", 8, 7, "Player # 1 's Name:? ", 3, 5, 1},
      {"61 years", "2\nAnn\nBob\nn\n61\n10\n5\n0\n", "No longer than 60 years!", 9, 8,
       "How many years of play (1-60)? ", 4, 4, 1},
      {"a negative player count", "-1\n2\nAnn\nBob\nn\n10\n5\n0\n", "No fewer than no players!", 2,
       7, "How many players? ", 3, 10, 0},
      {"a negative number of years", "1\nAnn\nn\n-2\n7\n5\n0\n", "No fewer than no years!", 9, 8,
       "How many years of play (1-60)? ", 4, 4, 1},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetupGame g;
    g.type(c.answers);
    g.runDialogue();
    const auto& refusal = g.firstShownWith(c.message);
    const std::string message = c.message;
    EXPECT_EQ(textOf(refusal.grid, c.row, c.column, static_cast<int>(message.size())), message);
    EXPECT_EQ(refusal.grid.at(c.row, c.column).foreground, 7);
    EXPECT_EQ(refusal.grid.at(c.row, c.column).background, 4);
    EXPECT_EQ(refusal.grid.at(1, 1).background, 4);  // the whole screen red

    // The question comes back after exactly the four seconds, on a cleared cyan screen.
    const RecordingTerminal::Shot* again = nullptr;
    for (const auto& shown : g.terminal.shots) {
      // The same question was also on the screen before the refusal, so only a strictly later shot
      // counts; a plain search for the text would find the first asking.
      if (shown.atMicros > refusal.atMicros && gridHas(shown.grid, c.askedAgain)) {
        again = &shown;
        break;
      }
    }
    // Fatal, because the lines below dereference the pointer; it also ends the remaining cases.
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->atMicros - refusal.atMicros, 4'000'000);
    EXPECT_FALSE(gridHas(again->grid, c.message));
    const std::string question = c.askedAgain;
    EXPECT_EQ(
        textOf(again->grid, c.askedAgainRow, c.askedAgainColumn, static_cast<int>(question.size())),
        question);
    EXPECT_EQ(again->grid.at(c.askedAgainRow, c.askedAgainColumn).foreground,
              c.askedAgainForeground);
    EXPECT_EQ(again->grid.at(c.askedAgainRow, c.askedAgainColumn).background, 3);
    // The four seconds are the whole time passed: typed answers cost none, and those still queued
    // do not cut the pause short, unlike a key set with pressAt.
    EXPECT_EQ(g.secondsPassed(), 4);
    EXPECT_EQ(g.terminal.keysLeft(), 0u);
  }
}

TEST(NewGameSetup, RefusalPauseEndsOnAKey) {
  SetupGame g;
  g.type("7\n1\nAnn\nn\n10\n5\n0\n");
  g.terminal.pressAt(1.5, "x");  // pressed while the refusal is up; it ends it and is gone
  g.runDialogue();
  // The refusal comes up at second 0, since typing takes no time, so the key's own moment is the
  // length of the pause. The count and name below show that the "x" got into no answer.
  EXPECT_EQ(g.secondsPassed(), 1.5);
  EXPECT_EQ(g.state.playerCount, 1);
  EXPECT_EQ(g.state.playerName[1], "Ann");
}

TEST(NewGameSetup, AcceptedNamesAndCountsAtTheLimits) {
  SetupGame g;
  // 6.4 rounds to 6; a 13-character name and an empty name are taken; with six players the
  // computer is not offered, so the next answer is the years.
  g.type("6.4\nABCDEFGHIJKLM\n\nC\nD\nE\nF\n60\n5\n0\n");
  g.runDialogue();
  EXPECT_EQ(g.state.playerCount, 6);
  EXPECT_EQ(g.state.playerName[1], "ABCDEFGHIJKLM");
  EXPECT_EQ(g.state.playerName[2], "");
  EXPECT_EQ(g.state.playerName[6], "F");
  EXPECT_EQ(g.state.gameYears, 60);
  EXPECT_FALSE(g.everShown("May I play too"));
  // Both the player-count refusal and the name-length refusal begin with these words, so one check
  // covers the two.
  EXPECT_FALSE(g.everShown("No more than"));
  for (int p = 1; p <= 6; ++p) EXPECT_EQ(g.state.computerLevel[p], 0);
}

TEST(NewGameSetup, ComputerJoinsOnlyOnASingleYOrLowerCaseY) {
  struct Case {
    const char* answer;
    bool joins;
  };
  // Blanks around the answer are dropped before the comparison, but a longer word starting with y
  // is not a yes.
  const Case cases[] = {{"y", true},  {"Y", true}, {"yes", false}, {"Yes", false},
                        {"n", false}, {"", false}, {"yy", false},  {"  y  ", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("answer '") + c.answer + "'");
    SetupGame g;
    // The level is asked only when the computer joins. Typed in the other cases, the 3 would be
    // taken as the number of years and push all later answers one question on.
    g.type(std::string("5\nA\nB\nC\nD\nE\n") + c.answer + "\n" + (c.joins ? "3\n" : "") +
           "10\n5\n0\n");
    g.runDialogue();
    EXPECT_EQ(g.state.playerCount, c.joins ? 6 : 5);
    EXPECT_EQ(g.state.computerLevel[6], c.joins ? 3 : 0);
    // With five humans the computer takes slot 6 and gets the same money as a human; when it stays
    // out, the slot must remain untouched.
    EXPECT_EQ(g.state.cash[6], c.joins ? 5000 : 0);
    EXPECT_EQ(g.terminal.keysLeft(), 0u);
  }
}

TEST(NewGameSetup, ComputerTakesItsNameFromTheDrawAfterTheStockFigures) {
  for (double seed : {0.0, 1234.56, 80000.25}) {
    SCOPED_TRACE(seed);
    SetupGame g;
    g.console.randomize(seed);
    // A copy, taken after seeding and before the dialogue. It stays at the starting point while
    // the console's own source moves on, so the draws can be replayed afterwards.
    RandomSource replay = g.console.randomSource();
    g.type("1\nAnn\nY\n9\n10\n5\n0\n");
    g.runDialogue();
    // Four draws for each of the 37 companies come first.
    for (int i = 0; i < 4 * kCompanyCount; ++i) replay.next();
    // Turns a draw into a name number from 1 up: 0.5 gives floor(0.5 * 12 + 1) = 7.
    const int draw = static_cast<int>(std::floor(static_cast<double>(replay.next()) * 12 + 1));
    EXPECT_EQ(g.state.playerCount, 2);
    EXPECT_EQ(g.state.playerName[2], setup::computerNames(draw));
    EXPECT_EQ(g.state.computerLevel[2], 9);  // taken as typed
    EXPECT_EQ(g.state.cash[2], 5000);
    EXPECT_EQ(g.state.netAssetValue[2], 5000);
    EXPECT_EQ(g.state.shortPower[2], 5000);
    // No other draw was made during the dialogue.
    EXPECT_EQ(g.console.randomSource().state(), replay.state());

    const ScreenGrid& thanks = g.firstShownWith("What is my intelligence level (1-6)?").grid;
    const std::string greeting = "Thank you.  My name is " + g.state.playerName[2] + ".";
    EXPECT_EQ(textOf(thanks, 6, 3, static_cast<int>(greeting.size())), greeting);
    EXPECT_EQ(thanks.at(6, 3).foreground, 0);
    // The greeting's fixed part is 23 characters long and starts at column 3, so the name begins
    // at column 26.
    EXPECT_EQ(thanks.at(6, 26).foreground, 14);  // the name
    EXPECT_EQ(thanks.at(6, 26).background, 3);
    // The point's column depends on the name drawn: "C. D. Romm" has 10 characters, which puts the
    // point at column 36.
    EXPECT_EQ(thanks.at(6, 26 + static_cast<int>(g.state.playerName[2].size())).foreground,
              14);  // the point after it
    EXPECT_EQ(textOf(thanks, 9, 3, 36), "What is my intelligence level (1-6)?");
    EXPECT_EQ(thanks.at(9, 3).foreground, 0);
    EXPECT_EQ(textOf(thanks, 11, 3, 24), "(1=Guesser ; 6=Wizard)? ");
  }
}

TEST(NewGameSetup, ComputerLevelIsStoredAsTyped) {
  // Rounding the level, or holding it to the 1 to 6 that the question names, would change 0, 2.5
  // or -1; all of them must come through as they are.
  for (const char* level : {"0", "2.5", "-1", "6"}) {
    SCOPED_TRACE(level);
    SetupGame g;
    g.type(std::string("1\nAnn\ny\n") + level + "\n10\n5\n0\n");
    g.runDialogue();
    EXPECT_EQ(g.state.computerLevel[2], std::stod(level));
  }
}

TEST(NewGameSetup, CountsThatRoundToZeroOrAGameWithoutPlayersAreNotRefused) {
  struct Case {
    const char* name;
    const char* answers;
    int players;
    int years;
    bool askedTwice;  // the player-count question was asked a second time
  };
  // The limits apply to the rounded number. So -0.4 becomes 0 and passes where -1 is refused, and
  // 60.5 goes to the even 60 instead of a refused 61. With 0 humans no name is asked, so the next
  // answer is for the computer's offer; declining it leads back to the player count without a
  // refusal screen.
  const Case cases[] = {
      {"-0.4 players rounds to 0 and stands", "-0.4\ny\n3\n10\n5\n0\n", 1, 10, false},
      {"no humans and no computer", "0\nn\n1\nAnn\nn\n10\n5\n0\n", 1, 10, true},
      {"no humans but the computer", "0\nY\n3\n10\n5\n0\n", 1, 10, false},
      {"-0.4 years rounds to 0 and stands", "1\nAnn\nn\n-0.4\n5\n0\n", 1, 0, false},
      {"0 years", "1\nAnn\nn\n0\n5\n0\n", 1, 0, false},
      {"60.5 years rounds to even 60", "1\nAnn\nn\n60.5\n5\n0\n", 1, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetupGame g;
    g.type(c.answers);
    g.runDialogue();
    EXPECT_EQ(g.state.playerCount, c.players);
    EXPECT_EQ(g.state.gameYears, c.years);
    EXPECT_EQ(g.terminal.keysLeft(), 0u);
    EXPECT_EQ(g.secondsPassed(), 0);  // no refusal screen, no pause
    EXPECT_FALSE(g.everShown("No more than"));
    EXPECT_FALSE(g.everShown("No longer than"));
    int countQuestions = 0;
    bool previous = false;
    for (const auto& shown : g.terminal.shots) {
      // The question with nothing typed after it yet.
      const bool asking = textOf(shown.grid, 3, 10, 23) == "How many players?      ";
      // Several shots in a row can show the same unanswered question, so only the change from not
      // asking to asking is counted. Shots that go asking, asking, answered, asking make two
      // questions. The six blanks after the question mark are what tell an unanswered prompt from
      // one with a digit typed.
      if (asking && !previous) ++countQuestions;
      previous = asking;
    }
    EXPECT_EQ(countQuestions, c.askedTwice ? 2 : 1);
  }
}

TEST(NewGameSetup, ComputerAloneIsPlayerOne) {
  SetupGame g;
  g.type("0\ny\n4\n10\n5\n0\n");
  g.runDialogue();
  EXPECT_EQ(g.state.playerCount, 1);
  EXPECT_EQ(g.state.computerLevel[1], 4);
  // This game is not given a seed, so only the presence of a name is checked here, not which one
  // was drawn.
  EXPECT_FALSE(g.state.playerName[1].empty());
  EXPECT_EQ(g.state.cash[1], 5000);
}

TEST(NewGameSetup, WildnessBelowOneBecomesNine) {
  struct Case {
    const char* entry;
    double wildness;
  };
  // The entry is compared unrounded, as 0.99 would otherwise become 1 and stand. An empty answer
  // acts like 0, and there is no upper limit.
  const Case cases[] = {{"0", 9}, {"-3", 9},    {"", 9},   {"0.99", 9},
                        {"1", 1}, {"2.5", 2.5}, {"40", 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    SetupGame g;
    g.type(std::string("1\nAnn\nn\n10\n") + c.entry + "\n0\n");
    g.runDialogue();
    EXPECT_EQ(g.state.wildness, c.wildness);
  }
}

TEST(NewGameSetup, SalaryFromZeroToBelowTenThousandIsTakenElseTenThousand) {
  struct Case {
    const char* entry;
    double salary;
  };
  // An entry outside the accepted range becomes the maximum on either side, so -50 gives 10000 and
  // not 0. The lower bound lies slightly under zero, which is why -0.0000001 stands but -0.00001
  // does not.
  const Case cases[] = {{"0", 0},
                        {"", 0},
                        {"2000", 2000},
                        {"9999", 9999},
                        {"9999.5", 9999.5},
                        {"10000", 10000},
                        {"25000", 10000},
                        {"-50", 10000},
                        {"-0.0000001", -0.0000001},
                        {"-0.00001", 10000},
                        // Above -0.000001 in double, but equal to it once both are single.
                        {"-0.00000099999999", 10000},
                        // The upper bound is compared as typed: in single this would be 10000.
                        {"9999.9999", 9999.9999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    SetupGame g;
    g.type(std::string("1\nAnn\nn\n10\n5\n") + c.entry + "\n");
    g.runDialogue();
    // An exact comparison of doubles, so it also shows that an accepted salary is stored
    // unaltered: -0.0000001 is not brought up to 0, and 9999.9999 is not narrowed to single.
    EXPECT_EQ(g.state.salary, c.salary);
  }
}

TEST(NewGameSetup, CompanyFiguresFollowTheirDrawsForAKnownSeed) {
  for (double seed : {0.0, 1.0, 43210.99, 86399.99}) {
    SCOPED_TRACE(seed);
    SetupGame g;
    g.console.randomize(seed);
    RandomSource replay = g.console.randomSource();
    g.type(kPlainAnswers);
    g.runDialogue();
    for (int s = 1; s <= kCompanyCount; ++s) {
      SCOPED_TRACE(s);
      // The four draws belong to one company and are made in this order before the next company's.
      // Each has its own statement, because swapping two would give every figure the wrong draw.
      const double rPrice = replay.next();
      const double rDividend = replay.next();
      const double rVolatility = replay.next();
      const double rOutlook = replay.next();
      const float price = g.state.price(s);
      // A whole price from 1 to 150: a draw of 0.5 gives floor(0.5 * 150 + 1) = 76.
      EXPECT_EQ(price, std::floor(rPrice * 150 + 1));
      EXPECT_GE(price, 1);
      EXPECT_LE(price, 150);
      EXPECT_EQ(g.state.priceHistory(s, 1), price);
      // Whole cents, rounded down, below 13% of the price.
      const double cents = std::floor(rDividend * price * 13);
      // With a draw of 0.5 and a price of 100 the cents are floor(650), a dividend of 6.50. The
      // expected value is narrowed to single like the stored one, since most cent amounts differ
      // between single and double.
      EXPECT_EQ(g.state.dividend(s), static_cast<float>(cents / 100));
      EXPECT_LT(g.state.dividend(s), 0.13 * price);
      EXPECT_GE(g.state.dividend(s), 0);
      // Neither rating is rounded: a draw of 0.5 gives a volatility of 5.5 and an outlook of 4.5.
      // The outlook can be negative, starting at -2.
      EXPECT_EQ(g.state.volatility(s), static_cast<float>(rVolatility * 11));
      EXPECT_EQ(g.state.outlook(s), static_cast<float>(rOutlook * 13 - 2));
    }
    // The funds are composed from the companies and valued in year 1 with factor 1.
    for (int f = kFirstFund; f <= kLastFund; ++f) {
      EXPECT_EQ(g.state.fundFactor[f], 1);
      double sum = 0;
      for (int k = 1; k <= kFundSlots; ++k) {
        // The components are read back from the state instead of being predicted; the test
        // requires only that each is a company, never another fund, and then prices the fund from
        // them.
        const int component = g.state.fundComponent(k, f);
        EXPECT_GE(component, 1);
        EXPECT_LE(component, kCompanyCount);
        sum += g.state.price(component);
      }
      // The mean is rounded to the nearest whole number by adding a half and taking the floor: a
      // sum of 372 gives 74.4 and so 74, a sum of 373 gives 74.6 and so 75. The narrowing to
      // single comes before the half is added.
      EXPECT_EQ(g.state.price(f), std::floor(static_cast<float>(sum / 5) + 0.5));
      EXPECT_EQ(g.state.priceHistory(f, 1), g.state.price(f));
    }
  }
}

TEST(LoadStockTable, NamesAndRatingWordsInTheirPlaces) {
  // The table needs only a bare state, with no console and no dialogue.
  GameState state;
  setup::loadStockTable(state);
  EXPECT_EQ(state.stockName[1], "Ace Minerals");
  EXPECT_EQ(state.stockName[2], "Acme Holdings, Inc.");
  EXPECT_EQ(state.stockName[19], "Swampy Leeky Lizards");
  EXPECT_EQ(state.stockName[30], "Rock'n'Roll Music");
  EXPECT_EQ(state.stockName[37], "Zenith Investments");
  EXPECT_EQ(state.stockName[38], "Fast Mutual Shares");
  EXPECT_EQ(state.stockName[40], "Income Mutual Shares");
  for (int s = 1; s <= kStockCount; ++s) {
    EXPECT_FALSE(state.stockName[s].empty());
    // "Income Mutual Shares" and "Swampy Leeky Lizards" are exactly 20 characters long, so the
    // limit leaves no room to lengthen them.
    EXPECT_LE(state.stockName[s].size(), 20u) << s;  // fits the stock table's column
  }
  EXPECT_EQ(state.volatilityWord[1], "extremely stable");
  EXPECT_EQ(state.volatilityWord[6], "above average in volatility");
  EXPECT_EQ(state.volatilityWord[9], "wildly volatile");
  EXPECT_EQ(state.outlookWord[1], "short sale potential");
  EXPECT_EQ(state.outlookWord[10], "fantastic prospects");
}

TEST(ComputerNames, TwelveNamesForDrawsOneToTwelve) {
  EXPECT_EQ(setup::computerNames(1), "Mike Rochip");
  EXPECT_EQ(setup::computerNames(11), "Vi D. O'gaym");
  EXPECT_EQ(setup::computerNames(12), "C. D. Romm");
  for (int draw = 1; draw <= 12; ++draw) {
    // The same 13-character limit that the dialogue sets for typed names.
    EXPECT_LE(setup::computerNames(draw).size(), 13u);
  }
  // Numbers just outside the range must throw, not wrap round or return an empty name.
  EXPECT_THROW(setup::computerNames(0), std::out_of_range);
  EXPECT_THROW(setup::computerNames(13), std::out_of_range);
}

// Runs a start-up to the point where the main loop takes over (or the keys run out there).
void runStartUp(SetupGame& g, std::optional<double> seed) {
  // The start-up runs on into the main loop, which these scripts leave by an exception once no
  // keys remain. Both exceptions are swallowed so that the state can be examined. Keys running out
  // too early, inside the dialogue, would be swallowed as well, so callers have to check what was
  // reached.
  try {
    if (seed) {
      play::startUpWithSeed(g.game, *seed);
    } else {
      play::startUp(g.game);
    }
  } catch (const ProgramExit&) {
  } catch (const ScriptExhausted&) {
  }
}

TEST(StartUp, SeedDrawsTheFirstYearThenPausesSevenSecondsThenAsks) {
  const double seed = 5000.25;
  SetupGame g;
  g.console.setTextMode(80, 43);
  g.type(kPlainAnswers);
  // Seeded separately, not copied from the console, because the start-up itself does the seeding
  // and the console's source is not yet in that state.
  RandomSource replay;
  replay.randomize(seed);
  runStartUp(g, seed);

  EXPECT_EQ(g.state.year, 1);
  const double rRate = replay.next();
  const double rLevel = replay.next();
  // Draws of 0.5 would give a rate of floor(12.5) = 12 and a level of floor(800) = 800. The rate's
  // draw must come before the level's.
  EXPECT_EQ(g.state.interestRate[1], std::floor(rRate * 15 + 5));
  EXPECT_EQ(g.state.marketLevel[1], std::floor(rLevel * 1400 + 100));
  EXPECT_GE(g.state.interestRate[1], 5);
  EXPECT_LE(g.state.interestRate[1], 19);
  // The companies' draws follow the two of the first year.
  EXPECT_EQ(g.state.price(1), std::floor(static_cast<double>(replay.next()) * 150 + 1));

  // The opening pause shows the screen as the program found it, then the 40-column dialogue.
  ASSERT_FALSE(g.terminal.shots.empty());
  EXPECT_EQ(g.terminal.shots.front().atMicros, 0);
  EXPECT_EQ(g.terminal.shots.front().grid.columns(), 80);
  const auto& question = g.firstShownWith("How many players? ");
  // The waiting answers do not shorten this pause, so the first question appears after the full
  // seven seconds.
  EXPECT_EQ(question.atMicros, 7'000'000);
  EXPECT_EQ(question.grid.columns(), 40);
  EXPECT_EQ(question.grid.rows(), 25);
  // The bottom right cell, to show that the cyan reaches the far corner of the new 40 x 25 screen.
  EXPECT_EQ(question.grid.at(25, 40).background, 3);

  EXPECT_EQ(g.state.stockName[1], "Ace Minerals");
  EXPECT_EQ(g.state.playerCount, 2);
  // Play goes on at 80 by 43.
  EXPECT_EQ(g.console.columns(), 80);
  EXPECT_EQ(g.console.rows(), 43);
}

TEST(StartUp, KeyEndsTheOpeningPauseAndIsNotTakenAsAnAnswer) {
  SetupGame g;
  g.console.setTextMode(80, 43);
  // Were the 9 kept, it would join the first typed answer and make the player count 92 instead of
  // 2.
  g.terminal.pressAt(2, "9");
  g.type(kPlainAnswers);
  runStartUp(g, 1.0);
  EXPECT_EQ(g.firstShownWith("How many players? ").atMicros, 2'000'000);
  EXPECT_EQ(g.state.playerCount, 2);
}

TEST(StartUp, SeedsFromTheTimeOfDay) {
  // Started at 10:00:00.25, the game is the one seeded with 36000.25; started at 136.92 s past
  // midnight (bourse-sim --clock 136.92), the one seeded with 136.92, not 136.91.
  for (const double clock : {36000.25, 136.92}) {
    SetupGame fromClock(clock);
    fromClock.type(kPlainAnswers);
    runStartUp(fromClock, std::nullopt);
    SetupGame seeded;
    seeded.type(kPlainAnswers);
    // The time of day is expected to reach the seed in single precision, so the comparison game
    // gets the same narrowing. 36000.25 passes through it unchanged, but 136.92 does not.
    runStartUp(seeded, static_cast<float>(clock));
    EXPECT_EQ(fromClock.state.interestRate[1], seeded.state.interestRate[1]) << clock;
    EXPECT_EQ(fromClock.state.marketLevel[1], seeded.state.marketLevel[1]) << clock;
    for (int s = 1; s <= kStockCount; ++s) {
      for (int c = 1; c <= kStockColumns; ++c) {
        EXPECT_EQ(fromClock.state.stockData(s, c), seeded.state.stockData(s, c)) << clock;
      }
    }
    // Equal figures could still hide an extra draw at the end; equal generator states show that
    // both games made the same draws and will go on alike.
    EXPECT_EQ(fromClock.console.randomSource().state(), seeded.console.randomSource().state())
        << clock;
  }
  SetupGame seeded;
  seeded.type(kPlainAnswers);
  runStartUp(seeded, 36000.25);

  // Another moment gives another game.
  SetupGame later(36000.75);
  later.type(kPlainAnswers);
  runStartUp(later, std::nullopt);
  // The generator states are compared, not the figures, because two different seeds can easily
  // give the same interest rate out of only 15 values.
  EXPECT_NE(later.console.randomSource().state(), seeded.console.randomSource().state());
}

}  // namespace
}  // namespace bourse
