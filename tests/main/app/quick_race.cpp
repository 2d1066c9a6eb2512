/*
 * Drives the game without a real clock or player: time moves only as frames are run, and key
 * presses and answers are fed in. Start goes through the menu state to set up a race, then Follow
 * runs frames until the race state is reached. Play then advances that race one frame per call, so
 * it needs the non-null game that Follow stores.
 */
#include "tests/main/app/quick_race.hpp"

#include "base/sys/input.hpp"
#include "base/sys/platform_state.hpp"
#include "main/app/game_app.hpp"
#include "main/menu/menu.hpp"
#include "main/race/game.hpp"
#include "main/show/cockpit.hpp"

namespace {

// Frames the race state takes at the most to come after the menu's fade.
constexpr int kStartFrames = 200;
// The player confirms every this many frames while the race waits.
constexpr int kConfirmFrames = 50;

}  // namespace

uint32_t gRunNow = 100000;

uint32_t RunClock()
{
  return gRunNow;
}

sEngineOptions GameRunOptions(int screenSize)
{
  sEngineOptions options;
  options.shellParameters = "-f -s";
  options.installFolder = false;
  options.clock = RunClock;
  options.application = sGameApp;
  options.screenSize = screenSize;
  return options;
}

void StartGameApp()
{
  sGameApp->Init();
  sPlatform.runState = RS_RUNNING;
  sPlatform.active = true;
}

// Ticks run first, each moving the clock by 10, then one paint follows; GameFrame(3) adds 30 and
// paints once.
void GameFrame(int ticks)
{
  for (int i = 0; i < ticks; i++) {
    gRunNow += 10;
    sGameApp->OnTick(gRunNow, 10);
  }
  sGameApp->OnPaint();
}

Game* QuickRace::Start(int computers, const std::function<void(RaceSetup&)>& adjust)
{
  sGameApp->RequestFlowState(FS_MENU);
  sGameApp->OnPaint();
  if (sGameApp->CurrentState() != FS_MENU)
    return nullptr;
  // Sized before the loop below, because startOrder keeps pointers into this vector and a later
  // resize could leave them dangling.
  drivers_.assign(size_t(1 + computers), DriverRecord{});
  for (size_t i = 0; i < drivers_.size(); i++) {
    DriverRecord& driver = drivers_[i];
    driver.Reset();
    // The human gets 1 and the computers 101, 102 and so on.
    driver.id = i == 0 ? 1 : 100 + int(i);
    driver.human = i == 0;
    driver.talents.Set(2, 2, 2, 2);
  }
  Menu* menu = sGameApp->GetMenu();
  RaceSetup& race = menu->race;
  race.Init(RM_SINGLE);
  // The race plays at the menu's volumes, which Init leaves as they were.
  race.volume = menu->data.options.volume;
  race.starters = int(drivers_.size());
  for (size_t i = 0; i < drivers_.size(); i++)
    race.startOrder[i] = &drivers_[i];
  // Runs after the defaults are filled in, so the caller's changes win.
  if (adjust)
    adjust(race);
  sGameApp->RequestFlowState(FS_RACE);
  return Follow();
}

Game* QuickRace::Follow()
{
  RaceSetup& race = sGameApp->GetMenu()->race;
  race.autopilot = 1;
  confirm_ = uint32_t(race.raceKeys.keys[7]);
  for (int i = 0; i < kStartFrames && sGameApp->CurrentState() != FS_RACE; i++)
    frame_(1);
  game = sGameApp->CurrentState() == FS_RACE && sGameApp->GetGame()->IsInitialised() ? sGameApp->GetGame() : nullptr;
  return game;
}

// Dereferences game, so it must not be null.
bool QuickRace::Waiting() const
{
  int phase = game->phase;
  return phase == RP_INTRO || phase == RP_PASS_RESULTS || phase == RP_FINAL_RESULTS || phase == RP_REPLAY ||
         (phase == RP_READY && game->IsHuman() && !game->questionOpen);
}

void QuickRace::Play(Answer answer, int runTicks)
{
  if (game->questionOpen && !game->cockpit->question->answered) {
    game->cockpit->question->selection = answer;
    game->cockpit->question->answered = 1;
  }
  bool waiting = Waiting();
  // frames also counts running frames, so a wait that begins at frame 51 gets its first press at
  // frame 100.
  bool press = waiting && frames % kConfirmFrames == 0;
  if (press)
    sGameApp->OnKey(confirm_);
  frame_(waiting ? 1 : runTicks);
  if (press)
    sGameApp->OnKey(confirm_ | sKey::Release);
  frames++;
}
