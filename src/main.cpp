// Bourse: the stock-market game.  bourse [--new] [--color | --no-color] | --list |
// --hall-of-fame | --export FILE.csv [--from GAMEFILE] [--force] | --help | --version; the game
// is saved as it goes and offered again at the next start.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/terminal_text.hpp"
#include "play/command_line.hpp"
#include "play/play.hpp"
#include "play/play_in_terminal.hpp"
#include "play/records/records.hpp"
#include "play/records/records_folder.hpp"
#include "play/save/save_folder.hpp"
#include "play/saved_games.hpp"

namespace {

// Writes the text on standard output; a failure to write it (a full disk, a closed pipe) is
// said on standard error and ends the program with status 1.
int writeOut(const std::string& text) {
  errno = 0;
  const bool written = std::fputs(bourse::terminalText(text).c_str(), stdout) >= 0;
  if (std::fflush(stdout) == 0 && written && !std::ferror(stdout)) return 0;
  const int error = errno;
  std::fprintf(stderr, "bourse: cannot write to standard output: %s\n",
               error != 0 ? std::strerror(error) : "write error");
  return 1;
}

}  // namespace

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
      return writeOut(bourse::play::usageText(folder));
    case CommandLine::Action::Version:
      return writeOut(bourse::play::versionText() + "\n");
    case CommandLine::Action::Wrong:
      std::fprintf(stderr, "bourse: %s\n", command.problem.c_str());
      std::fputs(bourse::terminalText(bourse::play::usageText(folder)).c_str(), stderr);
      return 2;
    case CommandLine::Action::List:
      return writeOut(bourse::play::waitingGamesListing(saves));
    case CommandLine::Action::Export: {
      std::string message;
      const int status = bourse::play::records::exportHistory(
          {command.exportTo, command.exportFrom, command.force}, folder, nullptr, message);
      if (status != 0) {
        std::fputs(bourse::terminalText(message).c_str(), stderr);
        return status;
      }
      return writeOut(message);
    }
    case CommandLine::Action::HallOfFame:
      return writeOut(bourse::play::records::hallOfFameListing(saves.records));
    case CommandLine::Action::Play:
      break;
  }
  const bool colour = bourse::play::drawsInColour(command.colour, std::getenv("NO_COLOR"));
  return bourse::playInTerminal(
      "bourse", [&saves](bourse::Game& game) { bourse::play::startUp(game, saves); }, colour);
}
