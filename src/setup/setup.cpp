// The new-game dialogue on the 40-column screen.
#include "setup/setup.hpp"

#include <array>
#include <string>

#include "console/lines.hpp"
#include "console/numbers.hpp"
#include "setup/internal.hpp"
#include "yearend/yearend.hpp"

namespace bourse::setup {
namespace {

constexpr std::array<std::string_view, kComputerNameCount> kComputerNames = {
    "Mike Rochip", "Ima Nutt",    "Bud Inski",    "Boy Wonder",  "I. M. Greedy", "E. Z. Street",
    "S. Marty",    "Jean E. Uss", "Chip P. Unit", "Flo P. Disk", "Vi D. O'gaym", "C. D. Romm",
};

constexpr int kMaxGameYears = kMostYearsOfPlay;
// Where the help is, on the first screen of the dialogue.
constexpr std::string_view kHelpHint = "On the main screen, ? or F9: help";
// How long a refusal stays on the screen, unless a key is pressed.
constexpr double kRefusalSeconds = 4;

// The white-on-red screen of a refusal, with its message at the given place, for 4 seconds.
void showRefusal(Console& console, std::optional<int> row, int column, std::string_view message) {
  console.setColor(7, 4);
  console.clearScreen();
  emptyLine(console);
  console.locate(row, column);
  console.printText(message);
  console.refusalPause(kRefusalSeconds);
  console.setColor(1, 3);
}

// Stocks 1 to 37: price, dividend, volatility and outlook, four draws per stock in that order.
void drawStartingFigures(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  for (int s = 1; s <= kCompanyCount; ++s) {
    state.price(s) = toSingle(floorOf(static_cast<double>(console.random()) * 150 + 1));
    state.priceHistory(s, 1) = state.price(s);
    // Dollars and cents, from 0 to just below 13% of the price.
    state.dividend(s) =
        toSingle(floorOf(static_cast<double>(console.random()) * state.price(s) * 13) / 100);
    state.volatility(s) = toSingle(static_cast<double>(console.random()) * 11);
    state.outlook(s) = toSingle(static_cast<double>(console.random()) * 13 - 2);
  }
}

// Asks until the count is 0 to 6.  A negative count (after rounding) is refused and asked
// again; it would leave the players without numbers.
void askPlayerCount(Game& game) {
  Console& console = game.console;
  for (;;) {
    console.setColor(0, 3);
    console.clearScreen();
    // The first screen says where the rules are explained: on the top row, which the dialogue
    // leaves empty, in the screen's blue.
    console.setColor(1, 3);
    console.locate(1, 4);
    console.printText(kHelpHint);
    console.setColor(0, 3);
    console.locate(1, 1);
    emptyLine(console);
    console.locate(3, 10);
    const double count = console.inputNumber("How many players", Precision::Integer);
    if (count > kMaxHumanPlayers) {
      showRefusal(console, std::nullopt, 7, "No more than six players!");
      continue;
    }
    if (count < 0) {
      showRefusal(console, std::nullopt, 7, "No fewer than no players!");
      continue;
    }
    game.state.playerCount = toInt16(count);
    return;
  }
}

void askPlayerNames(Game& game) {
  Console& console = game.console;
  for (int p = 1; p <= game.state.playerCount; ++p) {
    for (;;) {
      emptyLine(console);
      console.locate(std::nullopt, 5);
      console.printText("Player #");
      console.printNumber(p);
      console.printText("'s Name:");
      console.setColor(14);
      const std::string name = console.inputText("");
      console.setColor(0, 3);
      if (name.size() <= kMaxNameLength) {
        game.state.playerName[p] = name;
        break;
      }
      showRefusal(console, 8, 7, "No more than 13 characters!");
      console.clearScreen();
      emptyLine(console);
    }
  }
}

// Offers the computer opponent; it joins as the new last player on "y" or "Y" only.
void offerComputerPlayer(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  console.clearScreen();
  emptyLine(console);
  console.locate(4, 3);
  const std::string answer = console.inputText("May I play too");
  if (answer != "y" && answer != "Y") return;

  state.playerCount = static_cast<std::int16_t>(state.playerCount + 1);
  const int computer = state.playerCount;
  const double draw = floorOf(static_cast<double>(console.random()) * kComputerNameCount + 1);
  state.playerName[computer] = std::string(computerNames(static_cast<int>(draw)));
  console.locate(6, 3);
  console.printText("Thank you.  My name is ");
  console.setColor(14, 3);
  console.printText(state.playerName[computer]);
  console.printText(".", true);
  console.locate(9, 3);
  console.setColor(0, 3);
  console.printText("What is my intelligence level (1-6)?", true);
  console.locate(11, 3);
  // Taken as typed: 0 leaves the computer player inactive, 9 stays 9.
  state.computerLevel[computer] = console.inputNumber("(1=Guesser ; 6=Wizard)");
}

// Asks until the count is 0 to 60; a negative count (after rounding) is refused and asked again.
void askGameYears(Game& game) {
  Console& console = game.console;
  for (;;) {
    console.clearScreen();
    emptyLine(console);
    console.locate(4, 4);
    const double years = console.inputNumber("How many years of play (1-60)", Precision::Integer);
    if (years > kMaxGameYears) {
      showRefusal(console, 9, 8, "No longer than 60 years!");
      emptyLine(console);
      continue;
    }
    if (years < 0) {
      showRefusal(console, 9, 8, "No fewer than no years!");
      emptyLine(console);
      continue;
    }
    game.state.gameYears = toInt16(years);
    return;
  }
}

void askWildness(Game& game) {
  Console& console = game.console;
  emptyLine(console);
  emptyLine(console);
  console.locate(std::nullopt, 4);
  console.printText("How wild do you want the game?", true);
  console.locate(std::nullopt, 4);
  console.printText("Enter a number.  The lower the", true);
  console.locate(std::nullopt, 4);
  const double wildness = console.inputNumber("wilder! (Must be 1 or above). ");
  game.state.wildness = wildness < 1 ? 9 : wildness;
}

void askSalary(Game& game) {
  Console& console = game.console;
  emptyLine(console);
  emptyLine(console);
  for (const char* line : {"If you would like to play with a", "yearly salary, enter the salary.",
                           "$2,000 or LESS is recommended.", "$10,000 is maximum. (0 skips it.)"}) {
    console.locate(std::nullopt, 4);
    console.printText(line, true);
  }
  console.locate(std::nullopt, 4);
  const double income = console.inputNumber("What's the annual income");
  // The lower bound is a single-precision comparison: anything not below a millionth of a
  // dollar under 0 counts as no salary or a salary as typed.
  const bool taken = toSingle(income) > -0.000001f && income < kMaxSalary;
  game.state.salary = taken ? income : kMaxSalary;
}

}  // namespace

bool isComputerName(std::string_view name) {
  for (const std::string_view computer : kComputerNames) {
    if (name == computer) return true;
  }
  return false;
}

std::string_view computerNames(int draw) {
  if (draw < 1 || draw > kComputerNameCount) {
    indexOutOfRange("computer name", draw, 1, kComputerNameCount);
  }
  return kComputerNames[static_cast<std::size_t>(draw - 1)];
}

void newGameSetup(Game& game) {
  GameState& state = game.state;
  state.year = 1;
  drawStartingFigures(game);
  yearend::composeFunds(game);
  yearend::valueFunds(game);

  // A game needs at least one player: with no human player and the computer declined, the
  // dialogue starts again at the player count.
  do {
    askPlayerCount(game);
    askPlayerNames(game);
    if (state.playerCount < kMaxHumanPlayers) offerComputerPlayer(game);
  } while (state.playerCount == 0);

  askGameYears(game);
  askWildness(game);
  askSalary(game);

  for (int p = 1; p <= state.playerCount; ++p) ledger::openAccount(state, p, kStartingMoney);
  // The road of every player starts at the starting money.
  recordNetAssets(state);
  recordDividends(state);
}

}  // namespace bourse::setup
