// Writing and reading the saved game's JSON document.
//
//   {"format":"bourse saved game","version":3,"random":<0 to 16777215>,"state":{...}}
//
// "state" holds every field of the game state under its own name: a scalar as a number, a table
// as an array from its first index (stocks from 1, years from 1, players from 1 over all six,
// funds from 38), a matrix as an array of rows, each an array of columns (stockData: the 40
// stocks, each its 65 columns; holdings: the 40 stocks, each the six players; fundComponent:
// the five slots, each the funds 38 to 40).  Numbers are written in the shortest form that reads
// back to the same double; a single-precision figure as the exact double it converts to, so
// every figure reads back bit for bit.
#include "play/save/save_format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "setup/setup.hpp"
#include "state/state.hpp"

namespace bourse::play::save {

namespace {

using Json = nlohmann::ordered_json;

// The deepest nesting a save has is 3 (the document, a matrix, its rows); a deeper document is
// refused before it is parsed.
constexpr int kDeepestNesting = 8;
// The longest text a save holds (a stock name) is 20 characters.
constexpr std::size_t kLongestText = 64;
// Prices are capped at a billion by the price moves.  Ratings move a few points a year (sixty
// years of play keep them within about -8 and 21); the year end makes one pass over the prices
// for each point of the highest volatility, so a far higher one would make it endless.  Money
// and share counts have no limit but being finite: the game itself takes any amount typed.
constexpr double kHighestPrice = 1e9;
constexpr double kHighestRating = 100;
constexpr std::size_t kLongestName = 13;
constexpr int kHighestGameYears = 60;
constexpr double kLifeBan = 100;
constexpr double kFundCallMarked = 0.45;
// A company's dividend is cut whenever it yields more than the year end allows: long wild games
// keep it below 30 dollars, far below the highest price.
constexpr double kHighestDividend = kHighestPrice;
// A fund is valued from its companies through its factor, which the year end sets from the fund's
// own price moves: long wild games drive a fund's factor past 1e13 and its price and dividend
// past 1e16 and 1e12 (soak seeds 395-1400).  The bound leaves that room many times over while
// refusing figures whose next year end would overflow.
constexpr double kHighestFundFigure = 1e30;
// The highest price a stock can reach: a company's is capped, a fund's follows its companies.
double highestPriceOf(int stock) {
  return stock >= kFirstFund ? kHighestFundFigure : kHighestPrice;
}
// The market level moves by a share of itself each year; long wild games keep it below a
// million (soak seeds 395-1400), far below this.
constexpr double kHighestMarketLevel = 1e30;

// A refusal inside the reader; caught in readSave and turned into its one line.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string at(const std::string& name, long i) {
  return name + "[" + std::to_string(i) + "]";
}

// Every field of the state, by name, for the writer and the reader alike.
template <typename State, typename Visit>
void visitFields(State& s, Visit&& visit) {
  visit("playerCount", s.playerCount);
  visit("year", s.year);
  visit("gameYears", s.gameYears);
  visit("redrawFlag", s.redrawFlag);
  visit("wildness", s.wildness);
  visit("salary", s.salary);
  visit("computerWorkingLevel", s.computerWorkingLevel);
  visit("stockName", s.stockName);
  visit("volatilityWord", s.volatilityWord);
  visit("outlookWord", s.outlookWord);
  visit("stockData", s.stockData);
  visit("interestRate", s.interestRate);
  visit("marketLevel", s.marketLevel);
  visit("fundComponent", s.fundComponent);
  visit("fundScaledPrice", s.fundScaledPrice);
  visit("fundFactor", s.fundFactor);
  visit("playerName", s.playerName);
  visit("cash", s.cash);
  visit("netAssetValue", s.netAssetValue);
  visit("shortCredit", s.shortCredit);
  visit("shortPower", s.shortPower);
  visit("debtCount", s.debtCount);
  visit("suspension", s.suspension);
  visit("computerLevel", s.computerLevel);
  visit("fundCallMark", s.fundCallMark);
  visit("shares", s.shares);
  visit("marginDebt", s.marginDebt);
  visit("averagePrice", s.averagePrice);
  visit("positionShortCredit", s.positionShortCredit);
}

// The fields version 2 added: each player's road.
template <typename State, typename Visit>
void visitRoadFields(State& s, Visit&& visit) {
  visit("netAssetHistory", s.netAssetHistory);
  visit("netAssetHistoryFirstYear", s.netAssetHistoryFirstYear);
}

// The fields version 3 added: each year's dividends.
template <typename State, typename Visit>
void visitDividendFields(State& s, Visit&& visit) {
  visit("dividendHistory", s.dividendHistory);
  visit("dividendHistoryFirstYear", s.dividendHistoryFirstYear);
}

// --- Writing ----------------------------------------------------------------------------------
// Written straight as text: building the document first would cost several times as much, and
// the game saves at every main-screen wait.

void write(std::string& out, std::int16_t x) {
  out += std::to_string(x);
}
void write(std::string& out, double x) {
  // The shortest form that reads back to the same double.  A figure that is not finite, which
  // no sound game holds, is written as null, which the reader refuses.
  if (!std::isfinite(x)) {
    out += "null";
    return;
  }
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  out.append(buffer, result.ptr);
}
void write(std::string& out, float x) {
  write(out, static_cast<double>(x));
}
void write(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte > 0x7E) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}
template <typename T, int First, int Last>
void write(std::string& out, const Table<T, First, Last>& table) {
  out += '[';
  for (long i = First; i <= Last; ++i) {
    if (i != First) out += ',';
    write(out, table[i]);
  }
  out += ']';
}
template <typename T, int First, int Last, int FirstColumn, int LastColumn>
void write(std::string& out, const Matrix<T, First, Last, FirstColumn, LastColumn>& matrix) {
  out += '[';
  for (long i = First; i <= Last; ++i) {
    if (i != First) out += ',';
    out += '[';
    for (long j = FirstColumn; j <= LastColumn; ++j) {
      if (j != FirstColumn) out += ',';
      write(out, matrix(i, j));
    }
    out += ']';
  }
  out += ']';
}

// A figure as the save writes it, to name it in a refusal.
std::string figureText(double x) {
  if (!std::isfinite(x)) return std::isnan(x) ? "not a number" : (x > 0 ? "infinite" : "-infinite");
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, result.ptr);
}
// A figure named in words ("the year") and out of its range, with the figure to six digits, so
// that the whole stays a short line.
std::string beyond(const std::string& words, double x) {
  if (!std::isfinite(x)) return words + " is out of range (" + figureText(x) + ")";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", x);
  return words + " is out of range (" + buffer + ")";
}

// --- Reading: types and lengths ---------------------------------------------------------------

void fromJson(const Json& j, const std::string& name, std::int16_t& x) {
  if (j.is_number_unsigned()) {
    const auto value = j.get<std::uint64_t>();
    if (value > 32767) throw Refusal(beyond(name, static_cast<double>(value)));
    x = static_cast<std::int16_t>(value);
  } else if (j.is_number_integer()) {
    const auto value = j.get<std::int64_t>();
    if (value < -32768 || value > 32767) throw Refusal(beyond(name, static_cast<double>(value)));
    x = static_cast<std::int16_t>(value);
  } else {
    throw Refusal(name + " is not a whole number");
  }
}
double realFromJson(const Json& j, const std::string& name) {
  if (!j.is_number()) throw Refusal(name + " is not a number");
  const auto value = j.get<double>();
  if (!std::isfinite(value)) throw Refusal(name + " is not finite");
  return value;
}
void fromJson(const Json& j, const std::string& name, double& x) {
  x = realFromJson(j, name);
}
void fromJson(const Json& j, const std::string& name, float& x) {
  const double value = realFromJson(j, name);
  x = toSingle(value);
  if (!std::isfinite(x)) throw Refusal(beyond(name, value));
}
void fromJson(const Json& j, const std::string& name, std::string& x) {
  if (!j.is_string()) throw Refusal(name + " is not a text");
  const auto& text = j.get_ref<const std::string&>();
  if (text.size() > kLongestText) throw Refusal(name + " is too long");
  x = text;
}
const Json& arrayOf(const Json& j, const std::string& name, long length) {
  if (!j.is_array()) throw Refusal(name + " is not a list");
  if (static_cast<long>(j.size()) != length) {
    throw Refusal(name + " has " + std::to_string(j.size()) + " entries, not " +
                  std::to_string(length));
  }
  return j;
}
template <typename T, int First, int Last>
void fromJson(const Json& j, const std::string& name, Table<T, First, Last>& table) {
  const Json& array = arrayOf(j, name, Last - First + 1);
  for (long i = First; i <= Last; ++i) {
    fromJson(array[static_cast<std::size_t>(i - First)], at(name, i), table[i]);
  }
}
template <typename T, int First, int Last, int FirstColumn, int LastColumn>
void fromJson(const Json& j, const std::string& name,
              Matrix<T, First, Last, FirstColumn, LastColumn>& matrix) {
  const Json& rows = arrayOf(j, name, Last - First + 1);
  for (long i = First; i <= Last; ++i) {
    const std::string rowName = at(name, i);
    const Json& row =
        arrayOf(rows[static_cast<std::size_t>(i - First)], rowName, LastColumn - FirstColumn + 1);
    for (long k = FirstColumn; k <= LastColumn; ++k) {
      fromJson(row[static_cast<std::size_t>(k - FirstColumn)], at(rowName, k), matrix(i, k));
    }
  }
}

const Json& member(const Json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end()) throw Refusal(std::string("no ") + name);
  return *found;
}

// "line 1, column 5001": where the reader stopped, the byte counted from 1.
std::string placeOf(std::string_view text, std::size_t byte) {
  const std::size_t at = std::min(byte == 0 ? 0 : byte - 1, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

// A name from the file for a refusal: plain characters only, and short.
std::string screenSafe(const std::string& text) {
  std::string safe;
  for (const char c : text.substr(0, 24)) safe += c >= 32 && c <= 126 ? c : '?';
  return safe;
}

// --- The figures a save may hold ---------------------------------------------------------------
// One function for the reader and the writer: a state the reader would refuse is never written.

std::string outOfRange(const std::string& field, double x) {
  return field + " is out of range (" + figureText(x) + ")";
}
// A single-precision figure in its own shortest form.
std::string outOfRange(const std::string& field, float x) {
  if (!std::isfinite(x)) return outOfRange(field, static_cast<double>(x));
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return field + " is out of range (" + std::string(buffer, result.ptr) + ")";
}

// Every real figure finite and every text short, field by field: the first that is not.
std::string realProblem(const std::string& name, double x) {
  return std::isfinite(x) ? "" : name + " is not finite (" + figureText(x) + ")";
}
std::string realProblem(const std::string& name, float x) {
  return realProblem(name, static_cast<double>(x));
}
std::string realProblem(const std::string&, std::int16_t) {
  return "";
}
std::string realProblem(const std::string& name, const std::string& text) {
  return text.size() > kLongestText ? name + " is too long" : "";
}
// The same tests without a word: the name of an element is made only for one that fails (every
// save is checked, and the tables hold thousands of figures).
bool sound(double x) {
  return std::isfinite(x);
}
bool sound(float x) {
  return std::isfinite(x);
}
bool sound(std::int16_t) {
  return true;
}
bool sound(const std::string& text) {
  return text.size() <= kLongestText;
}
template <typename T, int First, int Last>
std::string realProblem(const std::string& name, const Table<T, First, Last>& table) {
  for (long i = First; i <= Last; ++i) {
    if (!sound(table[i])) return realProblem(at(name, i), table[i]);
  }
  return "";
}
template <typename T, int First, int Last, int FirstColumn, int LastColumn>
std::string realProblem(const std::string& name,
                        const Matrix<T, First, Last, FirstColumn, LastColumn>& matrix) {
  for (long i = First; i <= Last; ++i) {
    for (long j = FirstColumn; j <= LastColumn; ++j) {
      if (!sound(matrix(i, j))) return realProblem(at(at(name, i), j), matrix(i, j));
    }
  }
  return "";
}

// The stock names and rating words are this version's own.
std::string wordsProblem(const GameState& s) {
  static const GameState builtIn = [] {
    GameState table;
    setup::loadStockTable(table);
    return table;
  }();
  for (int stock = 1; stock <= kStockCount; ++stock) {
    if (s.stockName[stock] != builtIn.stockName[stock]) {
      return "the stock names are not this version's";
    }
  }
  for (int i = 1; i <= 9; ++i) {
    if (s.volatilityWord[i] != builtIn.volatilityWord[i]) {
      return "the rating words are not this version's";
    }
  }
  for (int i = 1; i <= 10; ++i) {
    if (s.outlookWord[i] != builtIn.outlookWord[i])
      return "the rating words are not this version's";
  }
  return "";
}

// --- Reading: the figures ---------------------------------------------------------------------

bool whole(double x) {
  return std::floor(x) == x;
}
bool within(double x, double low, double high) {
  return x >= low && x <= high;
}
bool plainName(const std::string& name) {
  return name.size() <= kLongestName &&
         std::all_of(name.begin(), name.end(), [](char c) { return c >= 32 && c <= 126; });
}

// The rule a player in the game breaks, or empty.
std::string playerProblem(const GameState& s, int p) {
  const std::string who = "player " + std::to_string(p) + "'s ";
  if (!plainName(s.playerName[p])) return who + "name is not 13 plain characters";
  if (!whole(s.debtCount[p]) || !within(s.debtCount[p], 0, kLastYear)) {
    return beyond(who + "debt count", s.debtCount[p]);
  }
  if (!whole(s.suspension[p]) || !within(s.suspension[p], 0, kLifeBan)) {
    return beyond(who + "suspension", s.suspension[p]);
  }
  if (s.fundCallMark[p] != 0 && s.fundCallMark[p] != kFundCallMarked) {
    return beyond(who + "fund call mark", s.fundCallMark[p]);
  }
  if (s.computerLevel[p] != 0) {
    if (p != s.playerCount) return who + "computer level: not the last player";
    if (!setup::isComputerName(s.playerName[p])) return who + "name is not a computer's";
  }
  double creditSum = 0;
  for (int stock = 1; stock <= kStockCount; ++stock) {
    const double shares = s.shares(stock, p);
    if (!whole(shares)) {
      return who + "shares of stock " + std::to_string(stock) + " are not whole";
    }
    if (shares == 0 && s.marginDebt(stock, p) != 0) {
      return who + "margin debt on stock " + std::to_string(stock) + " without shares";
    }
    const std::string position = "(" + std::to_string(stock) + "," + std::to_string(p) + ")";
    if (!(s.marginDebt(stock, p) >= 0)) {
      return outOfRange("marginDebt" + position, s.marginDebt(stock, p));
    }
    if (!within(s.averagePrice(stock, p), 0, highestPriceOf(stock))) {
      return outOfRange("averagePrice" + position, s.averagePrice(stock, p));
    }
    const double credit = s.positionShortCredit(stock, p);
    if (!(credit >= 0)) return outOfRange("positionShortCredit" + position, credit);
    if (credit != 0 && shares >= 0) {
      return who + "short credit on stock " + std::to_string(stock) + " without a short position";
    }
    // A short sale books half its proceeds as credit: none only when sold at a price of 0.
    if (shares < 0 && credit == 0 && s.averagePrice(stock, p) != 0) {
      return who + "short position in stock " + std::to_string(stock) + " without short credit";
    }
    creditSum += credit;
  }
  // The books balance to the rounding of their doubles; a save within a millionth of the credit
  // is taken as well, as it always was.
  const double credit = s.shortCredit[p];
  const bool withinAMillionth =
      std::fabs(credit - creditSum) <= 1e-6 * std::max(1.0, std::fabs(credit));
  if (!withinAMillionth && !shortCreditBalances(s, p)) {
    return who + "short credit is not its positions' sum";
  }
  // Holdings so large that their value is no longer a figure: the first screen could not show
  // the player's assets.
  const PlayerAssets assets = valueAssets(s, p);
  if (!std::isfinite(assets.netAssets) || !std::isfinite(assets.shortPower)) {
    return who + "holdings are too large to value";
  }
  return "";
}

// A player number beyond the game holds nothing.
bool emptyPlayer(const GameState& s, int p) {
  if (!s.playerName[p].empty()) return false;
  for (double figure : {s.cash[p], s.netAssetValue[p], s.shortCredit[p], s.shortPower[p],
                        s.debtCount[p], s.suspension[p], s.computerLevel[p], s.fundCallMark[p]}) {
    if (figure != 0) return false;
  }
  for (int stock = 1; stock <= kStockCount; ++stock) {
    if (s.shares(stock, p) != 0 || s.marginDebt(stock, p) != 0 || s.averagePrice(stock, p) != 0 ||
        s.positionShortCredit(stock, p) != 0) {
      return false;
    }
  }
  return true;
}

// The road runs from its first year to this one, for the players in the game; nothing is
// recorded anywhere else.
std::string roadProblem(const GameState& s) {
  if (!within(s.netAssetHistoryFirstYear, 1, s.year))
    return beyond("the road's first year", s.netAssetHistoryFirstYear);
  for (int year = 1; year <= kLastYear; ++year) {
    const bool recorded = year >= s.netAssetHistoryFirstYear && year <= s.year;
    for (int p = 1; p <= kMaxPlayers; ++p) {
      if ((!recorded || p > s.playerCount) && s.netAssetHistory(year, p) != 0) {
        return "the road has a value outside the years played";
      }
    }
  }
  return "";
}

// The dividends run from their first year to this one, each within a dividend's own range;
// nothing is recorded anywhere else.
std::string dividendRecordProblem(const GameState& s) {
  if (!within(s.dividendHistoryFirstYear, 1, s.year)) {
    return beyond("the dividends' first year", s.dividendHistoryFirstYear);
  }
  for (int year = 1; year <= kLastYear; ++year) {
    const bool recorded = year >= s.dividendHistoryFirstYear && year <= s.year;
    for (int stock = 1; stock <= kStockCount; ++stock) {
      const double dividend = s.dividendHistory(year, stock);
      if (!recorded && dividend != 0) return "a dividend is recorded outside the years played";
      if (!within(dividend, 0, stock >= kFirstFund ? kHighestFundFigure : kHighestDividend)) {
        return outOfRange(
            "dividendHistory(" + std::to_string(year) + "," + std::to_string(stock) + ")",
            dividend);
      }
    }
  }
  return "";
}

}  // namespace

std::string writeSave(const GameState& state, std::uint32_t randomState) {
  std::string out;
  out.reserve(32 * 1024);
  out += "{\"format\":";
  write(out, std::string(kFormatName));
  out += ",\"version\":" + std::to_string(kFormatVersion);
  out += ",\"random\":" + std::to_string(randomState & 0xFFFFFFu);
  out += ",\"state\":{";
  bool first = true;
  const auto writeField = [&](const char* name, const auto& field) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += name;
    out += "\":";
    write(out, field);
  };
  visitFields(state, writeField);
  visitRoadFields(state, writeField);
  visitDividendFields(state, writeField);
  out += "}}\n";
  return out;
}

bool nestedDeeperThan(std::string_view text, int deepest) {
  int depth = 0;
  bool inText = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inText) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inText = false;
      }
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

std::string stateProblem(const GameState& s, Kind kind) {
  std::string finite;
  const auto checkReal = [&](const char* name, const auto& field) {
    if (finite.empty()) finite = realProblem(name, field);
  };
  visitFields(s, checkReal);
  visitRoadFields(s, checkReal);
  visitDividendFields(s, checkReal);
  if (!finite.empty()) return finite;
  if (std::string words = wordsProblem(s); !words.empty()) return words;
  if (!within(s.playerCount, 1, kMaxPlayers)) return beyond("the player count", s.playerCount);
  if (!within(s.gameYears, 0, kHighestGameYears)) {
    return beyond("the years of play", s.gameYears);
  }
  // The main screen shows at most the year after the last one of play (year 1 of a game set to
  // 0 years), and never year 61, whose year end would need a 62nd.
  // A finished game's record stands in the year its last year end opened, year 61 after sixty.
  const int lastYear = kind == Kind::Finished ? kLastYear : kHighestGameYears;
  if (!within(s.year, 1, std::min(s.gameYears + 1, lastYear))) {
    return beyond("the year", s.year);
  }
  if (s.redrawFlag != 0 && s.redrawFlag != 9) return beyond("the redraw flag", s.redrawFlag);
  if (s.computerWorkingLevel != 0) return "the computer's turn is under way";
  if (!(s.wildness >= 1)) return beyond("the wildness", s.wildness);
  // The set-up's own test of a salary, and its largest.
  if (!(toSingle(s.salary) > -0.000001f && s.salary <= 10000)) {
    return beyond("the salary", s.salary);
  }

  for (int stock = 1; stock <= kStockCount; ++stock) {
    const std::string which = "stock " + std::to_string(stock) + "'s ";
    const double price = s.price(stock);
    if (!whole(price) || !within(price, 0, highestPriceOf(stock))) {
      return outOfRange(at("price", stock), s.price(stock));
    }
    if (!within(s.volatility(stock), 0, kHighestRating))
      return beyond(which + "volatility", s.volatility(stock));
    if (!within(s.outlook(stock), -kHighestRating, kHighestRating)) {
      return beyond(which + "outlook", s.outlook(stock));
    }
    for (int year = 1; year <= kLastYear; ++year) {
      if (!within(s.priceHistory(stock, year), 0, highestPriceOf(stock))) {
        return outOfRange(
            "priceHistory(" + std::to_string(stock) + "," + std::to_string(year) + ")",
            s.priceHistory(stock, year));
      }
    }
    // A dividend is cut when it yields too much, and never falls below nothing.
    if (!within(s.dividend(stock), 0,
                stock >= kFirstFund ? kHighestFundFigure : kHighestDividend)) {
      return outOfRange(at("dividend", stock), s.dividend(stock));
    }
  }
  for (int year = 1; year <= s.year; ++year) {
    if (!within(s.marketLevel[year], 0, kHighestMarketLevel)) {
      return outOfRange(at("marketLevel", year), s.marketLevel[year]);
    }
  }
  for (int fund = kFirstFund; fund <= kLastFund; ++fund) {
    // A fund's scaled price is five times its own, whole; its factor is never nothing.
    const double scaled = s.fundScaledPrice[fund];
    if (!whole(scaled) || !within(scaled, 0, 5 * kHighestFundFigure)) {
      return outOfRange(at("fundScaledPrice", fund), s.fundScaledPrice[fund]);
    }
    if (!(s.fundFactor[fund] > 0 && s.fundFactor[fund] <= kHighestFundFigure)) {
      return outOfRange(at("fundFactor", fund), s.fundFactor[fund]);
    }
  }
  for (int year = 1; year <= s.year; ++year) {
    // Every year's rate is drawn from 5% to 20%.
    if (!within(s.interestRate[year], 5, 20)) {
      return beyond(at("interestRate", year), s.interestRate[year]);
    }
  }
  for (int fund = kFirstFund; fund <= kLastFund; ++fund) {
    for (int slot = 1; slot <= kFundSlots; ++slot) {
      if (!within(s.fundComponent(slot, fund), 1, kCompanyCount)) {
        return beyond("fundComponent(" + std::to_string(slot) + "," + std::to_string(fund) + ")",
                      s.fundComponent(slot, fund));
      }
    }
  }
  for (int p = 1; p <= s.playerCount; ++p) {
    std::string problem = playerProblem(s, p);
    if (!problem.empty()) return problem;
  }
  for (int p = s.playerCount + 1; p <= kMaxPlayers; ++p) {
    if (!emptyPlayer(s, p)) return "player " + std::to_string(p) + " is not in the game";
  }
  std::string problem = roadProblem(s);
  if (!problem.empty()) return problem;
  return dividendRecordProblem(s);
}

ReadOutcome readSave(std::string_view text, Kind kind) {
  ReadOutcome outcome;
  if (text.size() > kSizeLimit) {
    outcome.problem = "the file is too large";
    return outcome;
  }
  if (nestedDeeperThan(text, kDeepestNesting)) {
    outcome.problem = "not a saved game (nested too deep)";
    return outcome;
  }
  // A NUL byte has no place in a save, not even after the document, where the reader would
  // stop short of it.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    outcome.problem = "a NUL byte (" + placeOf(text, nul + 1) + ")";
    return outcome;
  }
  // A name given twice in one object would let the last one win unseen
  // ("version":2,"version":1): it is refused, naming it.
  std::vector<std::vector<std::string>> names;
  std::string twice;
  const auto watchNames = [&](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) {
      names.emplace_back();
    } else if (event == Json::parse_event_t::object_end && !names.empty()) {
      names.pop_back();
    } else if (event == Json::parse_event_t::key && !names.empty() && parsed.is_string()) {
      const std::string& name = parsed.get_ref<const std::string&>();
      if (twice.empty() &&
          std::find(names.back().begin(), names.back().end(), name) != names.back().end()) {
        twice = name;
      }
      names.back().push_back(name);
    }
    return true;
  };
  Json document;
  try {
    document = Json::parse(text.begin(), text.end(), watchNames);
  } catch (const nlohmann::json::parse_error& error) {
    outcome.problem = "not JSON (" + placeOf(text, error.byte) + ")";
    return outcome;
  } catch (const nlohmann::json::exception&) {
    outcome.problem = "not JSON";
    return outcome;
  }
  if (!twice.empty()) {
    outcome.problem = screenSafe(twice) + " is given twice";
    return outcome;
  }
  try {
    if (!document.is_object()) throw Refusal("not a saved game");
    const Json& format = member(document, "format");
    if (!format.is_string() || format.get_ref<const std::string&>() != kFormatName) {
      throw Refusal("not a saved game of Bourse");
    }
    const Json& version = member(document, "version");
    if (!version.is_number_integer() || version.get<std::int64_t>() < kOldestFormatVersion ||
        version.get<std::int64_t>() > kFormatVersion) {
      throw Refusal("saved by another version of Bourse");
    }
    const bool withRoad = version.get<std::int64_t>() >= 2;
    const bool withDividends = version.get<std::int64_t>() >= 3;

    const Json& random = member(document, "random");
    if (!random.is_number_unsigned() || random.get<std::uint64_t>() > 0xFFFFFFu) {
      throw Refusal("the random state is out of range");
    }

    const Json& fields = member(document, "state");
    if (!fields.is_object()) throw Refusal("state is not an object");
    if (document.size() != 4) throw Refusal("unknown entries in the save");
    auto game = std::make_optional<SavedGame>();
    game->randomState = static_cast<std::uint32_t>(random.get<std::uint64_t>());
    std::size_t count = 0;
    const auto readField = [&](const char* name, auto& field) {
      fromJson(member(fields, name), name, field);
      ++count;
    };
    visitFields(game->state, readField);
    if (withRoad) visitRoadFields(game->state, readField);
    if (withDividends) visitDividendFields(game->state, readField);
    if (fields.size() != count) throw Refusal("unknown entries in the state");
    // An older save has no road, or no dividends of the years before: they start at the year
    // the game goes on from.
    if (!withRoad) recordNetAssets(game->state);
    if (!withDividends) recordDividends(game->state);

    std::string problem = stateProblem(game->state, kind);
    if (!problem.empty()) throw Refusal(problem);
    outcome.game = std::move(game);
  } catch (const Refusal& refusal) {
    outcome.problem = refusal.what();
  } catch (const nlohmann::json::exception&) {
    outcome.problem = "not a saved game (wrong types)";
  }
  return outcome;
}

}  // namespace bourse::play::save
