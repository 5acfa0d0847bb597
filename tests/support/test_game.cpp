/*
 * Drives a real Game and Console on a recording terminal with a virtual clock, and answers
 * questions about what was shown. Questions about the present screen read the console's grid;
 * those about the past go through shots() or waits(), which throw unless the constructor was told
 * to keep them. The rest prepares a test: keys given a time, a searched random state, a plain
 * starting game and holdings written straight into the state.
 */
#include "support/test_game.hpp"

#include <cmath>
#include <stdexcept>

namespace bourse::test {

TestGame::TestGame(double startSeconds, Keep keep) : clock(startSeconds), keep_(keep) {
  terminal.keepShots(keep != Keep::Nothing);
  // The console is already built here, since members are constructed in the order they are
  // declared, before this body runs.
  if (keep == Keep::ScreensAndWaits) terminal.watch(console);
}

void TestGame::pressWhenWaiting(std::string_view keys) {
  // All the keys get the same time, so once the first is due the others are due with it.
  for (const std::string& key : parseKeyScript(keys)) terminal.pressAt(kLater, key);
}

void TestGame::pressAtEachWait(std::string_view keys) {
  double at = kLater;
  for (const std::string& key : parseKeyScript(keys)) {
    terminal.pressAt(at, key);
    // Spaces the keys kLater apart: three keys get 1000, 2000 and 3000.
    at += kLater;
  }
}

std::string TestGame::textAt(int row, int column, int length) const {
  return textOf(console.grid(), row, column, length);
}

bool TestGame::screenHas(std::string_view text) const {
  return gridHas(console.grid(), text);
}

std::string TestGame::screenText() const {
  return gridText(console.grid());
}

int TestGame::foregroundAt(int row, int column) const {
  return console.grid().at(row, column).foreground;
}

int TestGame::backgroundAt(int row, int column) const {
  return console.grid().at(row, column).background;
}

// A test that reads past screens of a game that kept none would find nothing and pass for the
// wrong reason, so it fails instead.
const std::vector<RecordingTerminal::Shot>& TestGame::shots() const {
  if (keep_ == Keep::Nothing) {
    throw std::logic_error("this TestGame keeps no screens: build it with Keep::Screens");
  }
  return terminal.shots;
}

const std::vector<TestGame::Wait>& TestGame::waits() const {
  if (keep_ != Keep::ScreensAndWaits) {
    throw std::logic_error("this TestGame keeps no waits: build it with Keep::ScreensAndWaits");
  }
  return terminal.waits;
}

const ScreenGrid& TestGame::shot(std::size_t i) const {
  // at() throws std::out_of_range for a shot that was never presented.
  return shots().at(i).grid;
}

std::optional<std::size_t> TestGame::shown(std::string_view text, std::size_t from) const {
  // Called only for its check; the search itself is done by the terminal.
  shots();
  return terminal.firstShotWith(text, from);
}

std::optional<std::size_t> TestGame::shownAt(int row, int column, std::string_view text,
                                             std::size_t from) const {
  shots();
  return terminal.firstShotWith(row, column, text, from);
}

int TestGame::firstShown(std::string_view text) const {
  const std::optional<std::size_t> first = shown(text);
  return first ? static_cast<int>(*first) : -1;
}

int TestGame::lastShown(std::string_view text) const {
  const auto& all = shots();
  // Compares before it decrements, so the unsigned index never passes below 0: with three shots it
  // visits 2, 1, 0, and with none the body does not run.
  for (std::size_t i = all.size(); i-- > 0;) {
    if (gridHas(all[i].grid, text)) return static_cast<int>(i);
  }
  return -1;
}

std::string TestGame::shownTextAt(int shot, int row, int column, int length) const {
  return textOf(shots().at(static_cast<std::size_t>(shot)).grid, row, column, length);
}

double TestGame::secondsShown(std::size_t i) const {
  shots();
  return terminal.secondsShown(i);
}

std::vector<const TestGame::Wait*> TestGame::pauses() const {
  // The pointers lead into the terminal's own list, so use them before the game makes another
  // wait, which may move the list's elements.
  std::vector<const Wait*> found;
  for (const Wait& wait : waits()) {
    if (wait.kind == WaitKind::Pause) found.push_back(&wait);
  }
  return found;
}

const TestGame::Wait& TestGame::lastRead() const {
  const auto& all = waits();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (it->kind == WaitKind::Read) return *it;
  }
  throw std::logic_error("the game never read a key");
}

const TestGame::Wait& TestGame::pauseOf(double seconds) const {
  for (const Wait* wait : pauses()) {
    // Compares whole microseconds, so 0.5 looks for exactly 500000; rounding absorbs the small
    // error of the multiplication.
    if (wait->timeoutMicros == std::llround(seconds * 1e6)) return *wait;
  }
  throw std::logic_error("no pause of " + std::to_string(seconds) + " seconds");
}

void TestGame::chooseRandomState(const std::function<bool(RandomSource&)>& test) {
  // Tries up to 2^24 states. Each try draws from its own copy, and the console's source is set
  // only when a state passes, so a failed search leaves it as it was.
  for (std::uint32_t state = 0; state < (1u << 24); ++state) {
    RandomSource copy = sourceAt(state);
    if (test(copy)) {
      console.randomSource().setState(state);
      return;
    }
  }
  throw std::logic_error("no random state passes the test");
}

// Takes at most six players, the number of names in kNames. It writes only the fields it names and
// clears nothing, so it expects a fresh game.
void TestGame::setUpSimpleGame(int players) {
  GameState& s = game.state;
  static const char* kNames[] = {"Ann", "Bob", "Cy", "Di", "Ed", "Flo"};
  for (int stock = 1; stock <= kStockCount; ++stock) {
    // The funds get names too, but only companies get prices and ratings below.
    s.stockName[stock] = "Stock " + std::to_string(stock);
    if (stock <= kCompanyCount) {
      s.price(stock) = 50;
      s.dividend(stock) = 1;
      s.volatility(stock) = 5;
      s.outlook(stock) = 5;
      s.priceHistory(stock, 1) = 50;
    }
  }
  // Each fund holds five companies (1-5, 6-10, 11-15), so valuing the funds reads real stocks;
  // the funds' own figures stay 0 until a test values them.
  for (int fund = kFirstFund; fund <= kLastFund; ++fund) {
    for (int slot = 1; slot <= kFundSlots; ++slot) {
      // Fund 39 is one past the first, so its slot 2 holds company 1 * 5 + 2 = 7.
      s.fundComponent(slot, fund) =
          static_cast<std::int16_t>((fund - kFirstFund) * kFundSlots + slot);
    }
  }
  s.playerCount = static_cast<std::int16_t>(players);
  for (int p = 1; p <= players; ++p) {
    s.playerName[p] = kNames[p - 1];
    s.cash[p] = 5000;
    // Equal to the cash, because nobody holds any stock yet.
    s.netAssetValue[p] = 5000;
    s.shortPower[p] = 5000;
  }
  s.year = 1;
  s.gameYears = 10;
  s.wildness = 9;
  s.interestRate[1] = 7;
  s.marketLevel[1] = 1000;
}

void holdLong(GameState& state, int stock, int player, double shares, double averagePrice,
              double marginDebt) {
  // Replaces what the player held in this stock; cash and net asset value are left as they are.
  state.shares(stock, player) = shares;
  state.averagePrice(stock, player) = averagePrice;
  state.marginDebt(stock, player) = marginDebt;
}

void holdShort(GameState& state, int stock, int player, double shares, double averagePrice,
               std::optional<double> shortCredit) {
  // Ten shares sold at 40 bring 400, so the credit is 200 unless one is given.
  const double credit = shortCredit.value_or(shares * averagePrice / 2);
  // A short position is a negative share count; pass shares as a positive number.
  state.shares(stock, player) = -shares;
  state.averagePrice(stock, player) = averagePrice;
  state.positionShortCredit(stock, player) = credit;
  // The position's credit is replaced but the player's total is added to, so call this once for
  // each position.
  state.shortCredit[player] += credit;
}

}  // namespace bourse::test
