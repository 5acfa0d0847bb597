/*
 * Checks how the program's arguments become a CommandLine, and the texts printed about them.
 * Tables feed readCommandLine and compare the action, the flags and, for a refused line, the exact
 * problem text. The colour wish read there stays undecided when no option names it; drawsInColour
 * then settles it with the value of NO_COLOR. The usage and version texts are checked on their
 * own.
 */
#include "play/command_line.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bourse {
namespace {

using play::CommandLine;

struct Arguments {
  std::vector<std::string> arguments;
  CommandLine::Action action;
  bool newGame;
  // Empty means that neither colour option was given, which is not the same as false, the result
  // of --no-color. The default lets rows without a colour option leave it out.
  std::optional<bool> colour = std::nullopt;
};

class ReadCommandLine : public ::testing::TestWithParam<Arguments> {};

TEST_P(ReadCommandLine, GivesTheActionTheNewGameFlagAndTheColourAsked) {
  const CommandLine command = play::readCommandLine(GetParam().arguments);
  EXPECT_EQ(command.action, GetParam().action);
  // The flags are compared for Play alone, so the false in the Help, Version, List and Wrong rows
  // is only a filler.
  if (command.action != CommandLine::Action::Play) return;
  EXPECT_EQ(command.newGame, GetParam().newGame);
  EXPECT_EQ(command.colour, GetParam().colour);
}

using Action = CommandLine::Action;
// The new-game and colour options combine in either order, but each comes once and the two colour
// options exclude each other. Spelling is exact, case included. The row with "" passes one empty
// argument, which is refused, unlike the first row, which passes none and plays.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ReadCommandLine,
    ::testing::Values(
        Arguments{{}, Action::Play, false}, Arguments{{"--new"}, Action::Play, true},
        Arguments{{"--help"}, Action::Help, false},
        Arguments{{"--version"}, Action::Version, false}, Arguments{{"-h"}, Action::Wrong, false},
        Arguments{{"--New"}, Action::Wrong, false}, Arguments{{"new"}, Action::Wrong, false},
        Arguments{{""}, Action::Wrong, false}, Arguments{{"--new", "--new"}, Action::Wrong, false},
        Arguments{{"--help", "--version"}, Action::Wrong, false},
        Arguments{{"--new", "x"}, Action::Wrong, false}, Arguments{{"--list"}, Action::List, false},
        Arguments{{"--list", "--color"}, Action::Wrong, false},
        Arguments{{"--color"}, Action::Play, false, true},
        Arguments{{"--no-color"}, Action::Play, false, false},
        Arguments{{"--no-color", "--new"}, Action::Play, true, false},
        Arguments{{"--new", "--color"}, Action::Play, true, true},
        Arguments{{"--color", "--no-color"}, Action::Wrong, false},
        Arguments{{"--color", "--color"}, Action::Wrong, false},
        Arguments{{"--colour"}, Action::Wrong, false},
        Arguments{{"--color", "--help"}, Action::Wrong, false}));

// --color and --no-color decide; without them a NO_COLOR that is set and not empty turns the
// colours off, whatever its value.
TEST(CommandLine, ColourAsTheOptionsAndNoColorSay) {
  struct Case {
    std::optional<bool> asked;
    // A null pointer stands for a variable that is not set, as getenv reports it; an empty string
    // is one set to nothing.
    const char* noColor;
    bool colour;
  };
  const Case cases[] = {
      {std::nullopt, nullptr, true}, {std::nullopt, "", true}, {std::nullopt, "1", false},
      {std::nullopt, "0", false},    {true, "1", true},        {false, nullptr, false},
      {true, nullptr, true},         {false, "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(play::drawsInColour(c.asked, c.noColor), c.colour)
        << (c.noColor ? c.noColor : "(unset)") << " " << c.asked.value_or(-1);
  }
}

// A wrong command line names what is wrong, control characters made harmless.
TEST(CommandLine, AWrongArgumentIsNamed) {
  // The texts are compared whole, so a change of wording must be made here too. A leading dash
  // makes an argument an unknown option, its absence an unexpected argument. --export is known
  // only in first place: after --new it is an unknown option. An option in the place of its file,
  // as in --export --force, counts as a missing file.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-h"}, "unknown option '-h'"},
      {{"--new", "--help=1"}, "unknown option '--help=1'"},
      {{"new"}, "unexpected argument 'new'"},
      {{"--new", "x"}, "unexpected argument 'x'"},
      {{"--new", "--new"}, "--help, --version and --list stand alone, and each option comes once"},
      {{"--help", "--version"},
       "--help, --version and --list stand alone, and each option comes once"},
      {{"--\x1b[2J"}, "unknown option '--?[2J'"},
      {{"--export"}, "--export needs the file to write: --export FILE.csv"},
      {{"--export", "--force"}, "--export needs the file to write: --export FILE.csv"},
      {{"--export", "a.csv", "--from"}, "--from needs the saved game to export: --from GAMEFILE"},
      {{"--export", "a.csv", "--force", "--force"}, "--force comes once"},
      {{"--export", "a.csv", "--from", "x", "--from", "y"}, "--from comes once"},
      {{"--export", "a.csv", "--new"}, "unexpected argument with --export '--new'"},
      {{"--new", "--export", "a.csv"}, "unknown option '--export'"},
  };
  for (const auto& [arguments, problem] : cases) {
    const CommandLine command = play::readCommandLine(arguments);
    EXPECT_EQ(command.action, CommandLine::Action::Wrong) << problem;
    EXPECT_EQ(command.problem, problem);
  }
  // A line that is accepted leaves the problem empty.
  EXPECT_EQ(play::readCommandLine({"--new"}).problem, "");
}

// --export FILE with --from and --force in any order after it.
TEST(CommandLine, ExportTakesTheFileTheGameAndForce) {
  const CommandLine plain = play::readCommandLine({"--export", "a.csv"});
  EXPECT_EQ(plain.action, CommandLine::Action::Export);
  EXPECT_EQ(plain.exportTo, "a.csv");
  EXPECT_FALSE(plain.exportFrom);
  EXPECT_FALSE(plain.force);
  // Whatever follows --from is taken as the file name, even with leading dashes and a blank in it.
  const CommandLine full =
      play::readCommandLine({"--export", "a.csv", "--force", "--from", "--odd name.json"});
  EXPECT_EQ(full.action, CommandLine::Action::Export);
  EXPECT_EQ(full.exportFrom, std::optional<std::string>("--odd name.json"));
  EXPECT_TRUE(full.force);
  EXPECT_EQ(play::readCommandLine({"--export", "a.csv", "--from", "g.json"}).exportFrom,
            std::optional<std::string>("g.json"));
}

TEST(CommandLine, TheUsageNamesTheOptionsTheKeysAndWhereGamesAreSaved) {
  const std::string usage = play::usageText("/home/ann/.local/state/bourse");
  // Each part need only occur somewhere, so the order and layout of the text are free. The
  // /home/ann path shows that the folder passed in is printed with /games/ after it.
  for (const char* part :
       {"--new", "--color", "--no-color", "NO_COLOR", "--list", "--help", "--version", "F1",
        "F5 next year", "F8 quit", "F9 or ? the help pages", "PgDn",
        "$XDG_STATE_HOME/bourse/games/", "~/.local/state/bourse/games/",
        "/home/ann/.local/state/bourse/games/", "--hall-of-fame",
        "--export FILE.csv [--from GAMEFILE] [--force]", "finished/", "$XDG_DATA_HOME/bourse/"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
  // Without a known folder, the usage must drop the words that point to the actual place.
  EXPECT_EQ(play::usageText(std::nullopt).find("here "), std::string::npos);
}

// This literal has to change together with the project's version.
TEST(CommandLine, TheVersionIsTheProjectsOwn) {
  EXPECT_EQ(play::versionText(), "bourse 1.0.0");
}

}  // namespace
}  // namespace bourse
