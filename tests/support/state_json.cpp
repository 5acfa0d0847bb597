/*
 * Builds the JSON line by hand: stateToJson walks the fields in a fixed order and writes each as a
 * key followed by exactly one value or array. The writer keeps only the text so far and no record
 * of nesting, so the order of the calls is what keeps the result valid. The small helpers turn a
 * table, a holding table or a matrix column into a key and an array, and the array method takes
 * care of commas between elements.
 */
#include "support/state_json.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace bourse::test {

namespace {

class JsonWriter {
 public:
  // Callable only on an expiring writer, because it moves the text out and leaves nothing
  // dependable behind.
  std::string text() && { return std::move(out_); }

  void open() { out_ += '{'; }
  void close() { out_ += '}'; }

  void key(const char* name) {
    // The last character tells whether this is the first field: right after '{' no comma is due,
    // after a finished value one is. It must not be called before open(), since back() needs a
    // non-empty string. The name is written without escaping, so it must be plain text.
    if (out_.back() != '{') out_ += ',';
    out_ += '"';
    out_ += name;
    out_ += "\":";
  }

  // Float and double stay separate overloads because the shortest form depends on the type: a
  // third is 0.33333334 as a float but 0.3333333333333333 as a double.
  void value(double x) { real(x); }
  void value(float x) { real(x); }
  void value(std::int16_t x) { out_ += std::to_string(x); }
  void value(const std::string& text) {
    out_ += '"';
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (byte < 0x20 || byte > 0x7E) {
        // Control characters, and the code-page bytes above 126 as the character of that
        // number, keep the line plain ASCII.
        char escaped[8];
        // Six characters and the closing null fit in the eight.
        std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
        out_ += escaped;
      } else {
        out_ += c;
      }
    }
    out_ += '"';
  }

  // An array of count elements, each written by element(i) for i = first, first + 1, ...
  void array(long first, long last, const std::function<void(long)>& element) {
    out_ += '[';
    // Both ends are included, and a last below first gives [].
    for (long i = first; i <= last; ++i) {
      if (i != first) out_ += ',';
      element(i);
    }
    out_ += ']';
  }

 private:
  template <typename Real>
  void real(Real x) {
    // to_chars would write nan or inf here, which JSON does not allow as numbers.
    if (std::isnan(x)) {
      out_ += "\"NaN\"";
    } else if (std::isinf(x)) {
      out_ += x > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    } else {
      char buffer[64];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
      // to_chars adds no closing null, so the end comes from result.ptr.
      out_.append(buffer, result.ptr);
    }
  }

  std::string out_;
};

// Table must offer kFirst, kLast and operator[]; its own range sets the array's length, so element
// 0 of the array is index kFirst.
template <typename Table>
void field(JsonWriter& json, const char* name, const Table& table) {
  json.key(name);
  json.array(Table::kFirst, Table::kLast, [&](long i) { json.value(table[i]); });
}

// A holding table, stock by stock, each the players 1 to 6.
void holdings(JsonWriter& json, const char* name, const HoldingTable<double>& table) {
  json.key(name);
  json.array(1, kStockCount, [&](long stock) {
    json.array(1, kMaxPlayers, [&](long player) { json.value(table(stock, player)); });
  });
}

// One column of the stock matrix, stocks 1 to 40.
void stockColumn(JsonWriter& json, const char* name, const GameState& state, int column) {
  json.key(name);
  json.array(1, kStockCount, [&](long stock) { json.value(state.stockData(stock, column)); });
}

}  // namespace

std::string stateToJson(const GameState& state) {
  JsonWriter json;
  json.open();
  json.key("playerCount");
  json.value(state.playerCount);
  json.key("year");
  json.value(state.year);
  json.key("gameYears");
  json.value(state.gameYears);
  json.key("redrawFlag");
  json.value(state.redrawFlag);
  json.key("wildness");
  json.value(state.wildness);
  json.key("salary");
  json.value(state.salary);
  json.key("computerWorkingLevel");
  json.value(state.computerWorkingLevel);

  field(json, "stockName", state.stockName);
  field(json, "volatilityWord", state.volatilityWord);
  field(json, "outlookWord", state.outlookWord);

  stockColumn(json, "price", state, kPriceColumn);
  stockColumn(json, "dividend", state, kDividendColumn);
  stockColumn(json, "volatility", state, kVolatilityColumn);
  stockColumn(json, "outlook", state, kOutlookColumn);
  json.key("priceHistory");
  json.array(1, kStockCount, [&](long stock) {
    json.array(1, kLastYear, [&](long year) { json.value(state.priceHistory(stock, year)); });
  });

  field(json, "interestRate", state.interestRate);
  field(json, "marketLevel", state.marketLevel);

  json.key("fundComponent");
  json.array(1, kFundSlots, [&](long slot) {
    json.array(kFirstFund, kLastFund,
               [&](long fund) { json.value(state.fundComponent(slot, fund)); });
  });
  field(json, "fundScaledPrice", state.fundScaledPrice);
  field(json, "fundFactor", state.fundFactor);

  field(json, "playerName", state.playerName);
  field(json, "cash", state.cash);
  field(json, "netAssetValue", state.netAssetValue);
  field(json, "shortCredit", state.shortCredit);
  field(json, "shortPower", state.shortPower);
  field(json, "debtCount", state.debtCount);
  field(json, "suspension", state.suspension);
  field(json, "computerLevel", state.computerLevel);
  field(json, "fundCallMark", state.fundCallMark);

  holdings(json, "shares", state.shares);
  holdings(json, "marginDebt", state.marginDebt);
  holdings(json, "averagePrice", state.averagePrice);
  holdings(json, "positionShortCredit", state.positionShortCredit);

  // Here the year is the outer index and the player the inner one, the other way round from
  // priceHistory, where the stock comes first.
  json.key("netAssetHistory");
  json.array(1, kLastYear, [&](long year) {
    json.array(1, kMaxPlayers,
               [&](long player) { json.value(state.netAssetHistory(year, player)); });
  });
  json.key("netAssetHistoryFirstYear");
  json.value(state.netAssetHistoryFirstYear);
  json.key("dividendHistory");
  json.array(1, kLastYear, [&](long year) {
    json.array(1, kStockCount, [&](long stock) { json.value(state.dividendHistory(year, stock)); });
  });
  json.key("dividendHistoryFirstYear");
  json.value(state.dividendHistoryFirstYear);
  json.close();
  return std::move(json).text();
}

}  // namespace bourse::test
