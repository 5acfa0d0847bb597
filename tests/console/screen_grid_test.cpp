// The screen grid as the console writes on it: wrap, scroll, colours, clearing and the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/console.hpp"
#include "support/test_game.hpp"

namespace bourse {
namespace {

using test::TestGame;

struct WriteCase {
  const char* name;
  int row, column;  // where the text starts
  int length;       // of a text of letters a, b, c, ...
  bool endOfLine;
  bool scrolled;  // whether the marker on row 1 went off the top
  int cursorRow, cursorColumn;
};

std::string letters(int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

TEST(Writing, WrapAndScrollTable) {
  const WriteCase cases[] = {
      {"short text", 10, 1, 5, false, false, 10, 6},
      {"short text with line end", 10, 1, 5, true, false, 11, 1},
      {"80 characters on row 43 do not scroll", 43, 1, 80, false, false, 43, 81},
      {"81 characters on row 43 scroll once", 43, 1, 81, false, true, 43, 2},
      {"a line end on row 43 scrolls", 43, 1, 3, true, true, 43, 1},
      {"80 characters and a line end on row 43 scroll once", 43, 1, 80, true, true, 43, 1},
      {"wrap in the middle", 5, 79, 4, false, false, 6, 3},
      {"80 characters on row 42 end at its last column", 42, 1, 80, false, false, 42, 81},
      {"160 characters from row 42", 42, 1, 160, false, false, 43, 81},
  };
  for (const WriteCase& c : cases) {
    TestGame t;
    t.console.locate(1, 1);
    t.console.printText("marker");
    t.console.locate(c.row, c.column);
    t.console.printText(letters(c.length), c.endOfLine);
    EXPECT_EQ(t.textAt(1, 1, 6) == "marker", !c.scrolled) << c.name;
    EXPECT_EQ(t.console.cursorRow(), c.cursorRow) << c.name;
    EXPECT_EQ(t.console.cursorColumn(), c.cursorColumn) << c.name;
  }
}

// A text is written a row's run at a time; the screen and the cursor must end as if it had been
// written one character at a time, wherever it starts and however it wraps and scrolls.
TEST(Writing, AWholeTextLeavesWhatItsCharactersOneByOneLeave) {
  for (const auto& [columns, rows] : {std::pair{80, 43}, std::pair{40, 25}}) {
    for (const int row : {1, rows - 1, rows}) {
      for (const int column : {1, 2, columns - 1, columns, columns + 1}) {
        for (const int length : {0, 1, columns - 1, columns, columns + 1, 2 * columns + 3}) {
          for (const bool endOfLine : {false, true}) {
            TestGame whole;
            TestGame single;
            for (TestGame* t : {&whole, &single}) {
              t->console.setTextMode(columns, rows);
              t->console.locate(1, 1);
              t->console.printText("marker");
              t->console.setColor(14, 1);
              // Column columns + 1: the cursor waits after a text that filled the row.
              t->console.locate(row, std::min(column, columns));
              if (column > columns) t->console.printText("!");
            }
            whole.console.printText(letters(length), endOfLine);
            for (const char character : letters(length)) {
              single.console.printText(std::string(1, character));
            }
            if (endOfLine) single.console.printText("", true);
            const std::string where = std::to_string(columns) + " columns, row " +
                                      std::to_string(row) + ", column " + std::to_string(column) +
                                      ", length " + std::to_string(length);
            EXPECT_TRUE(whole.console.grid() == single.console.grid()) << where;
            EXPECT_EQ(whole.console.cursorRow(), single.console.cursorRow()) << where;
            EXPECT_EQ(whole.console.cursorColumn(), single.console.cursorColumn()) << where;
          }
        }
      }
    }
  }
}

TEST(Writing, RunningPastTheLastRowMovesEverythingUpAndBlanksTheNewRow) {
  TestGame t;
  t.console.locate(2, 1);
  t.console.printText("second");
  t.console.setColor(7, 4);
  t.console.locate(43, 1);
  t.console.printText(std::string(80, 'x') + "yz");
  EXPECT_EQ(t.textAt(1, 1, 6), "second");
  EXPECT_EQ(t.textAt(42, 1, 3), "xxx");
  EXPECT_EQ(t.textAt(43, 1, 3), "yz ");
  // The new bottom row is blank in the background colour of the moment.
  EXPECT_EQ(t.backgroundAt(43, 80), 4);
  EXPECT_EQ(t.backgroundAt(42, 80), 4);
  EXPECT_EQ(t.backgroundAt(1, 80), 0);
}

TEST(Writing, TheFortyColumnScreenWrapsAtColumnForty) {
  TestGame t;
  t.console.setTextMode(40, 25);
  EXPECT_EQ(t.console.columns(), 40);
  EXPECT_EQ(t.console.rows(), 25);
  t.console.locate(25, 39);
  t.console.printText("abc");
  EXPECT_EQ(t.textAt(24, 39, 2), "ab");
  EXPECT_EQ(t.textAt(25, 1, 1), "c");
}

TEST(Writing, ColoursApplyToNewTextOnly) {
  TestGame t;
  t.console.setColor(14, 1);
  t.console.printText("a");
  t.console.setColor(std::nullopt, 2);
  t.console.printText("b");
  t.console.setColor(20);
  t.console.printText("c");
  EXPECT_EQ(t.foregroundAt(1, 1), 14);
  EXPECT_EQ(t.backgroundAt(1, 1), 1);
  EXPECT_EQ(t.foregroundAt(1, 2), 14);
  EXPECT_EQ(t.backgroundAt(1, 2), 2);
  EXPECT_EQ(t.foregroundAt(1, 3), 20);
  EXPECT_EQ(t.backgroundAt(1, 3), 2);
}

TEST(Writing, ClearScreenUsesTheBackgroundAndHomesTheCursor) {
  TestGame t;
  t.console.printText("junk");
  t.console.setColor(15, 3);
  t.console.locate(9, 9);
  t.console.clearScreen();
  EXPECT_EQ(t.textAt(1, 1, 4), "    ");
  EXPECT_EQ(t.backgroundAt(43, 80), 3);
  EXPECT_EQ(t.console.cursorRow(), 1);
  EXPECT_EQ(t.console.cursorColumn(), 1);
}

TEST(Writing, LocateKeepsWhatIsLeftOut) {
  TestGame t;
  t.console.locate(7, 12);
  t.console.locate(std::nullopt, 30);
  EXPECT_EQ(t.console.cursorRow(), 7);
  EXPECT_EQ(t.console.cursorColumn(), 30);
  t.console.locate(9);
  EXPECT_EQ(t.console.cursorRow(), 9);
  EXPECT_EQ(t.console.cursorColumn(), 30);
}

TEST(Writing, BoxCharactersReadBackAsUnicode) {
  TestGame t;
  t.console.printText(std::string{kBoxTopLeft, kBoxHorizontal, kBoxTopRight});
  EXPECT_EQ(t.row(1).substr(0, 9), "\u2554\u2550\u2557");
}

// Every character that has a Unicode form also has a plain ASCII stand-in, so that no screen
// shows "?" outside a UTF-8 locale; printable ASCII stands for itself in both.
TEST(Writing, EveryDrawnCharacterHasAnAsciiStandIn) {
  for (int c = 0; c < 256; ++c) {
    const auto character = static_cast<std::uint8_t>(c);
    const std::string unicode = cp437ToUtf8(character);
    const char ascii = cp437ToAscii(character);
    if (c >= 32 && c <= 126) {
      EXPECT_EQ(unicode, std::string(1, static_cast<char>(c))) << c;
      EXPECT_EQ(ascii, static_cast<char>(c)) << c;
    } else if (unicode != "?") {
      EXPECT_TRUE(ascii > ' ' && ascii <= '~' && ascii != '?') << c;
    } else {
      EXPECT_EQ(ascii, '?') << c;
    }
  }
  // The chart's: lines and ticks, the block mark as "*", the dot as ".".
  EXPECT_EQ(cp437ToAscii(static_cast<std::uint8_t>(kChartBlock)), '*');
  EXPECT_EQ(cp437ToAscii(static_cast<std::uint8_t>(kChartDot)), '.');
  EXPECT_EQ(cp437ToAscii(static_cast<std::uint8_t>(kChartVertical)), '|');
  EXPECT_EQ(cp437ToAscii(static_cast<std::uint8_t>(kChartHorizontal)), '-');
  EXPECT_EQ(cp437ToAscii(static_cast<std::uint8_t>(kChartCorner)), '+');
}

}  // namespace
}  // namespace bourse
