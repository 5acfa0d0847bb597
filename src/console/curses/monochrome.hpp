// How the grid's cells look where the game draws without colour (NO_COLOR, --no-color, or a
// terminal that has none).  The colours carry meanings (held rows, rises and falls, alert
// windows, refusals, the winner), so each colour becomes attributes every terminal has:
//   backgrounds: black and cyan (the main screen's paper) plain; blue, white and the others
//                reverse video; red (alerts, refusals, the assets box, the key bar) reverse and
//                underlined, so that an alert window differs from the message window it covers;
//   foregrounds: the bright ones and black (a rise) bold, red (a fall, a warning) underlined,
//                the rest plain; blinking stays blinking;
//   text in its own background's colour is not seen in colour either, and stays unseen.
#pragma once

#include "console/screen_grid.hpp"

namespace bourse::curses {

struct MonochromeStyle {
  bool reverse = false;
  bool bold = false;
  bool underline = false;
  bool blink = false;
  bool hidden = false;  // drawn as a blank in the cell's attributes
  bool operator==(const MonochromeStyle&) const = default;
};

MonochromeStyle monochromeStyle(const Cell& cell);

}  // namespace bourse::curses
