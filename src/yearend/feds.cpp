// The Feds and the court: a player deep in debt may be investigated, indicted, tried, fined and
// barred from trading, with every position closed at once.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "console/lines.hpp"
#include "console/number_forms.hpp"
#include "screen/screen.hpp"
#include "yearend/internal.hpp"

namespace bourse::yearend {
namespace {

// A sentence longer than this is for life, which outlasts any game.
constexpr double kLongestSentence = 10;
constexpr double kLifeBan = 100;

constexpr std::array<const char*, 5> kCharges = {"fraud.", "illegal trading activity.",
                                                 "grand larceny.", "misallocation of funds.",
                                                 "not paying your debts."};

struct Verdict {
  std::array<const char*, 4> lines;
  int count;
};

constexpr std::array<Verdict, 4> kGuilty = {{
    {{"GUILTY as charged!"}, 1},
    {{"The evidence is over-", "whelming.  GUILTY!"}, 2},
    {{"The jury is unconvinced", "by your testimony.  GUILTY!"}, 2},
    {{"Justice prevails over your", "sob stories.  GUILTY!"}, 2},
}};

constexpr std::array<Verdict, 4> kNotGuilty = {{
    {{"NOT GUILTY by reason of", "stupidity.  Straighten out", "your act or be charged", "again!"},
     4},
    {{"The trial judge declares", "a mistrial.  You have", "been given a second",
      "chance.  Don't blow it!"},
     4},
    {{"In an unusual turn of", "events, the judge listens", "to your pleas of ignorance",
      "and finds you NOT GUILTY."},
     4},
    {{"One hold out on the jury", "refuses to believe you", "could have committed this",
      "crime.  NOT GUILTY!"},
     4},
}};

// The first line where the cursor stands (row 10, column 50), the rest at the given column.
void writeVerdict(Console& c, const Verdict& verdict, int column) {
  c.printText(verdict.lines[0], true);
  for (int i = 1; i < verdict.count; ++i) lineAt(c, column, verdict.lines[i]);
}

}  // namespace

void fedsInvestigation(Game& game, int player) {
  GameState& s = game.state;
  Console& c = game.console;
  const double offences = s.debtCount[player];

  if (!(c.random() * 50.0 < 30)) return;
  screen::drawAlertWindow(game);
  c.locate(2, 48);
  c.printText("The Feds step in.....", true);
  c.pause(3);
  c.locate(5, 48);
  c.printText("(gulp)", true);
  c.pause(3);

  if (!(offences > c.random() * 6.0 - 1.5)) {
    c.locate(7, 48);
    c.printText("There is insufficient", true);
    lineAt(c, 50, "evidence for charges.");
    c.pause(4);
    return;
  }

  screen::drawAlertWindow(game);
  c.locate(2, 57);
  c.setColor(30);
  c.printText("NEWS FLASH!", true);
  c.pause(2);
  emptyLine(c);
  c.locate(4, 55);
  c.setColor(15);
  c.printText(s.playerName[player], true);
  c.setColor(7);
  c.locate(6, 48);
  c.printText("is indicted for ");
  const double charge = floorOf(c.random() * 5.0 + 1);
  c.locate(7, 50);
  c.printText(kCharges.at(static_cast<std::size_t>(charge) - 1), true);
  c.dropTypedAhead();
  c.pause(5);

  const double text = floorOf(c.random() * 4.0 + 1);
  const std::size_t verdictIndex = static_cast<std::size_t>(text) - 1;
  c.locate(10, 50);
  const bool guilty = c.random() * 5.0 - 1 < offences;
  if (!guilty) {
    writeVerdict(c, kNotGuilty.at(verdictIndex), 52);
    c.dropTypedAhead();
    c.pause(5);
    return;
  }
  writeVerdict(c, kGuilty.at(verdictIndex), 50);
  c.dropTypedAhead();
  c.pause(4);

  // The fine: a share of the debt growing with the offences, never more than the whole debt.
  float share = toSingle(static_cast<double>(c.random()) * static_cast<double>(0.2f) * offences);
  if (share > 1) share = 1;
  const float fine = toSingle(-floorOf(share * s.cash[player]));
  c.locate(12, 48);
  c.printText("You are fined", true);
  c.locate(13, 50);
  // A fine too large for the room before the window's edge shows in the short form.
  c.printText(formatPictureInRoom("$################,", fine, 30), true);
  ledger::chargeFee(s, player, fine);
  c.dropTypedAhead();
  c.pause(4);

  if (c.random() * 100.0 > 50) {
    emptyLine(c);
    lineAt(c, 48, "and are barred from trading");
    c.locate(std::nullopt, 50);
    c.printText("for ");
    const double years = floorOf(c.random() * offences + 1);
    double sentence = years - 1;
    if (years > kLongestSentence) {
      c.printText("life.", true);
      sentence = kLifeBan;
    } else {
      c.printNumber(years);
      c.printText(" years.", true);
    }
    // A new sentence never shortens one still running.
    s.suspension[player] = std::max(s.suspension[player], sentence);
    lineAt(c, 48, "We are closing all your");
    lineAt(c, 50, "positions immediately!");
    ledger::closeAll(s, player);
    c.dropTypedAhead();
    c.pause(5);
  }
  c.pause(4);
}

}  // namespace bourse::yearend
