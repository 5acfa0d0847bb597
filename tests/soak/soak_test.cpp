// Whole games played headlessly by a random player, from set-up to the end, with the soundness of
// the state checked every time the game waits for the player, and the structure of the screen at
// every wait, pauses included.
//
// The soak player gives plausible answers (small numbers, player numbers, stock numbers, "y" and
// "n", function keys); the fuzz player gives absurd ones (huge, negative, "1e40", commas, quotes,
// control characters, bytes 128 to 255 alone, stray function keys, and at the offer to extend a
// finished game positive entries below one year).  Seeds: BOURSE_SOAK_SEEDS=first-last runs a
// longer range by hand; BOURSE_SOAK_VERBOSE=1 prints the year each game reached.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "console/keys.hpp"
#include "console/scripted_terminal.hpp"
#include "play/play.hpp"
#include "play/save/save_format.hpp"
#include "support/fake_files.hpp"
#include "support/invariants.hpp"
#include "support/screen_structure.hpp"
#include "support/state_json.hpp"
#include "support/test_game.hpp"

namespace bourse::test {
namespace {

struct SeedRange {
  int first;
  int last;
};

SeedRange seedRange(SeedRange fallback) {
  const char* text = std::getenv("BOURSE_SOAK_SEEDS");
  if (text == nullptr) return fallback;
  SeedRange range = fallback;
  if (std::sscanf(text, "%d-%d", &range.first, &range.last) == 1) range.last = range.first;
  return range;
}

// The names of the game's players, which the figure check leaves out.
std::vector<std::string> playerNames(const GameState& state) {
  std::vector<std::string> names;
  for (int p = 1; p <= 6; ++p) names.push_back(state.playerName[p]);
  return names;
}

enum class Style { Plausible, Absurd };
// How the set-up is answered: at random, or for a long wild game (60 years, wildness 1 to 3,
// fund investors and a level-6 computer), where the busiest screens come up.
enum class SetUp { Random, LongAndWild };

// Makes up the player's answers as the game asks for them, and checks the game at every ask.
class RandomPlayer {
 public:
  RandomPlayer(TestGame& test, unsigned seed, Style style, int answerLimit)
      : test_(test), rng_(seed), style_(style), answersLeft_(answerLimit) {}

  // The set-up dialogue, answered the way a player would (with an occasional refusal first).
  void typeSetUp() {
    const int humans = pick(0, 5);
    if (chance(0.2)) type("7\n");
    type(std::to_string(humans) + "\n");
    for (int p = 1; p <= humans; ++p) {
      if (chance(0.1)) type("A name far too long\n");
      static const char* kNames[] = {"Ann", "Fast", "Safe", "Income", "fast", "", "Bob"};
      type(std::string(kNames[pick(0, 6)]) + "\n");
    }
    const bool computer = humans == 0 || chance(0.6);
    type(computer ? "y\n" : "n\n");
    if (computer) type(std::to_string(pick(0, 6)) + "\n");
    type(std::to_string(pick(0, 6)) + "\n");                        // years
    type(std::to_string(pick(-2, 20)) + "\n");                      // wildness
    type(std::to_string(chance(0.5) ? 0 : pick(0, 12000)) + "\n");  // salary
  }

  // A long game is played to its end: the quit question is always declined (which shows it
  // over every kind of screen, and the screen must come back whole).
  void typeLongWildSetUp() {
    staysToTheEnd_ = true;
    const int humans = pick(1, 5);
    static const char* kFunds[] = {"Fast", "Safe", "Income"};
    static const char* kOthers[] = {"Ann", "Bob", "Fast", "Safe", "Income"};
    type(std::to_string(humans) + "\n");
    type(std::string(kFunds[pick(0, 2)]) + "\n");
    for (int p = 2; p <= humans; ++p) type(std::string(kOthers[pick(0, 4)]) + "\n");
    type("y\n6\n60\n" + std::to_string(pick(1, 3)) + "\n" + std::to_string(pick(0, 2000)) + "\n");
  }

  // At every wait: the screen shown keeps its frames, its key bar and its place.
  void checkScreen(const ScreenGrid& shown) {
    const bool hallPage = shown.rowText(2).find("Hall of fame") != std::string::npos;
    hallPagesSeen += hallPage;
    if (!faults.empty()) return;
    for (const std::string& fault : structureFaults(shown, test_.console.scrollCount())) {
      faults.push_back(fault);
    }
    // The hall's page holds dates, times, places ("1st") and a file's path beside its figures:
    // its structure is checked, not its words.
    const std::vector<std::string> figureFaults =
        hallPage ? std::vector<std::string>{} : figures_.faults(shown, playerNames(test_.state()));
    for (const std::string& fault : figureFaults) faults.push_back(fault);
    if (!faults.empty()) {
      faults.push_back("in year " + std::to_string(test_.state().year) + ", the screen:\n" +
                       test_.terminal.shownScreenText());
    }
  }

  std::optional<std::string> nextKey() {
    checkGame();
    checkChartPage();
    // Some made-up answers hold no key at all (a script of bytes the key parser skips).
    while (pending_.empty()) {
      if (answersLeft_-- <= 0) return std::nullopt;
      for (std::string& key : parseKeyScript(style_ == Style::Plausible ? plausible() : absurd())) {
        const bool quitKey = key == keys::kF8;
        pending_.push_back(std::move(key));
        if (staysToTheEnd_ && quitKey) pending_.push_back("n");
      }
    }
    std::string key = std::move(pending_.front());
    pending_.pop_front();
    return key;
  }

  std::vector<std::string> faults;
  int checksInPlay = 0;
  int highestYear = 0;
  int chartPagesSeen = 0;  // F7's chart after its table
  int hallPagesSeen = 0;   // the hall of fame's page at the end, each time it is drawn

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  FigureWatch figures_;
  void type(const std::string& script) { test_.type(script); }

  // F7's chart after its table: the keys of one answer follow each other without the screen
  // being shown in between, so a chart page waiting for its key is checked where it stands.
  void checkChartPage() {
    if (!isChartPage(test_.console.grid())) return;
    ++chartPagesSeen;
    checkScreen(test_.console.grid());
  }

  void checkGame() {
    if (!faults.empty()) return;  // the first broken rule is the one worth reading
    // An accepted extension goes back to play with the year just opened inside the game; one
    // declined goes on to the hall of fame's page.
    const bool backFromExtension =
        atExtension_ && test_.console.columns() == 80 &&
        test_.console.rowText(2).find("Hall of fame") == std::string::npos;
    atExtension_ = extensionOffered();
    if (backFromExtension && test_.state().year > test_.state().gameYears) {
      faults.push_back("the extension left year " + std::to_string(test_.state().year) +
                       " to play past the last year " + std::to_string(test_.state().gameYears));
    }
    // Set-up and the end-of-game dialogue run on the 40-column screen, before the players exist
    // or after the play; the rules of a sound game hold from the main screen on.
    if (test_.console.columns() != 80) return;
    ++checksInPlay;
    if (test_.state().year > highestYear) highestYear = test_.state().year;
    for (const std::string& fault : stateFaults(test_.state())) faults.push_back(fault);
    for (const std::string& fault : screenFaults(test_.terminal.shownScreen())) {
      faults.push_back(fault);
    }
    // At the main screen the game is saved: every game the players reach there must read back
    // whole, or a saved game of theirs would be refused.  Checked at the first main screen of
    // each year and at every 100th in between, to keep the soak quick.
    if (test_.console.keyTrapIsOn(kNextYearKey) &&
        (test_.state().year != savedYear_ || ++mainScreens_ % 100 == 0)) {
      savedYear_ = test_.state().year;
      checkSaveReadsBack();
    }
    if (!faults.empty()) faults.push_back("the screen:\n" + test_.terminal.shownScreenText());
  }

  void checkSaveReadsBack() {
    const auto outcome = play::save::readSave(
        play::save::writeSave(test_.state(), test_.console.randomSource().state()));
    if (!outcome.game) {
      faults.push_back("the save of the main screen is refused: " + outcome.problem);
    } else if (stateToJson(outcome.game->state) != stateToJson(test_.state())) {
      faults.push_back("the save of the main screen reads back as another game");
    }
  }

  // A look at the help: in by "?" or F9, a few pages, out by Esc or q.  Inside an action the
  // same keys are only characters and keys for its question.
  std::string helpVisit() {
    static const char* kMoves[] = {" ",      "<PgDn>", "<PgUp>", "<Left>", "<Right>", "<Up>",
                                   "<Down>", "3",      "0",      "9",      "x",       "<F1>"};
    std::string script(chance(0.5) ? "?" : "<F9>");
    for (int i = pick(0, 5); i > 0; --i) script.append(kMoves[pick(0, 11)]);
    script.append(chance(0.5) ? "<Esc>" : "q");
    return script;
  }

  std::string plausible() {
    if (chance(0.02)) return helpVisit();
    const double roll = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (roll < 0.25) {
      static const char* kKeys[] = {"<F1>", "<F2>", "<F3>", "<F4>", "<F5>",
                                    "<F5>", "<F5>", "<F6>", "<F7>", "<F8>"};
      return kKeys[pick(0, 9)];
    }
    if (roll < 0.55) return std::to_string(pick(0, 7)) + "\n";        // players, menu choices
    if (roll < 0.75) return std::to_string(pick(0, 41)) + "\n";       // stocks
    if (roll < 0.88) return std::to_string(pick(0, 40) * 10) + "\n";  // quantities, dollars
    if (roll < 0.93) return chance(0.5) ? "y\n" : "n";
    if (roll < 0.96) return "N";
    return "\n";
  }

  // The offer to extend a finished game is on the screen.
  bool extensionOffered() const {
    return test_.console.columns() == 40 &&
           test_.console.rowText(4).find("To extend the game enter") != std::string::npos;
  }

  // A positive entry below one year: from those a double sum loses (1e-40) to those that round
  // to a whole year or not (0.4, 0.5, 0.6).
  std::string subUnitYears() {
    static const char* kTiny[] = {"1e-40", "1e-15", "3e-15", "1e-300", ".4", ".5", ".6", ".999"};
    if (chance(0.5)) return std::string(kTiny[pick(0, 7)]) + "\n";
    return std::to_string(std::uniform_real_distribution<double>(0.0001, 1)(rng_)) + "\n";
  }

  std::string absurd() {
    if (extensionOffered() && chance(0.6)) return subUnitYears();
    // A byte of another encoding, alone (a Latin-1 letter, half a UTF-8 character).
    if (chance(0.05)) return std::string(1, static_cast<char>(pick(0x80, 0xFF)));
    static const char* kEntries[] = {"\n",
                                     "-1\n",
                                     "-32769\n",
                                     "99999999\n",
                                     "1e40\n",
                                     "-1e40\n",
                                     "1e308\n",
                                     "1e-40\n",
                                     "12,5\n",
                                     "\"a,b\"\n",
                                     "nan\n",
                                     "inf\n",
                                     "0x10\n",
                                     "1.5.5\n",
                                     "--3\n",
                                     ".\n",
                                     "e5\n",
                                     "5e\n",
                                     "\x01\x1b[2J\n",
                                     "\x7f\x08\n",
                                     "<Backspace><Backspace>3\n",
                                     "<Esc>",
                                     "<F12>",
                                     "<Up><Down>",
                                     "<F8>",
                                     "<F5>",
                                     "<F2>",
                                     "<F7>",
                                     "?",
                                     "<F9>",
                                     "<PgUp><PgDn>",
                                     "y",
                                     "Y\n"};
    constexpr int kCount = sizeof(kEntries) / sizeof(kEntries[0]);
    if (chance(0.1))
      return std::string(200 + pick(0, 100), static_cast<char>('0' + pick(0, 9))) + "\n";
    if (chance(0.1)) {
      std::string bytes;
      for (int i = pick(1, 6); i > 0; --i) bytes += static_cast<char>(pick(1, 255));
      return bytes == "<" ? "x" : bytes;
    }
    if (chance(0.4)) return std::to_string(pick(-50, 60)) + "\n";
    return kEntries[pick(0, kCount - 1)];
  }

  static constexpr int kNextYearKey = 5;
  TestGame& test_;
  int savedYear_ = 0;
  int mainScreens_ = 0;
  std::mt19937 rng_;
  Style style_;
  int answersLeft_;
  std::deque<std::string> pending_;
  bool atExtension_ = false;  // the last ask was the offer to extend
  bool staysToTheEnd_ = false;
};

struct GameOutcome {
  std::vector<std::string> faults;
  bool reachedPlay = false;
  int highestYear = 0;
  int chartPagesSeen = 0;
  int hallPagesSeen = 0;
};

// Plays one game to its end (quitting, declining an extension, or the answers running out).
GameOutcome playOneGame(int seed, Style style, SetUp setUp, int answerLimit) {
  TestGame test(3600.0 + seed);
  RandomPlayer player(test, static_cast<unsigned>(seed), style, answerLimit);
  if (setUp == SetUp::LongAndWild) {
    player.typeLongWildSetUp();
  } else if (style == Style::Plausible) {
    player.typeSetUp();
  }
  test.terminal.setAnswerSource([&player] { return player.nextKey(); });
  test.terminal.setPresentWatcher(
      [&player](const ScreenGrid& shown) { player.checkScreen(shown); });
  // Nothing is saved; a game that ends joins a hall of fame kept in memory, so that its page is
  // checked like every other.
  FakeFiles::LockTable locks;
  FakeFiles files(locks);
  play::SaveOptions saves;
  saves.records = {"/home/soak/.local/share/bourse", &files, [] {}};
  try {
    play::startUpWithSeed(test.game, seed, saves);
  } catch (const ProgramExit&) {
  } catch (const ScriptExhausted&) {
  } catch (const std::exception& e) {
    player.faults.push_back(std::string("the game failed: ") + e.what() + "\nthe screen:\n" +
                            test.terminal.shownScreenText());
  }
  GameOutcome outcome{player.faults, player.checksInPlay > 0, player.highestYear,
                      player.chartPagesSeen, player.hallPagesSeen};
  if (outcome.reachedPlay) {
    for (const std::string& fault : stateFaults(test.state())) outcome.faults.push_back(fault);
  }
  return outcome;
}

void playSeeds(Style style, SeedRange fallback, int answerLimit, SetUp setUp = SetUp::Random) {
  const SeedRange range = seedRange(fallback);
  int games = 0;
  int gamesPlayed = 0;
  int gamesPastFirstYear = 0;
  int chartPagesSeen = 0;
  int hallPagesSeen = 0;
  for (int seed = range.first; seed <= range.last; ++seed) {
    const GameOutcome outcome = playOneGame(seed, style, setUp, answerLimit);
    if (!outcome.faults.empty()) {
      std::string report;
      for (const std::string& fault : outcome.faults) report += fault + "\n";
      FAIL() << "seed " << seed << ":\n" << report;
    }
    ++games;
    if (std::getenv("BOURSE_SOAK_VERBOSE"))
      std::printf("seed %d: year %d\n", seed, outcome.highestYear);
    gamesPlayed += outcome.reachedPlay;
    gamesPastFirstYear += outcome.highestYear > 1;
    chartPagesSeen += outcome.chartPagesSeen;
    hallPagesSeen += outcome.hallPagesSeen;
  }
  if (std::getenv("BOURSE_SOAK_VERBOSE")) {
    std::printf("chart pages: %d, hall pages: %d\n", chartPagesSeen, hallPagesSeen);
  }
  // A soak that never gets past the set-up proves nothing: most games must reach the main
  // screen, and sensible play must see year ends.
  EXPECT_GE(gamesPlayed * 2, games) << "games that reached the main screen";
  if (style == Style::Plausible) {
    EXPECT_GE(gamesPastFirstYear * 2, games) << "games past year 1";
  }
  // F7's visits go on to the chart after the table, and its page is checked like every other.
  if (games >= 5) {
    EXPECT_GT(chartPagesSeen, 0) << "chart pages seen";
  }
  // Games played to their end show the hall of fame's page, checked like every other.
  if (style == Style::Plausible && games >= 20) {
    EXPECT_GT(hallPagesSeen, 0) << "hall of fame pages seen";
  }
}

TEST(Soak, RandomButSensiblePlayKeepsTheGameSound) {
  playSeeds(Style::Plausible, {1, 120}, 4000);
}

TEST(Fuzz, AbsurdAnswersAtEveryPromptKeepTheGameSound) {
  playSeeds(Style::Absurd, {1001, 1080}, 2500);
}

TEST(Soak, LongWildGamesKeepEveryScreenWhole) {
  playSeeds(Style::Plausible, {2001, 2020}, 30000, SetUp::LongAndWild);
}

TEST(Fuzz, AbsurdAnswersInLongWildGamesKeepEveryScreenWhole) {
  playSeeds(Style::Absurd, {3001, 3005}, 30000, SetUp::LongAndWild);
}

// Two wild games played to their last year with five people (three of them fund investors) and
// the wizard, as a new player would: F5 year after year, then F1 for the Income fund investor,
// whose fund is priced in the tens of thousands.  Every figure on every screen reads whole.
TEST(Soak, TheLastYearOfAWildGameShowsEveryFigureWhole) {
  for (const double clock : {1041.0, 1043.0}) {
    TestGame test(clock);
    std::string keys = "5\nAl\nFast\nSafe\nIncome\nBo\ny\n6\n60\n1\n2000\n";
    for (int year = 1; year < 60; ++year) keys += "<F5>" + std::string(12, '\n');
    test.type(keys + "<F1>4\n");
    FigureWatch figures;
    std::vector<std::string> faults;
    test.terminal.setPresentWatcher([&](const ScreenGrid& shown) {
      if (!faults.empty()) return;
      faults = figures.faults(shown, playerNames(test.state()));
      if (faults.empty()) return;
      std::string screen;
      for (int row = 1; row <= shown.rows(); ++row) screen += shown.rowText(row) + "\n";
      faults.push_back("the screen:\n" + screen);
    });
    try {
      play::startUp(test.game);
    } catch (const ScriptExhausted&) {
    }
    EXPECT_EQ(test.state().year, 60) << clock;
    EXPECT_GT(test.state().price(40), 9999) << clock;  // the Income fund's price needs five digits
    for (const std::string& fault : faults) ADD_FAILURE() << "clock " << clock << ": " << fault;
  }
}

// Long wild games of absurd answers once found unsound, each played as its own case: a short sale
// of a stock priced 0 booked for a huge count, which took the seller's net assets to minus
// infinity (20005, 20284); a short credit once reported off its positions' sum in a huge account
// (20160).
class NamedFuzzSeed : public ::testing::TestWithParam<int> {};

TEST_P(NamedFuzzSeed, StaysSound) {
  const int seed = GetParam();
  const GameOutcome outcome = playOneGame(seed, Style::Absurd, SetUp::LongAndWild, 30000);
  std::string report;
  for (const std::string& fault : outcome.faults) report += fault + "\n";
  EXPECT_TRUE(outcome.faults.empty()) << "seed " << seed << ":\n" << report;
  EXPECT_TRUE(outcome.reachedPlay);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, NamedFuzzSeed, ::testing::Values(20005, 20284, 20160));

// Long wild games whose computer grows an account of 1e17 to 1e20 dollars: once its positions are
// bought back, its short credit is a few units in the last place of its figures away from their
// sum, as the doubles round; the books balance (103374, 105236, 105669, 203156).
class NamedSoakSeed : public ::testing::TestWithParam<int> {};

TEST_P(NamedSoakSeed, StaysSound) {
  const int seed = GetParam();
  const GameOutcome outcome = playOneGame(seed, Style::Plausible, SetUp::LongAndWild, 30000);
  std::string report;
  for (const std::string& fault : outcome.faults) report += fault + "\n";
  EXPECT_TRUE(outcome.faults.empty()) << "seed " << seed << ":\n" << report;
  EXPECT_TRUE(outcome.reachedPlay);
}

INSTANTIATE_TEST_SUITE_P(Soak, NamedSoakSeed, ::testing::Values(103374, 105236, 105669, 203156));

}  // namespace
}  // namespace bourse::test
