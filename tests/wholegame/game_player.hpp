// Whole games on the scripted terminal, played the way people at the keyboard would: the set-up
// typed in advance, then, at every wait, the answer a player gives to what the screen shows.
//
// At the main screen the players first make the trades planned for the year (a key script made
// from the figures on the screen), then press F5.  During the year end they press a key at every
// "Press any Key.", and choose "3) No action now" when sent to a forced sale.  At the end of the
// game they press a key at the winner's screen and give the planned extensions.  Every key given
// is kept, so the same game can be typed again as one plain key script.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/scripted_terminal.hpp"
#include "console/terminal.hpp"
#include "game.hpp"
#include "state/game_state.hpp"
#include "support/recording_terminal.hpp"
#include "support/test_game.hpp"

namespace bourse::test {

class GamePlayer {
 public:
  // The trades of one year: the key script typed at the main screen before F5 (empty: none).
  using Planner = std::function<std::string(const GameState&)>;

  GamePlayer(Console& console, GameState& state, ScriptedTerminal& terminal)
      : console_(console), state_(state), terminal_(terminal) {
    terminal_.setAnswerSource([this] { return nextKey(); });
  }

  // Typed before the game starts (the set-up answers); kept in the key log.
  void typeAhead(const std::string& script) {
    keyLog += script;
    terminal_.type(script);
  }

  Planner planTrades;  // asked once a year, at the first main-screen wait
  // Further actions of the year, each typed at its own main-screen wait after the trades (so a
  // key of the next action never answers a wait of the one before).
  std::function<std::vector<std::string>(const GameState&)> planActions;
  std::function<void(const GameState&)> atMainScreen;  // every main-screen wait, before a key
  std::function<void(const GameState&)> atF5;          // just before F5 is pressed
  std::deque<std::string> extensionAnswers;            // typed at "To extend the game enter"
  std::deque<std::string> quitAnswers;                 // typed at "Do you really want to quit?"
  int yearEndsToPlay = 1000;                           // F5 presses before the players stop
  // What a player sent to a forced sale types at its menu (empty or unset: "3", no action).
  std::function<std::string(const GameState&)> forcedSaleAnswer;

  // What happened, for the checks.
  std::string keyLog;
  int yearEnds = 0;
  int pressAnyKeyWaits = 0;
  int forcedSales = 0;
  std::vector<std::string> winnerScreens;       // the screen at each "The winner is"
  std::vector<GameState> statesAtWinner;        // and the state then
  std::vector<std::string> extensionScreens;    // the screen at each extension dialogue
  std::vector<std::string> standingsScreens;    // the screen at each final standings
  std::vector<int> yearAtQuitQuestion;          // `year` when "Do you really want to quit?" came
  std::vector<int> pressAnyKeyWaitsBeforeQuit;  // year-end waits answered before that question
  std::vector<int> pressAnyKeyYears;            // `year` at each "Press any Key." of a year end
  std::vector<std::string> unknownWaits;        // screens no player would know how to answer

 private:
  std::optional<std::string> nextKey() {
    if (pending_.empty()) {
      const std::string chunk = decide();
      if (chunk.empty()) return std::nullopt;
      keyLog += chunk;
      for (std::string& key : parseKeyScript(chunk)) pending_.push_back(std::move(key));
      if (pending_.empty()) return std::nullopt;
    }
    std::string key = std::move(pending_.front());
    pending_.pop_front();
    return key;
  }

  bool screenHas(const std::string& text) const { return gridHas(console_.grid(), text); }
  std::string screenText() const { return gridText(console_.grid()); }

  static std::string take(std::deque<std::string>& answers) {
    if (answers.empty()) return "";
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::string decide() {
    if (console_.columns() == 40) {
      if (screenHas("Do you really want to quit?")) {
        yearAtQuitQuestion.push_back(state_.year);
        pressAnyKeyWaitsBeforeQuit.push_back(pressAnyKeyWaits);
        return take(quitAnswers);
      }
      if (screenHas("To extend the game enter")) {
        extensionScreens.push_back(screenText());
        return take(extensionAnswers);
      }
      if (screenHas("The winner is")) {
        winnerScreens.push_back(screenText());
        statesAtWinner.push_back(state_);
        return " ";
      }
      unknownWaits.push_back(screenText());
      return "";
    }
    if (console_.keyTrapIsOn(kNextYearKey)) {
      if (atMainScreen) atMainScreen(state_);
      if (state_.year != plannedYear_) {
        plannedYear_ = state_.year;
        if (planActions) {
          for (std::string& action : planActions(state_)) actions_.push_back(std::move(action));
        }
        if (planTrades) {
          std::string trades = planTrades(state_);
          if (!trades.empty()) return trades;
        }
      }
      if (!actions_.empty()) return take(actions_);
      if (yearEnds >= yearEndsToPlay) return "";
      if (atF5) atF5(state_);
      ++yearEnds;
      return "<F5>";
    }
    if (screenHas("The final standings")) {
      standingsScreens.push_back(screenText());
      return " ";
    }
    if (screenHas("Press any Key")) {  // the reports' page ends too
      ++pressAnyKeyWaits;
      pressAnyKeyYears.push_back(state_.year);
      return " ";
    }
    if (screenHas("3) No action now")) {
      ++forcedSales;
      if (forcedSaleAnswer) {
        std::string answer = forcedSaleAnswer(state_);
        if (!answer.empty()) return answer;
      }
      return "3";
    }
    unknownWaits.push_back(screenText());
    return "";
  }

  static constexpr int kNextYearKey = 5;
  Console& console_;
  GameState& state_;
  ScriptedTerminal& terminal_;
  std::deque<std::string> pending_;
  std::deque<std::string> actions_;
  int plannedYear_ = 0;
};

// A whole game whose every presented screen can be watched (terminal.onPresent): the game
// presents the screen before every wait, timed pauses included, so the watcher sees the
// messages that stay up only for a pause.  No screen is kept.
struct WatchedGame : TestGame {
  explicit WatchedGame(double startSeconds = 0.0) : TestGame(startSeconds) {}
  ScriptedTerminal& scripted = terminal;
};

}  // namespace bourse::test
