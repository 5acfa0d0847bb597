// Reading the automatic players' trades off the message window while it shows them, and
// checking each against the books it changed.
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/invariants.hpp"
#include "wholegame/game_player.hpp"

namespace bourse::test {

// One trade as the message window showed it, with the figures before and after it.
struct ShownTrade {
  int player = 0;
  int stock = 0;
  double count = 0;        // shares bought, or shares shorted as a negative count (from the books)
  std::string countShown;  // the digits of the count as the message shows them
  bool onMarginShown = false;
  GameState before;
  GameState after;
};

inline double sumOfPositionCredit(const GameState& s, int p) {
  double sum = 0;
  for (int stock = 1; stock <= kStockCount; ++stock) sum += s.positionShortCredit(stock, p);
  return sum;
}

// Watches every presented screen for "<name> bought" or "<name> shorted" in the message window
// and books each new one against the state it changed.
class TradeWatch {
 public:
  TradeWatch(WatchedGame& game, std::vector<int> players) : game_(game), players_(players) {
    game.terminal.onPresent = [this](const ScreenGrid& grid) { look(grid); };
  }
  void startOfTurn(const GameState& s) {
    last_ = s;
    inTurn_ = true;
  }

  std::vector<ShownTrade> trades;
  std::vector<std::string> faults;
  bool thinkingShown = false;  // "Still thinking...." after a trade

 private:
  void look(const ScreenGrid& grid) {
    const GameState& s = game_.game.state;
    // Only the turns before the year end; the year end's own closings (which also say
    // "bought") come after the year has moved on.
    if (!inTurn_ || s.year != last_.year) return;
    if (gridHas(grid, "Still thinking....")) thinkingShown = true;
    for (int p : players_) {
      const std::string name = s.playerName[p];
      const std::string line = grid.rowText(3);
      for (const char* verb : {" bought", " shorted"}) {
        const std::size_t at = line.find(name + verb);
        if (at == std::string::npos || name.empty()) continue;
        if (!holdingsChanged(s, p)) continue;  // the same message presented again
        ShownTrade trade;
        trade.player = p;
        // The count follows the verb in the plain number form; a count too long for the
        // window runs on past its right edge, so only its first digits stand on the row.
        std::size_t digit = at + name.size() + std::string(verb).size();
        while (digit < line.size() && line[digit] == ' ') ++digit;
        while (digit < line.size() && line[digit] >= '0' && line[digit] <= '9') {
          trade.countShown += line[digit++];
        }
        trade.count = std::string(verb) == " shorted" ? -1 : 1;
        trade.onMarginShown = grid.rowText(8).find("(On Margin)") != std::string::npos;
        trade.before = last_;
        trade.after = s;
        check(trade, grid);
        trades.push_back(trade);
        last_ = s;
      }
    }
  }

  // True when row 3 still ends in the window's frame (nothing ran past the edge).
  static bool line3EndsInsideWindow(const ScreenGrid& grid) {
    const std::string line = grid.rowText(3);
    return line.size() >= 3 && line.compare(line.size() - 3, 3, "\u2551") == 0;
  }

  bool holdingsChanged(const GameState& s, int p) const {
    for (int stock = 1; stock <= kStockCount; ++stock) {
      if (s.shares(stock, p) != last_.shares(stock, p)) return true;
    }
    return false;
  }

  void fault(const std::string& what, const ScreenGrid& grid) {
    faults.push_back(what + "\n" + gridText(grid));
  }

  void check(ShownTrade& trade, const ScreenGrid& grid) {
    const GameState& a = trade.before;
    const GameState& b = trade.after;
    const int p = trade.player;
    int changed = 0;
    for (int stock = 1; stock <= kStockCount; ++stock) {
      if (b.shares(stock, p) != a.shares(stock, p)) {
        ++changed;
        trade.stock = stock;
      }
    }
    if (changed != 1)
      return fault("one trade changed " + std::to_string(changed) + " stocks", grid);
    const int s = trade.stock;
    const double delta = b.shares(s, p) - a.shares(s, p);
    const std::string booked = std::to_string(static_cast<long long>(std::fabs(delta)));
    if (trade.count * delta <= 0 || trade.countShown.empty() ||
        booked.compare(0, trade.countShown.size(), trade.countShown) != 0 ||
        (trade.countShown.size() < booked.size() && line3EndsInsideWindow(grid))) {
      fault("the message shows " + trade.countShown + " shares, the books " + booked, grid);
    }
    trade.count = delta;
    if (std::fabs(delta) < 10 || std::fmod(delta, 10) != 0) {
      fault("a trade of " + std::to_string(delta) + " shares, not round lots", grid);
    }
    if (grid.rowText(7).find(b.stockName[s] + ".") == std::string::npos) {
      fault("the message does not name " + b.stockName[s], grid);
    }
    const double debtAdded = b.marginDebt(s, p) - a.marginDebt(s, p);
    const double creditAdded = b.positionShortCredit(s, p) - a.positionShortCredit(s, p);
    if (trade.onMarginShown != (debtAdded > 0))
      fault("\"(On Margin)\" and the debt disagree", grid);
    const auto near = [](double x, double y) {
      return std::fabs(x - y) <= 1e-6 * (1 + std::fabs(y));
    };
    if (debtAdded > 0 && !near(debtAdded, b.price(s) * delta / 2)) {
      fault("margin debt of " + std::to_string(debtAdded) + " for half the price", grid);
    }
    // The cash pays for the shares less what is borrowed, or takes half of a short sale.
    const double expectedCash = a.cash[p] - b.price(s) * delta + debtAdded - creditAdded;
    if (std::fabs(b.cash[p] - expectedCash) > 1e-6 * (1 + std::fabs(expectedCash))) {
      fault("cash " + std::to_string(b.cash[p]) + " where " + std::to_string(expectedCash) +
                " was due",
            grid);
    }
    if (delta < 0 && !near(creditAdded, b.price(s) * -delta / 2)) {
      fault("the short sale booked a credit of " + std::to_string(creditAdded), grid);
    }
    const double sum = sumOfPositionCredit(b, p);
    if (std::fabs(b.shortCredit[p] - sum) > 1e-6 * (1 + std::fabs(sum))) {
      fault("short credit " + std::to_string(b.shortCredit[p]) + " but the positions hold " +
                std::to_string(sum),
            grid);
    }
    for (const std::string& broken : stateFaults(b)) fault(broken, grid);
  }

  WatchedGame& game_;
  std::vector<int> players_;
  GameState last_;
  bool inTurn_ = false;
};

}  // namespace bourse::test
