// The end of the game (the winner and the offer to extend) and the quit confirmation.
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "screen/screen.hpp"
#include "yearend/yearend.hpp"

namespace bourse::yearend {

namespace {

// The function keys that could start something on top of the quit confirmation: F1 to F8, the
// help's F9, F12.
constexpr std::array<int, 10> kQuitHeldTraps = {1, 2, 3, 4, 5, 6, 7, 8, 9, 31};

// Switches those traps off for as long as it lives and then puts each back as it was: on at the
// main screen, F1 to F7 off inside an action, F8 on.
class TrapsHeld {
 public:
  explicit TrapsHeld(Console& console) : console_(console) {
    for (std::size_t i = 0; i < kQuitHeldTraps.size(); ++i) {
      wasOn_[i] = console_.keyTrapIsOn(kQuitHeldTraps[i]);
      console_.keyTrapOff(kQuitHeldTraps[i]);
    }
  }
  ~TrapsHeld() {
    for (std::size_t i = 0; i < kQuitHeldTraps.size(); ++i) {
      if (wasOn_[i]) console_.keyTrapOn(kQuitHeldTraps[i]);
    }
  }
  TrapsHeld(const TrapsHeld&) = delete;
  TrapsHeld& operator=(const TrapsHeld&) = delete;

 private:
  Console& console_;
  std::array<bool, kQuitHeldTraps.size()> wasOn_{};
};

// Blanks the stock table's side of the play screen after the game has been extended; the main
// loop redraws the rest.
void returnToPlayScreen(Game& game) {
  game.console.setTextMode(80, 43);
  screen::blankLeftPanel(game);
}

// The quit confirmation, when it is declined, asks for a redraw (F8 can be pressed at any of the
// end-of-game waits).  So each wait starts with the flag cleared, and finds the redraw asked for
// afterwards exactly when the confirmation has been shown over it and its screen has to be shown
// again.
bool quitWasDeclinedDuring(const GameState& state) {
  return redrawRequested(state);
}

// The player with the highest net asset value; a tie goes to the lower number.  Both sides of
// the comparison are the values rounded to single, so equal values always tie.
int chooseWinner(const GameState& state) {
  int leader = 1;
  float best = toSingle(state.netAssetValue[1]);
  for (int p = 2; p <= state.playerCount; ++p) {
    const float value = toSingle(state.netAssetValue[p]);
    if (value > best) {
      leader = p;
      best = value;
    }
  }
  return leader;
}

// The 40-column screen cleared in the colours it had, and its title at row 5 in 7 on 4.
void openTitlePage(Console& console, int column, std::string_view title) {
  console.setTextMode(40, 25);
  console.clearScreen();
  console.locate(5, column);
  console.setColor(7, 4);
  console.printText(title, true);
}

void announceWinner(Game& game, const std::string& name) {
  Console& console = game.console;
  openTitlePage(console, 11, "The game is over!");
  console.printText("", true);
  console.printText("", true);
  console.locate(std::nullopt, 13);
  console.printText("The winner is", true);
  console.printText("", true);
  console.printText("", true);
  console.locate(std::nullopt,
                 19 - static_cast<int>(floorOf(static_cast<double>(name.size()) / 2)));
  console.setColor(20, 7);
  console.printText(name, true);
  console.setColor(4, 0);
}

// A key that can begin the answer to the extension question.
bool beginsANumber(const std::string& key) {
  return key.size() == 1 && (std::isdigit(static_cast<unsigned char>(key[0])) || key == "." ||
                             key == "-" || key == "+");
}

// The final standings until a key; returns that key when it can begin the extension's answer
// (the players who type their answer at once do not lose its first digit), otherwise "".  The
// end-of-game screen's colours are set again for the extension question.
std::string showFinalStandings(Game& game) {
  Console& console = game.console;
  console.setTextMode(80, 43);
  updateNetAssets(game.state);
  screen::drawFinalStandings(game);
  console.dropTypedAhead();
  // A declined quit question gives the standings back as they were.
  const std::string key = console.waitKey();
  console.setTextMode(40, 25);
  console.setColor(4, 0);
  return beginsANumber(key) ? key : "";
}

// Returns the extension the players accepted: 0 to quit, or a number of years that keeps the
// game within 60 years.  `firstKey`, when not empty, is the first key of the first answer.
double askForExtension(Game& game, const std::string& firstKey) {
  Console& console = game.console;
  GameState& state = game.state;
  bool first = true;
  for (;;) {
    console.clearScreen();
    console.locate(4, 5);
    console.printText("To extend the game enter", true);
    console.printText("", true);
    console.printText("    additional years from 1 to");
    console.printNumber(kMostYearsOfPlay - state.gameYears, true);
    console.printText("", true);
    console.printText("    or enter 0 to really quit.");
    clearRedrawFlag(state);
    console.dropTypedAhead();
    if (first && !firstKey.empty()) console.putBackKey(firstKey);
    first = false;
    const double years = console.inputNumber("", Precision::Single);
    if (quitWasDeclinedDuring(state)) continue;
    if (years == 0) return 0;
    // A negative extension would shorten the game below the year already begun, and one that
    // adds no whole year once rounded (0.4, or 1e-40 that vanishes in the sum) would let the
    // year just opened be played past the last year the tables hold.
    if (years < 0 || state.gameYears + years > kMostYearsOfPlay) continue;
    if (toInt16(state.gameYears + years) > state.gameYears) return years;
  }
}

}  // namespace

void checkEndOfGame(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  if (state.year <= state.gameYears) return;

  // The last settlement may have charged a fine since the box was last drawn.
  updateNetAssets(game.state);
  const std::string winner = state.playerName[chooseWinner(state)];
  for (;;) {
    announceWinner(game, winner);
    clearRedrawFlag(state);
    console.dropTypedAhead();
    // Waiting before each poll takes one key at a time: a key typed behind F8 answers the
    // confirmation instead of ending this wait.
    std::string key;
    while (key.empty() && !quitWasDeclinedDuring(state)) {
      console.waitForInput();
      if (!quitWasDeclinedDuring(state)) key = console.pollKey();
    }
    if (!key.empty()) break;
  }
  requestRedraw(state);
  const std::string firstKey = showFinalStandings(game);

  // The game may have been set shorter than the year reached (0 years); counting the offer from
  // the year being played keeps every extension within the 61 years the tables hold.
  state.gameYears = static_cast<std::int16_t>(state.year - 1);
  const double years = askForExtension(game, firstKey);
  requestRedraw(state);
  if (years == 0) throw ProgramExit{.status = 0, .gameOver = true};
  state.gameYears = toInt16(state.gameYears + years);
  returnToPlayScreen(game);
}

void confirmQuit(Game& game) {
  Console& console = game.console;
  // Called from the end-of-game dialogue (the 40-column screen) it must go back there, in that
  // dialogue's colours, and let the dialogue show itself again.
  const bool fromEndOfGame = console.columns() == 40;
  // Declined, the question gives back the screen it covered, cursor and colours as they were,
  // so that the news, an event or an action it interrupted goes on unharmed.
  const Console::SavedScreen covered = console.saveScreen();
  TrapsHeld held(console);

  openTitlePage(console, 7, "Do you really want to quit?");
  for (;;) {
    const std::string key = console.waitKey();
    requestRedraw(game.state);
    if (key == "Y" || key == "y") throw ProgramExit{};
    if (key == "N" || key == "n") break;
  }

  console.restoreScreen(covered);
  // The end-of-game dialogue shows itself again afresh on its cleared screen.
  if (fromEndOfGame) console.setTextMode(40, 25);
}

}  // namespace bourse::yearend
