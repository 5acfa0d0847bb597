#include "play/command_line.hpp"

#include <gtest/gtest.h>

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
};

class ReadCommandLine : public ::testing::TestWithParam<Arguments> {};

TEST_P(ReadCommandLine, GivesTheActionAndTheNewGameFlag) {
  const CommandLine command = play::readCommandLine(GetParam().arguments);
  EXPECT_EQ(command.action, GetParam().action);
  EXPECT_EQ(command.newGame, GetParam().newGame);
}

using Action = CommandLine::Action;
INSTANTIATE_TEST_SUITE_P(CommandLine, ReadCommandLine,
                         ::testing::Values(Arguments{{}, Action::Play, false},
                                           Arguments{{"--new"}, Action::Play, true},
                                           Arguments{{"--list"}, Action::List, false},
                                           Arguments{{"--help"}, Action::Help, false},
                                           Arguments{{"--version"}, Action::Version, false},
                                           Arguments{{"-h"}, Action::Wrong, false},
                                           Arguments{{"--New"}, Action::Wrong, false},
                                           Arguments{{"new"}, Action::Wrong, false},
                                           Arguments{{""}, Action::Wrong, false},
                                           Arguments{{"--new", "--new"}, Action::Wrong, false},
                                           Arguments{{"--help", "--version"}, Action::Wrong, false},
                                           Arguments{{"--new", "x"}, Action::Wrong, false}));

// A wrong command line names what is wrong, control characters made harmless.
TEST(CommandLine, AWrongArgumentIsNamed) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-h"}, "unknown option '-h'"},
      {{"--new", "--help=1"}, "unknown option '--help=1'"},
      {{"new"}, "unexpected argument 'new'"},
      {{"--new", "x"}, "unexpected argument 'x'"},
      {{"--new", "--new"}, "one option at a time"},
      {{"--help", "--version"}, "one option at a time"},
      {{"--\x1b[2J"}, "unknown option '--?[2J'"},
  };
  for (const auto& [arguments, problem] : cases) {
    const CommandLine command = play::readCommandLine(arguments);
    EXPECT_EQ(command.action, CommandLine::Action::Wrong) << problem;
    EXPECT_EQ(command.problem, problem);
  }
  EXPECT_EQ(play::readCommandLine({"--new"}).problem, "");
}

TEST(CommandLine, TheUsageNamesTheOptionsTheKeysAndWhereGamesAreSaved) {
  const std::string usage = play::usageText("/home/ann/.local/state/bourse");
  for (const char* part :
       {"--new", "--list", "--help", "--version", "F1", "F5 next year", "F8 quit",
        "F9 or ? the help pages", "PgDn",
        "$XDG_STATE_HOME/bourse/games/", "~/.local/state/bourse/games/",
        "/home/ann/.local/state/bourse/games/"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(play::usageText(std::nullopt).find("here "), std::string::npos);
}

TEST(CommandLine, TheVersionIsTheProjectsOwn) {
  EXPECT_EQ(play::versionText(), "bourse 1.0.0");
}

}  // namespace
}  // namespace bourse
