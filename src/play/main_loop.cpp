// The main loop and the function keys: each key runs one action to its end, then the main screen
// is drawn again.
#include <array>
#include <utility>
#include <vector>

#include "analyst/analyst.hpp"
#include "computer/computer.hpp"
#include "play/play.hpp"
#include "screen/screen.hpp"
#include "trading/trading.hpp"
#include "yearend/yearend.hpp"

namespace bourse::play {

namespace {

// F12 has no action, but it is switched off and on with the action keys.
constexpr int kF12Trap = 31;

// F5: the automatic players trade, a moment to read what they did, then the year end.
// Nothing booked from here to the new year's main screen is reported as a player's booking:
// a year end cut short resumes before F5, as the last main screen left it.
void endTheYear(Game& game) {
  const auto listener = std::exchange(game.afterBooking, {});
  computer::investForFundPlayers(game);
  computer::playComputerTurn(game);
  game.console.pause(2);
  yearend::runYearEnd(game);
  game.afterBooking = listener;
}

const std::array<ActionKey, 8> kActionKeys = {{
    {1, trading::showPortfolio, true},
    {2, trading::openPosition, true},
    {3, [](Game& game) { trading::closePosition(game); }, true},
    {4, trading::payOffMargin, true},
    {5, endTheYear, true},
    {6, analyst::runAnalystOffice, true},
    {7, trading::showPriceHistory, true},
    {8, yearend::confirmQuit, false},
}};

}  // namespace

std::span<const ActionKey> actionKeys() {
  return kActionKeys;
}

void armActionKeys(Game& game) {
  armActionKeys(game, actionKeys());
}

void armActionKeys(Game& game, std::span<const ActionKey> table) {
  // The keys an action holds while it runs: every key that holds them, and F12.
  std::vector<int> held;
  for (const ActionKey& entry : table) {
    if (entry.holdsActionKeys) held.push_back(entry.key);
  }
  held.push_back(kF12Trap);

  for (const ActionKey& entry : table) {
    // F8 switches nothing: it can be pressed inside any action, and when the players decide
    // to go on, the action carries on where it was.
    std::vector<int> switched;
    if (entry.holdsActionKeys) switched = held;
    game.console.onKey(entry.key, [&game, switched, action = entry.action] {
      for (int key : switched) game.console.keyTrapOff(key);
      if (action) action(game);
      for (int key : switched) game.console.keyTrapOn(key);
      requestRedraw(game.state);
    });
    game.console.keyTrapOn(entry.key);
  }
}

void mainLoop(Game& game, const std::function<void(Game&)>& atEachWait) {
  Console& console = game.console;
  for (;;) {
    updateNetAssets(game.state);
    screen::drawMainScreen(game);
    if (atEachWait) atEachWait(game);
    // Any key ends the wait and is thrown away; an action key's handler runs between two polls
    // and asks for the redraw through the flag.  The wait comes before each poll: it takes one
    // key at a time, so a key typed behind an action key is left for that action to read
    // instead of being thrown away here, and after the handler no further key is read.
    for (;;) {
      console.waitForInput();
      if (redrawRequested(game.state)) break;
      if (!console.pollKey().empty()) break;
    }
    clearRedrawFlag(game.state);
  }
}

}  // namespace bourse::play
