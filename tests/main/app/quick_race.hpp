#pragma once
// The application driven frame by frame on a clock of the caller's, for the
// tests and benchmarks that run it whole: its start without the message
// loop, and a quick single race from the menu with the player steered by
// the race's autopilot. Start the engine with an sEngineScope first.

#include "base/sys/engine_scope.hpp"
#include "main/app/driver_record.hpp"

#include <cstdint>
#include <functional>
#include <vector>

class Game;
struct RaceSetup;

// The clock of a driven run: RunClock reads gRunNow, which only the run
// moves.
extern uint32_t gRunNow;
uint32_t RunClock();

// The engine of a driven run: every part, windowed without sound ("-f -s"),
// in the caller's folder, on the run clock, with the game's application;
// `screenSize` is written to "res.sav" (-1 writes nothing).
sEngineOptions GameRunOptions(int screenSize = -1);

// The application's Init, then the run state Running and the active flag as
// after the window is shown; the caller drives the ticks and paints.
void StartGameApp();
// `ticks` logic steps of 10 ms on the run clock, then one paint.
void GameFrame(int ticks);

class QuickRace {
public:
  // Answers to the training-run question before the player's first run.
  enum Answer { kRaceThisRun = 0, kNoTrainingRun = 1 };
  // Moves the application on by one frame of `ticks` steps.
  using Frame = std::function<void(int ticks)>;

  explicit QuickRace(Frame frame = GameFrame) : frame_(std::move(frame)) {}

  // From the started application: the menu, a single race of the player
  // (id 1) and `computers` computer starters (ids 101 on, starting after
  // him), all of middle talents, the player steered by the autopilot; then
  // frames until the race state runs (at most 200). `adjust`, when given,
  // changes the race setup before the request. The race, or null when it
  // did not start.
  Game* Start(int computers = 0, const std::function<void(RaceSetup&)>& adjust = {});
  // After a race was requested (by a menu screen): the player steered by
  // the autopilot, then frames until the race state runs (at most 200).
  // The race, or null when it did not start.
  Game* Follow();
  // One frame as the player plays it: the training-run question answered,
  // and while the race waits for him, the confirm key pressed before every
  // 50th frame and released after it. The frame has `runTicks` steps while
  // the race does not wait for him, one while it does.
  void Play(Answer answer, int runTicks = 1);
  // The race waits for the player's confirm: its intro, his start, the
  // results and the replay.
  bool Waiting() const;

  Game* game = nullptr;
  int frames = 0;  // frames played

private:
  Frame frame_;
  std::vector<DriverRecord> drivers_;
  uint32_t confirm_ = 0;
};
