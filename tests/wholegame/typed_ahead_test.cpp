// Keys typed while a refusal or a warning stands on the screen: the first ends it, and the rest
// are dropped, so the question asked again (or the dialogue that follows) starts empty.  A player
// who typed "12" and Enter as the refusal came up must not find stock 2 traded.  The reports a
// key hurries keep the keys typed behind that key, as they always have.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "analyst/analyst.hpp"
#include "console/keys.hpp"
#include "setup/setup.hpp"
#include "support/case_name.hpp"
#include "support/test_game.hpp"
#include "trading/trading.hpp"
#include "yearend/yearend.hpp"

namespace bourse {
namespace {

using test::TestGame;

// Each case plays one dialogue with scripted answers until a given message is first on the screen,
// then has 1, 2 and Enter arrive together a tenth of a second later. The test body is shared, so a
// case is only data: the position to set up, the dialogue to run, the answers before and after the
// message, and what must become of the three keys. A key is either read, dropped or left, so read,
// dropped and left add up to 3. The answers after the message must fit exactly where the dialogue
// goes on, or the run ends in an exception or a wrong count.
struct TypedAheadCase {
  const char* name;
  std::function<void(TestGame&)> setUp;
  std::function<void(Game&)> run;
  const char* answers;   // the answers typed up to the refusal
  const char* shown;     // the refusal or warning (or the report)
  const char* rest;      // the answers of the questions after it
  int dropped;           // of the keys "1", "2" and Enter pressed together while it stands
  std::size_t left = 0;  // of those keys, still unread when the dialogue is over
};

// The common position of the cases that trade or settle. A case that changes it calls this first,
// so that its own cash, prices and holdings go on top of the simple game instead of being replaced
// by it.
void twoPlayers(TestGame& t) {
  t.setUpSimpleGame();
}

void runOpen(Game& g) {
  trading::openPosition(g);
}
void runClose(Game& g) {
  trading::closePosition(g);
}
void runMargin(Game& g) {
  trading::payOffMargin(g);
}
void runAnalyst(Game& g) {
  analyst::runAnalystOffice(g);
}
// The set-up is entered directly here, without the start-up before it, so the 40 by 25 text mode
// has to be set first.
void runSetUp(Game& g) {
  g.console.setTextMode(40, 25);
  setup::newGameSetup(g);
}
void runSettlement(Game& g) {
  yearend::settleAccounts(g);
}
void runChangeReport(Game& g) {
  g.state.year = 2;
  yearend::moveStockPrices(g, 0.05f);
}
void runSplits(Game& g) {
  yearend::splitStocks(g);
}

class TypedAhead : public ::testing::TestWithParam<TypedAheadCase> {};

// The hook on the terminal does the typing from inside the dialogue: it runs whenever a screen is
// presented while c.run is under way, so the test needs no knowledge of when the message comes.
TEST_P(TypedAhead, DuringARefusalIsDroppedWhenItEnds) {
  const TypedAheadCase& c = GetParam();
  TestGame t;
  c.setUp(t);
  // The set-up writes cash, prices and holdings straight into the state, so the net assets are
  // brought up to date before a dialogue reads them.
  updateNetAssets(t.state());
  // The moment the message is first shown, the player types 1, 2 and Enter in one go.
  bool pressed = false;
  // A message can be presented more than once, and the flag keeps the keys from being pressed
  // again. The hook holds t and pressed by reference, so both must outlive the run.
  t.terminal.onPresent = [&](const ScreenGrid& grid) {
    if (pressed || !test::gridHas(grid, c.shown)) return;
    pressed = true;
    // The keys are due just after the message is up, and all at the same moment, so the second and
    // third are already waiting when the first one ends the message.
    const double at = t.seconds() + 0.1;
    for (const std::string& key : {std::string("1"), std::string("2"), keys::kEnter}) {
      t.terminal.pressAt(at, key);
    }
  };
  // The later answers are queued before the run as well, yet they must survive the dropping: for
  // "0\n4" the count still has to be 2, the pressed 2 and Enter alone.
  t.type(std::string(c.answers) + c.rest);
  // A dialogue that asks more than the script answers throws, so a question too many shows up here
  // and not as a hang.
  ASSERT_NO_THROW(c.run(t.game)) << c.name;
  // Without this check the split report's case would pass even if its message did not appear,
  // because with no key pressed both of its counts are 0.
  EXPECT_TRUE(pressed) << c.name << ": never shown";
  // For a refusal the 1 is read to end it, and 2 and Enter are dropped, which makes 2 dropped and
  // 0 left.
  EXPECT_EQ(t.terminal.droppedCount(), c.dropped) << c.name;
  EXPECT_EQ(t.terminal.keysLeft(), c.left) << c.name;
}

// A full set of answers from the number of players on, for refusals at that first question. A
// refusal further in needs only the tail: after a name too long it goes on from "Ann", after too
// many years from "10".
constexpr char kPlainSetUp[] = "2\nAnn\nBob\nn\n10\n5\n1000\n";

// In the answers, "1\n11\n1000\n" is player 1, menu choice 1, stock 1 and a count of 1000. The
// rest tells where a refusal leads: "0\n4" answers the question asked again with 0 and then leaves
// the menu, "4" alone means the dialogue is back at the menu, and an empty rest means it is over.
// For closing a position, 3 leaves the menu instead of 4.
INSTANTIATE_TEST_SUITE_P(
    Refusals, TypedAhead,
    ::testing::Values(
        // F2.
        TypedAheadCase{"too little cash", twoPlayers, runOpen, "1\n11\n1000\n",
                       "You do not have enough", "0\n4", 2},
        TypedAheadCase{"not a round lot", twoPlayers, runOpen, "1\n11\n15\n",
                       "You must trade in round lots", "0\n4", 2},
        TypedAheadCase{"a count of -10 or less", twoPlayers, runOpen, "1\n11\n-20\n",
                       "Give 10 shares or more, or", "0\n4", 2},
        TypedAheadCase{"a bankrupt stock",
                       [](TestGame& t) {
                         twoPlayers(t);
                         // A purchase is refused as soon as the stock is given, so the answers
                         // stop before a count. The short sale at no price below is refused only
                         // after its count of 10.
                         t.state().price(1) = 0;
                       },
                       runOpen, "1\n11\n", "That stock is bankrupt!", "0\n4", 2},
        TypedAheadCase{"below 10 on margin",
                       [](TestGame& t) {
                         twoPlayers(t);
                         t.state().price(1) = 5;
                       },
                       runOpen, "1\n21\n", "below 10 on margin.", "0\n4", 2},
        TypedAheadCase{"a short sale at no price",
                       [](TestGame& t) {
                         twoPlayers(t);
                         t.state().price(1) = 0;
                       },
                       runOpen, "1\n31\n10\n", "That stock has no price", "0\n4", 2},
        TypedAheadCase{"too little short power", twoPlayers, runOpen, "1\n31\n1000\n",
                       "You do not have enough short", "0\n4", 2},
        TypedAheadCase{"a position of the other direction",
                       [](TestGame& t) {
                         twoPlayers(t);
                         test::holdShort(t.state(), 1, 1, 10, 50);
                       },
                       runOpen, "1\n11\n", "Close your short position", "4", 2},
        TypedAheadCase{"a suspended player",
                       [](TestGame& t) {
                         twoPlayers(t);
                         t.state().suspension[1] = 2;
                       },
                       runOpen, "1\n", "You have been suspended", "", 2},
        TypedAheadCase{"an automatic player",
                       [](TestGame& t) {
                         twoPlayers(t);
                         t.state().playerName[2] = "Safe";
                         // The reply of an automatic player depends on a random draw, so the
                         // generator is put in a state whose next draw is below 1/9: a draw of 0.1
                         // gives 0.9 and fits, 0.2 gives 1.8 and does not.
                         t.chooseRandomState([](RandomSource& r) { return r.next() * 9 < 1; });
                       },
                       runOpen, "2\n", "I'll trade myself, thanks!", "", 2},
        // F3.
        TypedAheadCase{"selling more than held",
                       [](TestGame& t) {
                         twoPlayers(t);
                         // Ten shares are held and 100 are typed. The count is a round lot, so
                         // only the size of the holding can be the reason for the refusal.
                         test::holdLong(t.state(), 1, 1, 10, 50);
                       },
                       runClose, "1\n11\n100\n", "You do not have that many", "0\n3", 2},
        TypedAheadCase{"buying back more than short",
                       [](TestGame& t) {
                         twoPlayers(t);
                         test::holdShort(t.state(), 1, 1, 10, 50);
                       },
                       runClose, "1\n21\n100\n", "You are not short that many", "0\n3", 2},
        TypedAheadCase{"a suspended player closing",
                       [](TestGame& t) {
                         twoPlayers(t);
                         t.state().suspension[1] = 2;
                       },
                       runClose, "1\n", "You have been suspended", "", 2},
        // F4.
        TypedAheadCase{"no margin debt", twoPlayers, runMargin, "1\n", "You do not have any", "",
                       2},
        TypedAheadCase{"paying more than owed",
                       [](TestGame& t) {
                         twoPlayers(t);
                         // The debt is 100 and the amount typed is 500.
                         test::holdLong(t.state(), 20, 1, 100, 50, 100);
                       },
                       runMargin, "1\n20\n500\n", "You do not owe that much!", "0\n", 2},
        // F6.
        TypedAheadCase{"no stock meets the test",
                       [](TestGame& t) {
                         twoPlayers(t);
                         // Every stock gets the same outlook, so that the test chosen with 2 finds
                         // none.
                         for (int s = 1; s <= kStockCount; ++s) t.state().outlook(s) = 3;
                       },
                       runAnalyst, "1\n2\n", "No stock meets that test today.", "n", 2},
        TypedAheadCase{"no money for the fee",
                       [](TestGame& t) {
                         twoPlayers(t);
                         t.state().cash[1] = 10;
                       },
                       runAnalyst, "1\n", "Good day and goodbye", "", 2},
        // The set-up.
        TypedAheadCase{"more than six players", [](TestGame&) {}, runSetUp, "7\n",
                       "No more than six players!", kPlainSetUp, 2},
        TypedAheadCase{"fewer than no players", [](TestGame&) {}, runSetUp, "-1\n",
                       "No fewer than no players!", kPlainSetUp, 2},
        TypedAheadCase{"a name too long", [](TestGame&) {}, runSetUp, "1\nA name far too long\n",
                       "No more than 13 characters!", "Ann\nn\n10\n5\n1000\n", 2},
        TypedAheadCase{"more than sixty years", [](TestGame&) {}, runSetUp, "1\nAnn\nn\n61\n",
                       "No longer than 60 years!", "10\n5\n1000\n", 2},
        TypedAheadCase{"a trade too large for the books",
                       [](TestGame& t) {
                         twoPlayers(t);
                         // Cash and short power are raised so far that lack of money cannot be
                         // what refuses the trade: at a price of 50, 1e300 shares cost 5e301,
                         // still below 1e305.
                         t.state().cash[1] = 1e305;
                         t.state().shortPower[1] = 1e305;
                       },
                       runOpen, "1\n11\n1e300\n", "That trade is too large", "0\n4", 2},
        TypedAheadCase{"a short sale of a stock held",
                       [](TestGame& t) {
                         twoPlayers(t);
                         test::holdLong(t.state(), 1, 1, 10, 50);
                       },
                       runOpen, "1\n31\n", "Sell your shares of this", "4", 2},
        TypedAheadCase{"buying back with too little cash",
                       [](TestGame& t) {
                         twoPlayers(t);
                         test::holdShort(t.state(), 1, 1, 100, 50);
                         // Buying back 100 shares at 100 takes 10,000, and the player has no cash
                         // towards it.
                         t.state().price(1) = 100;
                         t.state().cash[1] = 0;
                       },
                       runClose, "1\n21\n100\n", "cash for that!", "0\n3", 2},
        TypedAheadCase{"buying back all with nothing to pay",
                       [](TestGame& t) {
                         twoPlayers(t);
                         test::holdShort(t.state(), 1, 1, 100, 50, 0.0);
                         t.state().price(1) = 100;
                         // The entry -1 asks for as many shares as can be paid for. Ten shares at
                         // 100 need 1,000 and the cash is far below 0, so not even one lot is
                         // possible; the dialogue returns to the menu, and 3 is enough to leave
                         // it.
                         t.state().cash[1] = -20000;
                       },
                       runClose, "1\n21\n-1\n", "do not cover ten shares.", "3", 2},
        TypedAheadCase{"paying margin with cash below 0",
                       [](TestGame& t) {
                         twoPlayers(t);
                         test::holdLong(t.state(), 20, 1, 100, 50, 100);
                         t.state().cash[1] = -10;
                       },
                       runMargin, "1\n20\n-1\n", "is nothing to pay it with.", "", 2},
        TypedAheadCase{"fewer than no years", [](TestGame&) {}, runSetUp, "1\nAnn\nn\n-1\n",
                       "No fewer than no years!", "10\n5\n1000\n", 2},
        // The margin calls that send a player to sell: the sale's menu starts empty.
        TypedAheadCase{"a margin call to sell for",
                       [](TestGame& t) {
                         twoPlayers(t);
                         test::holdLong(t.state(), 1, 1, 100, 100, 5000);
                         // Cash of 1,000 cannot meet a debt of 5,000, so the call leads into the
                         // sale's menu. If the keys behind the first were kept, 2 would choose a
                         // buy-back there before the player had seen the menu.
                         t.state().cash[1] = 1000;
                       },
                       runSettlement, "", "You will have to sell stock", "33", 2},
        TypedAheadCase{"a short margin call to sell for",
                       [](TestGame& t) {
                         twoPlayers(t);
                         test::holdShort(t.state(), 1, 1, 100, 10);
                         // The low cash is what brings the sale: the short margin call in
                         // quit_declined_test.cpp has the same position without it and runs
                         // through with no answers.
                         t.state().cash[1] = 1000;
                       },
                       runSettlement, "", "You will have to sell stock", "33", 2},
        // A trade's report is hurried by a key, and the keys behind it are kept: "2" is the
        // menu's margin purchase, whose stock question Enter leaves.
        TypedAheadCase{"a trade's report", twoPlayers, runOpen, "1\n11\n10\n", "You bought", "4",
                       0},
        // The change report: "1" hurries the rows, "2" ends the report's wait, Enter is left
        // for whatever is asked next.
        TypedAheadCase{"the change report", twoPlayers, runChangeReport, "", "Stock Name", "", 0,
                       1},
        // The split report of a stock at 5,000: the keys end its waits one after
        // the other, none dropped.
        TypedAheadCase{"the split report",
                       [](TestGame& t) {
                         twoPlayers(t);
                         // The price has to bring at least three waits, one for each key; with
                         // fewer, a key would stay unread and left would not be 0.
                         t.state().price(1) = 5000;
                       },
                       runSplits, "", "splits 2 / 1", "", 0, 0}),
    [](const auto& info) { return test::caseName(info.param.name); });

}  // namespace
}  // namespace bourse
