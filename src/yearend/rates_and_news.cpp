// The new year's interest rate and market level, and the news screen that moves the index.
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/lines.hpp"
#include "console/number_forms.hpp"
#include "screen/screen.hpp"
#include "yearend/internal.hpp"
#include "yearend/yearend.hpp"

namespace bourse::yearend {

namespace {

// The three lines of a news item and which way it moves the index: by the factor 1 - d (falls),
// 1 + d (rises), or 1 - d x g with a drawn sign g (items 2, 12, 13), and item 22, which turns
// the year's direction round.
enum class NewsMove { Falls, Rises, DrawnSign, Reverses };

struct NewsItem {
  std::string_view first;
  std::string_view second;
  std::string_view third;
  NewsMove move;
};

constexpr std::array<NewsItem, 22> kNewsItems{{
    {"Continued trouble in the", "Middle East makes investors", "nervous and wary.",
     NewsMove::Falls},
    {"Rumours of a shake-up in", "White House staffers affects", "the market unevenly.",
     NewsMove::DrawnSign},
    {"Leading economic indicators", "show improving economy ", "encouraging investors.",
     NewsMove::Rises},
    {"Declining figures in retail", "sales makes investors jumpy", "over the economic future.",
     NewsMove::Falls},
    {"Unemployment moves lower", "as economic stimulus", "takes hold.", NewsMove::Rises},
    {"The dollar slumps in heavy", "overseas trading putting a", "drag on the market.",
     NewsMove::Falls},
    {"Foreign investors find the", "U.S. market attractive and", "buy heavily.", NewsMove::Rises},
    {"Commodity prices fall im-", "proving hopes of low infla-", "tion and encouraging investors.",
     NewsMove::Rises},
    {"Inflation fears rise with", "the relentless uptrend in", "commodity prices.",
     NewsMove::Falls},
    {"The public is demoralized by", "criminal charges against", "major wall street firms.",
     NewsMove::Falls},
    {"Holiday spirits rise with the", "market as public and specialist",
     "alike go on buying binges.", NewsMove::Rises},
    {"Elections create varying", "opinions on the future of", "taxes and economic stimulus.",
     NewsMove::DrawnSign},
    // The third line depends on the drawn sign.
    {"Latest figures on building", "plans cause the market to", "", NewsMove::DrawnSign},
    {"Uncertainty over admini-", "stration policy causes the", "market to head south.",
     NewsMove::Falls},
    {"Administration policy bouys", "the majority of stocks as", "the market moves up.",
     NewsMove::Rises},
    {"Excitement and enthusiasm", "rises as the president", "signs tax reduction bill!",
     NewsMove::Rises},
    {"Fear engulfs the market as", "promised tax cuts turn into", "tax increases.",
     NewsMove::Falls},
    {"OPEC squabbles over oil", "production caps cause oil", "prices to fall.", NewsMove::Rises},
    {"International terrorists", "kidnap the president and", "make outrageous demands.",
     NewsMove::Falls},
    {"New building permits and", "housing starts are un-", "expectedly strong.", NewsMove::Rises},
    {"Market leaders turn in", "strong performances pulling", "up the rest of the market.",
     NewsMove::Rises},
    // The third line reports where the turn has left the market.
    {"The market makes an unex-", "pected turn on a dime and", "", NewsMove::Reverses},
}};

// The index of the year set to floorOf(level x factor).
void scaleLevel(GameState& state, double factor) {
  state.marketLevel[state.year] = toSingle(floorOf(state.marketLevel[state.year] * factor));
}

// -signOf(this year's level - last year's): -1 when the market stands above last year's level.
float againstTheYear(const GameState& state) {
  return toSingle(-signOf(state.marketLevel[state.year] - state.marketLevel[state.year - 1]));
}

}  // namespace

void drawInterestRate(Game& game) {
  GameState& state = game.state;
  do {
    state.interestRate[state.year] = toInt16(floorOf(game.console.random() * 16.0 + 5));
  } while (std::abs(state.interestRate[state.year] - state.interestRate[state.year - 1]) > 8);
}

float drawMarketLevel(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  // 1 to 30 points, up with probability 0.68; every point the rate fell adds 2, every point it
  // rose takes 2 away.
  float change = toSingle(floorOf(console.random() * 30.0 + 1));
  change = toSingle(signOf(68 - console.random() * 100.0) * change);
  change =
      toSingle(change + 2 * (state.interestRate[state.year - 1] - state.interestRate[state.year]));
  const float marketChange = change;
  state.marketLevel[state.year] =
      toSingle(floorOf(state.marketLevel[state.year - 1] * (marketChange / 100.0 + 1)));
  return marketChange;
}

// The room of a news line from column 47 to the column before the window's right edge.
constexpr std::size_t kNewsLineRoom = 33;

void showMarketLine(Game& game) {
  const GameState& state = game.state;
  Console& console = game.console;
  const float level = state.marketLevel[state.year];
  const float lastLevel = state.marketLevel[state.year - 1];
  console.locate(std::nullopt, 47);
  console.setColor(7);
  if (level != lastLevel) {
    const bool rises = level > lastLevel;
    const float change = rises ? toSingle(level - lastLevel) : toSingle(lastLevel - level);
    std::string line = std::string(rises ? "Market rises" : "Market drops") + plainNumber(change) +
                       "to" + plainNumber(level) + ".";
    // A market gone wild (tens of millions) takes the short form, so the line keeps inside the
    // window's right edge.
    if (line.size() > kNewsLineRoom) {
      line = std::string(rises ? "Market rises " : "Market drops ") + shortNumber(change, 7) +
             " to " + shortNumber(level, 7) + " .";
    }
    console.printText(line, true);
  } else {
    console.printText("Market steady at ");
    console.printNumber(level);
    console.printText(".", true);
  }
  console.pause(1.5);
}

void runNewsItem(Game& game, int item) {
  if (item < 1 || item > static_cast<int>(kNewsItems.size())) {
    indexOutOfRange("news item", item, 1, static_cast<long>(kNewsItems.size()));
  }
  GameState& state = game.state;
  Console& console = game.console;
  const NewsItem& news = kNewsItems[static_cast<std::size_t>(item - 1)];

  // The size of the move: 4% to 12%, the kidnapping 6% to 15%.
  const float size = item == 19 ? toSingle((console.random() * 9.0 + 6) / 100)
                                : toSingle((console.random() * 8.0 + 4) / 100);
  float sign = 1;
  if (item == 13) {
    sign = toSingle(signOf(console.random() * 99.0 - 49));
  } else if (news.move == NewsMove::DrawnSign) {
    sign = toSingle(signOf(console.random() * 99.0 - 50));
  }

  console.printText(news.first, true);
  lineAt(console, 49, news.second);
  switch (news.move) {
    case NewsMove::Falls:
      lineAt(console, 49, news.third);
      scaleLevel(state, 1 - static_cast<double>(size));
      break;
    case NewsMove::Rises:
      lineAt(console, 49, news.third);
      scaleLevel(state, 1 + static_cast<double>(size));
      break;
    case NewsMove::DrawnSign:
      lineAt(console, 49, item == 13 ? (sign < 0 ? "rally." : "fall.") : news.third);
      scaleLevel(state, 1 - static_cast<double>(size) * sign);
      break;
    case NewsMove::Reverses: {
      // A market above last year's level is cut, one below it raised, an equal one stays.  The
      // endings for a turn of more than 2.5 times the level are never reached by a size of at
      // most 12%, so only the two plain endings are written.
      scaleLevel(state, 1 + static_cast<double>(size) * againstTheYear(state));
      lineAt(console, 49, againstTheYear(state) < 0 ? "rebounds from its lows." : "falls.");
      break;
    }
  }
}

void showMarketNews(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  const int year = state.year;

  screen::drawMessageWindow(game);
  console.locate(2, 57);
  console.setColor(0, 3);
  console.printText(" Year");
  console.printNumber(state.year);
  console.printText("News ", true);
  console.printText("", true);
  console.locate(std::nullopt, 47);
  console.setColor(7, 1);

  // The commentary, when there is one, weighs the index against the rates as drawn.
  if (console.random() * 50.0 <= 24) {
    const float level = state.marketLevel[year];
    const float lastLevel = state.marketLevel[year - 1];
    const int rate = state.interestRate[year];
    const int lastRate = state.interestRate[year - 1];
    std::string_view first;
    std::string_view second;
    if (level > lastLevel && rate < lastRate) {
      first = "Interest rates decline";
      second = "supporting the market.";
    } else if (level > lastLevel && rate > lastRate) {
      first = "Market shrugs off higher";
      second = "interest rates.";
    } else if (level < lastLevel && rate > lastRate) {
      first = "Market succumbs to higher";
      second = "interest rates.";
    } else if (level < lastLevel && rate < lastRate) {
      first = "Lower interest rates are";
      second = "unable to support the market.";
    }
    if (!first.empty()) {
      lineAt(console, 47, first);
      lineAt(console, 49, second);
    }
    console.printText("", true);
    console.pause(1.5);
  }
  showMarketLine(game);

  // None, one or two items, never the same one twice in a year.
  const int count = static_cast<int>(floorOf(console.random() * 3.0));
  std::array<int, 2> shown{0, 0};
  for (int i = 0; i < count; ++i) {
    int item = 0;
    do {
      item = static_cast<int>(floorOf(console.random() * 22.0 + 1));
    } while (item == shown[0] || item == shown[1]);
    console.printText("", true);
    console.locate(std::nullopt, 47);
    runNewsItem(game, item);
    shown[static_cast<std::size_t>(i)] = item;
    console.printText("", true);
    showMarketLine(game);
    console.pause(1.5);
  }
}

}  // namespace bourse::yearend
