#include "play/help.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyst/analyst.hpp"
#include "console/keys.hpp"
#include "play/play.hpp"
#include "screen/screen.hpp"
#include "setup/setup.hpp"
#include "support/screen_structure.hpp"
#include "support/test_game.hpp"
#include "trading/trading.hpp"
#include "yearend/yearend.hpp"

namespace bourse {
namespace {

using test::TestGame;

std::vector<play::HelpPageText> pages() {
  return play::helpPages();
}

// The number of the first page of a topic (0-based).
int firstPageOf(int topic) {
  const auto all = pages();
  for (int p = 0; p < static_cast<int>(all.size()); ++p) {
    if (all[static_cast<std::size_t>(p)].topic == topic) return p;
  }
  return -1;
}

// All the lines of one topic as one text, lines joined by blanks.
std::string topicText(int topic) {
  std::string text;
  for (const auto& page : pages()) {
    if (page.topic != topic) continue;
    for (const std::string& line : page.lines) text += line + " ";
  }
  return text;
}

// --- The pages ---------------------------------------------------------------------------------

TEST(Help, EveryTopicHasAPageAndEveryLineFitsItsPage) {
  const auto all = pages();
  const auto topics = play::helpTopics();
  ASSERT_EQ(topics.size(), 10u);
  for (int t = 0; t < 10; ++t) EXPECT_GE(firstPageOf(t), 0) << topics[static_cast<std::size_t>(t)];
  for (const auto& page : all) {
    EXPECT_LE(page.lines.size(), static_cast<std::size_t>(screen::kHelpPageLines)) << page.title;
    for (const std::string& line : page.lines) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(screen::kHelpLineWidth))
          << page.title << ": " << line;
      for (char c : line) EXPECT_TRUE(c >= 32 && c < 127) << page.title << ": " << line;
    }
  }
  for (std::string_view name : topics) EXPECT_LE(name.size(), 10u) << name;
}

// Every page drawn whole: its frame round the whole screen, nothing scrolled, its lines and its
// place among the pages on the screen.
TEST(Help, EveryPageIsDrawnInsideItsFrame) {
  const auto all = pages();
  const auto topics = play::helpTopics();
  for (int p = 0; p < static_cast<int>(all.size()); ++p) {
    TestGame t;
    const auto& page = all[static_cast<std::size_t>(p)];
    screen::drawHelpPage(t.console,
                         {page.title, page.lines, page.topic, p + 1, static_cast<int>(all.size())},
                         topics);
    const std::vector<std::string> faults =
        test::structureFaults(t.console.grid(), t.console.scrollCount());
    EXPECT_TRUE(faults.empty()) << page.title << ": " << (faults.empty() ? "" : faults[0]);
    EXPECT_EQ(t.console.scrollCount(), 0);
    EXPECT_TRUE(t.screenHas("Bourse help: " + std::string(page.title))) << page.title;
    EXPECT_TRUE(t.screenHas("page " + std::to_string(p + 1) + " of " + std::to_string(all.size())));
    EXPECT_TRUE(t.screenHas("> " + std::to_string((page.topic + 1) % 10) + " " +
                            std::string(topics[static_cast<std::size_t>(page.topic)])));
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
      std::string line = page.lines[i];
      if (line.starts_with("# ")) line.erase(0, 2);
      EXPECT_EQ(t.textAt(6 + static_cast<int>(i), 4, static_cast<int>(line.size())), line);
    }
    EXPECT_TRUE(t.screenHas("Esc or q: back to the game"));
  }
}

// The structure check knows a broken help frame when it sees one.
TEST(Help, TheStructureCheckFindsABrokenHelpFrame) {
  TestGame t;
  const auto all = pages();
  screen::drawHelpPage(t.console, {all[0].title, all[0].lines, 0, 1, 1}, play::helpTopics());
  t.console.locate(20, 80);
  t.console.printText("x");
  const auto faults = test::structureFaults(t.console.grid(), t.console.scrollCount());
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("help's frame"), std::string::npos) << faults[0];
}

// The keys page names every key of the one key table, with its label's word.
TEST(Help, TheKeysPageNamesEveryKeyOfTheTable) {
  const std::string text = topicText(0);
  for (const play::ActionKey& key : play::actionKeys()) {
    const std::string name = "F" + std::to_string(key.key);
    EXPECT_NE(text.find("  " + name + " "), std::string::npos) << name;
    std::string word(key.label.substr(key.label.find('-') + 1));
    if (key.label.empty()) word = "Help";
    EXPECT_NE(text.find(word + ": "), std::string::npos) << word;
    if (key.character != 0) {
      EXPECT_NE(text.find(std::string(1, key.character)), std::string::npos);
    }
  }
}

// Every figure the help gives is the one the rules use.
TEST(Help, TheFiguresAreTheRulesOwn) {
  struct Figure {
    int topic;
    std::string text;
  };
  ASSERT_EQ(trading::kRoundLot, 10);  // the figures below are spelt out for this lot
  const std::vector<Figure> figures = {
      {1, "starts with $5,000"},
      {1, "(up to $10,000)"},
      {2, "below $10 cannot be bought on margin"},
      {2, "falls below 75% of what you paid"},
      {2, "a call below $50 is not made"},
      {3, "more than 3 times"},
      {4, "round lots of 10 shares: 10, 20, 30..."},
      {4, "from -1 to -9 asks for as much as you can"},
      {4, "or the count is -10 or less"},
      {4, "any whole number of shares from 10 up"},
      {5, "Stocks 38 to 40 are mutual funds"},
      {5, "holds the 5 most volatile companies"},
      {5, "When fewer than 6 people play"},
      {6, "Each question costs $30"},
      {6, "a player without $30 is sent away"},
      {6, "all 40 stocks with star ratings, $250 more"},
      {6, "one answer in 10 is made up"},
      {1, "two thirds of last year's interest rate"},
      {7, "below -$200 after the year end's calls"},
      {8, "up to 60. After"},
      {8, "up to 60 years in all"},
  };
  for (const Figure& figure : figures) {
    EXPECT_NE(topicText(figure.topic).find(figure.text), std::string::npos)
        << "topic " << figure.topic << ": " << figure.text;
  }
  // And those are the constants the rules are built on.
  EXPECT_EQ(kStartingMoney, 5000);
  EXPECT_EQ(setup::kMaxSalary, 10000);
  EXPECT_EQ(trading::kMarginFloor, 10);
  EXPECT_EQ(yearend::kLongCallPriceShare, 0.75);
  EXPECT_EQ(yearend::kSmallestLongCall, 50);
  EXPECT_EQ(yearend::kShortCallCreditTimes, 3);
  EXPECT_EQ(setup::kMaxHumanPlayers, 6);
  EXPECT_EQ(analyst::kRequestFee, 30);
  EXPECT_EQ(analyst::kListingFee, 250);
  EXPECT_EQ(yearend::kOffenceLimit, -200);
  EXPECT_EQ(kMostYearsOfPlay, 60);
  EXPECT_EQ(kFirstFund, 38);
  EXPECT_EQ(kLastFund, 40);
  EXPECT_EQ(kFundSlots, 5);
  EXPECT_EQ(kStockCount, 40);
  EXPECT_EQ(analyst::kMadeUpAnswersInAHundred, 10);
  EXPECT_NEAR(yearend::kCashInterestShare, 2.0 / 3.0, 1e-6);
}

// --- Moving through the pages ------------------------------------------------------------------

TEST(Help, EveryKeyMovesAsItSays) {
  const auto all = pages();
  const int last = static_cast<int>(all.size()) - 1;
  struct Move {
    const char* what;
    int from;
    std::string key;
    int to;
  };
  const std::vector<Move> moves = {
      {"Space: the next page", 0, " ", 1},
      {"PgDn: the next page", 2, keys::kPageDown, 3},
      {"PgUp: the page before", 3, keys::kPageUp, 2},
      {"PgUp on the first page stays", 0, keys::kPageUp, 0},
      {"Space on the last page stays", last, " ", last},
      {"PgDn on the last page stays", last, keys::kPageDown, last},
      {"1: the first topic", 5, "1", firstPageOf(0)},
      {"4: the fourth topic", 0, "4", firstPageOf(3)},
      {"9: the ninth topic", 0, "9", firstPageOf(8)},
      {"0: the tenth topic", 0, "0", firstPageOf(9)},
      {"Right: the next topic", 0, keys::kRight, firstPageOf(1)},
      {"Down: the next topic", firstPageOf(6), keys::kDown, firstPageOf(7)},
      {"Left: the topic before", firstPageOf(3), keys::kLeft, firstPageOf(2)},
      {"Up: the topic before", firstPageOf(1), keys::kUp, firstPageOf(0)},
      {"Left on the first topic stays", 0, keys::kLeft, 0},
      {"Right on the last topic stays", last, keys::kRight, last},
      {"a letter stays", 4, "x", 4},
      {"Enter stays", 4, keys::kEnter, 4},
      {"F1 stays", 4, keys::kF1, 4},
  };
  for (const Move& move : moves) {
    EXPECT_EQ(play::nextHelpPage(all, move.from, move.key), move.to) << move.what;
  }
  for (const std::string& key : {keys::kEscape, std::string("q"), std::string("Q")}) {
    EXPECT_TRUE(play::leavesHelp(key)) << key;
  }
  for (const std::string& key : {std::string(" "), std::string("x"), keys::kEnter, keys::kF9}) {
    EXPECT_FALSE(play::leavesHelp(key)) << key;
  }
}

// --- From the main screen ----------------------------------------------------------------------

// The main screen as the real main loop draws it and waits, then the keys.
struct MainScreen {
  TestGame t;
  ScreenGrid before{80, 43};
  int beforeRow = 0;
  int beforeColumn = 0;
  std::vector<ScreenGrid> waits;

  MainScreen() {
    t.setUpSimpleGame();
    play::armActionKeys(t.game);
  }
  // Runs the main loop on the keys; the screen at its first wait is kept as `before`.
  void run(std::string_view keyScript) {
    t.type(keyScript);
    bool first = true;
    EXPECT_THROW(play::mainLoop(t.game,
                                [&](Game& game) {
                                  if (!first) return;
                                  first = false;
                                  before = game.console.grid();
                                  beforeRow = game.console.cursorRow();
                                  beforeColumn = game.console.cursorColumn();
                                }),
                 ScriptExhausted);
  }
};

bool sameGrid(const ScreenGrid& a, const ScreenGrid& b) {
  if (a.columns() != b.columns() || a.rows() != b.rows()) return false;
  for (int row = 1; row <= a.rows(); ++row) {
    for (int column = 1; column <= a.columns(); ++column) {
      const Cell& x = a.at(row, column);
      const Cell& y = b.at(row, column);
      if (x.character != y.character || x.foreground != y.foreground ||
          x.background != y.background) {
        return false;
      }
    }
  }
  return true;
}

TEST(Help, TheMainScreenSaysHelpIsThereWithoutCoveringAnything) {
  MainScreen m;
  m.run("");
  EXPECT_EQ(m.t.textAt(screen::kHelpHintRow, 66, 13), "? or F9: help");
  EXPECT_EQ(m.t.textAt(screen::kHelpHintRow, 46, 20), std::string(20, ' '));
  EXPECT_EQ(m.t.foregroundAt(screen::kHelpHintRow, 66), 7);
  EXPECT_EQ(m.t.backgroundAt(screen::kHelpHintRow, 66), 1);
  // The cursor and the colours stay where the main screen left them.
  TestGame plain;
  plain.setUpSimpleGame();
  screen::drawMainScreen(plain.game, play::keyBarLabels());
  EXPECT_EQ(m.t.console.cursorRow(), plain.console.cursorRow());
  EXPECT_EQ(m.t.console.cursorColumn(), plain.console.cursorColumn());
  EXPECT_EQ(m.t.console.foreground(), plain.console.foreground());
  EXPECT_EQ(m.t.console.background(), plain.console.background());
  // Apart from the hint, the screen is the main screen cell for cell.
  int differing = 0;
  for (int row = 1; row <= 43; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const Cell& shown = m.t.console.grid().at(row, column);
      const Cell& rules = plain.console.grid().at(row, column);
      if (shown.character == rules.character && shown.foreground == rules.foreground &&
          shown.background == rules.background) {
        continue;
      }
      ++differing;
      EXPECT_TRUE(row == screen::kHelpHintRow && column >= 66 && column <= 78)
          << "row " << row << ", column " << column;
      EXPECT_EQ(rules.character, ' ');
    }
  }
  EXPECT_EQ(differing, 13);  // the cells of "? or F9: help", its blanks in the hint's colour too
  EXPECT_TRUE(test::structureFaults(m.t.console.grid(), m.t.console.scrollCount()).empty());
}

class HelpKey : public ::testing::TestWithParam<std::string> {};

// Each way in opens the first page; Esc, q and Q give back the main screen cell for cell, with
// the cursor where it stood, and the keys armed as before.
TEST_P(HelpKey, OpensTheHelpAndEscGivesTheMainScreenBack) {
  for (const char* leave : {"<Esc>", "q", "Q"}) {
    MainScreen m;
    m.t.type(GetParam());
    m.t.type(" ");
    m.t.type(leave);
    bool first = true;
    int drawn = 0;
    EXPECT_THROW(play::mainLoop(m.t.game,
                                [&](Game& game) {
                                  ++drawn;
                                  if (!first) return;
                                  first = false;
                                  m.before = game.console.grid();
                                  m.beforeRow = game.console.cursorRow();
                                  m.beforeColumn = game.console.cursorColumn();
                                }),
                 ScriptExhausted);
    EXPECT_GE(drawn, 2) << GetParam() << leave;
    EXPECT_TRUE(sameGrid(m.t.console.grid(), m.before)) << GetParam() << leave << "\n"
                                                        << m.t.screenText();
    EXPECT_EQ(m.t.console.cursorRow(), m.beforeRow);
    EXPECT_EQ(m.t.console.cursorColumn(), m.beforeColumn);
    for (int key = 1; key <= 9; ++key) EXPECT_TRUE(m.t.console.keyTrapIsOn(key)) << key;
  }
}

INSTANTIATE_TEST_SUITE_P(Help, HelpKey, ::testing::Values("?", "<F9>", "<Esc>?"));

// While the help is up, the keys page by page as the player moves.
TEST(Help, ThePagesFollowTheKeysOnTheScreen) {
  MainScreen m;
  const auto all = pages();
  const int count = static_cast<int>(all.size());
  std::vector<std::string> seen;
  std::vector<std::string> script = {"?",         " ", keys::kPageDown, keys::kPageUp, "7",
                                     keys::kLeft, "0", keys::kF1,       keys::kF5,     "x"};
  std::size_t next = 0;
  m.t.terminal.setAnswerSource([&]() -> std::optional<std::string> {
    if (next > 0) seen.push_back(m.t.textAt(2, 3, 76));
    if (next == script.size()) return std::nullopt;
    return script[next++];
  });
  EXPECT_THROW(play::mainLoop(m.t.game), ScriptExhausted);
  const auto pageLine = [&](int page) {
    const auto& p = all[static_cast<std::size_t>(page)];
    return std::string("Bourse help: ") + std::string(p.title);
  };
  const std::vector<int> expected = {0,
                                     1,
                                     2,
                                     1,
                                     firstPageOf(6),
                                     firstPageOf(5),
                                     firstPageOf(9),
                                     firstPageOf(9),
                                     firstPageOf(9),
                                     firstPageOf(9)};
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(seen[i].starts_with(pageLine(expected[i]))) << i << ": " << seen[i];
    EXPECT_NE(
        seen[i].find("page " + std::to_string(expected[i] + 1) + " of " + std::to_string(count)),
        std::string::npos)
        << seen[i];
  }
  // F1 and F5 inside the help started nothing: the year is the same and the help still shows.
  EXPECT_EQ(m.t.state().year, 1);
  EXPECT_TRUE(m.t.screenHas("Bourse help: "));
}

// F8 stays armed in the help: declining to quit brings the page back, and Esc then the main
// screen.
TEST(Help, QuitDeclinedInTheHelpShowsThePageAgain) {
  MainScreen m;
  std::string afterQuit;
  int step = 0;
  m.t.terminal.setAnswerSource([&]() -> std::optional<std::string> {
    switch (step++) {
      case 0:
        return std::string("?");
      case 1:
        return std::string("3");
      case 2:
        return keys::kF8;
      case 3:
        return std::string("n");
      case 4:
        afterQuit = m.t.textAt(2, 3, 30);
        return keys::kEscape;
      default:
        return std::nullopt;
    }
  });
  EXPECT_THROW(play::mainLoop(m.t.game), ScriptExhausted);
  EXPECT_EQ(afterQuit, "Bourse help: Buying and margin");
  EXPECT_EQ(m.t.textAt(2, 1, 11), "  1 Stock 1");
  EXPECT_EQ(m.t.row(43).substr(0, 8), " F1-Port");
}

// Under the quit question F8 lays over the main screen (a 40-column screen), F9 does nothing:
// the question stays, and "n" gives the main screen back.
TEST(Help, F9UnderTheQuitQuestionDoesNothing) {
  MainScreen m;
  std::string underF9;
  ScreenGrid question{80, 43};
  int step = 0;
  m.t.terminal.setAnswerSource([&]() -> std::optional<std::string> {
    switch (step++) {
      case 0:
        return keys::kF8;
      case 1:
        question = m.t.console.grid();
        return keys::kF9;
      case 2:
        underF9 = m.t.textAt(5, 7, 27);
        EXPECT_TRUE(sameGrid(m.t.console.grid(), question)) << m.t.screenText();
        return std::string("n");
      default:
        return std::nullopt;
    }
  });
  EXPECT_THROW(play::mainLoop(m.t.game), ScriptExhausted);
  EXPECT_EQ(underF9, "Do you really want to quit?");
  EXPECT_EQ(m.t.textAt(2, 1, 11), "  1 Stock 1");
  EXPECT_FALSE(m.t.screenHas("Bourse help"));
}

// An action started from the main screen takes the screen without the hint, as the rules draw
// it: there "?" is no longer the help.
TEST(Help, TheHintLeavesWithTheMainScreen) {
  for (const char* key : {"<F1>", "<F2>", "<F3>", "<F4>", "<F6>", "<F7>"}) {
    MainScreen m;
    m.run(key);
    ASSERT_FALSE(m.t.screenHas("Bourse help")) << key;
    EXPECT_EQ(m.t.textAt(screen::kHelpHintRow, 66, 13), std::string(13, ' ')) << key << "\n"
                                                                              << m.t.screenText();
    for (int column = 66; column <= 78; ++column) {
      EXPECT_EQ(m.t.foregroundAt(screen::kHelpHintRow, column), 15) << key << " " << column;
      EXPECT_EQ(m.t.backgroundAt(screen::kHelpHintRow, column), 1) << key << " " << column;
    }
  }
}

// Inside an action "?" is a character of the answer and F9 a plain key: help is a main-screen
// key.
TEST(Help, InsideAnActionTheHelpKeysAreOrdinaryKeys) {
  TestGame t;
  t.setUpSimpleGame();
  std::vector<play::ActionKey> table(play::actionKeys().begin(), play::actionKeys().end());
  std::string answer;
  bool helpShown = false;
  table[1].action = [&](Game& game) { answer = game.console.inputText("Say"); };
  table[8].action = [&](Game&) { helpShown = true; };
  play::armActionKeys(t.game, table);
  t.type("<F2>?<F9>a?\n");
  EXPECT_THROW(play::mainLoop(t.game, {}, table), ScriptExhausted);
  EXPECT_EQ(answer, "?a?");
  EXPECT_FALSE(helpShown);
}

}  // namespace
}  // namespace bourse
