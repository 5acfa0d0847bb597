// A game for the year-end tests on the recording terminal (every screen the players were shown,
// one per wait), so a test can tell in which order the windows came; and two more conditions on
// the draws a test steers the random source to.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/scripted_terminal.hpp"
#include "game.hpp"
#include "support/recording_terminal.hpp"
#include "support/test_game.hpp"
#include "yearend/steered_draws.hpp"

namespace bourse::test {

struct YearEndGame {
  VirtualClock clock;
  RecordingTerminal terminal{clock};
  Console console{terminal, clock};
  Game game{GameState{}, console};
  GameState& state() { return game.state; }

  // The plain game of TestGame::setUpSimpleGame.
  void setUpSimpleGame(int players) {
    TestGame plain;
    plain.setUpSimpleGame(players);
    game.state = plain.state();
  }
  void type(std::string_view keyScript) { terminal.type(keyScript); }

  // The first screen shown that holds the text, counted from 0; -1 when none did.
  int firstShown(std::string_view text) const {
    const std::optional<std::size_t> shot = terminal.firstShotWith(text);
    return shot ? static_cast<int>(*shot) : -1;
  }
  bool wasShown(std::string_view text) const { return firstShown(text) >= 0; }
  // The last screen shown that holds the text; -1 when none did.
  int lastShown(std::string_view text) const {
    for (std::size_t i = terminal.shots.size(); i-- > 0;) {
      if (gridHas(terminal.shots[i].grid, text)) return static_cast<int>(i);
    }
    return -1;
  }
  // `length` characters from row, column of a screen shown earlier; plain characters only.
  std::string shownTextAt(int shot, int row, int column, int length) const {
    return textOf(terminal.shots.at(static_cast<std::size_t>(shot)).grid, row, column, length);
  }
  bool screenHas(std::string_view text) const {
    for (int r = 1; r <= console.rows(); ++r) {
      if (console.rowText(r).find(text) != std::string::npos) return true;
    }
    return false;
  }
  int foregroundAt(int row, int column) const { return console.grid().at(row, column).foreground; }
  std::string textAt(int row, int column, int length) const {
    std::string text;
    for (int c = column; c < column + length && c <= console.columns(); ++c) {
      text += static_cast<char>(console.grid().at(row, c).character);
    }
    return text;
  }
};

// A draw below the limit, or at least the limit.
inline DrawTest below(double limit) {
  return [limit](float r) { return r < limit; };
}
inline DrawTest atLeast(double limit) {
  return [limit](float r) { return r >= limit; };
}

}  // namespace bourse::test
