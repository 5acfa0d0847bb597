// Placeholders until these steps are built; delete this file when the real functions exist.
#include "yearend/funds.hpp"

namespace bourse::yearend {
void composeFunds(Game&) {}
void valueFunds(Game&) {}
void rebaseFunds(Game&) {}
}  // namespace bourse::yearend
