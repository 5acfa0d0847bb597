/*
 * Turns finished games into records, ranks them, prunes the list, words it as text and moves it to
 * and from JSON. A game enters through resultOf, joins the hall in addGame and is ranked by
 * tableOf, which works with positions in hall.games rather than copies. Those positions hold only
 * until the next addGame, which drops games and closes the gaps. Ranking rests on bestPlayerOf, so
 * a game needs at least one player. The reader counts members exactly, so writeHall and readHall
 * must change together.
 */
#include "play/records/hall_of_fame.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "console/number_forms.hpp"
#include "console/numbers.hpp"
#include "play/save/save_format.hpp"
#include "state/state.hpp"

namespace bourse::play::records {

namespace {

using Json = nlohmann::ordered_json;

// For a text of blanks only, the first erase empties it; the second search then gives npos, and
// npos + 1 wraps to 0, a valid position in an empty text.
std::string trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The deepest a sound file nests: the document, the games, a game, its players, a player.
constexpr int kDeepestNesting = 6;
constexpr std::size_t kLongestDate = 32;
constexpr std::size_t kLongestName = 13;
constexpr int kLongestPlay = 60;
constexpr double kHighestSalary = 10000;
// The widest line of the plain-text tables, for a terminal of 80 columns.
constexpr std::size_t kLineWidth = 79;
// A file holding more games than the bound keeps was not written by the game.
constexpr std::size_t kMostGames = kBestKept * kLongestPlay + kLastKept;

// Thrown by the reading helpers and caught in readHall, which hands the text on as the outcome's
// problem; keep each text to one short line.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Indexed by HallPlayer::Kind when writing and searched for the kind when reading, so the order
// must follow the enum. A changed word would make existing halls unreadable.
constexpr std::array<const char*, 3> kKindNames = {"human", "computer", "fund investor"};

bool plainText(const std::string& text, std::size_t longest) {
  return text.size() <= longest &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c <= 126; });
}

// The value the best player is chosen by: single precision, as the winner is.
float rankingValue(const HallPlayer& player) {
  return toSingle(player.netAssets);
}

// Picks the player by the single-precision value but returns the full double. A game without
// players throws std::out_of_range from at().
double bestValue(const HallGame& game) {
  return game.players.at(bestPlayerOf(game)).netAssets;
}

// --- Writing ----------------------------------------------------------------------------------

void writeNumber(std::string& out, double x) {
  char buffer[32];
  // Gives the shortest digits that read back to the same double, 24 characters at the longest, so
  // the buffer is enough. x must be finite, as JSON has no infinity.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  out.append(buffer, result.ptr);
}

void writeText(std::string& out, const std::string& text) {
  out += Json(text).dump(-1, ' ', true);
}

// --- Reading ----------------------------------------------------------------------------------

const Json& member(const Json& object, const char* name, std::size_t members) {
  if (!object.is_object()) throw Refusal(std::string("an entry is not an object"));
  // Callers pass the full number of members and ask for each known name in turn. With the count
  // exact and each name found, no unknown member can be left over.
  if (object.size() != members) throw Refusal("unknown entries in the hall of fame");
  const auto found = object.find(name);
  if (found == object.end()) throw Refusal(std::string("no ") + name);
  return *found;
}

double finite(const Json& j, const char* name) {
  if (!j.is_number()) throw Refusal(std::string(name) + " is not a number");
  const double value = j.get<double>();
  if (!std::isfinite(value)) throw Refusal(std::string(name) + " is not finite");
  return value;
}

std::string text(const Json& j, const char* name, std::size_t longest) {
  if (!j.is_string()) throw Refusal(std::string(name) + " is not a text");
  const std::string& value = j.get_ref<const std::string&>();
  if (!plainText(value, longest)) throw Refusal(std::string(name) + " is not plain or too long");
  return value;
}

HallPlayer readPlayer(const Json& j) {
  HallPlayer player;
  player.name = text(member(j, "name", 4), "a name", kLongestName);
  const std::string kind = text(member(j, "kind", 4), "a kind", 16);
  const auto found = std::find(kKindNames.begin(), kKindNames.end(), kind);
  if (found == kKindNames.end()) throw Refusal("a player's kind is unknown");
  player.kind = static_cast<HallPlayer::Kind>(found - kKindNames.begin());
  player.level = finite(member(j, "level", 4), "a level");
  if (player.kind != HallPlayer::Kind::Computer && player.level != 0) {
    throw Refusal("a level for a player who is not the computer");
  }
  player.netAssets = finite(member(j, "netAssets", 4), "a net asset value");
  return player;
}

HallGame readGame(const Json& j) {
  HallGame game;
  game.date = text(member(j, "date", 5), "a date", kLongestDate);
  const Json& years = member(j, "years", 5);
  if (!years.is_number_integer()) throw Refusal("the years of play are not whole");
  // Held in 64 bits until the range is checked, so that a huge figure cannot wrap into 1 to 60
  // when narrowed to int.
  const auto count = years.get<std::int64_t>();
  if (count < 1 || count > kLongestPlay) throw Refusal("the years of play are out of range");
  game.years = static_cast<int>(count);
  game.wildness = finite(member(j, "wildness", 5), "the wildness");
  if (!(game.wildness >= 1)) throw Refusal("the wildness is out of range");
  game.salary = finite(member(j, "salary", 5), "the salary");
  if (!(game.salary >= 0 && game.salary <= kHighestSalary)) {
    throw Refusal("the salary is out of range");
  }
  const Json& players = member(j, "players", 5);
  // An empty list is refused here because bestPlayerOf answers 0 even then, and its callers index
  // players with the answer.
  if (!players.is_array() || players.empty() || players.size() > kMaxPlayers) {
    throw Refusal("a game's players are not 1 to 6");
  }
  int computers = 0;
  for (const Json& p : players) {
    game.players.push_back(readPlayer(p));
    computers += game.players.back().kind == HallPlayer::Kind::Computer;
  }
  if (computers > 1) throw Refusal("a game with two computers");
  return game;
}

std::string spelledNumber(int n) {
  static const char* kOnes[] = {"",        "one",     "two",       "three",    "four",
                                "five",    "six",     "seven",     "eight",    "nine",
                                "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
  static const char* kTens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty"};
  if (n < 1 || n > 69) return std::to_string(n);
  if (n < 20) return kOnes[n];
  std::string words = kTens[n / 10];
  if (n % 10 != 0) words += std::string("-") + kOnes[n % 10];
  return words;
}

}  // namespace

// The state counts players from 1 and the vector from 0, so player 3 becomes players[2]. Kind and
// level keep their defaults, human and 0, unless a test below holds.
HallGame resultOf(const GameState& state, std::string date) {
  HallGame game;
  game.date = std::move(date);
  game.years = state.gameYears;
  game.wildness = state.wildness;
  game.salary = state.salary;
  for (int p = 1; p <= state.playerCount; ++p) {
    HallPlayer player;
    player.name = state.playerName[p];
    if (isComputerPlayer(state, p)) {
      player.kind = HallPlayer::Kind::Computer;
      player.level = state.computerLevel[p];
    } else if (isFundInvestor(state, p)) {
      player.kind = HallPlayer::Kind::FundInvestor;
    }
    player.netAssets = state.netAssetValue[p];
    game.players.push_back(std::move(player));
  }
  return game;
}

// Compares in single precision with a strict >, so on a tie the earlier player stays. With
// 16777216 and 16777217, which single precision cannot tell apart, the result is 0 although the
// second is larger.
std::size_t bestPlayerOf(const HallGame& game) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < game.players.size(); ++i) {
    if (rankingValue(game.players[i]) > rankingValue(game.players[best])) best = i;
  }
  return best;
}

// Collects positions in the order the games ended, which lets the stable sort leave the older game
// ahead on a tie. The sort compares full doubles, not the rounded values that chose each winner.
std::vector<std::size_t> tableOf(const Hall& hall, int years) {
  std::vector<std::size_t> table;
  for (std::size_t i = 0; i < hall.games.size(); ++i) {
    if (hall.games[i].years == years) table.push_back(i);
  }
  std::stable_sort(table.begin(), table.end(), [&hall](std::size_t a, std::size_t b) {
    return bestValue(hall.games[a]) > bestValue(hall.games[b]);
  });
  return table;
}

// Adds first and prunes afterwards, so the new game is ranked with the others. The last games and
// the best of each length are marked by position, and a game marked twice is still kept once.
std::size_t addGame(Hall& hall, HallGame game) {
  hall.games.push_back(std::move(game));
  std::vector<bool> keep(hall.games.size(), false);
  const std::size_t count = hall.games.size();
  // With 250 games the marks cover positions 150 to 249. With 100 or fewer they start at 0, and
  // the test avoids an unsigned subtraction below zero.
  for (std::size_t i = count > kLastKept ? count - kLastKept : 0; i < count; ++i) keep[i] = true;
  std::set<int> lengths;
  for (const HallGame& g : hall.games) lengths.insert(g.years);
  for (int years : lengths) {
    const std::vector<std::size_t> table = tableOf(hall, years);
    for (std::size_t place = 0; place < table.size() && place < kBestKept; ++place) {
      keep[table[place]] = true;
    }
  }
  Hall kept;
  // Goes by position, so the survivors stay in the order they ended. The moves hollow out
  // hall.games, which must not be read until it is replaced below.
  for (std::size_t i = 0; i < count; ++i) {
    if (keep[i]) kept.games.push_back(std::move(hall.games[i]));
  }
  hall = std::move(kept);
  // The newest is always among the last kept.
  return hall.games.size() - 1;
}

std::string ordinal(std::size_t place) {
  const std::size_t lastTwo = place % 100;
  const char* suffix = "th";
  // 11, 12 and 13 keep "th" in each hundred: 111 has lastTwo 11 and gives "111th", while 121 has
  // 21 and goes by its last digit to "121st".
  if (lastTwo < 11 || lastTwo > 13) {
    switch (place % 10) {
      case 1:
        suffix = "st";
        break;
      case 2:
        suffix = "nd";
        break;
      case 3:
        suffix = "rd";
        break;
      default:
        break;
    }
  }
  return std::to_string(place) + suffix;
}

// Begins with a small letter for 1 to 69 years; hallText and pageOf rely on that when they raise
// the first letter by arithmetic.
std::string lengthWords(int years) {
  return spelledNumber(years) + "-year";
}

std::string kindWords(const HallPlayer& player) {
  switch (player.kind) {
    case HallPlayer::Kind::Computer: {
      // At most ten characters, in the short form when the plain one is longer (never cut).
      std::string level = plainNumberInRoom(player.level, 12);
      level.erase(0, level.find_first_not_of(' '));
      level.erase(level.find_last_not_of(' ') + 1);
      return "computer at level " + level;
    }
    case HallPlayer::Kind::FundInvestor:
      return "fund investor";
    case HallPlayer::Kind::Human:
      break;
  }
  return "human";
}

namespace {

// A figure in at most `room` characters, in the short form when its plain one is longer, keeping
// what decimals fit ("1.23", "1E300").
std::string bareIn(Number value, std::size_t room) {
  return trimmed(plainNumberInRoom(value, room + 2));
}

}  // namespace

std::string shortKind(const HallPlayer& player) {
  switch (player.kind) {
    case HallPlayer::Kind::Computer: {
      // "computer " takes nine of the ten characters, so only a level of one character fits after
      // it, as in "computer 6". For 12 the word shrinks to "comp ", which leaves five characters
      // for the level.
      const std::string level = trimmed(plainNumber(player.level));
      // (Appended piece by piece: g++ 12 warns falsely on concatenations of temporaries.)
      std::string kind = level.size() <= kKindCell - 9 ? "computer " : "comp ";
      kind.append(level.size() <= kKindCell - 9 ? level : bareIn(player.level, kKindCell - 5));
      return kind;
    }
    case HallPlayer::Kind::FundInvestor:
      return "fund";
    case HallPlayer::Kind::Human:
      break;
  }
  return "human";
}

std::string settingsCell(double wildness, double salary) {
  // Room for the wildness once the pay and one blank are taken off: "$500" leaves 11 - 1 - 4 = 6.
  // For nine or more characters of pay it is held at 1, so the unsigned subtraction cannot wrap.
  const auto roomBeside = [](const std::string& pay) {
    return pay.size() + 2 < kSettingsCell ? kSettingsCell - 1 - pay.size() : 1;
  };
  std::string pay = dollars(salary);
  std::string wild = bareIn(wildness, roomBeside(pay));
  // The wildness can exceed its room even in the short form. "$10,000" leaves 3, too few for
  // "1E300"; the pay then becomes "$1E4" and leaves 6.
  if (wild.size() > roomBeside(pay)) {
    pay = shortNumber(salary, 3);
    pay.insert(pay.begin(), '$');
    wild = bareIn(wildness, roomBeside(pay));
  }
  wild.push_back(' ');
  wild.append(pay);
  return wild;
}

std::string playerName(const HallGame& game, std::size_t player) {
  const std::string& name = game.players.at(player).name;
  if (name.find_first_not_of(' ') != std::string::npos) return name;
  return "Player " + std::to_string(player + 1);
}

// Tries the full form first: at width 14 "$9,999,999,999" just fits, and one more digit calls for
// the short form. The sign's one or two characters come off the room, so width must be above 2.
std::string dollarsIn(double value, std::size_t width) {
  std::string text = dollars(value);
  if (text.size() <= width) return text;
  const bool below = value < 0;
  text = trimmed(shortNumber(std::fabs(value), width - (below ? 2 : 1)));
  return (below ? "-$" : "$") + text;
}

std::string dollars(double value) {
  const double magnitude = std::fabs(value);
  // Beyond a thousand million million the digits say nothing more: the short form.
  if (!(magnitude < 1e15)) return (value < 0 ? "-$" : "$") + trimmed(shortNumber(magnitude, 10));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
  const std::string digits = buffer;
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: for 1234567 that is at i = 1
    // and i = 4, giving 1,234,567.
    if (i != 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  // The test for "0" is for small losses: -0.4 rounds to "0" and is written "$0", without a sign.
  return (value < 0 && grouped != "0" ? "-$" : "$") + grouped;
}

std::string rankLine(const Hall& hall, std::size_t index) {
  const HallGame& game = hall.games.at(index);
  // Asking for the game's own length ensures that the index is in the table, so the find below
  // succeeds and its distance plus 1 is the place.
  const std::vector<std::size_t> table = tableOf(hall, game.years);
  const std::size_t place =
      static_cast<std::size_t>(std::find(table.begin(), table.end(), index) - table.begin()) + 1;
  const std::size_t best = bestPlayerOf(game);
  return playerName(game, best) + "'s " + dollars(game.players[best].netAssets) + " is " +
         ordinal(place) + " of " + std::to_string(table.size()) + " " + lengthWords(game.years) +
         (table.size() == 1 ? " game" : " games");
}

std::string hallText(const Hall& hall) {
  std::set<int> lengths;
  for (const HallGame& g : hall.games) lengths.insert(g.years);
  if (lengths.empty()) return "The hall of fame is empty: no game has been played to its end.\n";
  std::string out;
  for (int years : lengths) {
    const std::vector<std::size_t> table = tableOf(hall, years);
    std::string title = lengthWords(years) + " games (" + std::to_string(table.size()) + ")";
    title[0] = static_cast<char>(title[0] - 'a' + 'A');
    if (!out.empty()) out += "\n";
    out += title + "\n\n";
    // Every line within 79 columns: the cells of the hall's page, and the other players on lines
    // of their own, broken between players.
    char line[128];
    // The columns, 5 + 13 + 10 + 14 + 16 + 11 characters, and five gaps of two make 79. The rows
    // below repeat these widths and must change with them.
    std::snprintf(line, sizeof line, "%5s  %-13s  %-10s  %14s  %-16s  %s\n", "Place", "Winner",
                  "Kind", "Net assets", "Ended", "Wild/salary");
    out += line;
    for (std::size_t place = 0; place < table.size(); ++place) {
      const HallGame& game = hall.games[table[place]];
      const std::size_t bestIndex = bestPlayerOf(game);
      const HallPlayer& best = game.players[bestIndex];
      std::snprintf(line, sizeof line, "%4zu.  %-13s  %-10s  %14s  %-16s  %s\n", place + 1,
                    playerName(game, bestIndex).c_str(), shortKind(best).c_str(),
                    dollarsIn(best.netAssets, 14).c_str(), game.date.c_str(),
                    settingsCell(game.wildness, game.salary).c_str());
      out += line;
      // The length of the lead-in before the first player, so continued lines start beneath that
      // player.
      constexpr std::size_t kIndent = 12;
      std::string others = "       with ";
      bool first = true;
      for (std::size_t i = 0; i < game.players.size(); ++i) {
        if (i == bestIndex) continue;
        const HallPlayer& p = game.players[i];
        std::string entry = playerName(game, i) + " " + dollars(p.netAssets);
        if (p.kind != HallPlayer::Kind::Human) entry += " (" + kindWords(p) + ")";
        if (!first) {
          others += ",";
          const std::size_t lineStart = others.rfind('\n') + 1;  // npos + 1 is 0
          // Counts the current line with its comma, then a blank and the entry: 40 + 1 + 38 = 79
          // still fits, and one more character starts a new line.
          if (others.size() - lineStart + 1 + entry.size() > kLineWidth) {
            others.push_back('\n');
            others.append(kIndent, ' ');
          } else {
            others += " ";
          }
        }
        others += entry;
        first = false;
      }
      if (!first) out += others + "\n";
    }
  }
  return out;
}

// Lays the members out by hand on one line, in a fixed order. A member added here needs the counts
// in readGame or readPlayer raised, or readHall refuses the result.
std::string writeHall(const Hall& hall) {
  std::string out = "{\"format\":";
  writeText(out, std::string(kHallFormatName));
  out += ",\"version\":" + std::to_string(kHallFormatVersion) + ",\"games\":[";
  for (std::size_t g = 0; g < hall.games.size(); ++g) {
    const HallGame& game = hall.games[g];
    if (g != 0) out += ',';
    out += "{\"date\":";
    writeText(out, game.date);
    out += ",\"years\":" + std::to_string(game.years) + ",\"wildness\":";
    writeNumber(out, game.wildness);
    out += ",\"salary\":";
    writeNumber(out, game.salary);
    out += ",\"players\":[";
    for (std::size_t p = 0; p < game.players.size(); ++p) {
      const HallPlayer& player = game.players[p];
      if (p != 0) out += ',';
      out += "{\"name\":";
      writeText(out, player.name);
      out += ",\"kind\":";
      writeText(out, kKindNames[static_cast<std::size_t>(player.kind)]);
      out += ",\"level\":";
      writeNumber(out, player.level);
      out += ",\"netAssets\":";
      writeNumber(out, player.netAssets);
      out += '}';
    }
    out += "]}";
  }
  out += "]}\n";
  return out;
}

// Gives either a whole hall or a problem, never both. Size and nesting are checked on the raw
// text, before the parser builds anything from it.
HallReadOutcome readHall(std::string_view input) {
  HallReadOutcome outcome;
  if (input.size() > kHallSizeLimit) {
    outcome.problem = "the file is too large";
    return outcome;
  }
  if (save::nestedDeeperThan(input, kDeepestNesting)) {
    outcome.problem = "not a hall of fame (nested too deep)";
    return outcome;
  }
  const Json document = Json::parse(input.begin(), input.end(), nullptr, false);
  if (document.is_discarded()) {
    outcome.problem = "not a hall of fame (not JSON)";
    return outcome;
  }
  try {
    const Json& format = member(document, "format", 3);
    if (!format.is_string() || format.get_ref<const std::string&>() != kHallFormatName) {
      throw Refusal("not a hall of fame of Bourse");
    }
    const Json& version = member(document, "version", 3);
    if (!version.is_number_integer() || version.get<std::int64_t>() != kHallFormatVersion) {
      throw Refusal("written by another version of Bourse");
    }
    const Json& games = member(document, "games", 3);
    if (!games.is_array()) throw Refusal("the games are not a list");
    if (games.size() > kMostGames) throw Refusal("more games than are ever kept");
    // Filled apart and handed over only after the last game is read, so a refusal halfway leaves
    // outcome.hall empty.
    Hall hall;
    for (const Json& game : games) hall.games.push_back(readGame(game));
    outcome.hall = std::move(hall);
  } catch (const Refusal& refusal) {
    outcome.problem = refusal.what();
  } catch (const nlohmann::json::exception&) {
    outcome.problem = "not a hall of fame (wrong types)";
  }
  return outcome;
}

}  // namespace bourse::play::records
