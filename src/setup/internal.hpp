// Internal to the set-up: what the new-game dialogue and its tests share.  No other room
// includes this; the room's table of contents is setup/setup.hpp.
#pragma once

#include <string_view>

namespace bourse::setup {

// The computer player's name for a draw of 1 to 12.
std::string_view computerNames(int draw);
inline constexpr int kComputerNameCount = 12;

}  // namespace bourse::setup
