// A whole game from the set-up on: two players trade every year for ten years, the game ends,
// is extended by 2.5 years to 12, and ends again.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "console/scripted_terminal.hpp"
#include "play/play.hpp"
#include "support/test_game.hpp"

namespace bourse::test {
namespace {

// Answers what the game asks, read off the screen at each wait.  Each year one of the two players
// buys a round lot of the first company the cash pays for; then F5.
class ScriptedPlayers {
 public:
  explicit ScriptedPlayers(TestGame& t) : t_(t) {}

  std::optional<std::string> nextKey() {
    if (pending_.empty()) {
      const std::string answer = answerForScreen();
      if (answer.empty()) return std::nullopt;
      for (std::string& key : parseKeyScript(answer)) pending_.push_back(std::move(key));
    }
    std::string key = pending_.front();
    pending_.pop_front();
    return key;
  }

  std::vector<std::string> faults;
  std::vector<int> tradeYears;
  int gameOverScreens = 0;
  std::vector<int> offersUpTo;  // the largest extension each offer names

 private:
  std::string answerForScreen() {
    GameState& s = t_.state();
    const std::string line = t_.row(t_.console.cursorRow());
    const auto onLine = [&](const char* text) { return line.find(text) != std::string::npos; };
    if (t_.console.columns() == 40) {
      if (onLine("How many players")) return "2\n";
      if (onLine("'s Name:")) return onLine(" 1 ") ? "Ann\n" : "Bob\n";
      if (onLine("May I play too")) return "n\n";
      if (onLine("How many years of play")) return "10\n";
      if (onLine("wilder!")) return "9\n";
      if (onLine("annual income")) return "1000\n";
      if (t_.screenHas("or enter 0 to really quit.")) {
        offersUpTo.push_back(60 - s.gameYears);
        return offersUpTo.size() == 1 ? "2.5\n" : "0\n";
      }
      if (t_.screenHas("The game is over!")) {
        ++gameOverScreens;
        return "x";
      }
      return fault("an unexpected question on the set-up screen");
    }
    const bool tradedThisYear = !tradeYears.empty() && tradeYears.back() == s.year;
    const int player = s.year % 2 == 1 ? 1 : 2;
    if (onLine("take an opening position")) return std::to_string(player) + "\n";
    if (t_.screenHas("4) No trade now")) return tradedThisYear ? "4" : "1";
    if (onLine("to buy (0 exits)")) {
      if (tradedThisYear) return "0\n";
      for (int stock = 1; stock <= kCompanyCount; ++stock) {
        const double price = s.price(stock);
        if (price >= 1 && price * 10 < s.cash[player]) {
          tradeYears.push_back(s.year);
          return std::to_string(stock) + "\n";
        }
      }
      return fault("no company the cash pays for");
    }
    if (onLine("do you want (0 exits)")) return "10\n";
    if (t_.screenHas("No action now")) return fault("a forced sale");
    if (t_.screenHas("Press any Key.")) return "x";
    if (line.find("? ") != std::string::npos) return fault("an unexpected question");
    // The main screen: trade first, then end the year.
    return tradedThisYear ? "<F5>" : "<F2>";
  }

  std::string fault(const std::string& what) {
    faults.push_back(what + " in year " + std::to_string(t_.state().year) + ":\n" +
                     t_.screenText());
    return "";
  }

  TestGame& t_;
  std::deque<std::string> pending_;
};

TEST(WholeGame, TenYearsOfTradingEndTheGameAndAnExtensionOfTwoAndAHalfYearsRunsToTwelve) {
  TestGame t;
  ScriptedPlayers players(t);
  t.terminal.setAnswerSource([&players] { return players.nextKey(); });
  bool exited = false;
  try {
    play::startUpWithSeed(t.game, 12345);
  } catch (const ProgramExit&) {
    exited = true;
  } catch (const ScriptExhausted&) {
  }
  for (const std::string& fault : players.faults) ADD_FAILURE() << fault;
  ASSERT_TRUE(exited) << t.screenText();

  const GameState& s = t.state();
  EXPECT_EQ(s.playerName[1], "Ann");
  EXPECT_EQ(s.playerName[2], "Bob");
  EXPECT_EQ(s.playerCount, 2);
  // The game is over after year 10 and, extended to 12, again after year 12.
  EXPECT_EQ(players.gameOverScreens, 2);
  EXPECT_EQ(players.offersUpTo, (std::vector<int>{50, 48}));
  EXPECT_EQ(s.gameYears, 12);
  EXPECT_EQ(s.year, 13);
  // A trade in each of the twelve years, and every year's prices recorded.
  std::vector<int> everyYear;
  for (int year = 1; year <= 12; ++year) everyYear.push_back(year);
  EXPECT_EQ(players.tradeYears, everyYear);
  for (int stock = 1; stock <= kStockCount; ++stock) {
    for (int year = 1; year <= 13; ++year) {
      EXPECT_TRUE(std::isfinite(s.priceHistory(stock, year))) << stock << " " << year;
    }
  }
  for (int p = 1; p <= 2; ++p) {
    EXPECT_TRUE(std::isfinite(s.cash[p]));
    EXPECT_GT(s.cash[p], -200) << "player " << p;  // cash purchases only: never in debt
    EXPECT_EQ(s.debtCount[p], 0);
  }
}

}  // namespace
}  // namespace bourse::test
