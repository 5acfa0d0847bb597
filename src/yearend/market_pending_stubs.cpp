// Placeholders until these steps are built; delete this file when the real functions exist.
#include "yearend/market.hpp"

namespace bourse::yearend {
void drawInterestRate(Game&) {}
float drawMarketLevel(Game&) {
  return 0.0f;
}
void showMarketNews(Game&) {}
void showMarketLine(Game&) {}
void moveStockPrices(Game&, float) {}
void moveOneStep(Game&, int, float) {}
void showChangeRow(Game&, int) {}
void showChangeReport(Game&) {}
void splitStocks(Game&) {}
void payFundStockDividends(Game&, int, int) {}
void announceCompanyEvents(Game&) {}
}  // namespace bourse::yearend
