// What the 80-column screen must look like at every wait, whatever the game shows: the frames
// whole where the main screen and the reports put them, the key bar on the bottom row under the
// main screen's panels (or under the one frame of a chart page over their whole width), nothing
// written below the panels, and no scroll of the whole screen.
#pragma once

#include <string>
#include <vector>

#include "console/screen_grid.hpp"

namespace bourse::test {

// Every broken rule of the screen's structure, one line each; empty when it is whole.  The
// scroll count is the console's (how often the screen has scrolled up since it was cleared); a
// 40-column screen has no structure to check.
std::vector<std::string> structureFaults(const ScreenGrid& grid, int scrollCount);

// True when the screen is a chart page: one frame over rows 1 to 41 of the whole width.
bool isChartPage(const ScreenGrid& grid);

}  // namespace bourse::test
