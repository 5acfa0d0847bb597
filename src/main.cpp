// Bourse: the stock-market game.  bourse [--new] [--color | --no-color] | --list | --help |
// --version; the game is saved as it goes and offered again at the next start.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "play/command_line.hpp"
#include "play/play.hpp"
#include "play/play_in_terminal.hpp"
#include "play/records/records.hpp"
#include "play/records/records_folder.hpp"
#include "play/save/save_folder.hpp"
#include "play/saved_games.hpp"

int main(int argc, char** argv) {
  using bourse::play::CommandLine;
  // The arguments are read before the terminal is looked at: --help and --version work
  // anywhere, a pipe included.
  const CommandLine command = bourse::play::readCommandLine({argv + 1, argv + argc});
  const bourse::play::save::SavePlace place = bourse::play::save::defaultSavePlace();
  const std::optional<std::string>& folder = place.folder;
  bourse::play::SaveOptions saves{folder, command.newGame};
  saves.noFolder = place.problem;
  saves.records.folder = bourse::play::records::defaultRecordsFolder();
  switch (command.action) {
    case CommandLine::Action::Help:
      std::fputs(bourse::play::usageText(folder).c_str(), stdout);
      return 0;
    case CommandLine::Action::Version:
      std::puts(bourse::play::versionText().c_str());
      return 0;
    case CommandLine::Action::Wrong:
      std::fputs(bourse::play::usageText(folder).c_str(), stderr);
      return 2;
    case CommandLine::Action::List:
      std::fputs(bourse::play::waitingGamesListing(saves).c_str(), stdout);
      return 0;
    case CommandLine::Action::HallOfFame:
      std::fputs(bourse::play::records::hallOfFameListing(saves.records).c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::Play:
      break;
  }
  const bool colour = bourse::play::drawsInColour(command.colour, std::getenv("NO_COLOR"));
  return bourse::playInTerminal(
      "bourse", [&saves](bourse::Game& game) { bourse::play::startUp(game, saves); }, colour);
}
