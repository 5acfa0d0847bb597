// The cursor walk of the computer's searches.  The cursor and the step count run on from one
// pass to the next, so which stock a pass meets first depends on everything the search did
// before it.
#include "computer/internal.hpp"

namespace bourse::computer {

namespace {

// A pass ends once it has taken this many steps and meets a stock that is not too dear: 41
// steps examine all 40 stocks, the first of them twice.
constexpr int kStepsPerPass = 41;
// All 40 stocks too dear one after the other means the pass would never meet one that ends it.
constexpr int kTooDearBound = 40;

}  // namespace

void ComputerTurn::startSearch() {
  scanCursor = randomStock();
  stepCount = 0;
}

bool ComputerTurn::runPass(const std::function<Examination(int stock)>& examine) {
  int tooDearInARow = 0;
  for (;;) {
    if (scanCursor < 41) {
      scanCursor += 1;
      stepCount += 1;
    }
    if (scanCursor == 41) scanCursor = 1;
    const int stock = scanCursor;

    const Examination result = state.price(stock) < 1 ? Examination::EndTest : examine(stock);
    if (result == Examination::EndSearch) return true;
    if (result == Examination::TooDear) {
      if (++tooDearInARow < kTooDearBound) continue;
    } else {
      tooDearInARow = 0;
      if (stepCount < kStepsPerPass) continue;
    }
    stepCount = 0;
    showThinkingLine();
    return false;
  }
}

}  // namespace bourse::computer
