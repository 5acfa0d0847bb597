// The hall of fame: the order and places of its tables, its bound, its file read as untrusted
// input, and its folder written atomically under a lock, on the file system's in-memory twin
// and by two real processes at once.
#include "play/records/hall_of_fame.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "play/play.hpp"
#include "play/records/records.hpp"
#include "play/records/records_folder.hpp"
#include "play/save_fixture.hpp"
#include "support/fake_files.hpp"
#include "support/screen_structure.hpp"

namespace bourse {
namespace {

using namespace play::records;

constexpr const char* kFolder = "/home/ann/.local/share/bourse";
constexpr const char* kHallPath = "/home/ann/.local/share/bourse/hall-of-fame.json";

HallPlayer human(const std::string& name, double value) {
  return HallPlayer{name, HallPlayer::Kind::Human, 0, value};
}

// A game of the given length won by `name` with `value`; a second player behind him.
HallGame game(int years, const std::string& name, double value, const std::string& date = "d") {
  HallGame g;
  g.date = date;
  g.years = years;
  g.wildness = 5;
  g.salary = 500;
  g.players = {human("Bob", value - 1), human(name, value)};
  return g;
}

// "T17" and the like, put together without a temporary the compiler misjudges.
std::string named(const char* prefix, int i) {
  std::string name = prefix;
  name.append(std::to_string(i));
  return name;
}

std::vector<std::string> winnersOf(const Hall& hall, int years) {
  std::vector<std::string> names;
  for (std::size_t i : tableOf(hall, years)) {
    names.push_back(hall.games[i].players[bestPlayerOf(hall.games[i])].name);
  }
  return names;
}

// --- The tables -----------------------------------------------------------------------------

TEST(HallOfFame, EachLengthHasItsTableBestFirstATieToTheEarlierGame) {
  Hall hall;
  addGame(hall, game(10, "Ann", 50000));
  addGame(hall, game(10, "Cy", 90000));
  addGame(hall, game(20, "Di", 1e6));  // another length: not in the ten-year table
  addGame(hall, game(10, "Ed", 50000));
  const std::size_t last = addGame(hall, game(10, "Flo", 70000));
  EXPECT_EQ(winnersOf(hall, 10), (std::vector<std::string>{"Cy", "Flo", "Ann", "Ed"}));
  EXPECT_EQ(winnersOf(hall, 20), std::vector<std::string>{"Di"});
  EXPECT_EQ(hall.games[last].players[1].name, "Flo");  // the newest last
  EXPECT_EQ(rankLine(hall, last), "Flo's $70,000 is 2nd of 4 ten-year games");
  EXPECT_EQ(rankLine(hall, 2), "Di's $1,000,000 is 1st of 1 twenty-year game");
  EXPECT_EQ(rankLine(hall, 3), "Ed's $50,000 is 4th of 4 ten-year games");
}

TEST(HallOfFame, TheBestPlayerOfAGameIsChosenAsTheWinnerIs) {
  HallGame g = game(5, "Ann", 1000);
  g.players = {human("A", 7), human("B", 9), human("C", 9), human("D", -3)};
  EXPECT_EQ(bestPlayerOf(g), 1u);                              // a tie to the lower number
  g.players = {human("A", 100000001), human("B", 100000002)};  // the same single
  EXPECT_EQ(bestPlayerOf(g), 0u);
}

TEST(HallOfFame, WordsForPlacesLengthsAndDollars) {
  const std::vector<std::pair<std::size_t, const char*>> places = {
      {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {11, "11th"},  {12, "12th"},
      {13, "13th"}, {21, "21st"}, {22, "22nd"}, {101, "101st"}, {111, "111th"}};
  for (const auto& [place, words] : places) EXPECT_EQ(ordinal(place), words);
  const std::vector<std::pair<int, const char*>> lengths = {
      {1, "one-year"},     {10, "ten-year"},       {13, "thirteen-year"},
      {20, "twenty-year"}, {42, "forty-two-year"}, {60, "sixty-year"}};
  for (const auto& [years, words] : lengths) EXPECT_EQ(lengthWords(years), words);
  const std::vector<std::pair<double, const char*>> amounts = {
      {0, "$0"},    {999, "$999"},     {1234567, "$1,234,567"}, {-5000, "-$5,000"},
      {-0.4, "$0"}, {1e300, "$1E300"}, {-1.3e16, "-$1.3E16"}};
  for (const auto& [value, words] : amounts) EXPECT_EQ(dollars(value), words);
}

TEST(HallOfFame, ItKeepsTheBestHundredOfEachLengthAndTheLastHundredGames) {
  Hall hall;
  // 150 ten-year games, each worth less than the one before: the first 100 are the best.
  for (int i = 0; i < 150; ++i) addGame(hall, game(10, named("T", i), 1e6 - i));
  // Then 150 five-year games, each worth more than the one before.
  for (int i = 0; i < 150; ++i) addGame(hall, game(5, named("F", i), 1000 + i));
  std::vector<std::string> ten = winnersOf(hall, 10);
  ASSERT_EQ(ten.size(), 100u);
  EXPECT_EQ(ten.front(), "T0");
  EXPECT_EQ(ten.back(), "T99");
  // The five-year games are the last 150: the best 100 of them are the last 100.
  std::vector<std::string> five = winnersOf(hall, 5);
  ASSERT_EQ(five.size(), 100u);
  EXPECT_EQ(five.front(), "F149");
  EXPECT_EQ(five.back(), "F50");
  // A poor game just added is kept among the last hundred, below the best.
  const std::size_t poor = addGame(hall, game(10, "Poor", 1));
  EXPECT_EQ(winnersOf(hall, 10).size(), 101u);
  EXPECT_EQ(rankLine(hall, poor), "Poor's $1 is 101st of 101 ten-year games");
  EXPECT_LE(hall.games.size(), 201u);
}

// --- The file -------------------------------------------------------------------------------

Hall sampleHall() {
  Hall hall;
  addGame(hall, game(10, "Ann", 12345.5, "2026-12-31 21:40"));
  HallGame g = game(3, "Mike Rochip", -700);
  g.players[0] = HallPlayer{"Fast", HallPlayer::Kind::FundInvestor, 0, -900};
  g.players.push_back(HallPlayer{"Mike Rochip", HallPlayer::Kind::Computer, 2.5, 100});
  g.players[1].name = "Quote \"me\"";
  addGame(hall, g);
  return hall;
}

TEST(HallOfFameFile, WhatIsWrittenReadsBackExactly) {
  const Hall hall = sampleHall();
  const std::string text = writeHall(hall);
  const HallReadOutcome read = readHall(text);
  ASSERT_TRUE(read.hall) << read.problem;
  EXPECT_EQ(writeHall(*read.hall), text);
  EXPECT_EQ(read.hall->games[1].players[2].kind, HallPlayer::Kind::Computer);
  EXPECT_EQ(read.hall->games[1].players[2].level, 2.5);
  EXPECT_EQ(read.hall->games[1].players[1].name, "Quote \"me\"");
  EXPECT_EQ(read.hall->games[0].players[1].netAssets, 12345.5);
}

TEST(HallOfFameFile, WhatNoGameWritesIsRefusedWithOneLine) {
  const std::string good = writeHall(sampleHall());
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"another format", R"({"format":"x","version":1,"games":[]})"},
      {"another version", R"({"format":"bourse hall of fame","version":2,"games":[]})"},
      {"an unknown entry", R"({"format":"bourse hall of fame","version":1,"games":[],"x":1})"},
      {"games not a list", R"({"format":"bourse hall of fame","version":1,"games":{}})"},
      {"61 years", good.substr(0, good.find("\"years\":10")) + "\"years\":61" +
                       good.substr(good.find("\"years\":10") + 10)},
      {"a name of 14", good.substr(0, good.find("\"Ann\"")) + "\"Annabel Smiths\"" +
                           good.substr(good.find("\"Ann\"") + 5)},
      {"a control character", good.substr(0, good.find("\"Ann\"")) + "\"A\\u001bn\"" +
                                  good.substr(good.find("\"Ann\"") + 5)},
      {"an unknown kind", good.substr(0, good.find("\"fund investor\"")) + "\"banker\"" +
                              good.substr(good.find("\"fund investor\"") + 15)},
      {"a level for a human", good.substr(0, good.find("\"level\":0")) + "\"level\":3" +
                                  good.substr(good.find("\"level\":0") + 9)},
      {"a value of 1e999",
       good.substr(0, good.find("12345.5")) + "1e999" + good.substr(good.find("12345.5") + 7)},
      {"a value as a text",
       good.substr(0, good.find("12345.5")) + "\"1\"" + good.substr(good.find("12345.5") + 7)},
      {"no players", R"({"format":"bourse hall of fame","version":1,"games":[{"date":"d",)"
                     R"("years":1,"wildness":1,"salary":0,"players":[]}]})"},
      {"nested deep", std::string(100, '[') + std::string(100, ']')},
      {"not JSON", "{\"format\":"},
      {"empty", ""},
  };
  for (const auto& [what, text] : cases) {
    const HallReadOutcome read = readHall(text);
    EXPECT_FALSE(read.hall) << what;
    EXPECT_FALSE(read.problem.empty()) << what;
    EXPECT_LE(read.problem.size(), 60u) << what;
  }
}

// Run under ASan too: no cut and no changed byte may crash the reader or slip a figure through
// that breaks the rules the reader checks.
TEST(HallOfFameFuzz, EveryTruncationAndRandomBytesGiveARefusalOrASoundHall) {
  const std::string text = writeHall(sampleHall());
  for (std::size_t length = 0; length + 1 < text.size(); ++length) {
    EXPECT_FALSE(readHall(std::string_view(text).substr(0, length)).hall) << length;
  }
  std::mt19937 random(2026);
  int accepted = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    std::string damaged = text;
    for (int i = 0; i <= trial % 3; ++i) {
      damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
    }
    const HallReadOutcome read = readHall(damaged);
    if (!read.hall) {
      EXPECT_FALSE(read.problem.empty());
      continue;
    }
    ++accepted;
    for (const HallGame& g : read.hall->games) {
      EXPECT_GE(g.years, 1);
      EXPECT_LE(g.years, 60);
      EXPECT_FALSE(g.players.empty());
      EXPECT_LE(g.players.size(), 6u);
      for (const HallPlayer& p : g.players) {
        EXPECT_LE(p.name.size(), 13u);
        EXPECT_TRUE(std::isfinite(p.netAssets));
      }
    }
    // What was read is written again and read back the same.
    EXPECT_TRUE(readHall(writeHall(*read.hall)).hall);
  }
  EXPECT_GT(accepted, 0);
}

// The fuzzer's seeds (tests/fuzz/hall_fuzzer.cpp) are halls the game writes: each is read and
// written again the same.
TEST(HallOfFameFile, TheHallsOfTheFuzzersCorpusAllLoad) {
  int count = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(BOURSE_PLAY_TEST_DATA) + "/hall-corpus")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    const HallReadOutcome read = readHall(text);
    ASSERT_TRUE(read.hall) << entry.path() << ": " << read.problem;
    EXPECT_EQ(writeHall(*read.hall), text) << entry.path();
    ++count;
  }
  EXPECT_EQ(count, 3);
}

// --- The folder ------------------------------------------------------------------------------

struct Machine {
  test::FakeFiles::LockTable locks;
  test::FakeFiles files{locks};
  int waits = 0;
  RecordsFolder folder{files, kFolder, [this] { ++waits; }};
};

std::vector<std::string> winnersOnDisk(const std::optional<std::string>& bytes, int years) {
  if (!bytes) return {};
  const HallReadOutcome read = readHall(*bytes);
  if (!read.hall) return {"unreadable"};
  return winnersOf(*read.hall, years);
}

TEST(RecordsFolder, EachGameAddedIsKeptInTheFileWithItsPlace) {
  Machine m;
  RecordsFolder::Outcome first = m.folder.add(game(10, "Ann", 9000));
  EXPECT_EQ(first.problem, "");
  ASSERT_TRUE(first.added);
  RecordsFolder::Outcome second = m.folder.add(game(10, "Cy", 12000));
  EXPECT_EQ(rankLine(second.hall, *second.added), "Cy's $12,000 is 1st of 2 ten-year games");
  EXPECT_EQ(winnersOnDisk(m.files.contents(kHallPath), 10),
            (std::vector<std::string>{"Cy", "Ann"}));
  // Only the hall and its lock are left in the folder.
  for (const std::string& name : m.files.names()) {
    EXPECT_TRUE(name == kFolder || name == kHallPath ||
                name == std::string(kFolder) + "/hall-of-fame.lock")
        << name;
  }
  EXPECT_TRUE(m.locks.empty());  // the lock is let go
}

int operationsOfAnAdd() {
  Machine m;
  m.folder.add(game(10, "Ann", 9000));
  const int before = m.files.operations;
  m.folder.add(game(10, "Cy", 12000));
  return m.files.operations - before;
}

TEST(RecordsFolder, AFaultOrACrashAtAnyStepLeavesTheOldHallOrTheNewOne) {
  const int steps = operationsOfAnAdd();
  ASSERT_GE(steps, 5);
  const std::vector<std::string> before = {"Ann"};
  const std::vector<std::string> after = {"Cy", "Ann"};
  for (int step = 1; step <= steps + 1; ++step) {
    {
      Machine m;
      m.folder.add(game(10, "Ann", 9000));
      m.files.failAt = m.files.operations + step;
      const RecordsFolder::Outcome outcome = m.folder.add(game(10, "Cy", 12000));
      const std::vector<std::string> found = winnersOnDisk(m.files.contents(kHallPath), 10);
      EXPECT_TRUE(found == before || found == after) << "fault at step " << step;
      // A failure is told; the table still shows the game.
      if (found == before) {
        EXPECT_NE(outcome.problem, "") << "fault at step " << step;
      }
      EXPECT_EQ(winnersOf(outcome.hall, 10), after) << "fault at step " << step;
      EXPECT_TRUE(m.locks.empty()) << "fault at step " << step;
      // The next game, the fault gone, counts both.
      m.files.failAt = 0;
      m.folder.add(game(10, "Di", 1));
      EXPECT_EQ(winnersOnDisk(m.files.contents(kHallPath), 10).back(), "Di");
    }
    {
      Machine m;
      m.folder.add(game(10, "Ann", 9000));
      m.files.crashAt = m.files.operations + step;
      try {
        m.folder.add(game(10, "Cy", 12000));
      } catch (const test::Crash&) {
      }
      const auto disk = m.files.afterCrash();
      const auto found = winnersOnDisk(
          disk.count(kHallPath) ? std::optional<std::string>(disk.at(kHallPath)) : std::nullopt,
          10);
      EXPECT_TRUE(found == before || found == after) << "crash at step " << step;
      if (step == steps + 1) {
        EXPECT_EQ(found, after);
      }
    }
  }
}

TEST(RecordsFolder, ADamagedHallIsKeptAsideOnceAndANewOneBegun) {
  Machine m;
  m.files.put(kHallPath, "{\"format\":\"bourse hall of fame\",\"version\":1,\"games\":[{");
  const RecordsFolder::Outcome first = m.folder.add(game(10, "Ann", 9000));
  EXPECT_EQ(first.keptAside, std::string(kFolder) + "/hall-of-fame.json.damaged");
  EXPECT_NE(first.damage, "");
  EXPECT_EQ(first.problem, "");
  EXPECT_EQ(m.files.contents(first.keptAside),
            "{\"format\":\"bourse hall of fame\",\"version\":1,\"games\":[{");
  EXPECT_EQ(winnersOnDisk(m.files.contents(kHallPath), 10), std::vector<std::string>{"Ann"});
  // Told once: the next game finds the new hall.
  const RecordsFolder::Outcome second = m.folder.add(game(10, "Cy", 1));
  EXPECT_EQ(second.keptAside, "");
  // Reading only says so and leaves the file; the next game keeps it aside under the next
  // free name.
  m.files.put(kHallPath, "garbage");
  const RecordsFolder::Outcome read = m.folder.read();
  EXPECT_EQ(read.keptAside, "");
  EXPECT_NE(read.damage, "");
  EXPECT_EQ(m.files.contents(kHallPath), "garbage");
  EXPECT_EQ(m.folder.add(game(10, "Di", 5)).keptAside,
            std::string(kFolder) + "/hall-of-fame.json.damaged.2");
}

TEST(RecordsFolder, AGameEndingWhileAnotherHoldsTheLockWaitsForIt) {
  Machine m;
  test::FakeFiles other(m.locks);  // the other game, on the same machine
  ASSERT_EQ(other.lock(std::string(kFolder) + "/hall-of-fame.lock"), 0);
  RecordsFolder folder(m.files, kFolder, [&] {
    if (++m.waits == 3) other.unlock(std::string(kFolder) + "/hall-of-fame.lock");
  });
  const RecordsFolder::Outcome outcome = folder.add(game(10, "Ann", 9000));
  EXPECT_EQ(m.waits, 3);
  EXPECT_EQ(outcome.problem, "");
  EXPECT_EQ(winnersOnDisk(m.files.contents(kHallPath), 10), std::vector<std::string>{"Ann"});
  // Held for good, the game gives up after a while and says so.
  ASSERT_EQ(other.lock(std::string(kFolder) + "/hall-of-fame.lock"), 0);
  m.waits = 0;
  const RecordsFolder::Outcome stuck = m.folder.add(game(10, "Cy", 1));
  EXPECT_NE(stuck.problem, "");
  EXPECT_GT(m.waits, 100);
  EXPECT_EQ(winnersOnDisk(m.files.contents(kHallPath), 10), std::vector<std::string>{"Ann"});
}

// Two real programs ending games at the same moment, again and again: every game counts.
TEST(RecordsFolder, TwoProcessesAddingAtOnceBothCount) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bourse-hall-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  constexpr int kGamesEach = 25;
  std::vector<pid_t> children;
  for (int child = 0; child < 2; ++child) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      play::save::PosixFiles files;
      RecordsFolder records(files, folder.string());
      int failures = 0;
      for (int i = 0; i < kGamesEach; ++i) {
        failures += !records.add(game(7, named("P", child), 1000.0 * i)).problem.empty();
      }
      _exit(failures);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  play::save::PosixFiles files;
  const RecordsFolder::Outcome outcome = RecordsFolder(files, folder.string()).read();
  EXPECT_EQ(outcome.problem, "");
  EXPECT_EQ(outcome.hall.games.size(), 2u * kGamesEach);
  // The folder and the file are the player's alone.
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  EXPECT_EQ(std::filesystem::status(folder / "hall-of-fame.json").permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::remove_all(folder);
}

// --- bourse --hall-of-fame ------------------------------------------------------------------

TEST(HallOfFameListing, SaysWhenEmptyAndOtherwiseATableForEachLength) {
  Machine m;
  RecordOptions options{kFolder, &m.files, [] {}};
  EXPECT_EQ(hallOfFameListing(options),
            "The hall of fame is empty: no game has been played to its end.\n");
  m.folder.add(game(10, "Ann", 9000, "2026-12-30 20:00"));
  HallGame withComputer = game(3, "Cy", 120000, "2026-12-31 21:40");
  withComputer.players.push_back(HallPlayer{"Mike Rochip", HallPlayer::Kind::Computer, 6, 500});
  m.folder.add(withComputer);
  // A level typed as a long figure shows in the short form, never cut.
  HallGame typedLevel = game(4, "Ed", 100, "2026-12-31 23:00");
  typedLevel.players.push_back(
      HallPlayer{"Chip", HallPlayer::Kind::Computer, 1.234567890123456e100, 50});
  m.folder.add(typedLevel);
  m.folder.add(game(10, "Di", 15000, "2026-12-31 22:00"));
  const std::string text = hallOfFameListing(options);
  // The shorter length first, then the ten-year table best first.
  const std::size_t three = text.find("Three-year games (1)");
  const std::size_t ten = text.find("Ten-year games (2)");
  ASSERT_NE(three, std::string::npos) << text;
  ASSERT_NE(ten, std::string::npos) << text;
  EXPECT_LT(three, ten);
  EXPECT_LT(text.find("Di "), text.find("Ann "));
  EXPECT_NE(text.find("\n   1.  Cy             human             $120,000  "
                      "2026-12-31 21:40  5 $500\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n       with Bob $119,999, Mike Rochip $500 (computer at level 6)\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Chip $50 (computer at level 1.2346E100)"), std::string::npos) << text;
  // A damaged file is reported and left as it is: listing only reads.
  m.files.put(kHallPath, "[1,2");
  const std::string damaged = hallOfFameListing(options);
  EXPECT_EQ(damaged.rfind("The hall of fame " + std::string(kHallPath) + " could not be read: ", 0),
            0u)
      << damaged;
  EXPECT_NE(damaged.find("It is left as it is"), std::string::npos) << damaged;
  EXPECT_EQ(m.files.contents(kHallPath), "[1,2");
  EXPECT_FALSE(m.files.contents(std::string(kHallPath) + ".damaged"));
}

// Every line of the listing fits a terminal of 80 columns: six players with the longest names,
// figures of every size, a computer at a long level; the other players wrap between players.
// A name left blank reads as the player's number.
TEST(HallOfFameListing, EveryLineFitsEightyColumnsAndABlankNameReadsAsThePlayer) {
  Machine m;
  RecordOptions options{kFolder, &m.files, [] {}};
  HallGame full = game(60, "Maximilianusz", 1.23e19, "2026-12-31 23:59");
  full.wildness = 1.234567890123456;
  full.salary = 10000;
  full.players = {
      HallPlayer{"Bartholomewss", HallPlayer::Kind::Human, 0, -1.3e16},
      HallPlayer{"Maximilianusz", HallPlayer::Kind::Human, 0, 1.23e19},
      HallPlayer{"Chip P. Unitx", HallPlayer::Kind::Computer, 1.234567890123456e100, 999999999999},
      HallPlayer{"Fund Investor", HallPlayer::Kind::FundInvestor, 0, -123456789012.0},
      HallPlayer{"Dorothea Anne", HallPlayer::Kind::Human, 0, 987654321987654.0},
      HallPlayer{"", HallPlayer::Kind::Human, 0, 5533}};
  m.folder.add(full);
  HallGame blank = game(60, "", 1e20, "2027-01-01 00:00");
  blank.players[1].kind = HallPlayer::Kind::Computer;
  blank.players[1].level = 123456;
  blank.players[0].netAssets = 1;
  m.folder.add(blank);
  const std::string text = hallOfFameListing(options);
  std::size_t lines = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    ASSERT_NE(end, std::string::npos) << text;
    EXPECT_LE(end - start, 79u) << text.substr(start, end - start);
    start = end + 1;
    ++lines;
  }
  EXPECT_GE(lines, 8u) << text;  // the title, the heading, two games and their wrapped players
  EXPECT_NE(text.find("Player 6 $5,533"), std::string::npos) << text;
  EXPECT_NE(text.find("   1.  Player 2       comp 1.2E5"), std::string::npos) << text;
  EXPECT_NE(text.find("(computer at level 1.2346E100)"), std::string::npos) << text;
  EXPECT_EQ(text.find("(("), std::string::npos) << text;
  EXPECT_NE(text.find("Bartholomewss -$1.3E16"), std::string::npos) << text;
  EXPECT_EQ(text.find(",  "), std::string::npos) << text;
}

// --- At the end of a game -----------------------------------------------------------------------

// A one-year game played to its end and not extended: its result joins the hall and the page of
// its length shows it, marked new, with the place it reached; the save is gone first.
TEST(FinishedGame, JoinsTheHallAndShowsItsPlace) {
  test::FakeFiles::LockTable locks;
  test::FakeFiles files(locks);
  RecordsFolder(files, kFolder, [] {}).add(game(1, "Zed", 1e6, "2026-01-01 10:00"));
  test::TestGame t;
  play::SaveOptions saves{"/home/ann/.local/state/bourse", true, &files};
  saves.records.folder = kFolder;
  // Ann alone, one year; the year's key, the winner's, the standings', no extension; the keys
  // run out at the hall's page.
  EXPECT_FALSE(test::runFromStartUp(t, "1\nAnn\nn\n1\n5\n0\n<F5> xy0\n", saves));
  ASSERT_TRUE(t.screenHas("Hall of fame: One-year games")) << t.screenText();
  EXPECT_EQ(t.textAt(6, 3, 22), "      1. Zed          ");
  EXPECT_EQ(t.textAt(7, 3, 22), "new   2. Ann          ");
  EXPECT_EQ(t.foregroundAt(7, 3), 14);
  EXPECT_NE(t.textAt(28, 1, 80).find("Ann's $"), std::string::npos);
  EXPECT_NE(t.textAt(28, 1, 80).find(" is 2nd of 2 one-year games"), std::string::npos);
  EXPECT_EQ(test::structureFaults(t.console.grid(), 0), std::vector<std::string>{});
  const HallReadOutcome read = readHall(*files.contents(kHallPath));
  ASSERT_TRUE(read.hall);
  ASSERT_EQ(read.hall->games.size(), 2u);
  EXPECT_EQ(read.hall->games[1].players[0].name, "Ann");
  EXPECT_EQ(read.hall->games[1].players[0].netAssets, t.state().netAssetValue[1]);
  EXPECT_EQ(read.hall->games[1].years, 1);
}

// A hall that cannot be kept (its folder cannot be made: XDG_DATA_HOME under /proc, say): the
// page names the folder and still shows this game's own result, marked new.
TEST(FinishedGame, AHallThatCannotBeKeptNamesItsFolderAndStillShowsThisGame) {
  test::FakeFiles::LockTable locks;
  test::FakeFiles files(locks);
  test::FakeFiles records(locks);
  records.makeFoldersFails = ENOENT;
  test::TestGame t;
  play::SaveOptions saves{"/home/ann/.local/state/bourse", true, &files};
  saves.records.folder = "/proc/nonexist/bourse";
  saves.records.files = &records;
  EXPECT_FALSE(test::runFromStartUp(t, "1\nAnn\nn\n1\n5\n0\n<F5> xy0\n", saves));
  ASSERT_TRUE(t.screenHas("Hall of fame: One-year games")) << t.screenText();
  EXPECT_EQ(t.textAt(6, 3, 22), "new   1. Ann          ") << t.screenText();
  EXPECT_EQ(t.foregroundAt(6, 3), 14);
  EXPECT_NE(t.screenText().find("won this one-year game; the hall of fame does not have it"),
            std::string::npos)
      << t.screenText();
  EXPECT_TRUE(t.screenHas("The hall of fame could not be kept in /proc/nonexist/bourse: No such"))
      << t.screenText();
  EXPECT_EQ(test::structureFaults(t.console.grid(), 0), std::vector<std::string>{});
  EXPECT_EQ(records.names(), std::set<std::string>{});
}

// Settings and levels longer than their cells show in the short form, never cut: a wildness
// of 2.5 with the highest salary, a long wildness, one typed as 1E300, a computer at level 12.
TEST(FinishedGame, ThePageShowsEveryKindAndSettingWhole) {
  struct Row {
    double wildness;
    double salary;
    double level;  // 0: a human
    const char* kind;
    const char* settings;
  };
  const Row rows[] = {
      {2.5, 10000, 0, "human     ", "2.5 $10,000"},
      {1.234567, 2000, 0, "human     ", "1.23 $2,000"},
      {1e300, 10000, 0, "human     ", "1E300 $1E4 "},
      {9, 0, 12, "comp 12   ", "9 $0       "},
      {5, 500, 1.5, "comp 1.5  ", "5 $500     "},
      {5, 500, 6, "computer 6", "5 $500     "},
  };
  test::FakeFiles::LockTable locks;
  test::FakeFiles files(locks);
  RecordsFolder folder(files, kFolder, [] {});
  double value = 1e7;
  for (const Row& r : rows) {
    HallGame g = game(1, "Zed", value);
    g.wildness = r.wildness;
    g.salary = r.salary;
    if (r.level != 0) g.players = {HallPlayer{"Chip", HallPlayer::Kind::Computer, r.level, value}};
    folder.add(g);
    value -= 1e6;
  }
  test::TestGame t;
  play::SaveOptions saves{"/home/ann/.local/state/bourse", true, &files};
  saves.records.folder = kFolder;
  EXPECT_FALSE(test::runFromStartUp(t, "1\nAnn\nn\n1\n5\n0\n<F5> xy0\n", saves));
  ASSERT_TRUE(t.screenHas("Hall of fame: One-year games")) << t.screenText();
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const int row = 6 + static_cast<int>(i);
    EXPECT_EQ(t.textAt(row, 26, 10), rows[i].kind) << t.screenText();
    EXPECT_EQ(t.textAt(row, 68, 11), rows[i].settings) << t.screenText();
    // A blank before the frame's side, which stays.
    EXPECT_EQ(t.textAt(row, 79, 2), " " + t.textAt(2, 80, 1)) << t.screenText();
  }
  EXPECT_EQ(t.textAt(4, 68, 13), "Wild/salary " + t.textAt(2, 80, 1)) << t.screenText();
  EXPECT_EQ(t.textAt(4, 3, 8), "   Place");
}

}  // namespace
}  // namespace bourse
