// The top of the game: the start-up, the function keys and the main loop that runs them.  Every
// action room is reached from here; nothing below includes this room.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "game.hpp"
#include "play/saved_games.hpp"

namespace bourse::play {

// Seeds the random source from the time of day and runs the start-up to the main loop.  With a
// save folder the game is saved as it goes, and a game waiting there is offered first; without
// one nothing is read or written.
[[noreturn]] void startUp(Game& game, const SaveOptions& saves = {});
// The same with a chosen seed instead of the time of day (the test-only seeded game).
[[noreturn]] void startUpWithSeed(Game& game, double seed, const SaveOptions& saves = {});

// One key of the main screen, bound to what it does: a row of the game's one key table, which
// the key bar, the main loop and the help all read.
struct ActionKey {
  int key;  // trap number: 1 to 10 are F1 to F10
  // Its word on the key bar, or empty for a key the bar does not show.
  std::string_view label;
  // What the key does; an empty action only causes the redraw.
  std::function<void(Game&)> action;
  // True for all but F8: while the action runs, every such key and F12 are plain keys, so no
  // second action can start on top of it.  False for F8, which stays armed everywhere.
  bool holdsActionKeys;
  // A plain key that does the same when the main screen waits for a key (and only then: inside
  // an action it is just a character), or 0.
  char character = 0;
};

// The game's keys: F1 to F8 in the order of the key bar, then the help on F9 and "?".
std::span<const ActionKey> actionKeys();
// The key bar's words, in their order on row 43.
std::span<const std::string_view> keyBarLabels();
// F9 and "?": the help pages over the whole screen until Esc or q, then the screen as it was.
// Does nothing on the 40-column screen (the quit question F8 shows over the main screen).
void showHelp(Game& game);

// Binds the function keys of the table to their handlers and switches their traps on.
void armActionKeys(Game& game);
// The same for another key table (the game uses actionKeys()); the table is copied.
void armActionKeys(Game& game, std::span<const ActionKey> table);
// Draws the main screen, the key bar from the table and the help hint, and waits for keys,
// forever; the program leaves it only by ProgramExit.  A plain key of the table runs its action
// as its function key would; any other key only redraws.  atEachWait, when given, runs each time
// the main screen has been drawn, before the wait.
[[noreturn]] void mainLoop(Game& game, const std::function<void(Game&)>& atEachWait = {},
                           std::span<const ActionKey> table = actionKeys());

}  // namespace bourse::play
