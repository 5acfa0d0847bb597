#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "console/console.hpp"
#include "support/test_game.hpp"

namespace bourse {
namespace {

using test::TestGame;

// The screen the player saw while typing the last entry held the refusal.
bool shownRedo(const TestGame& t) {
  return t.terminal.shownScreenText().find("Redo from start") != std::string::npos;
}

struct NumberCase {
  const char* typed;  // a key script ending in Enter
  Precision target;
  bool accepted;
  double value;  // when accepted
};

// A refused line is answered "Redo from start" and the prompt asks again; the 7 typed after it
// is then taken.
TEST(NumberEntry, Table) {
  const NumberCase cases[] = {
      {"\n", Precision::Double, true, 0},
      {"   \n", Precision::Double, true, 0},
      {"  42  \n", Precision::Double, true, 42},
      {"-2.50\n", Precision::Double, true, -2.5},
      {"+3\n", Precision::Double, true, 3},
      {".5\n", Precision::Double, true, 0.5},
      {"5.\n", Precision::Double, true, 5},
      {"1e3\n", Precision::Double, true, 1000},
      {"1E-2\n", Precision::Double, true, 0.01},
      {"0.1\n", Precision::Single, true, static_cast<double>(0.1f)},
      {"2.5\n", Precision::Integer, true, 2},
      {"3.5\n", Precision::Integer, true, 4},
      {"32767\n", Precision::Integer, true, 32767},
      {"-32768\n", Precision::Integer, true, -32768},
      {"32767.4\n", Precision::Integer, true, 32767},
      {"13<Backspace>2\n", Precision::Double, true, 12},
      {"<Backspace><Backspace>9\n", Precision::Double, true, 9},
      {"1<F3>2\n", Precision::Double, true, 12},  // a function key never enters the line
      {"1<Esc>2\n", Precision::Double, true, 12},
      {"12,5\n", Precision::Double, false, 0},
      {"32768\n", Precision::Integer, false, 0},
      {"-32769\n", Precision::Integer, false, 0},
      {"32767.5\n", Precision::Integer, false, 0},
      {"1e39\n", Precision::Single, false, 0},
      {"1e309\n", Precision::Double, false, 0},
      {"nan\n", Precision::Double, false, 0},
      {"inf\n", Precision::Double, false, 0},
      {"0x10\n", Precision::Double, false, 0},
      {"1e\n", Precision::Double, false, 0},
      {"-\n", Precision::Double, false, 0},
      {".\n", Precision::Double, false, 0},
      {"1.2.3\n", Precision::Double, false, 0},
      {"12a\n", Precision::Double, false, 0},
      {"1 2\n", Precision::Double, false, 0},
      {"\"5\"\n", Precision::Double, false, 0},
  };
  for (const NumberCase& c : cases) {
    TestGame t;
    t.type(c.typed);
    if (!c.accepted) t.type("7\n");
    const double value = t.console.inputNumber("How many", c.target);
    EXPECT_EQ(value, c.accepted ? c.value : 7.0) << c.typed;
    EXPECT_EQ(shownRedo(t), !c.accepted) << c.typed;
    EXPECT_FALSE(t.screenHas("Redo from start")) << c.typed;  // cleared once an entry is taken
    EXPECT_EQ(t.terminal.keysLeft(), 0u) << c.typed;
  }
}

// The terminal takes its locale from the environment; a locale whose decimal mark is a comma must
// not change what "2.5" means at a prompt.
TEST(NumberEntry, ThePointIsTheDecimalPointInEveryLocale) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  bool commaLocale = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE",
                           "fr_FR", "nl_NL.UTF-8", "ru_RU.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr &&
        std::string(std::localeconv()->decimal_point) == ",") {
      commaLocale = true;
      break;
    }
  }
  if (!commaLocale) {
    std::setlocale(LC_ALL, before.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed (apt-get install locales-all)";
  }
  TestGame t;
  t.type("2.5\n-0.125\n1.5e2\n");
  const double first = t.console.inputNumber("Wildness");
  const double second = t.console.inputNumber("Wildness", Precision::Single);
  const double third = t.console.inputNumber("Wildness", Precision::Integer);
  std::setlocale(LC_ALL, before.c_str());
  EXPECT_EQ(first, 2.5);
  EXPECT_EQ(second, -0.125);
  EXPECT_EQ(third, 150);
}

// A refusal stands where the prompt stood, in the message window: the wrong entry is cleared,
// "Redo from start" goes on the row below at the prompt's column, and the prompt is asked again
// in its place.  Once an entry is taken, the row below is as it was.
TEST(NumberEntry, TheRefusalStaysAtThePromptsPlaceAndLeavesNothingBehind) {
  TestGame t;
  t.console.locate(4, 49);
  t.console.printText("what stood below");
  t.type("123x\n12,5\n7\n");
  t.console.locate(3, 49);
  EXPECT_EQ(t.console.inputNumber("How many"), 7.0);
  EXPECT_EQ(t.textAt(3, 49, 13), "How many? 7  ");
  EXPECT_EQ(t.textAt(4, 49, 16), "what stood below");
  EXPECT_EQ(t.console.cursorRow(), 4);
  EXPECT_EQ(t.console.cursorColumn(), 1);
  // While the last entry was typed: the prompt in its place with only that entry, the refusal
  // below it, and nothing at column 1.
  const ScreenGrid& shown = t.terminal.shownScreen();
  auto shownAt = [&](int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c) {
      text += static_cast<char>(shown.at(row, c).character);
    }
    return text;
  };
  EXPECT_EQ(shownAt(3, 49, 16), "How many? 7     ");
  EXPECT_EQ(shownAt(4, 49, 15), "Redo from start");
  EXPECT_EQ(shownAt(4, 1, 20), std::string(20, ' '));
  EXPECT_EQ(shownAt(5, 1, 80), std::string(80, ' '));
}

struct TextCase {
  const char* typed;
  bool accepted;
  const char* text;
};

TEST(TextEntry, Table) {
  const TextCase cases[] = {
      {"Ann\n", true, "Ann"},
      {"   Ann  \n", true, "Ann"},
      {"\n", true, ""},
      {"\"Smith, J\"\n", true, "Smith, J"},
      {"  \"a,b\"  \n", true, "a,b"},
      {"\"open, quote\n", true, "open, quote"},
      {"Bob<Backspace>x\n", true, "Box"},
      {"A<F2>n<Esc>n\n", true, "Ann"},
      {"a,b\n", false, ""},
      {"\"a\",b\n", false, ""},
  };
  for (const TextCase& c : cases) {
    TestGame t;
    t.type(c.typed);
    if (!c.accepted) t.type("ok\n");
    EXPECT_EQ(t.console.inputText("Name"), c.accepted ? c.text : "ok") << c.typed;
    EXPECT_EQ(shownRedo(t), !c.accepted) << c.typed;
  }
}

TEST(TextEntry, ControlCharactersNeverReachTheLineOrTheScreen) {
  TestGame t;
  for (const char* key : {"\x1b", "\x07", "\t", "\x7f", "\x9b", "\xff"}) t.terminal.typeKey(key);
  t.type("ok\n");
  EXPECT_EQ(t.console.inputText("Name"), "ok");
  EXPECT_EQ(t.row(1).substr(0, 9), "Name? ok ");
}

// The echo stops short of the last column (the message window's right edge); what is typed
// beyond is kept, up to the cap, and Backspace takes it back first.
TEST(TextEntry, ALongEntryStopsEchoingAtTheRightEdgeAndIsKept) {
  struct Case {
    const char* typed;
    const char* kept;
    const char* echo;  // columns 75 to 80 afterwards
  };
  const Case cases[] = {
      {"abcdef\n", "abcdef", "N? ab\xba"},
      {"abcd<Backspace><Backspace>\n", "ab", "N? ab\xba"},
      {"abcd<Backspace><Backspace><Backspace>\n", "a", "N? a \xba"},
      {"abc<Backspace>x\n", "abx", "N? ab\xba"},
  };
  for (const Case& c : cases) {
    TestGame t;
    t.console.locate(1, 80);
    t.console.printText(std::string(1, kBoxVertical));
    t.console.locate(1, 75);
    t.type(c.typed);
    EXPECT_EQ(t.console.inputText("N"), c.kept) << c.typed;
    EXPECT_EQ(t.textAt(1, 75, 6), c.echo) << c.typed;
    EXPECT_EQ(t.textAt(2, 1, 80), std::string(80, ' ')) << c.typed;
  }
}

TEST(TextEntry, TheLineKeepsOneHundredAndSixtyCharactersOnOneRow) {
  TestGame t;
  t.console.locate(3, 49);
  t.type(std::string(500, 'x') + "\n");
  EXPECT_EQ(t.console.inputText("Name"), std::string(160, 'x'));
  EXPECT_EQ(t.textAt(3, 49, 32), "Name? " + std::string(25, 'x') + " ");
  EXPECT_EQ(t.textAt(4, 1, 80), std::string(80, ' '));
  EXPECT_EQ(t.console.scrollCount(), 0);
}

TEST(TextEntry, AHandlerForAKeyPressedDuringEntryRunsWhenTheLineIsDone) {
  TestGame t;
  std::string seenAtHandler = "not run";
  t.console.onKey(3, [&] { seenAtHandler = t.row(1).substr(0, 10); });
  t.console.keyTrapOn(3);
  t.type("A<F3>b\n");
  EXPECT_EQ(t.console.inputText("Name"), "Ab");
  EXPECT_EQ(seenAtHandler, "Name? Ab  ");
}

}  // namespace
}  // namespace bourse
