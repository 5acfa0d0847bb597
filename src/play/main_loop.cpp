// The main loop and the function keys: each key runs one action to its end, then the main screen
// is drawn again.
#include <array>
#include <string>
#include <string_view>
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

// The game's one key table: the key bar shows the labels in this order, the main loop runs the
// actions, and the help lists the keys from it.
const std::array<ActionKey, 9> kActionKeys = {{
    {1, "F1-Port", trading::showPortfolio, true},
    {2, "F2-Open", trading::openPosition, true},
    {3, "F3-Close", [](Game& game) { trading::closePosition(game); }, true},
    {4, "F4-Margin", trading::payOffMargin, true},
    {5, "F5-Next Year", endTheYear, true},
    {6, "F6-Analysis", analyst::runAnalystOffice, true},
    {7, "F7-History", trading::showPriceHistory, true},
    {8, "F8-Quit", yearend::confirmQuit, false},
    {9, "", showHelp, true, '?'},
}};

// The keys an action holds while it runs: every key of the table that holds them, and F12.
std::vector<int> heldKeys(std::span<const ActionKey> table) {
  std::vector<int> held;
  for (const ActionKey& entry : table) {
    if (entry.holdsActionKeys) held.push_back(entry.key);
  }
  held.push_back(kF12Trap);
  return held;
}

// The hint on the main screen that help is there.
constexpr std::string_view kHelpHint = "? or F9: help";

// What every key does around its action: the held keys off, the hint taken off the main screen
// the action starts from, the action, the keys on again, and the main screen asked to redraw.
// F8 switches nothing and leaves the screen as it is: it can be pressed inside any action, and
// when the players decide to go on, the action carries on where it was.
void runKey(Game& game, const std::vector<int>& switched,
            const std::function<void(Game&)>& action) {
  for (int key : switched) game.console.keyTrapOff(key);
  if (!switched.empty()) screen::eraseHelpHint(game, kHelpHint);
  if (action) action(game);
  for (int key : switched) game.console.keyTrapOn(key);
  requestRedraw(game.state);
}

std::vector<std::string_view> labelsOf(std::span<const ActionKey> table) {
  std::vector<std::string_view> labels;
  for (const ActionKey& entry : table) {
    if (!entry.label.empty()) labels.push_back(entry.label);
  }
  return labels;
}

}  // namespace

std::span<const ActionKey> actionKeys() {
  return kActionKeys;
}

std::span<const std::string_view> keyBarLabels() {
  static const std::vector<std::string_view> labels = labelsOf(kActionKeys);
  return labels;
}

void armActionKeys(Game& game) {
  armActionKeys(game, actionKeys());
}

void armActionKeys(Game& game, std::span<const ActionKey> table) {
  const std::vector<int> held = heldKeys(table);
  for (const ActionKey& entry : table) {
    std::vector<int> switched;
    if (entry.holdsActionKeys) switched = held;
    game.console.onKey(
        entry.key, [&game, switched, action = entry.action] { runKey(game, switched, action); });
    game.console.keyTrapOn(entry.key);
  }
}

void mainLoop(Game& game, const std::function<void(Game&)>& atEachWait,
              std::span<const ActionKey> table) {
  Console& console = game.console;
  const std::vector<std::string_view> labels = labelsOf(table);
  const std::vector<int> held = heldKeys(table);
  for (;;) {
    updateNetAssets(game.state);
    screen::drawMainScreen(game, labels);
    screen::drawHelpHint(game, kHelpHint);
    if (atEachWait) atEachWait(game);
    // Any other key ends the wait and is thrown away; an action key's handler runs between two
    // polls and asks for the redraw through the flag.  The wait comes before each poll: it takes
    // one key at a time, so a key typed behind an action key is left for that action to read
    // instead of being thrown away here, and after the handler no further key is read.
    for (;;) {
      console.waitForInput();
      if (redrawRequested(game.state)) break;
      const std::string key = console.pollKey();
      if (key.empty()) continue;
      for (const ActionKey& entry : table) {
        if (entry.character != 0 && key == std::string(1, entry.character)) {
          runKey(game, entry.holdsActionKeys ? held : std::vector<int>{}, entry.action);
        }
      }
      break;
    }
    clearRedrawFlag(game.state);
  }
}

}  // namespace bourse::play
