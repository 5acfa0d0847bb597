// The game's record: a finished game's last state kept in the records folder, and the history
// of a game written as CSV (bourse --export), on the file system's in-memory twin.  The CSV read
// back by Python's csv module is tested end to end (tests/e2e/export_test.sh).
#include "play/records/history_export.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "play/play.hpp"
#include "play/records/records.hpp"
#include "play/save_fixture.hpp"
#include "support/fake_files.hpp"

namespace bourse {
namespace {

using namespace play::records;
using Json = nlohmann::ordered_json;

constexpr const char* kDataFolder = "/home/ann/.local/share/bourse";
constexpr const char* kStateFolder = "/home/ann/.local/state/bourse";
constexpr const char* kCsv = "/home/ann/history.csv";

// A record's fields, split at the commas outside quotes and unquoted.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// "2027-01-01-0000" and the rest: a record's name, the date and time it ended first.
bool datedName(const std::string& name, const std::string& rest) {
  const std::string digits = "dddd-dd-dd-dddd";
  if (name.size() != digits.size() + rest.size() || name.substr(digits.size()) != rest)
    return false;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const bool digit = name[i] >= '0' && name[i] <= '9';
    if (digits[i] == 'd' ? !digit : name[i] != '-') return false;
  }
  return true;
}

std::vector<std::vector<std::string>> recordsOf(const std::string& csv) {
  std::vector<std::vector<std::string>> records;
  std::size_t start = 0;
  while (start < csv.size()) {
    const std::size_t end = csv.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a line not ended by CR LF";
    if (end == std::string::npos) break;
    records.push_back(fieldsOf(csv.substr(start, end - start)));
    start = end + 2;
  }
  return records;
}

TEST(HistoryCsv, AFieldWithACommaAQuoteOrALineEndIsQuotedAndItsQuotesDoubled) {
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {"Ann", "Ann"},     {"Ann, Jr", "\"Ann, Jr\""}, {"Bo\"b", "\"Bo\"\"b\""},
      {"\"", "\"\"\"\""}, {"a\r\nb", "\"a\r\nb\""},   {"Rock'n'Roll Music", "Rock'n'Roll Music"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(csvField(c.text), c.field) << c.text;
}

// Every row holds the year's figures as the state keeps them, in plain numbers that read back
// exactly; the header names every column.
TEST(HistoryCsv, OneRowAYearWithTheStatesFiguresInPlainNumbers) {
  GameState state = test::playedGame(3).state;
  state.playerName[1] = "Ann, Jr";
  state.playerName[2] = "Bo\"b";
  const std::string csv = historyCsv(state);
  EXPECT_EQ(csv.find('$'), std::string::npos);
  const auto records = recordsOf(csv);
  ASSERT_EQ(records.size(), 5u);  // the header and years 1 to 4
  const std::vector<std::string>& header = records[0];
  ASSERT_EQ(header.size(), 3u + 2 * kStockCount + 3);
  EXPECT_EQ(header[0], "year");
  EXPECT_EQ(header[1], "interest rate");
  EXPECT_EQ(header[2], "market level");
  EXPECT_EQ(header[3], "Ace Minerals price");
  EXPECT_EQ(header[6], "Acme Holdings, Inc. dividend");
  EXPECT_EQ(header[83], "Ann, Jr net assets");
  EXPECT_EQ(header[84], "Bo\"b net assets");
  EXPECT_EQ(header[85], state.playerName[3] + " net assets");
  for (int year = 1; year <= 4; ++year) {
    const std::vector<std::string>& row = records[static_cast<std::size_t>(year)];
    ASSERT_EQ(row.size(), header.size());
    EXPECT_EQ(row[0], std::to_string(year));
    for (const std::string& field : row) {
      EXPECT_EQ(field.find_first_not_of("0123456789.-"), std::string::npos) << field;
    }
    EXPECT_EQ(std::stoi(row[1]), state.interestRate[year]);
    EXPECT_EQ(std::stof(row[2]), state.marketLevel[year]);
    for (int s = 1; s <= kStockCount; ++s) {
      const std::size_t at = 1 + 2 * static_cast<std::size_t>(s);
      EXPECT_EQ(std::stof(row[at]), state.priceHistory(s, year)) << year << ", " << s;
      EXPECT_EQ(std::stof(row[at + 1]), state.dividendHistory(year, s)) << year << ", " << s;
    }
    for (int p = 1; p <= 3; ++p) {
      EXPECT_EQ(std::stod(row[82 + static_cast<std::size_t>(p)]), state.netAssetHistory(year, p));
    }
  }
  EXPECT_EQ(std::stod(records[4][83]), state.netAssetValue[1]);
}

// A game continued from an older save knows its dividends and its road only from that year on:
// the years before leave those fields empty.  A great fortune is written out in full.
TEST(HistoryCsv, FiguresNeverRecordedAreLeftEmpty) {
  GameState state = test::playedGame(3).state;
  for (int year = 1; year <= 2; ++year) {
    for (int p = 1; p <= kMaxPlayers; ++p) state.netAssetHistory(year, p) = 0;
  }
  state.netAssetHistoryFirstYear = 3;
  state.dividendHistoryFirstYear = 4;
  state.netAssetHistory(4, 1) = 1e21;
  const auto records = recordsOf(historyCsv(state));
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[2][4], "");   // year 2: no dividend
  EXPECT_EQ(records[2][83], "");  // nor a road
  EXPECT_NE(records[2][3], "");   // the price is there
  EXPECT_EQ(records[3][4], "");   // year 3: still no dividend
  EXPECT_NE(records[3][83], "");  // but the road
  EXPECT_NE(records[4][4], "");
  EXPECT_EQ(records[4][83], "1000000000000000000000");
}

// --- Writing the file ---------------------------------------------------------------------

struct Disk {
  test::FakeFiles::LockTable locks;
  test::FakeFiles files{locks};
};

TEST(ExportFile, AnExistingFileIsReplacedOnlyWhenForced) {
  Disk d;
  d.files.put(kCsv, "mine");
  d.files.put(std::string(kCsv) + ".new", "mine too");
  EXPECT_EQ(writeNewFile(d.files, kCsv, "history", false),
            std::string(kCsv) + " exists (--force replaces it)");
  EXPECT_EQ(d.files.contents(kCsv), "mine");
  EXPECT_EQ(writeNewFile(d.files, kCsv, "history", true), "");
  EXPECT_EQ(d.files.contents(kCsv), "history");
  // Nobody's file is touched on the way: the one with the name of the new file stays.
  EXPECT_EQ(d.files.contents(std::string(kCsv) + ".new"), "mine too");
  EXPECT_EQ(d.files.names().size(), 2u);
  // A file that comes between the look and the naming is not replaced either.
  Disk late;
  late.files.onOperation = [&late](const std::string& what) {
    if (what.rfind("link ", 0) == 0 && !late.files.contents(kCsv)) late.files.put(kCsv, "late");
  };
  EXPECT_NE(writeNewFile(late.files, kCsv, "history", false), "");
  EXPECT_EQ(late.files.contents(kCsv), "late");
}

int operationsOfAWrite(bool force) {
  Disk d;
  if (force) d.files.put(kCsv, "old");
  writeNewFile(d.files, kCsv, "history", force);
  return d.files.operations;
}

// A fault or a crash at any step leaves the old file (or none) or the whole new one, never a
// torn one nor a file beside it; a fault is told.
TEST(ExportFile, AFaultOrACrashAtAnyStepLeavesTheOldFileOrTheNewOne) {
  for (const bool force : {false, true}) {
    const int steps = operationsOfAWrite(force);
    ASSERT_GE(steps, 5);
    for (int step = 1; step <= steps + 1; ++step) {
      SCOPED_TRACE((force ? "forced, step " : "step ") + std::to_string(step));
      const std::optional<std::string> old =
          force ? std::optional<std::string>("old") : std::nullopt;
      {
        Disk d;
        if (old) d.files.put(kCsv, *old);
        d.files.failAt = step;
        const std::string problem = writeNewFile(d.files, kCsv, "history", force);
        const std::optional<std::string> found = d.files.contents(kCsv);
        EXPECT_TRUE(found == old || found == std::optional<std::string>("history"));
        if (found == old) {
          EXPECT_NE(problem, "");
        }
        // Only a new file whose removal failed once it had its name may stay beside it.
        if (found != std::optional<std::string>("history")) {
          for (const std::string& name : d.files.names()) {
            EXPECT_TRUE(name == kCsv || name == "/home/ann") << name;
          }
        }
      }
      {
        Disk d;
        if (old) d.files.put(kCsv, *old);
        d.files.crashAt = step;
        try {
          writeNewFile(d.files, kCsv, "history", force);
        } catch (const test::Crash&) {
        }
        const auto disk = d.files.afterCrash();
        const auto found =
            disk.count(kCsv) ? std::optional<std::string>(disk.at(kCsv)) : std::nullopt;
        EXPECT_TRUE(found == old || found == std::optional<std::string>("history"));
        if (step == steps + 1) {
          EXPECT_EQ(found, std::optional<std::string>("history"));
        }
      }
    }
  }
}

// --- bourse --export ----------------------------------------------------------------------

std::string waitingPath(const std::string& name) {
  return std::string(kStateFolder) + "/games/" + name + ".json";
}

TEST(Export, TheOneGameWaitingOrTheOneGiven) {
  Disk d;
  const play::save::SavedGame played = test::playedGame(2);
  std::string message;
  const ExportRequest request{kCsv, std::nullopt, false};
  // Nothing waits.
  EXPECT_EQ(exportHistory(request, kStateFolder, &d.files, message), 1);
  EXPECT_NE(message.find("no saved game is waiting"), std::string::npos) << message;
  EXPECT_FALSE(d.files.contents(kCsv));
  // One game waits (beside a damaged one, which is no game): its history.
  d.files.put(waitingPath("2027-01-01-0000-ann-bob"), test::saveOf(played));
  d.files.put(waitingPath("broken"), "{\"format\":");
  EXPECT_EQ(exportHistory(request, kStateFolder, &d.files, message), 0) << message;
  EXPECT_EQ(d.files.contents(kCsv), historyCsv(played.state));
  EXPECT_EQ(message, "The history of Ann, Bob and " + played.state.playerName[3] +
                         ", years 1 to 3, is in " + kCsv + ".\n");
  // Two wait: neither is chosen, both are named.
  play::save::SavedGame other = test::playedGame(1);
  d.files.put(waitingPath("2027-01-02-0000-ann-bob"), test::saveOf(other));
  EXPECT_EQ(exportHistory({kCsv, std::nullopt, true}, kStateFolder, &d.files, message), 1);
  EXPECT_NE(message.find("2 saved games are waiting"), std::string::npos) << message;
  EXPECT_NE(message.find(waitingPath("2027-01-01-0000-ann-bob") + "  Ann, Bob and"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find(waitingPath("2027-01-02-0000-ann-bob") + "  Ann, Bob and"),
            std::string::npos)
      << message;
  EXPECT_EQ(d.files.contents(kCsv), historyCsv(played.state));
  // The one given.
  EXPECT_EQ(exportHistory({kCsv, waitingPath("2027-01-02-0000-ann-bob"), true}, kStateFolder,
                          &d.files, message),
            0)
      << message;
  EXPECT_EQ(d.files.contents(kCsv), historyCsv(other.state));
  // Nothing is made in the save folder but the locks looked at.
  for (const std::string& name : d.files.names()) {
    EXPECT_TRUE(name.rfind(kStateFolder, 0) != 0 || name.find(".json") != std::string::npos ||
                name.find(".lock") != std::string::npos || name == kStateFolder ||
                name == std::string(kStateFolder) + "/games")
        << name;
  }
}

TEST(Export, AGameFileThatIsNoSaveIsRefusedAndNothingWritten) {
  const play::save::SavedGame played = test::playedGame(1);
  Json tooFar = Json::parse(test::saveOf(played));
  tooFar["state"]["year"] = 9;
  const struct {
    const char* what;
    std::function<void(test::FakeFiles&)> put;
    const char* told;
  } cases[] = {
      {"missing", [](test::FakeFiles&) {}, "cannot be read: there is no such file"},
      {"a folder", [](test::FakeFiles& f) { f.putFolder("/g"); }, "cannot be read: it is not"},
      {"a link", [](test::FakeFiles& f) { f.putLink("/g"); }, "cannot be read: it is a symbolic"},
      {"cut short", [&](test::FakeFiles& f) { f.put("/g", test::saveOf(played).substr(0, 900)); },
       "is not a saved game of Bourse: not JSON"},
      {"a figure out of range", [&](test::FakeFiles& f) { f.put("/g", tooFar.dump()); },
       "is not a saved game of Bourse: interestRate[3] is out of range (0)"},
      {"no JSON at all", [](test::FakeFiles& f) { f.put("/g", "x"); },
       "is not a saved game of Bourse: not JSON"},
  };
  for (const auto& c : cases) {
    Disk d;
    c.put(d.files);
    std::string message;
    EXPECT_EQ(exportHistory({kCsv, std::string("/g"), false}, kStateFolder, &d.files, message), 1)
        << c.what;
    EXPECT_NE(message.find(c.told), std::string::npos) << c.what << ": " << message;
    EXPECT_FALSE(d.files.contents(kCsv)) << c.what;
  }
  // A name typed with a control character is told in plain characters.
  Disk d;
  std::string message;
  exportHistory({kCsv, std::string("/\x1b[2Jg"), false}, kStateFolder, &d.files, message);
  EXPECT_EQ(message.find('\x1b'), std::string::npos) << message;
}

// --- The finished game's record -------------------------------------------------------------

// A sixty-year game's record stands in year 61, which no waiting game reaches: the reader takes
// it as a record only.
TEST(FinishedRecord, AYearAfterTheSixtiethIsARecordNotAWaitingGame) {
  Json document = Json::parse(test::saveOf(test::playedGame(3)));
  document["state"]["gameYears"] = 60;
  document["state"]["year"] = 61;
  for (std::size_t year = 4; year < 61; ++year) document["state"]["interestRate"][year] = 10;
  namespace save = play::save;
  EXPECT_EQ(save::readSave(document.dump()).problem, "the year is out of range (61)");
  const save::ReadOutcome record = save::readSave(document.dump(), save::Kind::Finished);
  EXPECT_TRUE(record.game) << record.problem;
  document["state"]["year"] = 62;
  EXPECT_FALSE(save::readSave(document.dump(), save::Kind::Finished).game);
}

// The game played to its end is kept, whole, under its date and its players' names, and is no
// longer among the waiting games; the hall's page says where it is.
TEST(FinishedRecord, TheEndedGameIsKeptAndNoLongerWaits) {
  Disk d;
  test::TestGame t;
  play::SaveOptions saves{kStateFolder, true, &d.files};
  saves.records.folder = kDataFolder;
  ProgramExit exit;
  // Ann alone, one year; the year end, the winner, the standings, no extension, the hall.
  EXPECT_TRUE(test::runFromStartUp(t, "1\nAnn\nn\n1\n5\n0\n<F5> xy0\n ", saves, &exit));
  std::vector<std::string> records;
  for (const std::string& name : d.files.names()) {
    EXPECT_FALSE(name.size() > 5 && name.substr(name.size() - 5) == ".json" &&
                 name.find("/games/") != std::string::npos)
        << "still waiting: " << name;
    if (name.rfind(std::string(kDataFolder) + "/finished/", 0) == 0) records.push_back(name);
  }
  ASSERT_EQ(records.size(), 1u);
  const std::string folder = std::string(kDataFolder) + "/finished/";
  EXPECT_EQ(records[0].substr(0, folder.size()), folder);
  EXPECT_TRUE(datedName(records[0].substr(folder.size()), "-ann.json")) << records[0];
  const play::save::ReadOutcome read =
      play::save::readSave(*d.files.contents(records[0]), play::save::Kind::Finished);
  ASSERT_TRUE(read.game) << read.problem;
  EXPECT_EQ(test::stateToJson(read.game->state), test::stateToJson(t.state()));
  EXPECT_EQ(read.game->state.year, 2);
  EXPECT_EQ(exit.whereSaved, "The game is kept in " + records[0] + ".");
  // The record is written before the waiting game goes, so that it is never in neither place.
  std::size_t recordNamed = 0, saveRemoved = 0;
  for (std::size_t i = 0; i < d.files.log.size(); ++i) {
    if (d.files.log[i].rfind("link ", 0) == 0 &&
        d.files.log[i].find("/finished/") != std::string::npos)
      recordNamed = i;
    if (d.files.log[i].rfind("remove " + std::string(kStateFolder) + "/games/", 0) == 0 &&
        d.files.log[i].find(".json") != std::string::npos && saveRemoved == 0) {
      saveRemoved = i;
    }
  }
  EXPECT_GT(recordNamed, 0u);
  EXPECT_LT(recordNamed, saveRemoved);
}

TEST(FinishedRecord, TheHallsPageSaysWhereTheGameIsKept) {
  Disk d;
  test::TestGame t;
  play::SaveOptions saves{kStateFolder, true, &d.files};
  saves.records.folder = kDataFolder;
  EXPECT_FALSE(test::runFromStartUp(t, "1\nAnn\nn\n1\n5\n0\n<F5> xy0\n", saves));
  ASSERT_TRUE(t.screenHas("Hall of fame: One-year games")) << t.screenText();
  // The line is too long for one row: it breaks after a folder of the path.
  const auto trimmed = [](std::string text) {
    text.erase(0, text.find_first_not_of(" "));
    text.erase(text.find_last_not_of(" ") + 1);
    return text;
  };
  const std::string first = trimmed(t.textAt(33, 3, 76));
  const std::string second = trimmed(t.textAt(34, 3, 76));
  EXPECT_EQ(first, "The game is kept in " + std::string(kDataFolder) + "/finished/")
      << t.screenText();
  EXPECT_TRUE(datedName(second, "-ann.json.")) << second;
}

// Two games ending in the same minute with the same players both stay, under two names.
TEST(FinishedRecord, ASecondGameOfTheSameNameAndMinuteTakesTheNextName) {
  Disk d;
  test::TestGame t;
  t.game.state = test::playedGame(2).state;
  const RecordOptions options{kDataFolder, &d.files, [] {}};
  const FinishedRecord first = keepFinishedGame(t.game, options);
  d.files.clock = 1'798'761'600;  // the same minute again
  const FinishedRecord first2 = keepFinishedGame(t.game, options);
  ASSERT_NE(first.path, "");
  EXPECT_EQ(first2.path, first.path.substr(0, first.path.size() - 5) + "-2.json");
  EXPECT_EQ(d.files.contents(first.path), d.files.contents(first2.path));
}

int operationsOfAKeep() {
  Disk d;
  test::TestGame t;
  t.game.state = test::playedGame(1).state;
  keepFinishedGame(t.game, {kDataFolder, &d.files, [] {}});
  return d.files.operations;
}

// A fault at any step leaves the record whole or not there at all, and is told.
TEST(FinishedRecord, AFaultOrACrashAtAnyStepLeavesAWholeRecordOrNone) {
  const int steps = operationsOfAKeep();
  ASSERT_GE(steps, 5);
  test::TestGame t;
  t.game.state = test::playedGame(1).state;
  const std::string whole = play::save::writeSave(t.game.state, t.console.randomSource().state());
  const auto recordsOn = [](const std::map<std::string, std::string>& disk) {
    std::vector<std::string> found;
    for (const auto& [name, bytes] : disk) {
      if (name.find("/finished/") != std::string::npos && name.ends_with(".json")) {
        found.push_back(bytes);
      }
    }
    return found;
  };
  for (int step = 1; step <= steps + 1; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    {
      Disk d;
      d.files.failAt = step;
      const FinishedRecord kept = keepFinishedGame(t.game, {kDataFolder, &d.files, [] {}});
      std::map<std::string, std::string> now;
      for (const std::string& name : d.files.names()) {
        if (const auto bytes = d.files.contents(name)) now[name] = *bytes;
      }
      const std::vector<std::string> found = recordsOn(now);
      if (kept.path.empty()) {
        EXPECT_NE(kept.problem, "");
        EXPECT_TRUE(found.empty());
      } else {
        EXPECT_EQ(found, std::vector<std::string>{whole});
      }
    }
    {
      Disk d;
      d.files.crashAt = step;
      try {
        keepFinishedGame(t.game, {kDataFolder, &d.files, [] {}});
      } catch (const test::Crash&) {
      }
      for (const std::string& bytes : recordsOn(d.files.afterCrash())) EXPECT_EQ(bytes, whole);
      if (step == steps + 1) {
        EXPECT_EQ(recordsOn(d.files.afterCrash()).size(), 1u);
      }
    }
  }
}

}  // namespace
}  // namespace bourse
