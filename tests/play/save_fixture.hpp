// Games for the saved-game tests: played from the start-up through the real dialogues, so that
// their states are ones the game really reaches.
#pragma once

#include <cstdint>
#include <string>

#include "console/scripted_terminal.hpp"
#include "play/play.hpp"
#include "play/save/save_format.hpp"
#include "support/state_json.hpp"
#include "support/test_game.hpp"

namespace bourse::test {

// Two players (Ann and Bob) and the computer at level 3, ten years, wildness 5, a salary of 500.
inline constexpr const char* kSetUpKeys = "2\nAnn\nBob\ny\n3\n10\n5\n500\n";
// Ann buys ten shares of stock 1 for cash.
inline constexpr const char* kPurchaseKeys = "<F2>1\n11\n10\n4";
// One year end, its "Press any Key." answered.
inline constexpr const char* kYearEndKeys = "<F5> ";

// Runs the start-up on the test game with the keys typed, until the keys run out or the game
// ends; true when it ended by ProgramExit (and exit then holds it).
inline bool runFromStartUp(TestGame& test, const std::string& keys,
                           const play::SaveOptions& saves = {}, ProgramExit* exit = nullptr,
                           double seed = 7) {
  test.type(keys);
  try {
    play::startUpWithSeed(test.game, seed, saves);
  } catch (const ScriptExhausted&) {
    return false;
  } catch (const ProgramExit& e) {
    if (exit != nullptr) *exit = e;
    return true;
  }
  return false;
}

// The game above after the purchase and the given number of year ends, at the main screen.
inline play::save::SavedGame playedGame(int yearEnds, double seed = 7) {
  TestGame test;
  std::string keys = std::string(kSetUpKeys) + kPurchaseKeys;
  for (int i = 0; i < yearEnds; ++i) keys += kYearEndKeys;
  runFromStartUp(test, keys, {}, nullptr, seed);
  return {test.state(), test.console.randomSource().state()};
}

inline std::string saveOf(const play::save::SavedGame& game) {
  return play::save::writeSave(game.state, game.randomState);
}

}  // namespace bourse::test
