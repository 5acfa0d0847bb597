// Placeholder until the curses backend is built.
#include "console/curses/curses_terminal.hpp"

namespace bourse {
struct CursesTerminal::Impl {};
CursesTerminal::CursesTerminal() = default;
CursesTerminal::~CursesTerminal() = default;
void CursesTerminal::present(const ScreenGrid&, int, int, bool) {}
std::optional<std::string> CursesTerminal::readKey(std::int64_t, WaitKind) { return std::nullopt; }
}  // namespace bourse
