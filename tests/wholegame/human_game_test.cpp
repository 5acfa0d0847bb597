// Two people play a ten-year game from the set-up to its end, trading every year, then extend
// it by two and a half years and play on until it is over again; and a long game in which they
// look at their reports every year.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/invariants.hpp"
#include "support/test_game.hpp"
#include "wholegame/game_player.hpp"
#include "wholegame/play.hpp"

namespace bourse::test {
namespace {

constexpr double kSeed = 20261222;
const std::string kTwoPlayersTenYears = "2\nAnn\nBob\nn\n10\n\n500\n";

// The player the end of the game must name: the highest net asset value, compared at single
// precision, a tie going to the lower number.
int expectedWinner(const GameState& s) {
  int leader = 1;
  float best = static_cast<float>(s.netAssetValue[1]);
  for (int p = 2; p <= s.playerCount; ++p) {
    if (static_cast<float>(s.netAssetValue[p]) > best) {
      leader = p;
      best = static_cast<float>(s.netAssetValue[p]);
    }
  }
  return leader;
}

// The screen row (1-based) of the first line holding the text, or 0.
int rowOf(const std::string& screen, const std::string& text) {
  int row = 1;
  std::size_t start = 0;
  while (start <= screen.size()) {
    const std::size_t end = screen.find('\n', start);
    const std::string line = screen.substr(start, end - start);
    if (line.find(text) != std::string::npos) return row;
    if (end == std::string::npos) break;
    start = end + 1;
    ++row;
  }
  return 0;
}

std::string lineOf(const std::string& screen, int row) {
  std::size_t start = 0;
  for (int r = 1; r < row; ++r) start = screen.find('\n', start) + 1;
  return screen.substr(start, screen.find('\n', start) - start);
}

struct HumanGame : ::testing::Test {
  TestGame test;
  GamePlayer player{test.console, test.state(), test.terminal};
  TwoTraders traders;
  std::vector<std::string> stateFaultsSeen;
  std::vector<int> tradeYears;  // the years in which the players had trades to make
  int gameYearsInYear11 = -1;

  void SetUp() override {
    player.typeAhead(kTwoPlayersTenYears);
    player.planTrades = [this](const GameState& s) {
      std::string keys = traders.plan(s);
      if (!keys.empty()) tradeYears.push_back(s.year);
      return keys;
    };
    player.atMainScreen = [this](const GameState& s) {
      traders.runChecks(s);
      if (s.year == 11) gameYearsInYear11 = s.gameYears;
      // The main screen shows the year the year end has opened.
      if (!test.screenHas("This is year " + std::to_string(s.year) + " .")) {
        stateFaultsSeen.push_back("the main screen does not show year " + std::to_string(s.year) +
                                  ":\n" + test.screenText());
      }
      for (const std::string& fault : stateFaults(s)) stateFaultsSeen.push_back(fault);
    };
    player.extensionAnswers = {"2.5\n", "0\n"};
  }
};

TEST_F(HumanGame, TenTradingYearsEndTheGameAndTwoAndAHalfMoreExtendItToTwelve) {
  const Ending ending = playFromStart(test.game, kSeed);

  EXPECT_EQ(ending, Ending::Quit) << test.terminal.shownScreenText();
  EXPECT_TRUE(player.unknownWaits.empty()) << player.unknownWaits.front();
  EXPECT_TRUE(stateFaultsSeen.empty()) << stateFaultsSeen.front();

  // Twelve years of play: ten, then the two the extension added; the year end that opens year
  // 13 ends it for good.
  EXPECT_EQ(player.yearEnds, 12);
  EXPECT_EQ(player.pressAnyKeyWaits, 12);
  // The standings come after each winner's screen, before its extension question.
  EXPECT_EQ(player.standingsScreens.size(), 2u);
  EXPECT_EQ(gameYearsInYear11, 12);
  EXPECT_EQ(test.state().gameYears, 12);
  EXPECT_EQ(test.state().year, 13);
  // The set-up took the answers as they were typed.
  const GameState& end = test.state();
  EXPECT_EQ(end.playerCount, 2);
  EXPECT_EQ(end.playerName[1], "Ann");
  EXPECT_EQ(end.playerName[2], "Bob");
  // Trades in each of the twelve years, and the last year end, which no main screen follows,
  // left the state sound, with every year's prices recorded.
  std::vector<int> everyYear;
  for (int year = 1; year <= 12; ++year) everyYear.push_back(year);
  EXPECT_EQ(tradeYears, everyYear);
  EXPECT_EQ(stateFaults(end), std::vector<std::string>{});
  for (int stock = 1; stock <= kStockCount; ++stock) {
    for (int year = 1; year <= 13; ++year) {
      EXPECT_TRUE(std::isfinite(end.priceHistory(stock, year))) << stock << " " << year;
    }
  }
  // The traders never spend more than half their cash, so nobody ends in debt.
  for (int p = 1; p <= 2; ++p) {
    EXPECT_GT(end.cash[p], -200) << "player " << p;
    EXPECT_EQ(end.debtCount[p], 0) << "player " << p;
  }

  // Every kind of trade was made on the way.
  EXPECT_GT(traders.purchases, 0);
  EXPECT_GT(traders.marginPurchases, 0);
  EXPECT_GT(traders.sales, 0);
  EXPECT_GT(traders.payOffs, 0);
  EXPECT_GT(traders.shortSales, 0);
  EXPECT_GT(traders.buyBacks, 0);

  // Both ends of the game: "The game is over!", the winner centred, the extension offered up
  // to the 60-year limit.
  ASSERT_EQ(player.winnerScreens.size(), 2u);
  ASSERT_EQ(player.extensionScreens.size(), 2u);
  for (const std::string& screen : player.winnerScreens) {
    EXPECT_EQ(lineOf(screen, 5).substr(10), "The game is over!") << screen;
    EXPECT_NE(rowOf(screen, "The winner is"), 0) << screen;
  }
  EXPECT_NE(rowOf(player.extensionScreens[0], "additional years from 1 to 50"), 0)
      << player.extensionScreens[0];
  EXPECT_NE(rowOf(player.extensionScreens[1], "additional years from 1 to 48"), 0)
      << player.extensionScreens[1];
  EXPECT_NE(rowOf(player.extensionScreens[0], "or enter 0 to really quit.?"), 0)
      << player.extensionScreens[0];

  // Each time the winner named, centred, is the richest player then.
  for (std::size_t i = 0; i < player.winnerScreens.size(); ++i) {
    const GameState& then = player.statesAtWinner[i];
    const std::string name = then.playerName[expectedWinner(then)];
    const std::string& screen = player.winnerScreens[i];
    const int nameRow = rowOf(screen, "The winner is") + 3;
    const int column = 19 - static_cast<int>(std::floor(name.size() / 2.0));
    EXPECT_EQ(lineOf(screen, nameRow), std::string(column - 1, ' ') + name) << screen;
  }
}

// A long game in which both players look at a portfolio and a price history every year: from
// year 31 on the history fills its first page and asks for a key before the second.
TEST(LongGame, ReportsEveryYearOfAFortyFiveYearGameWaitForTheirKeys) {
  TestGame test(7200);
  GamePlayer player(test.console, test.state(), test.terminal);
  TwoTraders traders;
  std::vector<std::string> faults;
  player.typeAhead("2\nAnn\nBob\nn\n45\n\n1000\n");
  player.planTrades = [&](const GameState& s) { return traders.plan(s); };
  player.planActions = [](const GameState& s) {
    return std::vector<std::string>{"<F1>" + std::to_string(1 + s.year % 2) + "\n",
                                    "<F7>" + std::to_string(1 + s.year % 40) + "\n"};
  };
  player.atMainScreen = [&](const GameState& s) {
    traders.runChecks(s);
    for (const std::string& fault : stateFaults(s)) faults.push_back(fault);
  };
  player.extensionAnswers = {"0\n"};

  EXPECT_EQ(playFromStart(test.game, 4545), Ending::Quit);
  EXPECT_EQ(test.state().year, 46);
  EXPECT_TRUE(player.unknownWaits.empty()) << player.unknownWaits.front();
  EXPECT_TRUE(faults.empty()) << faults.front();
  // 45 year ends, 45 portfolios, 45 histories with the chart after each, and the page break of
  // the histories of years 31 to 45.
  EXPECT_EQ(player.pressAnyKeyWaits, 45 + 45 + 45 + 45 + 15);
}

}  // namespace
}  // namespace bourse::test
