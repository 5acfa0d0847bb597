// Level 3, the outlook search: the best outlooks first, spending all the cash it can on each
// stock it meets.
#include "computer/internal.hpp"

namespace bourse::computer {

void runOutlookSearch(ComputerTurn& turn) {
  GameState& state = turn.state;
  const int x = turn.player;
  turn.startSearch();
  for (int floor = 15; floor >= 1; --floor) {
    turn.runPass([&](int s) {
      if (state.outlook(s) < floor) return Examination::EndTest;
      const double k = affordableShares(state, x, s);
      if (!turn.canBuy(s, k)) return Examination::TooDear;
      turn.purchase(s, k);
      return Examination::EndTest;
    });
  }
}

}  // namespace bourse::computer
