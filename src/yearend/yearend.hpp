// Everything that happens between two years, in its fixed order, and the end of the game.  The
// room is large, so its table of contents is split by subject; this header gathers them.
#pragma once

#include "yearend/driver.hpp"
#include "yearend/end_of_game.hpp"
#include "yearend/funds.hpp"
#include "yearend/market.hpp"
#include "yearend/settlement.hpp"
