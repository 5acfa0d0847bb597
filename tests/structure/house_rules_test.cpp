// The program's own sources keep the house rules, and the reading of the rules catches each way
// of breaking them (so a passing run means the rules were read, not that nothing was looked at).
#include "structure/house_rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bourse::test::rules {
namespace {

#ifndef BOURSE_SOURCE_DIR
#error "the structure tests need BOURSE_SOURCE_DIR, the program's src/ folder"
#endif

// The static is filled on the first call and kept until the program ends, so the tests that run
// over the real sources share one reading of the disk. It is handed out const, which keeps one
// test from changing the tree that the next one reads.
const SourceTree& programSources() {
  static const SourceTree tree = readSourceTree(BOURSE_SOURCE_DIR);
  return tree;
}

// Puts each fault on an indented line of its own, starting with the line break so that the list
// can follow straight after other text in a failure message. No faults give an empty string.
std::string listed(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += "\n  " + fault;
  return text;
}

// Compares paths whole, so "ledger.cpp" does not find "state/ledger.cpp". The result points into
// the tree that was passed in and is good only while that tree lives and is not resized. A path
// that is not there gives nullptr, which callers must test before they read the text.
const SourceFile* fileOf(const SourceTree& tree, const std::string& path) {
  for (const SourceFile& f : tree) {
    if (f.path == path) return &f;
  }
  return nullptr;
}

// --- The program itself ----------------------------------------------------------------------

TEST(HouseRules, TheSourcesAreReadWhole) {
  const SourceTree& tree = programSources();
  // The rule tests below pass when they get no faults, and an empty or half-read tree could give
  // none either. This lower bound makes such a reading fail here; sources that shrink to 60 files
  // or fewer need a new bound.
  EXPECT_GT(tree.size(), 60u);
  // The names are spread over the top folder, its subfolders and one folder two levels down, so a
  // reading that stays in the top folder or stops after one level is caught.
  for (const char* path :
       {"main.cpp", "game.hpp", "state/ledger.cpp", "state/valuation.cpp", "screen/main_screen.cpp",
        "yearend/settlement.cpp", "play/save/save_format.cpp", "console/console.hpp"}) {
    const SourceFile* f = fileOf(tree, path);
    // This has to be an ASSERT, because the next line goes through the pointer. It also ends the
    // whole test, so the names after a missing one are not looked at.
    ASSERT_NE(f, nullptr) << path;
    EXPECT_FALSE(f->text.empty()) << path;
  }
  // Every crossing names a file and a header that are there.
  for (const Crossing& c : crossings()) {
    // A crossing lets one file include a header that the room order would refuse it. If that file
    // is renamed or removed, its entry fails here until the list of crossings is brought up to
    // date.
    EXPECT_NE(fileOf(tree, c.file), nullptr) << c.file;
    EXPECT_NE(fileOf(tree, c.header), nullptr) << c.header;
  }
}

TEST(HouseRules, EveryIncludeFollowsTheRoomOrder) {
  // The faults are gathered before anything is expected of them, so one failing run lists all that
  // were returned and not just the first.
  const std::vector<std::string> faults = roomOrderFaults(programSources());
  EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST(HouseRules, OnlyTheLedgerWritesTheBooksAndOnlyTheValuationAndTheLedgerItsFigures) {
  const std::vector<std::string> faults = bookWriteFaults(programSources());
  EXPECT_TRUE(faults.empty()) << listed(faults)
                              << "\n(a field of the same name in a record of another type passes "
                                 "when its variable is declared with that type, not auto)";
}

TEST(HouseRules, DrawingTakesTheGameReadOnly) {
  const std::vector<std::string> faults = drawingFaults(programSources());
  EXPECT_TRUE(faults.empty()) << listed(faults);
}

// --- The rules' reading, on small made-up trees -------------------------------------------------

enum class Rule { Rooms, Writes, Drawing };

// One row of the tables below: a small tree held in memory, the rule to run on it and the outcome.
// The fault is a piece of the message, not the whole of it, so the wording around that piece can
// change without touching the row. It must never be null, since the test makes a std::string from
// it.
struct RuleCase {
  const char* what;
  Rule rule;
  SourceTree tree;
  // A fault must name this (empty: no fault at all).
  const char* fault;
};

// Lets a single test body serve the three rules. The switch has no default, so a compiler that
// checks switches over enums can point out a new Rule without a case here; the empty return after
// it is for a value that matches none of them.
std::vector<std::string> faultsOf(Rule rule, const SourceTree& tree) {
  switch (rule) {
    case Rule::Rooms:
      return roomOrderFaults(tree);
    case Rule::Writes:
      return bookWriteFaults(tree);
    case Rule::Drawing:
      return drawingFaults(tree);
  }
  return {};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RuleCase. With it a failing case is shown by its description; without it GoogleTest would print
// the bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* out) {
  *out << c.what;
}

// Holds no state of its own. The three tables are each instantiated on this one fixture, so a new
// table needs only another instantiation and no new test body.
class HouseRulesReading : public ::testing::TestWithParam<RuleCase> {};

TEST_P(HouseRulesReading, FindsTheFaultAndOnlyIt) {
  const RuleCase& c = GetParam();
  const std::vector<std::string> faults = faultsOf(c.rule, c.tree);
  // An empty fault marks a tree that must pass. These rows guard against a reading that is too
  // strict, as the others guard against one that is too lax.
  if (std::string(c.fault).empty()) {
    EXPECT_TRUE(faults.empty()) << c.what << listed(faults);
  } else {
    // Exactly one fault is asked for, so a rule that reports the same breach twice, or a harmless
    // line beside it, fails as well. The ASSERT also protects the next line, which reads faults[0]
    // and would be out of range on an empty list.
    ASSERT_EQ(faults.size(), 1u) << c.what << listed(faults);
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.what << listed(faults);
  }
}

// The headers the made-up files include, so that an include finds its file.
SourceTree with(SourceTree files) {
  // The headers are added with no text, so they bring in no includes and can cause no faults of
  // that kind. A tree of one file comes back with 13 entries. A row whose own file is game.hpp or
  // yearend/internal.hpp ends up with two entries of that path, its own text first and the empty
  // one after it.
  for (const char* header :
       {"console/console.hpp", "state/state.hpp", "game.hpp", "screen/screen.hpp",
        "setup/setup.hpp", "trading/trading.hpp", "trading/internal.hpp", "analyst/analyst.hpp",
        "computer/computer.hpp", "yearend/yearend.hpp", "yearend/internal.hpp", "play/play.hpp"}) {
    files.push_back({header, ""});
  }
  return files;
}

// The rows start with trees that must pass. From the bottom up the order they show is console,
// state, game.hpp, screen, the actions (trading, analyst, computer, yearend), then play: a file
// may include what lies below it, and one action may not include another. The crossing is tied to
// its file, its header and its name: yearend/settlement.cpp may call trading::closePosition, but
// openPosition from the same file is a fault, and so is the same include in yearend/funds.cpp. The
// later rows vary the spelling, with "../play/play.hpp" and <play/play.hpp> both reported as
// play/play.hpp.
const RuleCase kRoomCases[] = {
    {"an action over screen, state and console", Rule::Rooms,
     with({{"trading/a.cpp",
            "#include \"trading/internal.hpp\"\n#include \"screen/screen.hpp\"\n"
            "#include \"state/state.hpp\"\n#include <vector>\n"}}),
     ""},
    {"the play room over the actions, and a new folder under it", Rule::Rooms,
     with({{"play/records/a.cpp",
            "#include \"trading/trading.hpp\"\n#include \"yearend/yearend.hpp\"\n"
            "#include \"play/play.hpp\"\n"}}),
     ""},
    {"an include written in a comment or a string", Rule::Rooms,
     with({{"state/a.cpp",
            "// #include \"play/play.hpp\"\n/* #include \"screen/screen.hpp\" */\n"
            "const char* s = \"#include \\\"play/play.hpp\\\"\";\n"}}),
     ""},
    {"the settlement's crossing to the forced sale", Rule::Rooms,
     with({{"yearend/settlement.cpp",
            "#include \"trading/trading.hpp\"\nvoid f(Game& g) { trading::closePosition(g, 1); "
            "}\n"}}),
     ""},
    {"state reaching up to the screen", Rule::Rooms,
     with({{"state/a.cpp", "#include \"screen/screen.hpp\"\n"}}), "includes screen/screen.hpp"},
    {"console reaching up to state", Rule::Rooms,
     with({{"console/a.cpp", "#include \"state/state.hpp\"\n"}}), "includes state/state.hpp"},
    {"the game's context reaching up to the screen", Rule::Rooms,
     with({{"game.hpp", "#include \"screen/screen.hpp\"\n"}}), "includes screen/screen.hpp"},
    {"the screen reaching up to an action", Rule::Rooms,
     with({{"screen/a.cpp", "#include \"trading/trading.hpp\"\n"}}),
     "includes trading/trading.hpp"},
    {"one action including another", Rule::Rooms,
     with({{"trading/a.cpp", "#include \"analyst/analyst.hpp\"\n"}}),
     "includes analyst/analyst.hpp"},
    {"a crossing taken by a file it does not name", Rule::Rooms,
     with({{"yearend/funds.cpp", "#include \"trading/trading.hpp\"\n"}}),
     "includes trading/trading.hpp"},
    {"a crossing spread through a room's header", Rule::Rooms,
     with({{"yearend/internal.hpp", "#include \"trading/trading.hpp\"\n"}}),
     "includes trading/trading.hpp"},
    {"a crossing's file using a name the crossing does not give", Rule::Rooms,
     with({{"yearend/settlement.cpp",
            "#include \"trading/trading.hpp\"\nvoid f(Game& g) { trading::openPosition(g); }\n"}}),
     "trading::openPosition"},
    {"a relative path up and across", Rule::Rooms,
     with({{"screen/a.cpp", "#include \"../play/play.hpp\"\n"}}), "includes play/play.hpp"},
    {"angle brackets", Rule::Rooms, with({{"screen/a.cpp", "#include <play/play.hpp>\n"}}),
     "includes play/play.hpp"},
    {"spaces and a continued line", Rule::Rooms,
     with({{"state/a.cpp", "  #  include \\\n \"play/play.hpp\"\n"}}), "includes play/play.hpp"},
    {"a header that is not there yet", Rule::Rooms,
     with({{"console/a.cpp", "#include \"state/new_rule.hpp\"\n"}}), "includes state/new_rule.hpp"},
    {"an include through a macro", Rule::Rooms,
     with({{"state/a.cpp", "#define H \"play/play.hpp\"\n#include H\n"}}), "cannot read"},
    {"another room's internal header", Rule::Rooms,
     with({{"play/a.cpp", "#include \"trading/internal.hpp\"\n"}}), "which only room trading"},
    {"a source file included", Rule::Rooms,
     with({{"yearend/a.cpp", "#include \"yearend/b.cpp\"\n"}, {"yearend/b.cpp", ""}}),
     "source file"},
    {"a quoted include of no file of the program", Rule::Rooms,
     with({{"state/a.cpp", "#include \"support/test_game.hpp\"\n"}}), "none of the program's"},
    {"a folder in no room of the order", Rule::Rooms,
     with({{"records/a.cpp", "#include \"state/state.hpp\"\n"}}), "in no room"},
    {"another action's names without its header", Rule::Rooms,
     with({{"computer/a.cpp", "void f(Game& g) { bourse::trading::closePosition(g, 1); }\n"}}),
     "trading::closePosition"},
    {"another action's namespace opened", Rule::Rooms,
     with({{"analyst/a.cpp", "using namespace bourse::trading;\n"}}), "opens namespace trading"},
    {"another action's namespace under an alias", Rule::Rooms,
     with({{"analyst/a.cpp", "namespace t = bourse::yearend;\n"}}), "opens namespace yearend"},
};

// No name generator is given, so the cases are numbered from 0 by their place in the table. A row
// put in the middle shifts the numbers of those after it, which matters to anyone who runs a case
// by a filter.
INSTANTIATE_TEST_SUITE_P(Rooms, HouseRulesReading, ::testing::ValuesIn(kRoomCases));

// Wraps the lines in a function whose parameter gives "state" the type GameState, since the write
// rule looks at how a variable is declared. The text is only read, not compiled, so a body may use
// names such as x or game that nothing declares. The std::string around the first piece is needed
// because two character pointers cannot be added.
SourceFile in(const char* path, const char* body) {
  return {path, std::string("void f(GameState& state, int p) {\n") + body + "\n}\n"};
}

const RuleCase kWriteCases[] = {
    {"readings and comparisons",
     Rule::Writes,
     {in("trading/a.cpp",
         "const double& c = state.cash[p];\n"
         "double x = state.cash[p] + state.shares(1, p);\n"
         "if (state.cash[p] == 0 || state.cash[p] <= x || state.cash[p] >= x) x = 1;\n"
         "x = std::max(state.marginDebt(1, p), x);\n"
         "for (const double& held : state.shares) x += held;\n"
         "double cash = 0; cash = 5; cash += 1;\n"
         "// state.cash[p] = 0;\n"
         "const char* t = \"state.cash[p] = 0\";\n")},
     ""},
    {"another record with fields of the same names",
     Rule::Writes,
     {{"state/valuation.cpp",
       "PlayerAssets valueAssets(const GameState& state, int p) {\n"
       "  PlayerAssets assets;\n  assets.cash = state.cash[p];\n"
       "  assets.marginDebt += state.marginDebt(1, p);\n  return assets;\n}\n"}},
     ""},
    {"the state under another name",
     Rule::Writes,
     {in("trading/a.cpp", "Books& b = state;\nb.cash[p] = 0;"),
      {"trading/b.hpp", "using Books = bourse::GameState;\n"}},
     "writes cash"},
    {"the state through an auto reference",
     Rule::Writes,
     {in("trading/a.cpp", "auto& b = state;\nb.cash[p] = 0;")},
     "writes cash"},
    {"a record of another type beside the state in the same file",
     Rule::Writes,
     {in("trading/a.cpp", "PlayerAssets a;\na.cash = 1;\nstate.cash[p] = a.cash;")},
     "writes cash"},
    {"the ledger writing the books and its figures",
     Rule::Writes,
     {in("state/ledger.cpp",
         "state.cash[p] = 1; state.shares(1, p) += 2; state.shortPower[p] -= 3;")},
     ""},
    {"the valuation writing its figures",
     Rule::Writes,
     {in("state/valuation.cpp", "state.netAssetValue[p] = 1; state.shortPower[p] = 2;")},
     ""},
    {"the save file's field table",
     Rule::Writes,
     {{"play/save/save_format.cpp",
       "template <typename S, typename V>\nvoid visitFields(S& s, V&& visit) {\n"
       "  visit(\"cash\", s.cash);\n  visit(\"shares\", s.shares);\n}\n"}},
     ""},
    {"an assignment", Rule::Writes, {in("trading/a.cpp", "state.cash[p] = 0;")}, "writes cash"},
    {"an assignment on the next line",
     Rule::Writes,
     {in("trading/a.cpp", "game.state.cash[p]\n    = 0;")},
     "writes cash"},
    {"through a pointer",
     Rule::Writes,
     {in("trading/a.cpp", "(&state)->cash[p] = 0;")},
     "writes cash"},
    {"a compound assignment",
     Rule::Writes,
     {in("yearend/a.cpp", "state.shares(1, p) += 10;")},
     "writes shares"},
    {"a multiplication in place",
     Rule::Writes,
     {in("yearend/a.cpp", "state.positionShortCredit(1, p) *= 2;")},
     "writes positionShortCredit"},
    {"an increment before",
     Rule::Writes,
     {in("computer/a.cpp", "++state.marginDebt(1, p);")},
     "writes marginDebt"},
    {"a decrement after",
     Rule::Writes,
     {in("computer/a.cpp", "state.shortCredit[p]--;")},
     "writes shortCredit"},
    {"a reference that is not const",
     Rule::Writes,
     {in("trading/a.cpp", "double& c = state.cash[p];\nc = 0;")},
     "writes cash"},
    {"a reference to the whole table",
     Rule::Writes,
     {in("trading/a.cpp", "auto& prices = state.averagePrice;")},
     "writes averagePrice"},
    {"a loop reference",
     Rule::Writes,
     {in("trading/a.cpp", "for (double& held : state.shares) held = 0;")},
     "writes shares"},
    {"a pointer",
     Rule::Writes,
     {in("trading/a.cpp", "double* c = &state.cash[p];")},
     "writes cash"},
    {"a swap", Rule::Writes, {in("trading/a.cpp", "std::swap(state.cash[1], x);")}, "writes cash"},
    {"the whole table filled",
     Rule::Writes,
     {in("trading/a.cpp", "state.cash.fill(0);")},
     "writes cash"},
    {"the whole table handed over",
     Rule::Writes,
     {in("trading/a.cpp", "clear(state.cash);")},
     "writes cash"},
    {"a function of the program that takes a double by reference",
     Rule::Writes,
     {in("trading/a.cpp", "adjust(state.shares(1, p), 5);"),
      {"trading/b.cpp", "void adjust(double& shares, int by);\n"}},
     "writes shares"},
    {"a lambda that takes a double by reference",
     Rule::Writes,
     {in("trading/a.cpp", "auto zero = [](double& x) { x = 0; };\nzero(state.cash[p]);")},
     "writes cash"},
    {"a pointer to the member",
     Rule::Writes,
     {in("trading/a.cpp", "auto field = &GameState::marginDebt;")},
     "pointer to the field"},
    {"the valuation's figure outside its writers",
     Rule::Writes,
     {in("analyst/a.cpp", "state.netAssetValue[p] = state.netAssetValue[p] - 30;")},
     "writes netAssetValue"},
    {"the valuation writing the books",
     Rule::Writes,
     {in("state/valuation.cpp", "state.cash[p] = 0;")},
     "only the ledger"},
    {"the save file writing outside its field table",
     Rule::Writes,
     {{"play/save/save_format.cpp",
       "template <typename S, typename V>\nvoid visitFields(S& s, V&& visit) {\n"
       "  visit(\"cash\", s.cash);\n}\nvoid mend(GameState& s) { s.cash[1] = 0; }\n"}},
     "writes cash"},
};

// The first argument must differ from that of the other instantiations of this fixture, since
// GoogleTest builds the full test names from it.
INSTANTIATE_TEST_SUITE_P(Writes, HouseRulesReading, ::testing::ValuesIn(kWriteCases));

// The rule goes by folder: a function taking Game& is a fault in screen/a.hpp and passes in
// trading/a.cpp. Pointers count like references, declarations like definitions, and a const_cast
// is reported even where the parameters themselves are const. The first row has a const GameState&
// taken from a const game and a non-const signature inside a comment, and neither may be reported.
const RuleCase kDrawingCases[] = {
    {"drawing that reads",
     Rule::Drawing,
     {{"screen/a.cpp",
       "void drawX(const Game& game) { const GameState& s = game.state; }\n"
       "// void drawY(Game& game);\n"}},
     ""},
    {"a non-const game",
     Rule::Drawing,
     {{"screen/a.hpp", "void drawX(Game& game);\n"}},
     "takes Game&"},
    {"a non-const state",
     Rule::Drawing,
     {{"screen/a.cpp", "void drawX(GameState* state) {}\n"}},
     "takes GameState*"},
    {"a const_cast",
     Rule::Drawing,
     {{"screen/a.cpp",
       "void drawX(const Game& g, const Console& c) { const_cast<Console&>(c).clearScreen(); }\n"}},
     "const_cast"},
    {"outside the screen room, not a drawing rule",
     Rule::Drawing,
     {{"trading/a.cpp", "void f(Game& game);\n"}},
     ""},
};

INSTANTIATE_TEST_SUITE_P(Drawing, HouseRulesReading, ::testing::ValuesIn(kDrawingCases));

}  // namespace
}  // namespace bourse::test::rules
