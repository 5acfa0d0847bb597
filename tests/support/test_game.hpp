// The game every room's tests play: the recording terminal with the virtual clock, the console
// and the game.  Set the state, type the answers, run an action, then read the screen as it is
// now, or a screen the players were shown earlier.  The rooms' own fixtures (TradingGame,
// YearEndGame, the analyst's Office, the computer's Market, ...) are this game with their own
// starting state.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/scripted_terminal.hpp"
#include "game.hpp"
#include "support/recording_terminal.hpp"

namespace bourse::test {

// What the terminal keeps beyond the screen now: nothing (so a whole game stays light), every
// screen presented, or also every wait the game made with the screen as it had drawn it.
enum class Keep { Nothing, Screens, ScreensAndWaits };

class TestGame {
 public:
  explicit TestGame(double startSeconds = 0.0, Keep keep = Keep::Nothing);
  explicit TestGame(Keep keep) : TestGame(0.0, keep) {}
  TestGame(const TestGame&) = delete;
  TestGame& operator=(const TestGame&) = delete;

  mutable VirtualClock clock;
  RecordingTerminal terminal{clock};
  Console console{terminal, clock};
  Game game{GameState{}, console};
  GameState& state() { return game.state; }
  const GameState& state() const { return game.state; }

  // --- Keys ------------------------------------------------------------------------------
  // Queues answers (see parseKeyScript: "12\n" types 1, 2, Enter; "<F2>" is F2).
  void type(std::string_view keyScript) { terminal.type(keyScript); }
  // Keys pressed only once the game waits with nothing else typed: the screen the game waits on
  // is shown first (keys typed ahead are taken without showing anything).  They arrive after
  // every pause the game makes before it waits for them.
  void pressWhenWaiting(std::string_view keys);
  static constexpr double kLater = 1000;
  // One key for each of the game's next waits, however many keys it reads in between: each comes
  // a while after the one before, so each wait is shown before its key ends it.
  void pressAtEachWait(std::string_view keys);
  // Virtual seconds since the game began.
  double seconds() const { return static_cast<double>(clock.monotonicMicros()) / 1e6; }

  // --- The screen now ----------------------------------------------------------------------
  // The text of a screen row (1-based), box characters in UTF-8, trailing blanks kept.
  std::string row(int row) const { return console.rowText(row); }
  // `length` characters from row, column; plain characters only.
  std::string textAt(int row, int column, int length) const;
  // True when the text appears somewhere on the screen.
  bool screenHas(std::string_view text) const;
  // The whole screen as lines without trailing blanks, for failure messages.
  std::string screenText() const;
  int foregroundAt(int row, int column) const;
  int backgroundAt(int row, int column) const;

  // --- Screens shown earlier (Keep::Screens or more; without them these throw) ---------------
  // Shot i, counted from 0 in the order the screens were presented.
  const ScreenGrid& shot(std::size_t i) const;
  // The first screen shown (from shot `from` on) that holds the text anywhere, or at row,
  // column; or none.
  std::optional<std::size_t> shown(std::string_view text, std::size_t from = 0) const;
  std::optional<std::size_t> shownAt(int row, int column, std::string_view text,
                                     std::size_t from = 0) const;
  bool everShown(std::string_view text) const { return shown(text).has_value(); }
  // The first and the last screen shown that holds the text; -1 when none did.
  int firstShown(std::string_view text) const;
  int lastShown(std::string_view text) const;
  // `length` characters from row, column of shot `shot`; plain characters only.
  std::string shownTextAt(int shot, int row, int column, int length) const;
  // How long the screen of shot i stood before the next one (a pause, or the wait for a key);
  // the last one stands until now.
  double secondsShown(std::size_t i) const;

  // --- Waits (Keep::ScreensAndWaits; without them these throw) -------------------------------
  using Wait = RecordingTerminal::Wait;
  // The pauses the game made, in order; the last wait for a key or a line; the first pause of
  // the given length.
  std::vector<const Wait*> pauses() const;
  const Wait& lastRead() const;
  const Wait& pauseOf(double seconds) const;

  // --- The random source ---------------------------------------------------------------------
  // The random source as it will be at the next draw.
  void setRandomState(std::uint32_t randomState) { console.randomSource().setState(randomState); }
  std::uint32_t randomState() { return console.randomSource().state(); }
  // Sets the random state to the first one (counting up from 0) whose next draws pass the test;
  // the test draws from a copy of the source.
  void chooseRandomState(const std::function<bool(RandomSource&)>& test);

  // A plain two-player game: names "Ann" and "Bob", $5,000 each, year 1, the 40 stock names,
  // every company at price 50 with a dividend of 1, ratings 5, rate 7%, level 1000; the funds
  // made of companies 1-5, 6-10 and 11-15, not yet valued.
  void setUpSimpleGame(int players = 2);

 private:
  const std::vector<RecordingTerminal::Shot>& shots() const;
  const std::vector<Wait>& waits() const;
  Keep keep_;
};

// --- Holdings ------------------------------------------------------------------------------
// Written straight into the books, as a test's starting position: the player holds `shares` of
// the stock long at the average price, `marginDebt` of them bought on margin.
void holdLong(GameState& state, int stock, int player, double shares, double averagePrice,
              double marginDebt = 0);
// The player is short `shares` of the stock, sold at the average price, with the short credit of
// the sale (unless given, half the proceeds, as a short sale books it) added to his short credit.
void holdShort(GameState& state, int stock, int player, double shares, double averagePrice,
               std::optional<double> shortCredit = std::nullopt);

// A random source in the given state.
inline RandomSource sourceAt(std::uint32_t state) {
  RandomSource source;
  source.setState(state);
  return source;
}

}  // namespace bourse::test
