// F8 pressed in the middle of a timed wait and the quit question answered "n": the wait comes back
// as it was drawn and goes on for the time it had left, so the game runs on exactly as it would
// have without the question.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "analyst/analyst.hpp"
#include "computer/computer.hpp"
#include "console/keys.hpp"
#include "play/play.hpp"
#include "support/case_name.hpp"
#include "support/state_json.hpp"
#include "support/test_game.hpp"
#include "trading/trading.hpp"
#include "yearend/yearend.hpp"

namespace bourse {
namespace {

using test::Keep;
using test::TestGame;

struct TimedWaitCase {
  const char* name;
  std::function<void(TestGame&)> setUp;
  std::function<void(Game&)> run;
  const char* before;  // the answers up to the wait
  const char* after;   // and after it
  double seconds;      // the wait: the first pause of this length
  double pressed;      // F8, this long after it began
};

// Plays the case, with F8 at the given moment if any, answered "n".
struct Played {
  std::int64_t endMicros;
  std::string state;
};

Played play(TestGame& t, const TimedWaitCase& c, std::optional<std::int64_t> f8AtMicros) {
  t.setUpSimpleGame();
  c.setUp(t);
  updateNetAssets(t.state());
  play::armActionKeys(t.game);
  if (f8AtMicros) {
    const double at = static_cast<double>(*f8AtMicros) / 1e6;
    t.terminal.pressAt(at, keys::kF8);
  }
  t.type(std::string(c.before) + (f8AtMicros ? "n" : "") + c.after);
  c.run(t.game);
  clearRedrawFlag(t.state());  // set by the question
  return {t.clock.monotonicMicros(), test::stateToJson(t.state())};
}

class QuitDeclinedInAWait : public ::testing::TestWithParam<TimedWaitCase> {};

TEST_P(QuitDeclinedInAWait, InATimedWaitLetsItGoOnForTheTimeItHadLeft) {
  const TimedWaitCase& c = GetParam();
  TestGame straight(Keep::ScreensAndWaits);
  const Played plain = play(straight, c, std::nullopt);
  const TestGame::Wait& wait = straight.pauseOf(c.seconds);
  const std::int64_t pressedAt = wait.atMicros + std::llround(c.pressed * 1e6);

  TestGame asked(Keep::ScreensAndWaits);
  const Played interrupted = play(asked, c, pressedAt);

  ASSERT_TRUE(std::any_of(asked.terminal.waits.begin(), asked.terminal.waits.end(),
                          [](const TestGame::Wait& w) { return w.has("Do you really want"); }))
      << c.name;
  // After the question, the wait stands again on its own screen for the rest of its time.
  const TestGame::Wait* resumed = nullptr;
  for (const TestGame::Wait* p : asked.pauses()) {
    if (p->atMicros == pressedAt && p->timeoutMicros > 0) resumed = p;
  }
  ASSERT_NE(resumed, nullptr) << c.name << ": no wait after the question";
  EXPECT_EQ(resumed->timeoutMicros, std::llround((c.seconds - c.pressed) * 1e6)) << c.name;
  EXPECT_EQ(gridText(resumed->screen), gridText(wait.screen)) << c.name;
  // And the game goes on as it would have.
  EXPECT_EQ(interrupted.endMicros, plain.endMicros) << c.name;
  EXPECT_EQ(interrupted.state, plain.state) << c.name;
}

void computerPlayer(TestGame& t) {
  GameState& s = t.state();
  s.playerName[2] = "Boy Wonder";
  s.computerLevel[2] = 5;
  s.outlook(8) = -4;
  s.volatility(8) = 12;
}

INSTANTIATE_TEST_SUITE_P(
    Waits, QuitDeclinedInAWait,
    ::testing::Values(
        TimedWaitCase{"a refusal", [](TestGame&) {}, [](Game& g) { trading::openPosition(g); },
                      "1\n11\n1000\n", "0\n4", 2, 0.5},
        TimedWaitCase{"a trade's report", [](TestGame&) {},
                      [](Game& g) { trading::openPosition(g); }, "1\n11\n10\n", "4", 3, 1},
        TimedWaitCase{"the analyst's welcome", [](TestGame&) {},
                      [](Game& g) { analyst::runAnalystOffice(g); }, "1\n", "1\n1\n n", 15, 9.5},
        TimedWaitCase{"the computer's short sale", computerPlayer,
                      [](Game& g) { computer::playComputerTurn(g); }, "", "", 1.5, 0.75},
        TimedWaitCase{"a fund investor's purchase",
                      [](TestGame& t) {
                        t.state().playerName[1] = "Fast";
                        t.state().price(38) = 45;
                      },
                      [](Game& g) { computer::investForFundPlayers(g); }, "", "", 1.5, 1},
        TimedWaitCase{"the change report", [](TestGame&) {},
                      [](Game& g) {
                        g.state.year = 2;
                        yearend::moveStockPrices(g, 0.05f);
                      },
                      "", "", 15, 7},
        TimedWaitCase{"a short margin call",
                      [](TestGame& t) { test::holdShort(t.state(), 1, 1, 100, 10); },
                      [](Game& g) { yearend::settleAccounts(g); }, "", "", 9, 4.5},
        TimedWaitCase{"the split report", [](TestGame& t) { t.state().price(1) = 5000; },
                      [](Game& g) { yearend::splitStocks(g); }, "", "", 16, 0.25},
        TimedWaitCase{"the market news", [](TestGame&) {},
                      [](Game& g) {
                        g.state.year = 2;
                        yearend::drawInterestRate(g);
                        yearend::drawMarketLevel(g);
                        yearend::showMarketNews(g);
                      },
                      "", "", 1.5, 0.5},
        TimedWaitCase{"the company events", [](TestGame& t) { t.state().year = 2; },
                      [](Game& g) { yearend::announceCompanyEvents(g); }, "", "", 16, 8},
        TimedWaitCase{"a company event", [](TestGame& t) { t.state().year = 2; },
                      [](Game& g) { yearend::announceCompanyEvents(g); }, "", "", 2, 1.25},
        TimedWaitCase{"a long margin call",
                      [](TestGame& t) {
                        test::holdLong(t.state(), 1, 1, 100, 100, 5000);
                        t.state().cash[1] = 1000;
                      },
                      [](Game& g) { yearend::settleAccounts(g); }, "", "33", 4, 3}),
    [](const auto& info) { return test::caseName(info.param.name); });

}  // namespace
}  // namespace bourse
