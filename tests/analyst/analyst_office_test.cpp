// The visit: the player prompt, the welcome, the fees, the menu, "another?" and the refusal.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "analyst/analyst.hpp"
#include "office_fixture.hpp"

namespace bourse {
namespace {

using test::Office;
using test::Wait;

// The fixture's clock counts in microseconds, so expected times are written as a number of seconds
// times this.
constexpr std::int64_t kSecond = 1'000'000;

// All keys are queued before the visit starts, so a script has to hold exactly the keys the visit
// reads. The count at the end catches a visit that returned early, for instance one that refused a
// player whose menu keys were still waiting.
void visit(Office& office, std::string_view keys) {
  office.type(keys);
  analyst::runAnalystOffice(office.game);
  EXPECT_EQ(office.terminal.keysLeft(), 0u) << "keys left over";
}

// The first screen the game waited on that shows the text.
const Wait& firstWaitShowing(const Office& office, std::string_view text) {
  // Waits are searched in the order they happened, so a text shown on several screens gives the
  // earliest. The result refers into the office's own list and must not outlive the office.
  for (const Wait& wait : office.terminal.waits) {
    if (wait.has(text)) return wait;
  }
  // There is no wait to refer to here, so the throw ends the test, and the message names the text
  // that was missing.
  throw std::logic_error("never shown: " + std::string(text));
}

// The analyst's own draw after the search's (if any) gives the true answer.
void trueAnswers(Office& office, int drawsBefore) {
  // The predicate steps past the earlier draws and tests the next one: 0.25 gives 25 and is
  // accepted, 0.05 gives 5 and is not. A wrong drawsBefore would test a draw that belongs to the
  // search.
  office.chooseRandomState([drawsBefore](RandomSource& r) {
    for (int i = 0; i < drawsBefore; ++i) r.next();
    return r.next() * 100.0 >= 10;
  });
}

TEST(AnalystOffice, PlayerOutsideTheGameLeavesQuietlyAndFree) {
  // The game has two players. 2.6 is nearer to 3 than to 2, and the empty entry is a bare Enter.
  // 0.5 is turned away although 1.5 is accepted as player 2 in a later test, which fits halves
  // going to the even number.
  for (const char* entry : {"0", "3", "0.5", "2.6", "-1", ""}) {
    Office office;
    visit(office, std::string(entry) + "\n");
    EXPECT_EQ(office.state().cash[1], 5000) << entry;
    EXPECT_EQ(office.state().cash[2], 5000) << entry;
    EXPECT_EQ(office.clock.monotonicMicros(), 0) << entry << ": no welcome";
  }
}

TEST(AnalystOffice, PlayerPromptUnderTheHeading) {
  Office office;
  visit(office, "0\n");
  const Wait& asked = office.terminal.waits.front();
  EXPECT_EQ(asked.textAt(2, 58, 10), "Welcome to");
  EXPECT_EQ(asked.screen.at(2, 58).foreground, 5);
  EXPECT_EQ(asked.screen.at(2, 58).background, 1);
  EXPECT_EQ(asked.textAt(3, 57, 12), "THE  ANALYST");
  EXPECT_EQ(asked.screen.at(3, 57).foreground, 15);
  EXPECT_EQ(asked.textAt(5, 49, 23), "Which Player # wants to");
  EXPECT_EQ(asked.textAt(6, 49, 15), "visit with us? ");
  EXPECT_EQ(asked.screen.at(6, 49).foreground, 7);
}

TEST(AnalystOffice, WelcomeForFifteenSecondsThenTheFeeBeforeTheMenu) {
  Office office;
  // The player number and the menu choice end with Enter, while the answer to "another?" is a
  // single key.
  visit(office, "1\n9\nn");
  const Wait& welcome = office.pauseOf(15);
  EXPECT_EQ(welcome.textAt(5, 49, 11), "Hello, Ann!");
  EXPECT_EQ(welcome.screen.at(5, 49).foreground, 14);
  EXPECT_EQ(welcome.textAt(7, 49, 21), "We are able to supply");
  EXPECT_EQ(welcome.textAt(13, 49, 20), "one analysis coming.");
  EXPECT_EQ(welcome.textAt(15, 49, 29), "You may also ask for a recom-");
  EXPECT_EQ(welcome.textAt(20, 49, 28), "plete listing of all stocks.");

  const Wait& menu = firstWaitShowing(office, "Your choice? ");
  // Only the welcome's pause has passed by the time the menu waits.
  EXPECT_EQ(menu.atMicros, 15 * kSecond);
  EXPECT_EQ(menu.textAt(5, 49, 11), "Ann you may");
  EXPECT_EQ(menu.textAt(6, 49, 23), "ask for our opinions on");
  EXPECT_EQ(menu.textAt(8, 49, 22), "1) an individual stock");
  EXPECT_EQ(menu.textAt(11, 49, 25), "4) a complete analysis of");
  EXPECT_EQ(menu.textAt(12, 52, 23), "all stocks ($250 extra)");
  EXPECT_EQ(menu.textAt(14, 49, 13), "Your choice? ");

  const Wait& another = office.lastRead();
  EXPECT_EQ(another.textAt(5, 52, 23), "Would you like another?");
  EXPECT_EQ(another.screen.at(5, 52).foreground, 7);
  EXPECT_EQ(another.screen.at(5, 52).background, 1);

  // A choice that is none of the four is paid all the same.
  EXPECT_EQ(office.state().cash[1], 4970);
  EXPECT_EQ(office.state().netAssetValue[1], 4970);
  EXPECT_EQ(office.state().cash[2], 5000);
  EXPECT_EQ(office.pauses().size(), 1u);
}

TEST(AnalystOffice, EveryFurtherRequestCostsThirtyMore) {
  Office office;
  // Three requests, 9, 0 and 1.5, cost 3 x 30 = 90, and 5000 - 90 = 4910. The 1.5 starts no
  // search, so a menu choice is not rounded as a player number is.
  visit(office, "2\n9\ny0\ny1.5\nn");
  EXPECT_EQ(office.state().cash[2], 4910);
  EXPECT_EQ(office.state().netAssetValue[2], 4910);
  EXPECT_EQ(office.pauses().size(), 1u) << "the welcome is not repeated";
}

TEST(AnalystOffice, OnlyLowerCaseYAndNAnswerAnother) {
  Office office;
  // "<Enter>" has to arrive as one key: read letter by letter, its "n" would end the visit and
  // leave keys over. Had "Y" been accepted, a second fee would bring the cash to 4940.
  visit(office, "1\n9\nYN x<Enter>n");
  EXPECT_EQ(office.state().cash[1], 4970);
}

TEST(AnalystOffice, AHalfNumberStandsForThePlayerItRoundsTo) {
  Office office;
  visit(office, "1.5\n9\nn");
  EXPECT_EQ(office.pauseOf(15).textAt(5, 49, 11), "Hello, Bob!");
  EXPECT_EQ(office.state().cash[1], 5000);
  EXPECT_EQ(office.state().cash[2], 4970);
}

TEST(AnalystOffice, ThirtyDollarsBuyOneRequestAndThenTheDoor) {
  Office office;
  // Exactly the fee is still enough. The "y" then asks for a second request with 0 left, and since
  // the refusal ends the visit, no "n" follows.
  office.state().cash[1] = 30;
  office.state().netAssetValue[1] = 30;
  visit(office, "1\n9\ny");
  EXPECT_EQ(office.state().cash[1], 0);
  EXPECT_EQ(office.state().netAssetValue[1], 0);

  const Wait& refusal = office.pauseOf(12);
  // The refusal comes with no pause after the welcome, so the first request added no time.
  EXPECT_EQ(refusal.atMicros, 15 * kSecond);
  struct Line {
    int row;
    const char* text;
  };
  const Line lines[] = {
      {5, "My dear sir!  Do you really"},    {6, "expect us to supply you with"},
      {7, "valuable information for"},       {8, "nothing?"},
      {10, "Please don't come back unless"}, {11, "you bring along enough funds"},
      {12, "to cover our expenses.  We"},    {13, "do not give credit!"},
      {16, "Good day and goodbye....."},
  };
  for (const Line& line : lines) {
    EXPECT_EQ(refusal.textAt(line.row, 49, std::string(line.text).size()), line.text);
    EXPECT_EQ(refusal.screen.at(line.row, 49).foreground, 14) << line.text;
  }
  // 15 seconds of welcome and 12 of refusal.
  EXPECT_EQ(office.clock.monotonicMicros(), 27 * kSecond);
}

TEST(AnalystOffice, LessThanThirtyDollarsIsSentAwayAfterTheWelcome) {
  Office office;
  // One cent short of the fee. Nothing is subtracted, so the exact comparison of doubles below
  // holds.
  office.state().cash[1] = 29.99;
  visit(office, "1\n");
  EXPECT_EQ(office.state().cash[1], 29.99);
  EXPECT_EQ(office.pauseOf(12).textAt(5, 49, 12), "My dear sir!");
}

TEST(AnalystOffice, EachChoiceAnalysesItsStock) {
  struct Case {
    const char* keys;
    // A search uses one draw before the analyst's own, and a stock named by number uses none.
    int drawsBefore;  // the search's draw
    const char* stock;
  };
  const Case cases[] = {
      {"1\n1\n5\nxn", 0, "Stock 5"},
      {"1\n1\n41\n-1\n5\nxn", 0, "Stock 5"},  // out of range: asked again
      {"1\n1\n40\nxn", 0, "Stock 40"},        // the last stock
      {"1\n1\n0\nxn", 1, "Stock 17"},         // stock 0: the purchase search
      {"1\n2\nxn", 1, "Stock 17"},
      {"1\n3\nxn", 1, "Stock 23"},
  };
  for (const Case& c : cases) {
    Office office;
    office.state().volatility(17) = 10;  // 10 + 5 beats the purchase search's first demand
    office.state().volatility(23) = 10;
    // Stock 23 is as volatile as 17, but its negative outlook makes it the one choice 3 finds,
    // while choice 2 still settles on 17.
    office.state().outlook(23) = -10;
    trueAnswers(office, c.drawsBefore);
    visit(office, c.keys);
    // The "x" in each script dismisses this screen, and the "n" declines another request.
    const Wait& analysis = firstWaitShowing(office, "Press any Key.");
    EXPECT_TRUE(analysis.has(c.stock)) << c.keys;
    EXPECT_TRUE(analysis.has("Analysis of this stock")) << c.keys;
    EXPECT_EQ(office.state().cash[1], 4970) << c.keys;
  }
}

TEST(AnalystOffice, ASearchThatFindsNothingSaysSoAndKeepsTheFee) {
  Office office;
  // With the same middling outlook everywhere, no stock satisfies the purchase search. Its message
  // is shown for a timed pause, so the script has no key for it.
  for (int s = 1; s <= kStockCount; ++s) office.state().outlook(s) = 3;
  visit(office, "1\n2\nn");
  const Wait& none = office.pauseOf(2);
  EXPECT_EQ(none.textAt(16, 49, 31), "No stock meets that test today.");
  EXPECT_EQ(none.screen.at(16, 49).foreground, 15);
  EXPECT_EQ(none.screen.at(16, 49).background, 4);
  EXPECT_TRUE(office.lastRead().has("Would you like another?"));
  EXPECT_EQ(office.state().cash[1], 4970);
}

TEST(AnalystOffice, TheListingCostsTwoHundredAndFiftyMoreWithoutACheck) {
  // Only the 30 is checked against the cash. A player with 40 passes, pays 30 + 250 and ends at
  // -240, while 5000 becomes 4720.
  for (double cash : {5000.0, 40.0}) {
    Office office;
    office.state().cash[1] = cash;
    visit(office, "1\n4\nxn");
    EXPECT_EQ(office.state().cash[1], cash - 280) << cash;
    EXPECT_TRUE(firstWaitShowing(office, "Press any Key.").has("Explanation of terms.")) << cash;
  }
}

}  // namespace
}  // namespace bourse
