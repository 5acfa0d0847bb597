/*
 * Checks a game state and a drawn screen against rules that must hold at any moment, and returns
 * the breaches as text, so an empty list means that all the rules held. Nothing is changed and
 * nothing stops at the first breach: one call goes through the game's own figures, the stocks, the
 * years, the funds and then each player's holdings.
 */
#include "support/invariants.hpp"

#include <cmath>

#include "state/state.hpp"

namespace bourse::test {

namespace {

bool finite(double x) {
  return std::isfinite(x);
}
// A NaN equals nothing and so is not whole, but infinity equals its own floor, so this does not
// replace finite. Negative whole numbers pass.
bool whole(double x) {
  return std::floor(x) == x;
}

// The text of a fault is made only when the rule is broken: the soak checks the state at every
// key, and building messages for rules that hold would cost more than the game itself.
template <typename Describe>
void check(std::vector<std::string>& faults, bool ok, Describe describe) {
  if (!ok) faults.push_back(describe());
}

// Gives "price[3]" for one index; the form below gives "shares(3,1)" for two.
std::string at(const char* name, int i) {
  return std::string(name) + "[" + std::to_string(i) + "]";
}
std::string at(const char* name, int i, int j) {
  return std::string(name) + "(" + std::to_string(i) + "," + std::to_string(j) + ")";
}

}  // namespace

std::vector<std::string> stateFaults(const GameState& s) {
  std::vector<std::string> faults;
  check(faults, s.year >= 1 && s.year <= kLastYear,
        [&] { return std::string("year " + std::to_string(s.year)); });
  check(faults, s.playerCount >= 1 && s.playerCount <= kMaxPlayers,
        [&] { return std::string("playerCount " + std::to_string(s.playerCount)); });
  check(faults, finite(s.wildness) && finite(s.salary),
        [&] { return std::string("wildness or salary not finite"); });
  // Stocks, columns, years, funds, slots and players are all counted from 1, with the last number
  // included.
  for (int stock = 1; stock <= kStockCount; ++stock) {
    for (int column = 1; column <= kStockColumns; ++column) {
      check(faults, finite(s.stockData(stock, column)),
            [&] { return std::string(at("stockData", stock, column) + " not finite"); });
    }
    const double price = s.price(stock);
    check(faults, price >= 0 && whole(price),
          [&] { return std::string(at("price", stock) + " = " + std::to_string(price)); });
  }
  for (int year = 1; year <= kLastYear; ++year) {
    check(faults, finite(s.marketLevel[year]),
          [&] { return std::string(at("marketLevel", year) + " not finite"); });
  }
  for (int fund = kFirstFund; fund <= kLastFund; ++fund) {
    check(faults, finite(s.fundFactor[fund]) && finite(s.fundScaledPrice[fund]),
          [&] { return std::string(at("fund figures", fund) + " not finite"); });
    for (int slot = 1; slot <= kFundSlots; ++slot) {
      const int component = s.fundComponent(slot, fund);
      // A component is a company's number, so 0, as in a slot never filled, is a fault.
      check(faults, component >= 1 && component <= kCompanyCount, [&] {
        return std::string(at("fundComponent", slot, fund) + " = " + std::to_string(component));
      });
    }
  }
  // A playerCount that is too large has already been reported above; the limit keeps this loop
  // within the players' tables all the same. A count of 0 or less checks no player.
  for (int p = 1; p <= std::min<int>(s.playerCount, kMaxPlayers); ++p) {
    for (double value : {s.cash[p], s.netAssetValue[p], s.shortCredit[p], s.shortPower[p],
                         s.debtCount[p], s.suspension[p], s.computerLevel[p], s.fundCallMark[p]}) {
      check(faults, finite(value),
            [&] { return std::string(at("player figure of", p) + " not finite"); });
    }
    double creditSum = 0;
    for (int stock = 1; stock <= kStockCount; ++stock) {
      const double shares = s.shares(stock, p);
      // The sign is left free here: only a fraction of a share or a figure that is not finite is a
      // fault.
      check(faults, finite(shares) && whole(shares),
            [&] { return std::string(at("shares", stock, p) + " = " + std::to_string(shares)); });
      for (double value :
           {s.marginDebt(stock, p), s.averagePrice(stock, p), s.positionShortCredit(stock, p)}) {
        check(faults, finite(value),
              [&] { return std::string(at("holding figure", stock, p) + " not finite"); });
      }
      // Margin debt belongs to a position, so once the shares are 0 the debt must be exactly 0,
      // with no tolerance for rounding.
      check(faults, shares != 0 || s.marginDebt(stock, p) == 0, [&] {
        return std::string(at("marginDebt without shares", stock, p) + " = " +
                           std::to_string(s.marginDebt(stock, p)));
      });
      // The sum only feeds the message below. Whether the credit balances is decided by
      // shortCreditBalances, so a difference in the printed figures is not itself the test.
      creditSum += s.positionShortCredit(stock, p);
    }
    const double credit = s.shortCredit[p];
    check(faults, shortCreditBalances(s, p), [&] {
      return std::string(at("shortCredit", p) + " = " + std::to_string(credit) +
                         " but the positions hold " + std::to_string(creditSum));
    });
  }
  return faults;
}

std::vector<std::string> screenFaults(const ScreenGrid& grid) {
  std::vector<std::string> faults;
  for (int row = 1; row <= grid.rows(); ++row) {
    for (int column = 1; column <= grid.columns(); ++column) {
      const int c = grid.at(row, column).character;
      // Codes below 32, including 0 and negative values, and 127 are faults; a space and codes
      // from 128 up pass.
      if (c < 32 || c == 127) faults.push_back(at("control character on screen at", row, column));
    }
  }
  return faults;
}

}  // namespace bourse::test
