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

// Every figure on the screen that cannot be read, one line each: the "%" a picture writes before
// a figure too wide for it, a figure run into a word ("1163to") or into the next figure (digit
// groups of a comma figure that are not three long, a second point, a sign or "$" straight after
// a digit), a figure straight against a frame's side, and in the listings with fixed columns
// (the portfolio's positions, the price history's years) a figure running past its column or
// not ending where its right-aligned column ends, on the 80-column screen.  What a player typed
// after a question's "? " and the texts in `names` (the players' names, which may hold digits) are
// left out.
std::vector<std::string> figureFaults(const ScreenGrid& grid,
                                      const std::vector<std::string>& names);

// The same check over a game's screens one after another, looking again only at the rows that
// changed since the last screen (the soak shows tens of thousands of screens a game).
class FigureWatch {
 public:
  std::vector<std::string> faults(const ScreenGrid& grid, const std::vector<std::string>& names);

 private:
  std::vector<std::string> rows_;
  std::vector<std::string> names_;
  const void* listing_ = nullptr;  // the listing the last screen showed, if any
  bool framed_ = true;             // whether the last screen's frames were the panels'
};

// True when the screen is a chart page: one frame over rows 1 to 41 of the whole width.
bool isChartPage(const ScreenGrid& grid);

}  // namespace bourse::test
