// Running a whole game from the start-up, and the trades two human players make in it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "console/scripted_terminal.hpp"
#include "game.hpp"
#include "play/play.hpp"
#include "state/game_state.hpp"

namespace bourse::test {

enum class Ending { Quit, KeysRanOut };

// Starts the game with the seed and plays it until the players quit or stop answering.
inline Ending playFromStart(Game& game, double seed) {
  try {
    play::startUpWithSeed(game, seed);
  } catch (const ProgramExit&) {
    return Ending::Quit;
  } catch (const ScriptExhausted&) {
    return Ending::KeysRanOut;
  }
  return Ending::KeysRanOut;  // startUp never returns
}

inline std::string whole(double n) {
  return std::to_string(static_cast<long long>(n));
}

// The trades of the two human players Ann (1) and Bob (2), planned from the figures on the
// screen, in a cycle of four years: buying for cash and on margin; selling half and paying off
// half a margin debt; selling short and buying a fund; buying the short back and selling out.
// Each trade leaves a check of what it must have booked, run when the main screen is back.
class TwoTraders {
 public:
  std::vector<std::function<void(const GameState&)>> checks;
  int purchases = 0, marginPurchases = 0, sales = 0, payOffs = 0, shortSales = 0, buyBacks = 0;

  std::string plan(const GameState& s) {
    checks.clear();
    std::string keys;
    const int phase = s.year % 4;
    if (phase == 1) {
      keys += buy(s, 1, /*onMargin=*/false, /*fromTop=*/true);
      keys += buy(s, 2, /*onMargin=*/true, /*fromTop=*/false);
    } else if (phase == 2) {
      keys += sellHalf(s, 1);
      keys += payOffHalf(s, 2);
    } else if (phase == 3) {
      keys += shortSome(s, 2);
      keys += buyFund(s, 1);
    } else {
      keys += buyBack(s, 2);
      keys += sellAll(s, 1);
    }
    return keys;
  }

  void runChecks(const GameState& s) {
    for (auto& check : checks) check(s);
    checks.clear();
  }

 private:
  static bool canTrade(const GameState& s, int p) { return s.suspension[p] <= 0 && s.cash[p] > 0; }

  // Cash (or margin, paying half) for half the player's cash, in the first or last company that
  // is priced 10 or more and affordable in lots of ten.
  std::string buy(const GameState& s, int p, bool onMargin, bool fromTop) {
    if (!canTrade(s, p)) return "";
    const double budget = s.cash[p] / 2;
    for (int i = 0; i < kCompanyCount; ++i) {
      const int stock = fromTop ? 1 + i : kCompanyCount - i;
      const double price = s.price(stock);
      if (price < 10) continue;
      if (s.shares(stock, p) < 0) continue;
      const double lots = std::floor(budget / (price * (onMargin ? 5 : 10)));
      if (lots < 1) continue;
      const double n = lots * 10;
      const double shares = s.shares(stock, p), cash = s.cash[p], debt = s.marginDebt(stock, p);
      checks.push_back([=](const GameState& after) {
        EXPECT_EQ(after.shares(stock, p), shares + n) << "purchase of stock " << stock;
        EXPECT_DOUBLE_EQ(after.cash[p], cash - price * n / (onMargin ? 2 : 1));
        EXPECT_DOUBLE_EQ(after.marginDebt(stock, p), debt + (onMargin ? price * n / 2 : 0));
      });
      ++(onMargin ? marginPurchases : purchases);
      return "<F2>" + whole(p) + "\n" + (onMargin ? "2" : "1") + whole(stock) + "\n" + whole(n) +
             "\n4";
    }
    return "";
  }

  static int largestLongHolding(const GameState& s, int p) {
    int best = 0;
    for (int stock = 1; stock <= kStockCount; ++stock) {
      if (s.shares(stock, p) >= 10 && (best == 0 || s.shares(stock, p) > s.shares(best, p))) {
        best = stock;
      }
    }
    return best;
  }

  std::string sellHalf(const GameState& s, int p) {
    if (s.suspension[p] > 0) return "";
    const int stock = largestLongHolding(s, p);
    if (stock == 0) return "";
    // The count typed is taken as a single-precision number.
    const double q = static_cast<float>(10 * std::floor(s.shares(stock, p) / 20));
    if (q < 10) return "";
    const double shares = s.shares(stock, p), cash = s.cash[p], debt = s.marginDebt(stock, p);
    const double price = s.price(stock);
    checks.push_back([=](const GameState& after) {
      EXPECT_EQ(after.shares(stock, p), shares - q) << "sale of stock " << stock;
      EXPECT_DOUBLE_EQ(after.cash[p], cash + price * q - debt * q / shares);
    });
    ++sales;
    return "<F3>" + whole(p) + "\n1" + whole(stock) + "\n" + whole(q) + "\n3";
  }

  // The all-entry (-1) sells the whole of the largest holding.
  std::string sellAll(const GameState& s, int p) {
    if (s.suspension[p] > 0) return "";
    const int stock = largestLongHolding(s, p);
    if (stock == 0) return "";
    const double shares = s.shares(stock, p), cash = s.cash[p], debt = s.marginDebt(stock, p);
    const double price = s.price(stock);
    checks.push_back([=](const GameState& after) {
      EXPECT_EQ(after.shares(stock, p), 0) << "sale of all of stock " << stock;
      EXPECT_EQ(after.averagePrice(stock, p), 0);
      EXPECT_DOUBLE_EQ(after.cash[p], cash + price * shares - debt);
    });
    ++sales;
    return "<F3>" + whole(p) + "\n1" + whole(stock) + "\n-1\n3";
  }

  std::string payOffHalf(const GameState& s, int p) {
    for (int stock = 1; stock <= kStockCount; ++stock) {
      const double debt = s.marginDebt(stock, p);
      if (debt < 2) continue;
      const double amount = std::floor(debt / 2);
      // The amount typed is taken as a single-precision number.
      const double paid = static_cast<float>(amount);
      const double cash = s.cash[p];
      checks.push_back([=](const GameState& after) {
        EXPECT_DOUBLE_EQ(after.marginDebt(stock, p), debt - paid) << "pay-off on " << stock;
        EXPECT_DOUBLE_EQ(after.cash[p], cash - paid);
      });
      ++payOffs;
      return "<F4>" + whole(p) + "\n" + whole(stock) + "\n" + whole(amount) + "\n";
    }
    return "";
  }

  // A third of the short power, in the dearest company the player holds no shares of.
  std::string shortSome(const GameState& s, int p) {
    if (s.suspension[p] > 0) return "";
    int stock = 0;
    for (int c = 1; c <= kCompanyCount; ++c) {
      if (s.price(c) >= 1 && s.shares(c, p) == 0 && (stock == 0 || s.price(c) > s.price(stock))) {
        stock = c;
      }
    }
    if (stock == 0) return "";
    const double price = s.price(stock);
    const double n = 10 * std::floor(s.shortPower[p] / 3 / (price * 10));
    if (n < 10) return "";
    const double cash = s.cash[p], credit = s.shortCredit[p];
    checks.push_back([=](const GameState& after) {
      EXPECT_EQ(after.shares(stock, p), -n) << "short sale of stock " << stock;
      EXPECT_DOUBLE_EQ(after.cash[p], cash + price * n / 2);
      EXPECT_DOUBLE_EQ(after.shortCredit[p], credit + price * n / 2);
      EXPECT_DOUBLE_EQ(after.positionShortCredit(stock, p), price * n / 2);
    });
    ++shortSales;
    return "<F2>" + whole(p) + "\n3" + whole(stock) + "\n" + whole(n) + "\n4";
  }

  std::string buyFund(const GameState& s, int p) {
    if (!canTrade(s, p)) return "";
    const int fund = 39;
    const double price = s.price(fund);
    if (price < 1 || s.shares(fund, p) < 0) return "";
    const double n = 10 * std::floor(s.cash[p] / 4 / (price * 10));
    if (n < 10) return "";
    const double shares = s.shares(fund, p), cash = s.cash[p];
    checks.push_back([=](const GameState& after) {
      EXPECT_EQ(after.shares(fund, p), shares + n) << "purchase of the Safe fund";
      EXPECT_DOUBLE_EQ(after.cash[p], cash - price * n);
    });
    ++purchases;
    return "<F2>" + whole(p) + "\n1" + whole(fund) + "\n" + whole(n) + "\n4";
  }

  std::string buyBack(const GameState& s, int p) {
    if (s.suspension[p] > 0) return "";
    for (int stock = 1; stock <= kStockCount; ++stock) {
      const double q = -s.shares(stock, p);
      if (q < 10) continue;
      const double price = s.price(stock);
      if (q * price > s.cash[p] + s.shortCredit[p]) continue;
      const double cash = s.cash[p], credit = s.shortCredit[p];
      const double released = s.positionShortCredit(stock, p);
      checks.push_back([=](const GameState& after) {
        EXPECT_EQ(after.shares(stock, p), 0) << "buy-back of stock " << stock;
        EXPECT_NEAR(after.cash[p], cash - price * q + released, 1e-6);
        EXPECT_NEAR(after.shortCredit[p], credit - released, 1e-6);
        EXPECT_NEAR(after.positionShortCredit(stock, p), 0, 1e-6);
      });
      ++buyBacks;
      return "<F3>" + whole(p) + "\n2" + whole(stock) + "\n" + whole(q) + "\n3";
    }
    return "";
  }
};

}  // namespace bourse::test
