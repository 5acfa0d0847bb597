// The state room, below every other: the game's one record (GameState, game_state.hpp) and the
// rules that read it or keep its books without drawing anything or drawing a random number.
//
//   the redraw flag   what redrawFlag means, in named calls
//   the player kinds  the computer player, the fund investors and their funds
//   the valuation     net asset values and short power (valuation.cpp)
//   the ledger        every booking of cash, holdings, margin debt and short credit (ledger.cpp)
//
// Every room includes it through game.hpp.
#pragma once

#include <functional>
#include <vector>

#include "state/game_state.hpp"

namespace bourse {

// --- The redraw flag ---

// Asks for the main screen to be drawn again: set when an action ends and when a quit
// confirmation is declined.
inline void requestRedraw(GameState& state) {
  state.redrawFlag = kRedrawRequested;
}
inline bool redrawRequested(const GameState& state) {
  return state.redrawFlag == kRedrawRequested;
}
// The settlement's forced sale of the given player (1 to 6) is running.
inline void markForcedSale(GameState& state, int player) {
  state.redrawFlag = static_cast<std::int16_t>(player);
}
// Neither a redraw asked for nor a forced sale running.
inline void clearRedrawFlag(GameState& state) {
  state.redrawFlag = 0;
}

// --- The player kinds (player_kinds.cpp) ---

// The computer player: the last player, with a level other than 0 (a negative level typed at
// the set-up counts too).  False for a number outside 1 to 6.
bool isComputerPlayer(const GameState& state, int player);
// The fund a fund investor puts his cash into: 38 for a player named exactly "Fast", 39 for
// "Safe", 40 for "Income"; 0 for every other player (and for a number outside 1 to 6).
int fundOf(const GameState& state, int player);
inline bool isFundInvestor(const GameState& state, int player) {
  return fundOf(state, player) != 0;
}
// A player who trades by himself, whom nobody may open or close positions for: the computer
// player or a fund investor.
inline bool isAutomaticPlayer(const GameState& state, int player) {
  return isComputerPlayer(state, player) || isFundInvestor(state, player);
}

// --- The valuation (valuation.cpp) ---

// Recomputes netAssetValue and shortPower of players 1 to playerCount from their cash, shares,
// margin debt and short credit at today's prices; changes nothing else.  The figures are
// brought up to date wherever the assets box is about to be drawn (and where a rule reads them
// fresh: the portfolio's summary, the winner).
void updateNetAssets(GameState& state);
// True unless the booking would leave one of the player's figures infinite or NaN that was finite
// before it (cash, net assets, short power, short credit, or a holding's shares, average price,
// margin debt or credit), as the assets box would value them after it.  The booking is tried on
// a copy; the state itself is not changed.  Huge accounts come near the end of what a double (and
// the valuation's single-precision sums) can hold: such a trade is refused instead.
bool bookingKeepsFiguresFinite(const GameState& state, int player,
                               const std::function<void(GameState&)>& booking);
// The player's short credit agrees with the sum of his positions' credits, to the rounding of the
// doubles they are kept in: within four units in the last place of the largest figure of the
// account (its cash, net assets, short power and short credit, each holding's credit and its cost
// at the average price), which is as large as the sums the credit went through.  A huge account
// rounds its credit by thousands of dollars and still balances; in an ordinary one the two agree
// to far less than a cent.
bool shortCreditBalances(const GameState& state, int player);

// One player's figures at today's prices, worked out without writing anything: netAssets and
// shortPower exactly as updateNetAssets would store them, and the parts a summary shows (cash,
// the long holdings' value, the short positions' value as a positive amount, the margin debt and
// the short credit, each summed in full precision).
struct PlayerAssets {
  double netAssets = 0;
  double shortPower = 0;
  double cash = 0;
  double longValue = 0;
  double shortValue = 0;
  double marginDebt = 0;
  double shortCredit = 0;
};
PlayerAssets valueAssets(const GameState& state, int player);

// Records every player's net asset value at today's prices (valueAssets, so netAssetValue and
// shortPower are left as they are) as this year's step of the road (netAssetHistory), and starts
// the road at this year when none has been recorded.
void recordNetAssets(GameState& state);
// Records every stock's dividend as this year's (dividendHistory), and starts the record at this
// year when none has been kept.
void recordDividends(GameState& state);

// Players 1 to playerCount from the highest net asset value to the lowest, as the winner is
// chosen: the values compared rounded to single, a tie to the lower number (so the first is the
// winner).  Every player takes part, the computer and the fund investors included.
std::vector<int> rankPlayers(const GameState& state);

// --- The ledger (ledger.cpp) ---
//
// The one writer of the books: cash, shares, average prices, margin debt and short credit change
// only through these bookings.  Each works on the state alone, draws nothing and draws no random
// number; the caller has made every check the rules make (the dialogues their refusals, the
// computer its tests) and values the assets afterwards where the box is drawn.  `price` is always
// the stock's price today.  Where a person's dialogue and an automatic player book the same kind
// of trade with different arithmetic, there are two bookings, and the difference is kept on
// purpose: every figure of every game must come out as it always has.
namespace ledger {

// The average price of a position of `shares` at `averagePrice` after a trade of k shares (k
// negative for a short sale) at `price`; a position the trade brings to 0 shares has none.
double averagedPrice(double averagePrice, double shares, double price, double k);

// A new player's account: `money` in cash, worth as much, with as much short power.
void openAccount(GameState& state, int player, double money);

// A person's purchase for cash of `count` shares (a positive multiple of ten; the stock not held
// short).  The new holding is floorOf(shares + count + 0.1), as the dialogue has always booked
// it; the automatic players add their lots exactly (buyLots).
void buy(GameState& state, int player, int stock, double count);
// The same on margin: half the price from cash, the other half added to the stock's margin debt.
void buyOnMargin(GameState& state, int player, int stock, double count);
// An automatic player's purchase for cash of k shares (k of ten or more, the stock not held
// short): the shares added as they are, the cost from cash.
void buyLots(GameState& state, int player, int stock, double k);
// The computer's margin purchase of k shares in all (the lots it chose, doubled): half of the
// cost from cash, half added to the margin debt.
void buyLotsOnMargin(GameState& state, int player, int stock, double k);

// A short sale of `count` shares (positive; the stock not held long), for a person and the
// computer alike: the short power falls by the value sold, half of the proceeds comes to cash
// and half is held back as the position's short credit (and in the player's total).
void sellShort(GameState& state, int player, int stock, double count);

// A person's sale of `count` of the shares held (0 < count <= shares).  The proceeds come to
// cash; the margin debt of the sold part is repaid from them, the rest of the debt is kept in
// whole dollars and never below 0; selling every share repays the whole debt to the cent.  A
// holding sold to 0 has no average price.
void sell(GameState& state, int player, int stock, double count);
// The computer's sale of its whole holding of the stock; returns the shares sold.  The debt is
// repaid as debt × shares ÷ shares, which can differ from the debt in its last digit: the
// computer's closing has always booked it so.
double sellAll(GameState& state, int player, int stock);

// A person's buy-back of `count` shares of a short position (0 < count <= shares held short):
// the price from cash, and the part of the position's short credit that the bought shares
// free (credit × count ÷ shares short) back to cash.  A position bought back to 0 has no
// average price.
void buyBack(GameState& state, int player, int stock, double count);
// The computer's buy-back of its whole short position in the stock; returns the shares bought.
// The whole short credit of the position comes back to cash as it stands (a person's buy-back
// works out its share, which can differ in the last digit).
double buyBackAll(GameState& state, int player, int stock);

// `amount` of cash paid against the stock's margin debt (F4, and the long margin call that
// brings the debt down to half the holding's value).  May leave the cash below 0.
void payMargin(GameState& state, int player, int stock, double amount);
// The short margin call: `amount` of cash put up as more short credit for the position.
void chargeShortCall(GameState& state, int player, int stock, double amount);

// A company at a price of 0: a holder loses his shares, and a margin loan on them is still
// repaid from cash.
void writeOffBankruptHolding(GameState& state, int player, int stock);
// A company at a price of 0: a short seller keeps the proceeds, his credit for the position
// comes to cash.
void keepShortProceeds(GameState& state, int player, int stock);

// The court's closing of every position of the player at today's prices: holdings sold and
// their debt repaid in full, short positions bought back with their credit; the player's whole
// short credit is set to 0 with his first short position.
void closeAll(GameState& state, int player);

// A fee (the analyst's) or a fine (the court's) taken from cash; may leave the cash below 0.
void chargeFee(GameState& state, int player, double amount);
// The analyst's fee for one request: taken from cash (chargeFee) and at once from the net asset
// value as well, so the figure the listener sees (noteBooked) has fallen with the cash before the
// assets are valued again.
void payRequestFee(GameState& state, int player, double amount);

// A two-for-one split of the stock: the player's holding doubled, its average price halved.
void splitHolding(GameState& state, int player, int stock);
// The stock dividend a holder of the fund receives when its component splits: `share` of the
// component's value per fund share, times the fund's factor, to cash (a holder short of the fund
// pays it), and the fund's average price lowered by the component's price times the share.
void payFundStockDividend(GameState& state, int player, int fund, int component, float share);
// The year's income of the player: interest on cash (or the cost of a debt) at
// `cashInterestShare` of last year's rate, the dividends of every position (a short one pays
// them), the full rate on every margin debt, then the salary when there is one.
void payYearIncome(GameState& state, int player, double lastRate, float cashInterestShare);

}  // namespace ledger

}  // namespace bourse
