// The saved game's file: one JSON document holding the whole game state, the random source's
// state and the format's name and version.  Reading it trusts nothing: a file that was cut
// short, edited by hand, written by another version or made to do harm is refused with one
// short line that says why, and never reaches the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "state/game_state.hpp"

namespace bourse::play::save {

inline constexpr std::string_view kFormatName = "bourse saved game";
// Version 2 adds each player's road (netAssetHistory and netAssetHistoryFirstYear).  A version 1
// save still loads: its road starts at the year it was saved in.  Version 3 adds each year's
// dividends (dividendHistory and dividendHistoryFirstYear); in an older save they start, in the
// same way, at the year it was saved in.
inline constexpr int kFormatVersion = 3;
inline constexpr int kOldestFormatVersion = 1;
// A save is about 100 kB; anything over this is refused before it is read.
inline constexpr std::size_t kSizeLimit = 4 * 1024 * 1024;

// Everything the main screen needs to go on exactly where the game was saved.  The function
// keys are not part of it: they are armed as at every main screen.
struct SavedGame {
  GameState state;
  std::uint32_t randomState = 0;  // the random source's 24 bits
};

// The save as one line of JSON.
std::string writeSave(const GameState& state, std::uint32_t randomState);

struct ReadOutcome {
  std::optional<SavedGame> game;  // empty when the file was refused
  std::string problem;            // why it was refused: one short line, plain ASCII
};
// Reads a save and checks every field's type, every table's length and every value's range.
// A game waiting at its main screen, or the record of a finished game (play/records/), which
// may stand in year 61.
enum class Kind { Waiting, Finished };
ReadOutcome readSave(std::string_view text, Kind kind = Kind::Waiting);

// The checks of the figures alone, on a state whose fields have been read: the first rule a
// figure breaks (naming the field and, where it helps, its value), or empty when every figure is
// one a game can hold at the main screen (or, for a finished game's record, at its end).  The
// reader refuses what it finds here, and the game never writes a save it finds here.
std::string stateProblem(const GameState& state, Kind kind = Kind::Waiting);

// Whether a JSON text nests its brackets (outside its texts) deeper than `deepest`: counted
// before parsing, so that a file nested a million deep is refused without being built.
bool nestedDeeperThan(std::string_view text, int deepest);

}  // namespace bourse::play::save
