// Level 4, and the last stage of levels 5 and 6, the quality search: the best outlooks and the
// most lively stocks first, keeping one round lot's worth of cash back.  Level 6 buys on margin
// while money is cheaper than 11 percent.
#include "computer/internal.hpp"

namespace bourse::computer {

void runQualitySearch(ComputerTurn& turn) {
  GameState& state = turn.state;
  const int x = turn.player;
  turn.startSearch();
  for (int outlookFloor = 15; outlookFloor >= 5; --outlookFloor) {
    for (int volatilityFloor = 13; volatilityFloor >= 5; --volatilityFloor) {
      turn.runPass([&](int s) {
        if (!(state.volatility(s) >= volatilityFloor && state.outlook(s) >= outlookFloor)) {
          return Examination::EndTest;
        }
        const double price = state.price(s);
        const double k = 10 * floorOf(state.cash[x] / (price * 10) - 1);
        if (!turn.canBuy(s, k)) return Examination::TooDear;
        turn.purchase(s, k, turn.level() == 6 ? PurchaseMode::Margin : PurchaseMode::Cash);
        return Examination::EndTest;
      });
    }
  }
}

}  // namespace bourse::computer
