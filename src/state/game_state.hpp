// Everything the game knows: the stocks, the yearly history, the funds, the players and their
// holdings.  A plain record; every room reads the fields it needs.  The books (cash, holdings,
// average prices, margin debt, short credit) are written only by the ledger (ledger.cpp).  The
// net asset values and short power are written by the valuation (updateNetAssets,
// valuation.cpp) and by the three bookings of the ledger that move them at once: a new account
// (openAccount), a short sale's short power (sellShort) and the analyst's request fee
// (payRequestFee).  Besides them only the save file's loader fills these fields, through its
// field table.  The house-rules test (tests/structure/) fails on any other writer.  Every field
// starts at zero (texts empty); set-up gives the starting figures.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include "state/tables.hpp"

namespace bourse {

inline constexpr int kStockCount = 40;  // 1 to 37 companies, 38 to 40 the mutual funds
inline constexpr int kCompanyCount = 37;
inline constexpr int kFirstFund = 38;
inline constexpr int kLastFund = 40;
inline constexpr int kMaxPlayers = 6;
inline constexpr int kLastYear = 61;  // the year counter runs one past the last year of play
// A game lasts at most this many years, its extensions included.
inline constexpr int kMostYearsOfPlay = kLastYear - 1;
inline constexpr int kFundSlots = 5;
inline constexpr int kStockColumns = 65;  // price, dividend, volatility, outlook, 61 years

// Columns of the stock matrix.
inline constexpr int kPriceColumn = 1;
inline constexpr int kDividendColumn = 2;
inline constexpr int kVolatilityColumn = 3;
inline constexpr int kOutlookColumn = 4;

// What every player starts the game with, in cash.
inline constexpr double kStartingMoney = 5000;

// redrawFlag's value when an action or the year end asks for the main screen again.
inline constexpr std::int16_t kRedrawRequested = 9;

template <typename T>
using StockTable = Table<T, 1, kStockCount>;
template <typename T>
using PlayerTable = Table<T, 1, kMaxPlayers>;
template <typename T>
using YearTable = Table<T, 1, kLastYear>;
template <typename T>
using FundTable = Table<T, kFirstFund, kLastFund>;
// Holdings, read as holding(stock, player).
template <typename T>
using HoldingTable = Matrix<T, 1, kStockCount, 1, kMaxPlayers>;

struct GameState {
  // --- Scalars ---
  std::int16_t playerCount = 0;  // the computer player, when there is one, is the last
  std::int16_t year = 0;
  std::int16_t gameYears = 0;  // the last year of play, at most 60
  // kRedrawRequested (requestRedraw, redrawRequested in state.hpp): the main screen is to be
  // drawn again; 1 to 6 while the settlement's forced sale runs: the player sent to sell (kept as
  // the game's record; the sale itself takes its player as an argument); 0 otherwise.
  std::int16_t redrawFlag = 0;
  double wildness = 0;
  double salary = 0;
  // The computer player's level while its turn runs; 0 otherwise.
  std::int16_t computerWorkingLevel = 0;

  // --- Text tables, loaded from the built-in stock table ---
  StockTable<std::string> stockName;
  Table<std::string, 1, 9> volatilityWord;
  Table<std::string, 1, 10> outlookWord;

  // --- The stock matrix: price, dividend, volatility, outlook, then the price of each year ---
  Matrix<float, 1, kStockCount, 1, kStockColumns> stockData;
  // A real stock number or year is rounded before it indexes (indexFromReal).
  template <std::floating_point R>
  float price(R) const = delete;
  template <std::floating_point R>
  float dividend(R) const = delete;
  template <std::floating_point R>
  float volatility(R) const = delete;
  template <std::floating_point R>
  float outlook(R) const = delete;
  template <typename R, typename Y>
  requires std::floating_point<R> || std::floating_point<Y>
  float priceHistory(R, Y) const = delete;
  float& price(long stock) { return stockData(stock, kPriceColumn); }
  float& dividend(long stock) { return stockData(stock, kDividendColumn); }
  float& volatility(long stock) { return stockData(stock, kVolatilityColumn); }
  float& outlook(long stock) { return stockData(stock, kOutlookColumn); }
  float& priceHistory(long stock, long year) { return stockData(stock, historyColumn(year)); }
  float price(long stock) const { return stockData(stock, kPriceColumn); }
  float dividend(long stock) const { return stockData(stock, kDividendColumn); }
  float volatility(long stock) const { return stockData(stock, kVolatilityColumn); }
  float outlook(long stock) const { return stockData(stock, kOutlookColumn); }
  float priceHistory(long stock, long year) const { return stockData(stock, historyColumn(year)); }
  // Year y's price is column y + 4; a year outside 1 to 61 is refused even where that column
  // exists, so that it never reads the price, dividend or ratings.
  static long historyColumn(long year) {
    if (year < 1 || year > kLastYear) indexOutOfRange("price history year", year, 1, kLastYear);
    return year + 4;
  }

  // --- Year history ---
  YearTable<std::int16_t> interestRate;  // whole percent
  YearTable<float> marketLevel;

  // --- Mutual funds: fundComponent(slot 1..5, fund 38..40) ---
  Matrix<std::int16_t, 1, kFundSlots, kFirstFund, kLastFund> fundComponent;
  FundTable<float> fundScaledPrice;
  FundTable<float> fundFactor;

  // --- Players ---
  PlayerTable<std::string> playerName;
  PlayerTable<double> cash;
  PlayerTable<double> netAssetValue;
  PlayerTable<double> shortCredit;
  PlayerTable<double> shortPower;
  PlayerTable<double> debtCount;
  PlayerTable<double> suspension;
  PlayerTable<double> computerLevel;
  PlayerTable<double> fundCallMark;

  // --- Each player's road: net asset values year by year ---
  // netAssetHistory(y, p): player p's net asset value as year y opened (year 1 the starting
  // money), recorded by the valuation (recordNetAssets) at the set-up and at the end of each
  // year end's settlement.  Years before netAssetHistoryFirstYear were never recorded (a game
  // saved by an older version starts its road at the year it was continued); 0 when nothing is
  // recorded yet.
  Matrix<double, 1, kLastYear, 1, kMaxPlayers> netAssetHistory;
  std::int16_t netAssetHistoryFirstYear = 0;
  // dividendHistory(y, s): stock s's dividend as year y opened, recorded with the road
  // (recordDividends), from dividendHistoryFirstYear on (the year an older save was continued).
  Matrix<float, 1, kLastYear, 1, kStockCount> dividendHistory;
  std::int16_t dividendHistoryFirstYear = 0;

  // --- Holdings (stock, player) ---
  HoldingTable<double> shares;
  HoldingTable<double> marginDebt;
  HoldingTable<double> averagePrice;
  HoldingTable<double> positionShortCredit;
};

}  // namespace bourse
