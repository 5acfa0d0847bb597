#include "console/curses/monochrome.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <tuple>

namespace bourse {
namespace {

using curses::MonochromeStyle;
using curses::monochromeStyle;

MonochromeStyle styleOf(int foreground, int background) {
  return monochromeStyle(
      Cell{'x', static_cast<std::uint8_t>(foreground), static_cast<std::uint8_t>(background)});
}

std::tuple<bool, bool, bool, bool, bool> fields(const MonochromeStyle& s) {
  return {s.reverse, s.bold, s.underline, s.blink, s.hidden};
}

// The screen's own grey on black, and the stock table's paper, stay plain.
TEST(Monochrome, TheScreensOwnColoursArePlain) {
  EXPECT_EQ(styleOf(7, 0), MonochromeStyle{});
  EXPECT_EQ(styleOf(1, 3), MonochromeStyle{});
}

// Blinking is kept, and adds nothing else: the same colour blinking and still differ by it alone.
TEST(Monochrome, BlinkingStaysAndChangesNothingElse) {
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      MonochromeStyle still = styleOf(foreground, background);
      const MonochromeStyle blinking = styleOf(foreground + 16, background);
      EXPECT_FALSE(still.blink);
      EXPECT_TRUE(blinking.blink);
      still.blink = true;
      EXPECT_EQ(still, blinking) << foreground << " on " << background;
    }
  }
}

// Text in its own background's colour cannot be read in colour; without colour it stays unseen
// rather than showing up.  A bright colour on its dark twin can be read, and is not hidden.
TEST(Monochrome, TextInItsBackgroundsColourStaysUnseen) {
  for (int background = 0; background < 8; ++background) {
    EXPECT_TRUE(styleOf(background, background).hidden) << background;
    EXPECT_FALSE(styleOf(background + 8, background).hidden) << background;
    EXPECT_FALSE(styleOf((background + 1) % 8, background).hidden) << background;
  }
}

// The windows' backgrounds fall into three kinds that differ whatever is written on them: the
// paper (black, cyan), the windows (blue, white and the rest) and the alarms (red).
TEST(Monochrome, BackgroundsOfPaperWindowsAndAlarmsDiffer) {
  for (int foreground = 0; foreground < 16; ++foreground) {
    // Red writing is underlined on every background; blue and cyan vanish on their own.
    if ((foreground & 7) == 4 || foreground == 1 || foreground == 3) continue;
    std::set<std::tuple<bool, bool, bool, bool, bool>> kinds;
    for (int background : {3, 1, 4}) kinds.insert(fields(styleOf(foreground, background)));
    EXPECT_EQ(kinds.size(), 3u) << foreground;
  }
}

// On the backgrounds the change report and the dialogues write on (the paper and the blue
// windows), black, red and the plain colours give three different looks (a rise, a fall, no
// change), and so do a bright colour, red and the plain ones (a held row's name, a refusal's red
// beside plain words).
TEST(Monochrome, BlackOrBrightRedAndPlainForegroundsDifferOnThePaperAndTheWindows) {
  for (int background : {1, 3}) {
    for (int emphasis : {0, 15}) {
      std::set<std::tuple<bool, bool, bool, bool, bool>> looks;
      for (int foreground : {emphasis, 4, 7}) looks.insert(fields(styleOf(foreground, background)));
      EXPECT_EQ(looks.size(), 3u) << emphasis << " on " << background;
    }
  }
}

}  // namespace
}  // namespace bourse
