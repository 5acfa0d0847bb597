// The ledger: every booking of cash, holdings, margin debt and short credit.  The arithmetic of
// each booking is written in the order the rules give it; see state.hpp for the contracts.
#include <cmath>

#include "console/numbers.hpp"
#include "state/state.hpp"

namespace bourse::ledger {

// Weights both prices by size without sign, so it serves long and short positions alike, provided
// shares and k point the same way. Holding 100 at 20 and adding 50 at 26 gives (2000 + 1300) / 150
// = 22.
double averagedPrice(double averagePrice, double shares, double price, double k) {
  const double held = std::fabs(shares + k);
  if (held == 0) return 0;
  return (averagePrice * std::fabs(shares) + price * std::fabs(k)) / held;
}

// Sets the three figures outright and leaves the holdings alone, so it belongs to a player who has
// no positions yet.
void openAccount(GameState& state, int player, double money) {
  state.cash[player] = money;
  state.netAssetValue[player] = money;
  state.shortPower[player] = money;
}

namespace {

// A person's purchase; `part` is 1 for cash and 2 on margin (the share of the cost paid now).
void bookPurchase(GameState& state, int player, int stock, double count, int part) {
  const double price = state.price(stock);
  double& shares = state.shares(stock, player);
  double& averagePrice = state.averagePrice(stock, player);
  // The old holding's cost must be taken before the next line changes shares, which is a reference
  // into the state. With 10 shares at 20 and 20 more at 26, the cost is 200 + 520 = 720 and the
  // new average 720 / 30 = 24.
  const double cost = averagePrice * std::abs(shares) + price * std::abs(count);
  // The 0.1 keeps a sum that rounding left just under a whole number from losing a share: 29.9999
  // becomes 30, not 29.
  shares = floorOf(shares + count + 0.1);
  averagePrice = cost / std::abs(shares);
  // The average above carries the full price even on margin; only the cash paid now is divided.
  // Those 20 shares at 26 take 260 from cash and add 260 of debt.
  state.cash[player] = state.cash[player] - price * count / part;
  if (part == 2) {
    state.marginDebt(stock, player) = state.marginDebt(stock, player) + price * count / 2;
  }
}

}  // namespace

void buy(GameState& state, int player, int stock, double count) {
  bookPurchase(state, player, stock, count, 1);
}

void buyOnMargin(GameState& state, int player, int stock, double count) {
  bookPurchase(state, player, stock, count, 2);
}

void buyLots(GameState& state, int player, int stock, double k) {
  const double price = state.price(stock);
  // The average needs the holding as it was before the trade, so it is worked out before k is
  // added.
  state.averagePrice(stock, player) =
      averagedPrice(state.averagePrice(stock, player), state.shares(stock, player), price, k);
  state.shares(stock, player) += k;
  state.cash[player] -= price * k;
}

void buyLotsOnMargin(GameState& state, int player, int stock, double k) {
  const double price = state.price(stock);
  state.marginDebt(stock, player) += price * k / 2;
  state.averagePrice(stock, player) =
      averagedPrice(state.averagePrice(stock, player), state.shares(stock, player), price, k);
  state.shares(stock, player) += k;
  state.cash[player] -= price * k / 2;
}

void sellShort(GameState& state, int player, int stock, double count) {
  const double price = state.price(stock);
  // The count goes in negated, because a short position is kept as negative shares. Selling 100
  // short at 30 leaves -100 shares, takes 3000 off the short power and adds 1500 each to cash and
  // credit.
  state.averagePrice(stock, player) =
      averagedPrice(state.averagePrice(stock, player), state.shares(stock, player), price, -count);
  state.shares(stock, player) -= count;
  state.shortPower[player] -= price * count;
  const double half = price * count / 2;
  state.cash[player] += half;
  // The player's total and the position's own credit must move by the same amount, or
  // shortCreditBalances no longer holds.
  state.shortCredit[player] += half;
  state.positionShortCredit(stock, player) += half;
}

void sell(GameState& state, int player, int stock, double count) {
  const double price = state.price(stock);
  double& shares = state.shares(stock, player);
  double& marginDebt = state.marginDebt(stock, player);
  state.cash[player] += price * count;
  if (count == shares) {
    state.cash[player] -= marginDebt;
    marginDebt = 0;
  } else {
    // The repaid part is measured against the holding before the sale, so shares may fall only
    // after this branch. Selling 30 of 100 shares with a debt of 1000 repays 300 and keeps 700.
    state.cash[player] -= marginDebt * count / shares;
    marginDebt = floorOf(marginDebt - marginDebt * count / shares);
    if (marginDebt < 0) marginDebt = 0;
  }
  shares -= count;
  if (shares == 0) state.averagePrice(stock, player) = 0;
}

double sellAll(GameState& state, int player, int stock) {
  double& shares = state.shares(stock, player);
  // A copy, since shares refers to the holding that is emptied below. The holding must not be 0,
  // because the debt is divided by it.
  const double n = shares;
  state.cash[player] = state.cash[player] + state.price(stock) * n;
  state.cash[player] = state.cash[player] - state.marginDebt(stock, player) * n / shares;
  state.marginDebt(stock, player) = 0;
  shares = shares - n;
  state.averagePrice(stock, player) = 0;
  return n;
}

void buyBack(GameState& state, int player, int stock, double count) {
  const double price = state.price(stock);
  double& shares = state.shares(stock, player);
  double& positionShortCredit = state.positionShortCredit(stock, player);
  // Uses the size of the short position before the purchase. Buying back 40 of 100 at 25 against a
  // credit of 1500 releases 600, so cash falls by 400 and 900 stays held.
  const double released = positionShortCredit * count / std::abs(shares);
  state.cash[player] = state.cash[player] - price * count + released;
  shares += count;
  state.shortCredit[player] -= released;
  positionShortCredit -= released;
  if (shares == 0) state.averagePrice(stock, player) = 0;
}

double buyBackAll(GameState& state, int player, int stock) {
  double& credit = state.positionShortCredit(stock, player);
  const double n = std::fabs(state.shares(stock, player));
  // Cash and the player's total both read the position's credit, so it is cleared only after them.
  state.cash[player] = state.cash[player] - state.price(stock) * n + credit;
  state.shares(stock, player) = 0;
  state.shortCredit[player] = state.shortCredit[player] - credit;
  credit = 0;
  state.averagePrice(stock, player) = 0;
  return n;
}

void payMargin(GameState& state, int player, int stock, double amount) {
  // Cash and debt fall by the same amount, so cash less debt is unchanged.
  state.cash[player] -= amount;
  state.marginDebt(stock, player) -= amount;
}

void chargeShortCall(GameState& state, int player, int stock, double amount) {
  state.cash[player] = state.cash[player] - amount;
  // The amount is held rather than spent: buying the position back later returns it to cash with
  // the rest of the credit.
  state.positionShortCredit(stock, player) = state.positionShortCredit(stock, player) + amount;
  state.shortCredit[player] = state.shortCredit[player] + amount;
}

void writeOffBankruptHolding(GameState& state, int player, int stock) {
  state.shares(stock, player) = 0;
  state.averagePrice(stock, player) = 0;
  // There are no proceeds to book at a price of 0, so the whole debt falls on cash; it has to be
  // read before it is cleared.
  state.cash[player] = state.cash[player] - state.marginDebt(stock, player);
  state.marginDebt(stock, player) = 0;
}

void keepShortProceeds(GameState& state, int player, int stock) {
  double& credit = state.positionShortCredit(stock, player);
  state.shares(stock, player) = 0;
  state.averagePrice(stock, player) = 0;
  state.cash[player] = state.cash[player] + credit;
  state.shortCredit[player] = state.shortCredit[player] - credit;
  credit = 0;
}

void closeAll(GameState& state, int player) {
  double& cash = state.cash[player];
  for (int stock = 1; stock <= kStockCount; ++stock) {
    const double held = state.shares(stock, player);
    // A holding of 0 matches neither branch and is left untouched.
    if (held > 0) {
      cash = cash + held * state.price(stock);
      cash = cash - state.marginDebt(stock, player);
      state.marginDebt(stock, player) = 0;
      state.shares(stock, player) = 0;
      state.averagePrice(stock, player) = 0;
    } else if (held < 0) {
      cash = cash - state.price(stock) * std::fabs(held);
      cash = cash + state.positionShortCredit(stock, player);
      state.shares(stock, player) = 0;
      state.positionShortCredit(stock, player) = 0;
      state.averagePrice(stock, player) = 0;
      // Clearing the total here loses nothing for later short positions, since each pays out from
      // its own positionShortCredit.
      state.shortCredit[player] = 0;
    }
  }
}

void chargeFee(GameState& state, int player, double amount) {
  state.cash[player] = state.cash[player] - amount;
}

void payRequestFee(GameState& state, int player, double amount) {
  chargeFee(state, player, amount);
  state.netAssetValue[player] = state.netAssetValue[player] - amount;
}

void splitHolding(GameState& state, int player, int stock) {
  // Shares times average price stays the same, for a short position too: 100 at 30 becomes 200 at
  // 15. The stock's own price is not changed here.
  state.shares(stock, player) = state.shares(stock, player) * 2;
  state.averagePrice(stock, player) = state.averagePrice(stock, player) / 2;
}

void payFundStockDividend(GameState& state, int player, int fund, int component, float share) {
  // Signed, and must not be 0, since the average price below is divided by it. With 100 fund
  // shares, a component at 40, a factor of 0.5 and a share of 0.25, cash gains 500; at -100 it
  // loses 500.
  const double holding = state.shares(fund, player);
  state.cash[player] =
      state.cash[player] + holding * state.price(component) * state.fundFactor[fund] * share;
  state.averagePrice(fund, player) =
      (holding * state.price(fund) - state.price(component) * static_cast<double>(share)) / holding;
}

void payYearIncome(GameState& state, int player, double lastRate, float cashInterestShare) {
  double& cash = state.cash[player];
  // Interest comes first so that it is earned only on the cash carried in, not on the dividends or
  // salary added below. At a rate of 8 and a share of 0.5, 1000 earns 40 and -1000 costs 40.
  cash = cash + cash * (lastRate * static_cast<double>(cashInterestShare)) / 100;
  for (int stock = 1; stock <= kStockCount; ++stock) {
    cash = cash + static_cast<double>(state.dividend(stock)) * state.shares(stock, player);
    // The loan interest is taken from cash; the debt itself does not grow.
    cash = cash - state.marginDebt(stock, player) * (lastRate / 100);
  }
  if (state.salary > 0) cash = cash + state.salary;
}

}  // namespace bourse::ledger
