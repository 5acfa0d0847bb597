// Placeholders until the room is built; delete this file when the real functions exist.
#include "trading/trading.hpp"

namespace bourse::trading {
void openPosition(Game&) {}
void closePosition(Game&) {}
void payOffMargin(Game&) {}
void showPortfolio(Game&) {}
void showPriceHistory(Game&) {}
bool isAutomaticPlayer(const Game&, int) { return false; }
void refuseAutomaticPlayer(Game&) {}
void roundLotWarning(Game&) {}
}  // namespace bourse::trading
