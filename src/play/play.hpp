// The top of the game: the start-up, the function keys and the main loop that runs them.  Every
// action room is reached from here; nothing below includes this room.
#pragma once

#include <functional>
#include <span>

#include "game.hpp"
#include "play/saved_games.hpp"

namespace bourse::play {

// Seeds the random source from the time of day and runs the start-up to the main loop.  With a
// save folder the game is saved as it goes, and a game waiting there is offered first; without
// one nothing is read or written.
[[noreturn]] void startUp(Game& game, const SaveOptions& saves = {});
// The same with a chosen seed instead of the time of day (the test-only seeded game).
[[noreturn]] void startUpWithSeed(Game& game, double seed, const SaveOptions& saves = {});

// One function key of the main screen, bound to what it does.  The key bar's words for the
// same keys are drawn by the screen room (screen::keyBar()), in the same order.
struct ActionKey {
  int key;  // trap number: 1 to 8 are F1 to F8
  // What the key does; an empty action only causes the redraw.
  std::function<void(Game&)> action;
  // True for F1 to F7: while the action runs, every such key and F12 are plain keys, so no
  // second action can start on top of it.  False for F8, which stays armed everywhere.
  bool holdsActionKeys;
};

// The game's keys F1 to F8, in the order of the key bar.
std::span<const ActionKey> actionKeys();

// Binds F1 to F8 to their handlers and switches their traps on.
void armActionKeys(Game& game);
// The same for another key table (the game uses actionKeys()); the table is copied.
void armActionKeys(Game& game, std::span<const ActionKey> table);
// Draws the main screen and waits for keys, forever; the program leaves it only by ProgramExit.
// atEachWait, when given, runs each time the main screen has been drawn, before the wait.
[[noreturn]] void mainLoop(Game& game, const std::function<void(Game&)>& atEachWait = {});

}  // namespace bourse::play
