// A game for the year-end tests that keeps every screen the players were shown (one per wait),
// so a test can tell in which order the windows came; and a way to put the random source where
// the next draws come out as a test needs them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/scripted_terminal.hpp"
#include "game.hpp"
#include "support/test_game.hpp"

namespace bourse::test {

class RecordingTerminal : public ScriptedTerminal {
 public:
  using ScriptedTerminal::ScriptedTerminal;
  void present(const ScreenGrid& grid, int cursorRow, int cursorColumn,
               bool cursorVisible) override {
    ScriptedTerminal::present(grid, cursorRow, cursorColumn, cursorVisible);
    shown.push_back(shownScreenText());
    grids.push_back(grid);
  }
  std::vector<std::string> shown;
  std::vector<ScreenGrid> grids;  // the same screens, cell by cell
};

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
    for (std::size_t i = 0; i < terminal.shown.size(); ++i) {
      if (terminal.shown[i].find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }
  bool wasShown(std::string_view text) const { return firstShown(text) >= 0; }
  // The last screen shown that holds the text; -1 when none did.
  int lastShown(std::string_view text) const {
    for (std::size_t i = terminal.shown.size(); i-- > 0;) {
      if (terminal.shown[i].find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }
  // `length` characters from row, column of a screen shown earlier; plain characters only.
  std::string shownTextAt(int shot, int row, int column, int length) const {
    const ScreenGrid& grid = terminal.grids.at(static_cast<std::size_t>(shot));
    std::string text;
    for (int c = column; c < column + length && c <= grid.columns(); ++c) {
      text += static_cast<char>(grid.at(row, c).character);
    }
    return text;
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

// One condition on one draw of the random source.
using DrawTest = std::function<bool(double)>;

// A state of the random source from which the next draws pass the tests, one test per draw in
// order; the search walks the whole 24-bit state space, so it fails only for impossible draws.
inline std::uint32_t stateForDraws(const std::vector<DrawTest>& tests) {
  for (std::uint32_t start = 0; start < (1u << 24); ++start) {
    RandomSource source;
    source.setState(start);
    bool fits = true;
    for (const DrawTest& test : tests) {
      if (!test(source.next())) {
        fits = false;
        break;
      }
    }
    if (fits) return start;
  }
  ADD_FAILURE() << "no state of the random source gives these draws";
  return 0;
}

inline DrawTest below(double limit) {
  return [limit](double r) { return r < limit; };
}
inline DrawTest atLeast(double limit) {
  return [limit](double r) { return r >= limit; };
}
inline DrawTest anyDraw() {
  return [](double) { return true; };
}

}  // namespace bourse::test
