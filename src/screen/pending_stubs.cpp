// Placeholders until the room is built; delete this file when the real functions exist.
#include "screen/screen.hpp"

namespace bourse::screen {
void drawMainScreen(Game&) {}
void drawMessageWindow(Game&) {}
void drawAssetsBox(Game&) {}
void updateNetAssets(Game&) {}
void drawKeyBar(Game&) {}
void drawStockTable(Game&) {}
void drawMarketLine(Game&) {}
void drawReportFrame(Game&) {}
void drawHistoryFrame(Game&) {}
void drawAlertWindow(Game&) {}
void armActionKeys(Game&) {}
void mainLoop(Game&) { throw ProgramExit{}; }
}  // namespace bourse::screen
