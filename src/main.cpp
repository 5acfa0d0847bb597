// Bourse: the stock-market game.  Takes no arguments; a game lives as long as the program runs.
#include "play/play.hpp"
#include "play/play_in_terminal.hpp"

int main() {
  return bourse::playInTerminal("bourse", bourse::play::startUp);
}
