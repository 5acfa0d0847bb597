// The year end: everything that happens between two years, in the order runYearEnd takes it, then
// the end of the game and quitting, and the funds' figures that the new game's set-up also needs.
//
// Every step works on the whole game.  "A draw" is one call of the console's random source; a
// step that names no draws makes none.  Prices, dividends, ratings and the market level are
// singles, money and share counts doubles (see GameState).  The pieces the steps share among
// themselves and with their tests are in yearend/internal.hpp, which no other room includes.
#pragma once

#include "game.hpp"

namespace bourse::yearend {

// Below this cash after the settlement's calls a player has committed an offence.
inline constexpr double kOffenceLimit = -200;
// A holding bought on margin is called when its price falls below this share of what was paid,
// unless the call would come to less than kSmallestLongCall.
inline constexpr double kLongCallPriceShare = 0.75;
inline constexpr double kSmallestLongCall = 50;
// A short position is called when the shares borrowed are worth more than this many times its
// short credit.
inline constexpr double kShortCallCreditTimes = 3;
// Interest on cash (and on a debt in cash) is two thirds of last year's rate, as the bank's
// single-precision factor.
inline constexpr float kCashInterestShare = 0.666667f;

// F5, once the automatic players have traded, with F1 to F7 switched off (F8 stays armed and
// may interrupt any wait; when the players go on, the year end carries on where it was).
// Requires a game set up and year below kLastYear.  Advances year by one, so that every step
// below works on the new year and year - 1 is the year just played, then runs the steps in this
// order, with the computer player's closing rules (computer::computerClosePositions) between the
// payments and the settlement.  Then clears the message window, writes "Press any Key." in 4 on
// 0 at row 22, column 57 and takes one key; sets redrawFlag to 9, blanks the left panel and
// checks the end of the game.  Returns with the screen left for the main loop to redraw; throws
// ProgramExit when the players end the game at its last year.
void runYearEnd(Game& game);

// --- 1. Interest rate, market level and news ---

// Sets interestRate[year] to 5 to 20, drawn again and again (one draw each) until it lies
// within 8 points of last year's rate.  Draws nothing on the screen.
void drawInterestRate(Game& game);

// Requires this year's rate.  Two draws: the size of the market change (1 to 30) and its
// direction (up with probability 0.68); then 2 points more for every point the rate fell and 2
// fewer for every point it rose.  Sets marketLevel[year] to floorOf(last year's level x (1 +
// change / 100)) and returns the change, which moveStockPrices needs; the news below moves only
// the level, not the change.  Draws nothing on the screen.
float drawMarketLevel(Game& game);

// The news screen in the message window: the heading " Year N News ", a commentary on the rates
// in 1 chance in about 2 (one draw), the market line, then none, one or two different news items
// (one draw for the count, one or more for each item, one for its size and, for items 2, 12 and
// 13, one for its sign), each followed by the market line, with pauses of 1.5 seconds.  Changes
// only marketLevel[year].  Leaves the news in the message window.
void showMarketNews(Game& game);

// --- 2. Company events ---

// Lays the history frame over the left panel and announces one to six company events from row
// 2: a draw for their number, then for each a draw for its kind (1 to 16) and one for its
// company (1 to 37), the event's own draws, and 2 seconds; 16 seconds after the last.  Changes
// price, dividend, volatility and outlook of companies 1 to 37 only; a price may leave at 0 or
// below.  Leaves redrawFlag at 0 and the left panel blanked in 1 on 3.
void announceCompanyEvents(Game& game);

// --- 3. Price moves ---

// Requires the market change of drawMarketLevel and the funds composed.  The change report over
// the left panel: every company at least as volatile as the pass's level takes one step (three
// draws) in each pass, the passes set by the highest volatility, and shows its row for 0.15
// seconds; after each pass the funds are valued, the whole report redrawn, netAssetValue and
// shortPower worked out again and the assets box drawn.  A step lifts a price below 1 to 1 and
// leaves it between 0 and a billion.  Then the funds are recomposed at the prices reached
// (fundScaledPrice, fundComponent, fundFactor), every stock priced at 0 or below loses its
// dividend, and priceHistory(s, year) records all 40 prices.  Leaves the report on the left
// panel after 15 seconds.
void moveStockPrices(Game& game, float marketChange);

// --- 4. Splits ---

// Companies 1 to 37 in order, each tested with two draws for a two-for-one split (a higher price
// makes a split likelier) and tested again after every split.  A split halves price (a half
// rounded up), dividend (to the cent) and priceHistory up to this year, doubles every player's
// shares and halves their averagePrice, raises the dividend by 5% to 55% after a high test (one
// more draw), and pays the holders of a fund holding the company a stock dividend (cash, the
// fund's averagePrice, fundScaledPrice and fundFactor).  The report frame is laid over the left
// panel at the first split and again when it is nearly full.  The funds are valued at the end;
// 16 seconds when anything split.
void splitStocks(Game& game);

// --- 5. Dividends ---

// Companies 1 to 37 priced above 0, in order (one draw, then two more unless it is cut): a
// dividend high against the price is cut by 6% to 75%, a modest one now and then raised by 5%
// to 54% (a company without one starts at 10 to 59 cents); one more draw for each change, the
// new dividend kept to whole cents.  A change of more than a cent is reported on the report
// frame over the left panel, 2 seconds each; the first and the fifteenth change of the year
// (and a report that would start below row 40) lay the frame afresh.  The funds are valued at
// the end.
void changeDividends(Game& game);

// Each player in turn: interest on cash at two thirds of last year's rate (a debt pays it
// too), each stock's dividend on the shares held (a short position pays it), last year's full
// rate on margin debt, then the salary.  Changes cash, then netAssetValue and shortPower through
// the valuation, and draws the assets box after each player; 2.5 seconds shared among the
// players.  The two heading lines it writes in the message window are wiped at the end.
void payDividendsSalariesInterest(Game& game);

// --- 6. The settlement, the Feds and the court ---

// Requires this year's prices.  "Please wait." in the message window, then in this order: every
// stock at exactly 0 takes its owners' holdings (the margin debt still repaid from cash) and
// pays its short sellers their held credit; each suspension counts down a year; long margin
// calls on every player (cash and marginDebt down by the call), then short margin calls (cash
// down, positionShortCredit and shortCredit up), each followed by the cover or the forced sale
// of coverMarginCall; a player who had a forced sale and is still in debt gets an insufficient
// fund call; a player whose cash is below -200 counts an offence (debtCount) and meets the Feds,
// who may fine, bar and sell out.  Clears every fundCallMark.  The draws are the Feds' and those
// of the forced sales' dialogues.  Each call and loss is an alert over the message window with
// its pause.
void settleAccounts(Game& game);

// --- 7. The end of the game ---

// Returns at once while year <= gameYears.  Otherwise works out the net asset values, shows the
// winner (the highest value, a tie to the lower number) on the 40-column screen until a key,
// then asks for an extension within 60 years: 0 throws ProgramExit; otherwise gameYears becomes
// the years played plus the extension and the 80-column screen comes back with the left panel
// blanked and redrawFlag at 9.  A declined quit over either screen shows that screen again.
void checkEndOfGame(Game& game);

// F8, at any time: "Do you really want to quit?" on the 40-column screen, with F1 to F8 and F12
// held.  "Y" or "y" throws ProgramExit, "N" or "n" returns; every key read sets redrawFlag to 9.
// Over the end-of-game screen it goes back to that screen in its colours; otherwise to the
// 80-column screen with the left panel blanked.  The traps are left as they were.
void confirmQuit(Game& game);

// --- The funds' figures ---

// Chooses the five components (fundComponent) of each fund from the companies priced above 0:
// Fast the most volatile, Safe the least volatile, Income the highest yields, no company twice.
// A slot the choice does not reach keeps its stock; one that never held a stock takes the
// fund's first component, or company 1.  Leaves no slot empty.
void composeFunds(Game& game);

// Requires every fund slot to hold a stock.  Sets price, dividend, volatility and outlook of
// stocks 38 to 40 to the averages of their components, price (to whole dollars) and dividend
// (to the cent below) scaled by fundFactor, which is set to 1 in year 1; records each fund's
// priceHistory for this year.
void valueFunds(Game& game);

}  // namespace bourse::yearend
