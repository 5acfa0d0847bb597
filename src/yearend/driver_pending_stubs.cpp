// Placeholders until these steps are built; delete this file when the real functions exist.
#include "yearend/driver.hpp"

namespace bourse::yearend {
void runYearEnd(Game&) {}
void changeDividends(Game&) {}
void payDividendsSalariesInterest(Game&) {}
}  // namespace bourse::yearend
