// The program's command line: bourse [--new] [--color | --no-color] | --list |
// --hall-of-fame | --help | --version.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bourse::play {

struct CommandLine {
  enum class Action { Play, List, HallOfFame, Export, Help, Version, Wrong } action = Action::Play;
  bool newGame = false;  // --new: a new game without offering the waiting one
  // --color (true) or --no-color (false); without either, NO_COLOR decides.
  std::optional<bool> colour;
  // --export FILE [--from GAMEFILE] [--force]: the history of the waiting game, or of the saved
  // game in GAMEFILE, written to FILE, which is replaced only with --force.
  std::string exportTo;
  std::optional<std::string> exportFrom;
  bool force = false;
  // For Wrong: what is wrong, in a few words that name the argument ("unknown option '--bogus'");
  // a control character in it is shown as "?".
  std::string problem;
};

// The arguments after the program's name.
CommandLine readCommandLine(const std::vector<std::string>& arguments);

// Whether the game draws in colour (where the terminal has colours): as --color or --no-color
// asked, otherwise not when NO_COLOR (given here, null when it is not set) is set and not empty.
bool drawsInColour(std::optional<bool> asked, const char* noColor);

// The short usage: the options, the keys, and where games are saved (the folder, when known).
std::string usageText(const std::optional<std::string>& saveFolder);

// "bourse 1.0.0".
std::string versionText();

// "Bourse 1.0.0: press any key to begin.", the line the opening pause shows.
std::string openingLine();

}  // namespace bourse::play
