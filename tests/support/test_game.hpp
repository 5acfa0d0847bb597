// A game on the scripted terminal with the virtual clock, for tests: set the state, type the
// answers, run an action, read the screen.
#pragma once

#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/scripted_terminal.hpp"
#include "game.hpp"

namespace bourse::test {

class TestGame {
 public:
  explicit TestGame(double startSeconds = 0.0);

  VirtualClock clock;
  ScriptedTerminal terminal{clock};
  Console console{terminal, clock};
  Game game{GameState{}, console};
  GameState& state() { return game.state; }

  // Queues answers (see parseKeyScript: "12\n" types 1, 2, Enter; "<F2>" is F2).
  void type(std::string_view keyScript) { terminal.type(keyScript); }

  // The text of a screen row (1-based), box characters in UTF-8, trailing blanks kept.
  std::string row(int row) const { return console.rowText(row); }
  // `length` characters from row, column; plain characters only.
  std::string textAt(int row, int column, int length) const;
  // True when the text appears somewhere on the screen.
  bool screenHas(std::string_view text) const;
  // The whole screen as lines without trailing blanks, for failure messages.
  std::string screenText() const;
  int foregroundAt(int row, int column) const;
  int backgroundAt(int row, int column) const;

  // A plain two-player game: names "Ann" and "Bob", $5,000 each, year 1, the 40 stock names,
  // every company at price 50 with a dividend of 1, ratings 5, rate 7%, level 1000; the funds
  // made of companies 1-5, 6-10 and 11-15, not yet valued.
  void setUpSimpleGame(int players = 2);
};

}  // namespace bourse::test
