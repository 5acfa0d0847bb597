// The help: F9 or "?" on the main screen lays pages over the whole screen that tell the rules
// in short, with every fee, limit and rate taken from the constant the rule itself uses, so the
// help cannot say one thing while the game does another.
#include "play/help.hpp"

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "analyst/analyst.hpp"
#include "console/keys.hpp"
#include "play/play.hpp"
#include "screen/screen.hpp"
#include "setup/setup.hpp"
#include "trading/trading.hpp"
#include "yearend/yearend.hpp"

namespace bourse::play {

namespace {

// A whole number with its thousands grouped: 10000 is "10,000".
std::string grouped(double value) {
  // The sign is dropped before rounding and put back by hand, so the string holds digits only and
  // the grouping below can count positions without allowing for a minus. Halves round away from
  // zero: 2.5 becomes 3 and -2.5 becomes -3.
  const std::string digits = std::to_string(std::llround(std::fabs(value)));
  std::string text = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in front of a digit when the digits from it to the end number a multiple of
    // three. For 10000 that holds at i = 2, where three digits are left, giving "10,000". The test
    // for i > 0 keeps a number such as 100 from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// An amount in whole dollars with its thousands grouped. The minus goes in front of the dollar
// sign: -5000 is grouped as "-5,000" and comes out as "-$5,000". Taking the front character needs
// no check, since grouped yields at least one digit.
std::string dollars(double value) {
  const std::string number = grouped(value);
  return number.front() == '-' ? "-$" + number.substr(1) : "$" + number;
}

// Used for counts, years and percentages, whole numbers and fractions alike. Because the value is
// rounded and not cut off, a product such as a share times 100 still prints the expected number
// when floating point leaves it a hair below.
std::string whole(double value) {
  return grouped(value);
}

// What each key of the key table does, by its trap number, for the keys page.
std::string_view keyDescription(int key) {
  // The cases must agree with the trap numbers in the key table of main_loop.cpp. A key added
  // there without a case here still gets its row on the keys page, but with nothing after the
  // colon.
  switch (key) {
    case 1:
      return "one player's portfolio, a page at a time";
    case 2:
      return "buy for cash, buy on margin, or sell short";
    case 3:
      return "sell shares held, or buy back shares held short";
    case 4:
      return "pay back margin debt from cash";
    case 5:
      return "the automatic players trade, then the year ends";
    case 6:
      return "pay the analyst for an opinion";
    case 7:
      return "one stock's yearly prices, market level and rate";
    case 8:
      return "asks first; Y ends the game, which stays saved";
    case 9:
      return "these pages (Esc and ? too)";
    default:
      return {};
  }
}

// Builds the page from a fixed introduction, one row for each entry of actionKeys() and a fixed
// ending. The rows take their order and words from the key table, so renaming a key on the key bar
// renames it here too; only the descriptions come from keyDescription.
std::vector<std::string> keysPage() {
  std::vector<std::string> lines = {
      "Everything is done with the keys named on the bottom row of the main",
      "screen. A terminal that keeps a function key for itself takes Escape",
      "and then the digit instead: Esc 1 is F1, Esc 8 is F8 (the digit may",
      "follow up to a second after Escape).",
      "",
  };
  for (const ActionKey& entry : actionKeys()) {
    std::string line = "  F" + std::to_string(entry.key);
    // Pads "  F1" to six characters so that the second column starts at the same place in every
    // row.
    line.resize(6, ' ');
    // The second column names the other way to press the key: its plain character if it has one,
    // as "?" for F9, otherwise Escape and the digit for F1 to F8. A key above 8 without a
    // character leaves the column blank.
    if (entry.character != 0) {
      line += entry.character;
    } else if (entry.key <= 8) {
      line += "Esc " + std::to_string(entry.key);
    }
    // "  F1  Esc 1" is 11 characters long, so padding to 13 leaves two blanks before the key's
    // word.
    line.resize(13, ' ');
    std::string_view label = entry.label;
    // The key bar's label repeats the key's name, which the first column already shows, so
    // everything up to the first dash goes: "F5-Next Year" becomes "Next Year". Only this local
    // view is shortened, not the label in the table.
    if (const auto dash = label.find('-'); dash != std::string_view::npos) {
      label.remove_prefix(dash + 1);
    }
    // F9 has an empty label because the key bar does not show it, so its word is supplied here. A
    // finished row reads "  F1  Esc 1  Port: one player's portfolio, a page at a time".
    line += label.empty() ? std::string("Help") : std::string(label);
    line += ": ";
    line += keyDescription(entry.key);
    lines.push_back(line);
  }
  const std::vector<std::string> rest = {
      "",
      "Number questions end with \"? \": type the number and press Enter;",
      "Backspace corrects. A wrong entry gets \"Redo from start\" and is asked",
      "again where it stood. At a menu, press the digit alone.",
      "",
      "F8 works everywhere, even in the middle of an action (pressed while you",
      "type an answer, it asks once Enter ends the answer): N goes back to",
      "where you were. The other keys start their action on the main screen;",
      "inside an action they are ordinary keys.",
  };
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

// Like the other pages, this one is wrapped by hand: no code here breaks a long line, so a
// constant that gains digits lengthens the line it stands in. Amounts spliced in follow their
// constants, while shares spelled in words, such as "two thirds", are plain text to be edited when
// the rule changes. The leading "# " is passed on to the drawing as it stands.
std::vector<std::string> yearPage() {
  return {
      "There are no turns within a year: anyone may open, close and look as",
      "often as they like, in any order. When everyone is done, press F5.",
      "Everyone starts with " + dollars(kStartingMoney) +
          "; the salary chosen at the set-up (up to",
      dollars(setup::kMaxSalary) + ") is paid to every player at every year end.",
      "",
      "# What the year end does",
      "  1. The fund investors buy their fund and the computer player trades.",
      "  2. The new interest rate and the market's news appear.",
      "  3. Companies have their events: mergers, strikes, lawsuits, products.",
      "  4. Every price moves: the change report shows each stock's rise or",
      "     fall. Then high-priced stocks may split two for one.",
      "  5. Dividends change and are paid, and so are the salaries. Cash earns",
      "     two thirds of last year's interest rate (a debt is charged as",
      "     much); margin debt is charged the full rate.",
      "  6. The computer closes positions, and the accounts are settled:",
      "     bankrupt companies, margin calls, short calls, fund calls, and",
      "     the Feds for players deep in debt.",
      "  7. \"Press any Key.\", and the main screen shows the new year.",
      "",
      "# Hurrying",
      "A key pressed while the change report moves the prices draws the rest",
      "of the report at once; it stays up for its time, and a second key ends",
      "that too. Any key also ends a timed message early, but the messages",
      "that matter to you (a call, the Feds, the winner) wait for a key",
      "pressed while they are on the screen.",
  };
}

// The call threshold is held as a fraction of the price paid and multiplied by 100 for the text,
// so a share of 0.75 would read "75%".
std::vector<std::string> buyingPage() {
  return {
      "F2 and then 1 buys for cash: the whole price comes out of your cash.",
      "F2 and then 2 buys on margin: you pay half the price and borrow the",
      "other half as margin debt, charged the year's interest rate at every",
      "year end. F4 pays margin debt back from cash; a sale pays back its",
      "share of the debt.",
      "",
      "Stocks priced below " + dollars(trading::kMarginFloor) +
          " cannot be bought on margin, and a bankrupt",
      "stock (price 0) cannot be bought at all.",
      "",
      "# Margin calls",
      "When a stock you bought on margin falls below " + whole(yearend::kLongCallPriceShare * 100) +
          "% of what you paid,",
      "the year end makes a margin call: you must put up more margin, as a",
      "rule half of what the holding has lost (a call below " +
          dollars(yearend::kSmallestLongCall) + " is not made).",
      "The call is taken from your cash. If that leaves your cash below zero,",
      "\"You will have to sell stock\": the sale dialogue opens for you, until",
      "you choose to stop. Still in debt after that sale, you get an",
      "insufficient fund call and are sent to sell once more.",
      "",
      "# Bankruptcy",
      "A company whose price falls to 0 is bankrupt: its owners lose their",
      "shares and still repay its margin debt from cash.",
  };
}

// The factor of the short call is printed by whole, which rounds, so the sentence is exact only
// while the constant is a whole number.
std::vector<std::string> shortPage() {
  return {
      "F2 and then 3 sells short: you sell shares you do not own. Half the",
      "proceeds are paid to your cash and half are held back as short credit.",
      "You gain when the price falls and pay when it rises. F3 buys the",
      "shares back.",
      "",
      "# Short power",
      "How much you may short is limited by your short power, shown beside",
      "your cash in the assets box: your net assets less twice your short",
      "credit. A short sale uses short power worth the whole value of the",
      "shares sold.",
      "",
      "Dividends on a short position are charged to you at the year end.",
      "",
      "# The short call",
      "When the shares you are short come to be worth more than " +
          whole(yearend::kShortCallCreditTimes) + " times",
      "the position's short credit, the year end makes a short margin call:",
      "the position's short credit is brought up to half the shares' value,",
      "taken from your short power when your short credit is larger than the",
      "call, otherwise from your cash. Cash left below zero means a sale.",
      "",
      "A stock you are short must be bought back before you can buy it, and",
      "one you hold sold before you can short it. When a company goes",
      "bankrupt, its short sellers keep their gains.",
  };
}

// Every count on the page is worked out from the round lot. With a lot of 10 the examples read 10,
// 20, 30, the range that asks for as much as possible is -1 to -9, and -10 or less is refused. The
// topic's title in kTopics spells out "-1 to -9" itself and has to be changed along with the lot.
std::vector<std::string> lotsPage() {
  const int lot = trading::kRoundLot;
  return {
      "Purchases and short sales are in round lots of " + whole(lot) + " shares: " + whole(lot) +
          ", " + whole(2 * lot) + ", " + whole(3 * lot) + "...",
      "A sale or a buy-back may be any whole number of shares from " + whole(lot) + " up.",
      "",
      "# As much as you can",
      "At a count question, a number from -1 to -" + whole(lot - 1) +
          " asks for as much as you can:",
      "  buying:      the most round lots your cash pays for (on margin, twice",
      "               as many);",
      "  shorting:    the most round lots your short power allows;",
      "  selling:     the whole position;",
      "  buying back: as much of the position as your cash allows.",
      "When that comes to nothing, or the count is -" + whole(lot) + " or less, you are told why.",
      "",
      "0 at a stock or count question goes back to the menu without a trade.",
  };
}

// One constant, kFundSlots, gives the size of all three funds. Their names are plain text here,
// and so are the three player names that make a fund investor.
std::vector<std::string> fundsPage() {
  return {
      "Stocks " + whole(kFirstFund) + " to " + whole(kLastFund) +
          " are mutual funds: Fast Mutual Shares holds the " + whole(kFundSlots),
      "most volatile companies, Safe Mutual Shares the " + whole(kFundSlots) + " least volatile,",
      "and Income Mutual Shares the " + whole(kFundSlots) + " with the highest yields. Their",
      "prices follow their companies', and they are composed anew every year.",
      "",
      "# Fund investors",
      "A player named exactly Fast, Safe or Income (same letters, same case)",
      "is a fund investor: at every year end, before the computer's turn, the",
      "game spends that player's cash on as many round lots of the fund of",
      "the same name as it pays for. Nobody may open or close positions for a",
      "fund investor or send him to the analyst; F1 and F4 still work for him.",
      "",
      "# The computer player",
      "When fewer than " + whole(setup::kMaxHumanPlayers) +
          " people play, the computer may join as the last",
      "player, from level 1 (the guesser) to 6 (the wizard). It trades when",
      "F5 is pressed, before the year end, and may think for a few seconds.",
  };
}

// The constant counts made-up answers in a hundred, and the text turns it into "one answer in N":
// 20 in a hundred would read "one answer in 5". It must not be 0, and a value that does not divide
// 100 evenly is shown only approximately.
std::vector<std::string> analystPage() {
  return {
      "F6 sends one player to the analyst. Each question costs " + dollars(analyst::kRequestFee) +
          ", paid before",
      "it is heard, and again for every further question of the same visit;",
      "a player without " + dollars(analyst::kRequestFee) + " is sent away. He offers:",
      "  1) an individual stock: its volatility and outlook, and what to do",
      "  2) a purchase recommendation",
      "  3) a short recommendation",
      "  4) the complete listing of all " + whole(kStockCount) + " stocks with star ratings, " +
          dollars(analyst::kListingFee) + " more",
      "",
      "The listing's fee is paid whatever your cash: it may leave you in debt.",
      "",
      "He is honest about being unreliable: one answer in " +
          whole(100 / analyst::kMadeUpAnswersInAHundred) + " is made up.",
  };
}

// The limit is a cash balance and may be negative, which dollars shows with the minus in front.
// The condition at the top and the advice at the bottom print the same constant, so they agree.
std::vector<std::string> courtPage() {
  return {
      "A player whose cash is still below " + dollars(yearend::kOffenceLimit) +
          " after the year end's calls",
      "has committed an offence. Offences are counted and never forgotten.",
      "",
      "The Feds may step in. The more offences, the likelier an indictment",
      "and a guilty verdict. A guilty player is fined a share of his debt,",
      "which deepens it, and half of the time is barred from trading for",
      "some years or for life, with every position closed at once at the",
      "current prices.",
      "",
      "A barred player cannot open or close positions (\"You have been",
      "suspended\"); the other keys still work for him. The ban counts down",
      "by a year at every year end.",
      "",
      "Keep your cash above " + dollars(yearend::kOffenceLimit) +
          ": sell, or pay back margin, before F5.",
  };
}

// The same constant bounds the first length of the game and the total after extensions. Rounding
// halves to the even number means that 1.5 and 2.5 years both count as 2, while 0.5 comes to 0,
// adds no year and is asked again.
std::vector<std::string> endPage() {
  return {
      "The game lasts the years chosen at the set-up, up to " + whole(kMostYearsOfPlay) +
          ". After the last",
      "year's year end the player with the highest net assets wins; a tie",
      "goes to the lower player number. Net assets are cash and the value",
      "of the shares held, less margin debt, plus short credit, less the",
      "value of the shares held short.",
      "",
      "# The extension",
      "You may then extend the game, up to " + whole(kMostYearsOfPlay) +
          " years in all, or enter 0 to stop.",
      "An extension is counted in whole years (halves to the even number):",
      "an entry that adds no whole year is asked again. A finished game that",
      "is not extended removes its save.",
      "",
      "# Quitting",
      "F8 asks \"Do you really want to quit?\": Y ends the game, which stays",
      "saved to be continued; N goes back to what was going on.",
  };
}

// The page is built without arguments, so it can give only the general rule for the folders. For
// the folder actually in use it sends the reader to bourse --help.
std::vector<std::string> savesPage() {
  return {
      "The game is saved as you play: at every main screen and after every",
      "trade or payment. Quit with F8 and Y whenever you like: start bourse",
      "again and it offers the games waiting to be continued, each exactly",
      "where it was. bourse --new starts a new game without asking, and",
      "bourse --list lists the waiting games.",
      "",
      "The games are kept under $XDG_STATE_HOME/bourse/games",
      "(~/.local/state/bourse/games when XDG_STATE_HOME is not set). A file",
      "that cannot be read is never used: it is kept aside. A game that",
      "reaches its end and is not extended leaves no save behind.",
      "",
      "# The hall of fame",
      "A game that ends (the extension answered 0) joins the hall of fame:",
      "a page shows where it stands among the games of the same length, and",
      "bourse --hall-of-fame prints every table. It is kept under",
      "$XDG_DATA_HOME/bourse (~/.local/share/bourse when it is not set).",
      "",
      "bourse --help lists the options and where the games are kept.",
  };
}

// One row of the topic table. The text is held as a function and not as strings because it is put
// together at run time from the constants, while the table itself can stay constexpr.
struct Topic {
  std::string_view name;   // on the topic rows, at most 10 characters
  std::string_view title;  // on the page
  std::vector<std::string> (*lines)();
};

// The position in this table is the topic's number everywhere: in HelpPageText, in the names from
// helpTopics and in the digit that opens it. Reordering rows therefore changes the digits. The
// array's size must match its rows, since a row left out would hold a null function that helpPages
// calls, and an eleventh topic would have no digit.
constexpr std::array<Topic, 10> kTopics = {{
    {"Keys", "The keys", keysPage},
    {"A year", "A year", yearPage},
    {"Buying", "Buying and margin", buyingPage},
    {"Short", "Short sales", shortPage},
    {"Round lots", "Round lots and -1 to -9", lotsPage},
    {"Funds", "The funds and the fund investors", fundsPage},
    {"Analyst", "The analyst", analystPage},
    {"The Feds", "The Feds and the court", courtPage},
    {"The end", "The end and the extension", endPage},
    {"Saves", "Saved games", savesPage},
}};

// The topic a key opens ("1" to "9", "0" for the tenth), or -1.
int topicOfKey(const std::string& key) {
  // The length is tested first, so an empty key or a special key's longer name is turned away
  // before its first character is looked at.
  if (key.size() != 1 || key[0] < '0' || key[0] > '9') return -1;
  // "1" gives 0, "9" gives 8 and "0" gives 9, the order of the digits on a keyboard.
  const int topic = key[0] == '0' ? 9 : key[0] - '1';
  return topic < static_cast<int>(kTopics.size()) ? topic : -1;
}

}  // namespace

// Flattens the topics into one list of pages, so that paging forward and back is plain counting
// and only jumps between topics need a search. The text is built afresh at each call.
std::vector<HelpPageText> helpPages() {
  std::vector<HelpPageText> pages;
  for (int t = 0; t < static_cast<int>(kTopics.size()); ++t) {
    const Topic& topic = kTopics[static_cast<std::size_t>(t)];
    // The loop below runs at least once, even for a topic without lines, so every topic has a
    // first page to jump to.
    const std::vector<std::string> lines = topic.lines();
    // A topic longer than a page goes on over as many pages as it needs.
    for (std::size_t first = 0; first == 0 || first < lines.size();
         first += screen::kHelpPageLines) {
      // The last page takes what is left. If a page held 20 lines, a topic of 50 would give pages
      // of 20, 20 and 10, all with the same topic number and title.
      const std::size_t last = std::min(lines.size(), first + screen::kHelpPageLines);
      pages.push_back({t, topic.title,
                       std::vector<std::string>(lines.begin() + static_cast<long>(first),
                                                lines.begin() + static_cast<long>(last))});
    }
  }
  return pages;
}

// The names come in table order, so a page's topic number is also the index of its name here.
std::vector<std::string_view> helpTopics() {
  std::vector<std::string_view> names;
  for (const Topic& topic : kTopics) names.push_back(topic.name);
  return names;
}

// Expects at least one page and a valid page number, neither of which is checked. The result is
// again a valid number, so showHelp can feed it straight back in.
int nextHelpPage(const std::vector<HelpPageText>& pages, int page, const std::string& key) {
  const int last = static_cast<int>(pages.size()) - 1;
  const int topic = pages[static_cast<std::size_t>(page)].topic;
  // The first page of a topic, or the page where it stands when there is no such topic.
  const auto firstPageOf = [&](int wanted) {
    // Pages of one topic stand together in order, so the first match is the topic's first page.
    for (int p = 0; p <= last; ++p) {
      if (pages[static_cast<std::size_t>(p)].topic == wanted) return p;
    }
    // This is what stops Left at the first topic, which asks for topic -1, and Right at the last,
    // which asks for one past the end: neither is found, so the page stays.
    return page;
  };
  if (key == " " || key == keys::kPageDown) return std::min(page + 1, last);
  if (key == keys::kPageUp) return std::max(page - 1, 0);
  if (key == keys::kRight || key == keys::kDown) return firstPageOf(topic + 1);
  // Goes to the topic before, even from a later page of the present one; it does not first return
  // to this topic's own start.
  if (key == keys::kLeft || key == keys::kUp) return firstPageOf(topic - 1);
  if (const int wanted = topicOfKey(key); wanted >= 0) return firstPageOf(wanted);
  return page;
}

// An empty key is not a leaving key, which showHelp relies on when its wait ends without one. "?"
// opens the help but does not close it.
bool leavesHelp(const std::string& key) {
  return key == keys::kEscape || key == "q" || key == "Q";
}

void showHelp(Game& game) {
  Console& console = game.console;
  // Help is a key of the main screen.  F9 stays armed under the quit question, which F8 shows
  // on the 40-column screen; there it does nothing.
  if (console.columns() != 80 || console.rows() != 43) return;
  // Taken before the first page is drawn, so that leaving can put back the screen the help was
  // opened from.
  const Console::SavedScreen before = console.saveScreen();
  const std::vector<HelpPageText> pages = helpPages();
  const std::vector<std::string_view> topics = helpTopics();
  int page = 0;
  for (;;) {
    const HelpPageText& text = pages[static_cast<std::size_t>(page)];
    screen::drawHelpPage(
        console, {text.title, text.lines, text.topic, page + 1, static_cast<int>(pages.size())},
        topics);
    // F8 stays armed here: when the players decline to quit, the page is drawn again.
    std::string key;
    // The flag is looked at between the wait and the poll. When F8's handler has run and the
    // players go on, the flag is set; the loop then ends with the key still empty, and anything
    // typed behind F8 is left for the next round.
    while (key.empty()) {
      console.waitForInput();
      if (redrawRequested(game.state)) break;
      key = console.pollKey();
    }
    // Without this the flag set by F8 would stay up, and each later wait would end in another
    // redraw before any key was read.
    clearRedrawFlag(game.state);
    if (leavesHelp(key)) break;
    // An empty key means that only a redraw was asked for, so the same page comes up again.
    if (!key.empty()) page = nextHelpPage(pages, page, key);
  }
  // Control then returns to runKey, which switches the held keys on again and asks for the main
  // screen to be redrawn.
  console.restoreScreen(before);
}

}  // namespace bourse::play
