// The guards every action for one player shares: what a player who trades by himself says when
// a human tries to act for him, and the refusals of share counts that cannot be traded.
#include <array>
#include <optional>

#include "screen/screen.hpp"
#include "trading/internal.hpp"
#include "trading/trading.hpp"

namespace bourse::trading {

namespace {

struct Retort {
  const char* firstLine;
  const char* secondLine;  // nullptr: a single line
  double pauseBeforeSecondLine;
};

constexpr std::array<Retort, 9> kRetorts{{
    {"I'll trade myself, thanks!", nullptr, 0},
    {"Mind your own business!", nullptr, 0},
    {"Trying to cheat, huh?!", "Get lost!", 1.6},
    {"When it comes to money,", "you'll try anything!", 0},
    {"Your attitude about MY", "trading needs changing!", 0},
    {"I think I can handle my", "own affairs, thanks!", 0},
    {"Do you want me to take", "you to court for cheating?", 0},
    {"Get your filthy hands off", "my stock certificates!", 0},
    {"Your masquerade of me did", "not work. Don't try again!", 0},
}};

}  // namespace

void refuseAutomaticPlayer(Game& game) {
  Console& console = game.console;
  screen::drawMessageWindow(game);
  console.locate(4, 50);
  console.setColor(4, 7);
  const double k = floorOf(static_cast<double>(console.random()) * 9 + 1);
  const Retort& retort = kRetorts.at(static_cast<std::size_t>(k) - 1);
  console.printText(retort.firstLine, true);
  if (retort.secondLine != nullptr) {
    if (retort.pauseBeforeSecondLine > 0) console.refusalPause(retort.pauseBeforeSecondLine);
    lineAt(console, 50, retort.secondLine);
  }
  console.refusalPause(3.5);
}

void roundLotWarning(Game& game) {
  showRefusal(game, 49, "You must trade in round lots", "of ten shares.");
}

bool refusedNegativeCount(Game& game, double count) {
  if (count > -10) return false;
  showRefusal(game, 49, "Give 10 shares or more, or", "-1 to -9 for all you can.");
  return true;
}

bool refusedAsTooLarge(Game& game, int player, const std::function<void(GameState&)>& booking) {
  if (bookingKeepsFiguresFinite(game.state, player, booking)) return false;
  showRefusal(game, 49, "That trade is too large", "for the books to hold.");
  return true;
}

}  // namespace bourse::trading
