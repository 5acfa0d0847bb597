/*
 * Turns the program's arguments into a CommandLine and supplies the texts about its use.
 * readArguments does the parsing and marks bad input as Wrong, sometimes with a specific problem.
 * Where it gives none, readCommandLine has problemOf parse each argument again on its own to find
 * the one to blame. The colour choice is settled separately, from the parsed option and the
 * NO_COLOR value.
 */
#include "play/command_line.hpp"

#include "console/terminal_text.hpp"

namespace bourse::play {

namespace {

// Declared early because problemOf calls it and stands before its definition.
CommandLine readArguments(const std::vector<std::string>& arguments);

// The argument as it may be shown on the terminal (a line feed in it too).
std::string shown(const std::string& argument) {
  // terminalText lets line feeds through, so they are replaced here to keep the message on one
  // line.
  std::string text = terminalText(argument);
  for (char& c : text) {
    if (c == '\n') c = '?';
  }
  return text;
}

// Why the arguments are wrong: the first one that is no option, or options that do not go
// together.
std::string problemOf(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    // An argument that parses alone is not the culprit. "--new --bogus" names --bogus, while
    // "--new --new" passes both times and gets the general message below.
    if (readArguments({argument}).action != CommandLine::Action::Wrong) continue;
    if (argument.starts_with("-")) return "unknown option '" + shown(argument) + "'";
    return "unexpected argument '" + shown(argument) + "'";
  }
  return "--help, --version and --list stand alone, and each option comes once";
}

CommandLine readArguments(const std::vector<std::string>& arguments) {
  CommandLine command;
  // --help, --version and --list stand alone; the others go together, each at most once.
  if (arguments.size() == 1 && arguments[0] == "--help") {
    command.action = CommandLine::Action::Help;
    return command;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    command.action = CommandLine::Action::Version;
    return command;
  }
  if (arguments.size() == 1 && arguments[0] == "--list") {
    command.action = CommandLine::Action::List;
    return command;
  }
  if (arguments.size() == 1 && arguments[0] == "--hall-of-fame") {
    command.action = CommandLine::Action::HallOfFame;
    return command;
  }
  if (!arguments.empty() && arguments[0] == "--export") {
    // --export FILE [--from GAMEFILE] [--force], in any order after the file.
    command.action = CommandLine::Action::Wrong;
    // Wrong is already set, so every early return below is a refusal; Export is set only once the
    // whole list has been read. A leading dash is refused so that "--export --force" does not take
    // --force as the file to write.
    if (arguments.size() < 2 || arguments[1].empty() || arguments[1][0] == '-') {
      // A problem filled in here is kept: readCommandLine calls problemOf only when the text is
      // empty.
      command.problem = "--export needs the file to write: --export FILE.csv";
      return command;
    }
    command.exportTo = arguments[1];
    for (std::size_t i = 2; i < arguments.size(); ++i) {
      const std::string& argument = arguments[i];
      if (argument == "--force" && !command.force) {
        command.force = true;
      } else if (argument == "--from" && !command.exportFrom) {
        // The end of the list is tested first, because the second half reads the element after
        // this one.
        if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
          command.problem = "--from needs the saved game to export: --from GAMEFILE";
          return command;
        }
        // Stepping i takes the value along with its option, so the loop does not meet it again as
        // an argument of its own.
        command.exportFrom = arguments[++i];
      } else if (argument == "--force" || argument == "--from") {
        // Reached only by a repeat, since the first --force or --from is taken by the branches
        // above.
        command.problem = argument;
        command.problem.append(" comes once");
        return command;
      } else {
        command.problem = "unexpected argument with --export '" + shown(argument) + "'";
        return command;
      }
    }
    command.action = CommandLine::Action::Export;
    return command;
  }
  for (const std::string& argument : arguments) {
    // A second --new fails this test and ends in the last branch as Wrong.
    if (argument == "--new" && !command.newGame) {
      command.newGame = true;
    } else if ((argument == "--color" || argument == "--no-color") && !command.colour) {
      // Both options fill the same optional, so "--color --no-color" is refused just like either
      // one given twice. It stays empty when neither is given, which drawsInColour tells apart
      // from a plain no.
      command.colour = argument == "--color";
    } else {
      // The problem stays empty on purpose, which makes readCommandLine work out the message.
      command.action = CommandLine::Action::Wrong;
      return command;
    }
  }
  return command;
}

}  // namespace

CommandLine readCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command = readArguments(arguments);
  if (command.action == CommandLine::Action::Wrong && command.problem.empty()) {
    command.problem = problemOf(arguments);
  }
  return command;
}

bool drawsInColour(std::optional<bool> asked, const char* noColor) {
  // An option on the command line outranks the environment. Without one, NO_COLOR=1 turns colour
  // off, while an unset or empty NO_COLOR leaves it on.
  if (asked) return *asked;
  return noColor == nullptr || noColor[0] == '\0';
}

std::string usageText(const std::optional<std::string>& saveFolder) {
  std::string text =
      "usage: bourse [--new] [--color | --no-color] | --list | --hall-of-fame | --help |\n"
      "              --version | --export FILE.csv [--from GAMEFILE] [--force]\n"
      "\n"
      "A stock-market game for one to six players at one keyboard, in an 80x43 terminal.\n"
      "\n"
      "  --new       start a new game without offering the saved ones (they keep waiting)\n"
      "  --no-color  draw without colour (as when NO_COLOR is set): reverse video, bold and\n"
      "              underline tell what the colours tell\n"
      "  --color     draw in colour even when NO_COLOR is set, on a terminal that has colours\n"
      "  --list      list the saved games waiting and stop\n"
      "  --hall-of-fame  print the hall of fame, a table for each length of play, and stop\n"
      "  --export FILE.csv  write the history of the waiting game (or of the saved game\n"
      "              GAMEFILE with --from) as CSV, one row a year, and stop; an existing\n"
      "              FILE is replaced only with --force\n"
      "  --help      show this and stop\n"
      "  --version   show the version and stop\n"
      "\n"
      "Keys on the main screen (or Esc and the digit): F1 portfolio, F2 open a position,\n"
      "F3 close one, F4 pay off margin, F5 next year, F6 the analyst, F7 price history,\n"
      "F8 quit (the game stays saved, to be continued at the next start);\n"
      "F9 or ? the help pages, Space and PgDn or PgUp through them, Esc back to the game.\n"
      "\n"
      "Each game is saved as it goes in a file of its own in $XDG_STATE_HOME/bourse/games/\n"
      "(~/.local/state/bourse/games/ when XDG_STATE_HOME is not set)";
  // The text before this ends without punctuation so that the folder can continue the sentence;
  // the semicolon added next closes it either way. The folder goes in as it is, and main passes
  // the whole text through terminalText before writing it.
  if (saveFolder) text += ",\nhere " + *saveFolder + "/games/";
  text +=
      ";\nthe hall of fame, and each game played to its end (in finished/, for --export --from),\n"
      "in $XDG_DATA_HOME/bourse/ (~/.local/share/bourse/).\n";
  return text;
}

std::string versionText() {
  // Starting from a std::string makes + join text even when BOURSE_VERSION is a string literal, as
  // two literals cannot be added.
  return std::string("bourse ") + BOURSE_VERSION;
}

std::string openingLine() {
  return std::string("Bourse ") + BOURSE_VERSION + ": press any key to begin.";
}

}  // namespace bourse::play
