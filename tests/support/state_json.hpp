// The whole game state as one JSON object on one line, for the headless runner and for tests
// that compare a game figure by figure.  Every field appears under its own name; tables are
// arrays listed from their first index (stocks from 1, funds from 38, years from 1, players
// from 1, over their whole range, not only the players in the game); holdings and the price
// history are arrays of stocks, each an array of players or of years; fundComponent is an array
// of the five slots, each an array of the funds 38 to 40.  Numbers are written in the shortest
// form that reads back to the same value at the field's own precision (float or double); a value
// that is not a number or infinite, which no sound game holds, is written as the text "NaN",
// "Infinity" or "-Infinity" so that the line stays valid JSON.
#pragma once

#include <string>

#include "state/game_state.hpp"

namespace bourse::test {

std::string stateToJson(const GameState& state);

}  // namespace bourse::test
