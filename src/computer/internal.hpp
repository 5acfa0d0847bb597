// Internal to the computer room: the working values of one computer turn and the pieces its
// strategies share (the trades, booked through the ledger, and their messages; the "Still
// thinking...." line and the cursor walk of the searches).  No other room includes this; the
// room's table of contents is computer/computer.hpp.
#pragma once

#include <cstdint>
#include <functional>

#include "game.hpp"

namespace bourse::computer {

enum class PurchaseMode { Cash, Margin };

// What the examination of one stock in a search pass leads to.
enum class Examination {
  EndTest,    // failed the thresholds, or traded and the pass goes on
  TooDear,    // passed the thresholds but cannot be traded: straight on to the next step
  EndSearch,  // traded, and the search stops here
};

struct ComputerTurn {
  explicit ComputerTurn(Game& g);

  Game& game;
  GameState& state;
  int player;  // the computer player, always the last player
  // Below 0 until the first trade; then the colour of the last "Still thinking...." line.
  int thinkingColour = -1;
  // Level 2 searches for a good yield until the monotonic clock reaches this.
  std::int64_t deadlineMicros = 0;
  // The cursor walk of the searches: the stock in hand and the steps of the current pass.
  int scanCursor = 1;
  int stepCount = 0;

  int level() const { return state.computerWorkingLevel; }
  // floorOf(r × 40 + 1): one draw.
  int randomStock();

  // A purchase may go ahead with k shares: at least one round lot, and not a stock held short
  // (buying it would book the short shares as bought ones).
  bool canBuy(int stock, double k) const;
  // A short sale of |k| shares may go ahead: at least one round lot, and not a stock held long.
  bool canShort(int stock, double k) const;

  // Buys k shares of the stock (doubled on margin when the mode and the rate allow it), books
  // the cash and debt, and shows the trade.
  void purchase(int stock, double k, PurchaseMode mode = PurchaseMode::Cash);
  // Sells |k| shares short (k negative), books the credit and the short power, shows the trade.
  void shortSale(int stock, double k);
  // "Still thinking...." in the next colour, once the turn has traded.
  void showThinkingLine();

  // A new search: the cursor on a random stock, the step count at 0.
  void startSearch();
  // One pass of the cursor walk for one combination of thresholds.  `examine` is called for
  // each stock priced 1 or more.  Returns true when an examination ended the search.
  bool runPass(const std::function<Examination(int stock)>& examine);
};

// The four strategies.
void playGuesser(ComputerTurn& turn);       // levels 1 and 2
void runOutlookSearch(ComputerTurn& turn);  // level 3
void runQualitySearch(ComputerTurn& turn);  // level 4, and the last stage of levels 5 and 6
void playWizard(ComputerTurn& turn);        // levels 5 and 6

// The most round lots of the stock the player's cash pays for.
double affordableShares(const GameState& state, int player, int stock);

}  // namespace bourse::computer
