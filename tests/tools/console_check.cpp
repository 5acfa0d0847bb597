// console-check: the console on the real terminal, for the end-to-end test and for a person
// trying out a terminal.  Draws a framed box with a coloured line and names every key pressed
// ("key: F5") until q is pressed.  With the argument 40 it draws on the 40x25 screen.
#include <cstdio>
#include <exception>
#include <string>

#include "console/console.hpp"
#include "console/curses/curses_terminal.hpp"
#include "console/system_clock.hpp"

namespace {

using bourse::Console;
namespace keys = bourse::keys;

// Tries the function keys first, then the named keys, then printable characters; whatever is left
// is shown by number.
std::string keyName(const std::string& key) {
  if (const int trap = keys::trapNumberOf(key); trap != 0) {
    std::string name = "F";
    // Trap numbers from 30 up stand for F11 onwards: 30 - 19 = 11 and 31 - 19 = 12.
    name += std::to_string(trap >= 30 ? trap - 19 : trap);
    return name;
  }
  if (key == keys::kEnter) return "Enter";
  if (key == keys::kBackspace) return "Backspace";
  if (key == keys::kEscape) return "Escape";
  if (key == keys::kUp) return "Up";
  if (key == keys::kDown) return "Down";
  if (key == keys::kLeft) return "Left";
  if (key == keys::kRight) return "Right";
  const auto first = static_cast<unsigned char>(key[0]);
  // The range starts at 33, so a space, which would be invisible on the screen, is shown as "code
  // 32".
  if (key.size() == 1 && first >= 33 && first <= 126) return key;
  char code[32];
  // A zero byte followed by a second byte is an extended key, and the second byte is its scan
  // code.
  if (key.size() == 2 && first == 0) {
    std::snprintf(code, sizeof code, "scan %d", static_cast<unsigned char>(key[1]));
  } else {
    std::snprintf(code, sizeof code, "code %d", first);
  }
  return code;
}

// Width and height include the border: top 2 and height 5 fill rows 2 to 6, and a width of 60 has
// 58 line characters between the corners. The width must be at least 2, since width - 2 is
// converted to an unsigned count.
void drawFrame(Console& console, int top, int left, int width, int height) {
  console.setColor(15, 0);
  console.locate(top, left);
  console.printText(std::string(1, bourse::kBoxTopLeft) +
                    std::string(static_cast<std::size_t>(width - 2), bourse::kBoxHorizontal) +
                    std::string(1, bourse::kBoxTopRight));
  for (int row = top + 1; row < top + height - 1; ++row) {
    console.locate(row, left);
    console.printText(std::string(1, bourse::kBoxVertical));
    console.locate(row, left + width - 1);
    console.printText(std::string(1, bourse::kBoxVertical));
  }
  console.locate(top + height - 1, left);
  console.printText(std::string(1, bourse::kBoxBottomLeft) +
                    std::string(static_cast<std::size_t>(width - 2), bourse::kBoxHorizontal) +
                    std::string(1, bourse::kBoxBottomRight));
}

void run(bool narrow) {
  bourse::SystemClock clock;
  bourse::CursesTerminal terminal;
  Console console(terminal, clock);
  console.setColor(7, 0);
  console.setTextMode(narrow ? 40 : 80, narrow ? 25 : 43);
  const int width = narrow ? 36 : 60;
  drawFrame(console, 2, 3, width, 5);
  console.locate(4, 5);
  console.setColor(14, 1);
  console.printText(narrow ? "Console check 40" : "Bourse console check: yellow on blue");
  // Colour 20 is red, 4, plus 16 for blinking.
  console.setColor(20, 0);
  console.locate(8, 3);
  console.printText("blinking red");
  console.setColor(7, 0);
  console.locate(10, 3);
  console.printText("Press keys; q quits.");
  for (;;) {
    const std::string key = console.waitKey();
    if (key == "q") break;
    console.locate(12, 3);
    console.setColor(10, 0);
    // The trailing blanks wipe out what a longer name left behind: "a" after "Backspace" has eight
    // old characters to cover.
    console.printText("key: " + keyName(key) + "            ");
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Any other argument, or none, gives the 80x43 screen.
    run(argc > 1 && std::string(argv[1]) == "40");
  } catch (const std::exception& error) {
    // The terminal object inside run has been destroyed by the time the exception arrives here, so
    // the message is written after it is gone.
    std::fprintf(stderr, "console-check: %s\n", error.what());
    return 1;
  }
  return 0;
}
