/*
 * Maps a cell's colour numbers to attributes by masking bits, with no state kept between calls.
 */
#include "console/curses/monochrome.hpp"

namespace bourse::curses {

namespace {

constexpr int kBlack = 0;
constexpr int kCyan = 3;
constexpr int kRed = 4;
constexpr int kBright = 8;
constexpr int kBlinking = 16;

}  // namespace

MonochromeStyle monochromeStyle(const Cell& cell) {
  // Foreground 28 is 16 + 8 + 4: blinking, bold and underlined.
  const int foreground = cell.foreground & 15;
  const int hue = foreground & 7;
  const int background = cell.background & 7;
  MonochromeStyle style;
  style.reverse = background != kBlack && background != kCyan;
  style.underline = background == kRed || hue == kRed;
  style.bold = (foreground & kBright) != 0 || foreground == kBlack;
  style.blink = (cell.foreground & kBlinking) != 0;
  // The bright bit still counts here, so 12 on 4 stays visible while 4 on 4 is hidden.
  style.hidden = foreground == background;
  return style;
}

}  // namespace bourse::curses
