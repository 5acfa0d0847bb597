// The hall of fame: the result of every finished game, kept from one game to the next, and the
// tables made of them, one for each length of play (net asset values of games of different
// lengths are not comparable).
//
// The file is one line of JSON:
//
//   {"format":"bourse hall of fame","version":1,"games":[{"date":"2026-12-31 21:40","years":10,
//    "wildness":5,"salary":500,"players":[{"name":"Ann","kind":"human","level":0,
//    "netAssets":123456.5},...]},...]}
//
// the games in the order they ended, the newest last.  Reading it trusts nothing: a file that is
// not this document, or holds a figure no game can reach, is refused with one short line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/game_state.hpp"

namespace bourse::play::records {

inline constexpr std::string_view kHallFormatName = "bourse hall of fame";
inline constexpr int kHallFormatVersion = 1;
// Kept for each length of play: the best games, and the last games whatever their length.
inline constexpr std::size_t kBestKept = 100;
inline constexpr std::size_t kLastKept = 100;
// The most rows a table shows on the screen.
inline constexpr std::size_t kTableRows = 20;
// Far more than the bound lets a file grow to (60 lengths of 100 games of 6 players).
inline constexpr std::size_t kHallSizeLimit = 8 * 1024 * 1024;

struct HallPlayer {
  enum class Kind { Human, Computer, FundInvestor };
  std::string name;
  Kind kind = Kind::Human;
  double level = 0;  // the computer's level as it was set; 0 for the others
  double netAssets = 0;
};

struct HallGame {
  std::string date;  // when it ended, local time, "2026-12-31 21:40"
  int years = 0;     // the length of play
  double wildness = 0;
  double salary = 0;
  std::vector<HallPlayer> players;  // in the game's order, 1 to 6 of them
};

struct Hall {
  std::vector<HallGame> games;  // in the order they ended, the newest last
};

// The result of a finished game: its settings and every player's name, kind and net asset value
// as the end of the game valued them.
HallGame resultOf(const GameState& state, std::string date);

// The game's best player (its winner: the highest value rounded to single, a tie to the lower
// number), counted from 0.
std::size_t bestPlayerOf(const HallGame& game);

// Adds the game as the newest and keeps the hall bounded: a game stays while it is one of the
// best kBestKept of its length or one of the last kLastKept.  Returns the game's index in the
// hall.
std::size_t addGame(Hall& hall, HallGame game);

// The games of one length of play, best first: by their winner's value, a tie to the game that
// ended first.  Indices into hall.games.
std::vector<std::size_t> tableOf(const Hall& hall, int years);

// "Ann's $1,234,567 is 3rd of 12 ten-year games": where the game at the index stands in the
// table of its length.
std::string rankLine(const Hall& hall, std::size_t game);

// The tables as plain text for the terminal or a file: one table for each length of play, the
// shortest first, every game of it in order; a line that says so when the hall is empty.
std::string hallText(const Hall& hall);

// "1st", "2nd", "3rd", "4th", "11th", "21st", ...
std::string ordinal(std::size_t place);
// "one-year", "ten-year", "forty-two-year", ...
std::string lengthWords(int years);
// "human", "computer at level 3", "fund investor".
std::string kindWords(const HallPlayer& player);
// The kind in at most ten characters, a level never cut: "human", "fund", "computer 6", "comp 12",
// "comp 1.2E10".
inline constexpr std::size_t kKindCell = 10;
std::string shortKind(const HallPlayer& player);
// The wildness and the salary in at most eleven characters, "5 $500": the salary as dollars()
// writes it and the wildness in the room left; a wildness too long even in its short form (typed
// as 1E300) leaves the salary its short form ("1E300 $1E4").
inline constexpr std::size_t kSettingsCell = 11;
std::string settingsCell(double wildness, double salary);
// The player's name (counted from 0), or "Player 2" for a name left blank.
std::string playerName(const HallGame& game, std::size_t player);
// dollars() in at most `width` characters, in the short form when longer ("$1.2E15").
std::string dollarsIn(double value, std::size_t width);
// Whole dollars with thousands commas, "-1,234".
std::string dollars(double value);

std::string writeHall(const Hall& hall);
struct HallReadOutcome {
  std::optional<Hall> hall;  // empty when refused
  std::string problem;       // why, one short line
};
HallReadOutcome readHall(std::string_view text);

}  // namespace bourse::play::records
