// Start-up: the seed, the first year's rates, the opening pause, the waiting saved game or the
// new-game dialogue on the 40-column screen, then the function keys and the main loop.
#include "console/numbers.hpp"
#include "play/play.hpp"
#include "setup/setup.hpp"

namespace bourse::play {

void startUp(Game& game, const SaveOptions& saves) {
  startUpWithSeed(game, game.console.timeOfDay(), saves);
}

void startUpWithSeed(Game& game, double seed, const SaveOptions& options) {
  // Everything from the seed on: the first year's rates, the opening pause, the dialogue, the
  // function keys and the main loop.
  GameState& state = game.state;
  Console& console = game.console;
  console.randomize(seed);
  state.year = 1;
  state.interestRate[1] = toInt16(floorOf(static_cast<double>(console.random()) * 15 + 5));
  state.marketLevel[1] = toSingle(floorOf(static_cast<double>(console.random()) * 1400 + 100));
  // The folder is taken before the pause, so that of two games started together one owns it.
  SavedGames saves(game, options);
  // The screen stays as the program found it for the opening pause.
  console.pause(7);
  console.setTextMode(40, 25);
  console.setColor(0, 3);
  console.clearScreen();
  setup::loadStockTable(state);
  if (!saves.resumeWaitingGame()) setup::newGameSetup(game);
  saves.startSaving();
  armActionKeys(game);
  console.setTextMode(80, 43);
  console.clearScreen();
  try {
    mainLoop(game, [&saves](Game&) { saves.saveAtMainScreen(); });
  } catch (ProgramExit& exit) {
    if (exit.gameOver) {
      records::RecordOptions records = options.records;
      if (records.files == nullptr) records.files = options.files;
      // The record first, so that the game is never in neither place.
      const records::FinishedRecord kept = records::keepFinishedGame(game, records);
      saves.gameOver();
      std::string told;
      if (!kept.path.empty()) told = "The game is kept in " + kept.path + ".";
      if (!kept.problem.empty()) told = "The game could not be kept: " + kept.problem + ".";
      records::recordFinishedGame(game, records, told);
      exit.whereSaved = told;
    }
    if (exit.whereSaved.empty()) exit.whereSaved = saves.whereSaved();
    throw;
  }
}

}  // namespace bourse::play
