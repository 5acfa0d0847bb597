// Bourse: the stock-market game.  Takes no arguments; a game lives as long as the program runs.
#include "play_in_terminal.hpp"
#include "setup/setup.hpp"

int main() {
  return bourse::playInTerminal("bourse", bourse::setup::startUp);
}
