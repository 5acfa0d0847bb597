// A resumed game goes on exactly as if it had never stopped: for many seeds and set-ups, a game
// stopped at a main-screen wait (as if killed there) and continued from its save gives the same
// state after every later year end, and at the end, as the same game played straight through.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/scripted_terminal.hpp"
#include "play/play.hpp"
#include "support/fake_files.hpp"
#include "support/state_json.hpp"
#include "support/stop_and_resume.hpp"
#include "support/year_watch.hpp"

namespace bourse {
namespace {

constexpr const char* kFolder = "/home/ann/.local/state/bourse";

// A set-up and some years of play (so many actions), made up from the seed: one to five people
// (fund investors among them now and then), the computer at any level or not at all, two to six
// years, and trades, reports, the analyst, F8 declined and year ends in any order.  The keys do not
// follow the screen, so many answers land elsewhere than meant, as they do for a careless player.
std::string madeUpGame(unsigned seed, int actions) {
  std::mt19937 random(seed);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const auto number = [&](int low, int high) { return std::to_string(pick(low, high)) + "\n"; };
  static const char* kNames[] = {"Ann", "Bob", "Fast", "Safe", "Income", "Cy"};
  const int humans = pick(1, 5);
  std::string keys = std::to_string(humans) + "\n";
  for (int p = 0; p < humans; ++p) keys += std::string(kNames[pick(0, 5)]) + "\n";
  if (pick(0, 2) != 0) {
    keys += "y\n" + number(1, 6);
  } else {
    keys += "n\n";
  }
  keys += number(2, 6) + number(1, 9) + std::to_string(pick(0, 4) * 500) + "\n";
  for (int i = 0; i < actions; ++i) {
    switch (pick(0, 11)) {
      case 0:
      case 1:  // a purchase, on margin or a short sale, then "0 exits" and "No trade now"
        keys += "<F2>" + number(1, humans) + std::to_string(pick(1, 3)) + number(1, 40) +
                std::to_string(pick(1, 5) * 10) + "\n0\n4";
        break;
      case 2:  // a sale or a buy-back, as much as can be, then "No action now"
        keys +=
            "<F3>" + number(1, humans) + std::to_string(pick(1, 2)) + number(1, 40) + "-1\n0\n3";
        break;
      case 3:
        keys += "<F4>" + number(1, humans) + number(1, 40) + number(0, 500) + "0\n";
        break;
      case 4:  // the analyst, one question, then no other
        keys += "<F6>" + number(1, humans) + std::to_string(pick(1, 5)) + number(1, 40) + "n";
        break;
      case 5:
        keys += std::string(pick(0, 1) ? "<F1>" : "<F7>") + number(1, 40) + " ";
        break;
      case 6:
        keys += "<F8>n";
        break;
      case 7:
        keys += number(0, 9);
        break;
      default:  // a year end, its waits answered
        keys += "<F5>" + std::string(static_cast<std::size_t>(pick(1, 3)), ' ');
        break;
    }
  }
  return keys;
}

struct Played {
  std::vector<std::string> yearEnds;  // the state after each year end
  std::string last;                   // the state when the keys ran out or the game ended
  int mainScreenWaits = 0;
};

// Plays the keys; with stopAtWait, stops there and continues from the save with "y".
Played play(const std::string& keys, unsigned seed, int stopAtWait) {
  VirtualClock clock(seed % 86400);
  ScriptedTerminal scripted(clock);
  scripted.type(keys);
  test::YearEndWatch watch(scripted);
  test::StopAndResume terminal(watch, stopAtWait);
  test::FakeFiles::LockTable locks;
  test::FakeFiles files(locks);
  const play::SaveOptions saves{kFolder, false, &files};
  Played run;
  const auto once = [&] {
    Console console(terminal, clock);
    Game game{GameState{}, console};
    watch.watch(console, game.state,
                [&](const GameState& state) { run.yearEnds.push_back(test::stateToJson(state)); });
    terminal.watch(console);
    try {
      play::startUpWithSeed(game, seed, saves);
    } catch (const test::GameStopped&) {
      return false;
    } catch (const ScriptExhausted&) {
    } catch (const ProgramExit&) {
    }
    run.last = test::stateToJson(game.state);
    return true;
  };
  if (!once()) {
    terminal.answerFirst("y");
    EXPECT_TRUE(once());
  }
  run.mainScreenWaits = terminal.mainScreenWaits();
  return run;
}

void expectSameGame(const Played& straight, const Played& resumed, const std::string& what) {
  ASSERT_EQ(resumed.yearEnds.size(), straight.yearEnds.size()) << what;
  for (std::size_t i = 0; i < straight.yearEnds.size(); ++i) {
    // Compared as a whole, but a difference is reported without the whole dump.
    EXPECT_TRUE(resumed.yearEnds[i] == straight.yearEnds[i]) << what << ", year end " << i + 1;
  }
  EXPECT_TRUE(resumed.last == straight.last) << what << ", the last state";
}

TEST(Resume, AGameStoppedAtARandomMainScreenWaitGoesOnExactly) {
  int yearEnds = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    const std::string keys = madeUpGame(seed, 150);
    const Played straight = play(keys, seed, 0);
    ASSERT_GT(straight.mainScreenWaits, 1) << "seed " << seed;
    std::mt19937 random(seed);
    const int stop = std::uniform_int_distribution<int>(1, straight.mainScreenWaits)(random);
    const Played resumed = play(keys, seed, stop);
    expectSameGame(straight, resumed,
                   "seed " + std::to_string(seed) + ", stopped at wait " + std::to_string(stop));
    yearEnds += static_cast<int>(straight.yearEnds.size());
  }
  // The games ran through several years each, so there was something to compare.
  EXPECT_GT(yearEnds, 80);
}

TEST(Resume, OneGameStoppedAtEachOfItsMainScreenWaitsGoesOnExactly) {
  const unsigned seed = 4711;
  const std::string keys = madeUpGame(seed, 50);
  const Played straight = play(keys, seed, 0);
  ASSERT_GE(straight.yearEnds.size(), 2u);
  for (int stop = 1; stop <= straight.mainScreenWaits; ++stop) {
    expectSameGame(straight, play(keys, seed, stop), "stopped at wait " + std::to_string(stop));
  }
}

}  // namespace
}  // namespace bourse
