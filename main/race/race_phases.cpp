// The race logic of Game: the phase machine, the transitions by time and
// confirm, the reaction to the physics' events, disqualification, the
// start list and its passes, the split tables and the hand-off of every
// finished run.
#include "base/core/debug.hpp"
#include "base/core/random.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/event_series.hpp"
#include "main/app/game_input.hpp"
#include "main/app/league_system.hpp"
#include "main/app/net_game_session.hpp"
#include "main/app/race_event.hpp"
#include "main/app/race_setup.hpp"
#include "main/app/text_table.hpp"
#include "main/app/time_table.hpp"
#include "main/menu/menu.hpp"
#include "base/fx/fx_placed_effects.hpp"
#include "base/gfx/engine.hpp"
#include "base/fx/fx_audience_effect.hpp"
#include "base/fx/fx_flag_effect.hpp"
#include "base/fx/fx_display_board_effect.hpp"
#include "base/fx/fx_trees_effect.hpp"
#include "main/race/camera.hpp"
#include "main/race/game.hpp"
#include "main/race/game_effect.hpp"
#include "main/race/level_data.hpp"
#include "main/race/race_skier_tuning.hpp"
#include "main/show/cockpit.hpp"
#include "main/show/course_dressing.hpp"
#include "main/show/race_effect.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Phase lengths, ms.
constexpr int kStartConfirmMs = 2000;
constexpr int kStartMostMs = 7000;
constexpr int kCountdownMs = 3920;
constexpr int kFinishConfirmMs = 2000;
constexpr int kFinishMostMs = 8500;
constexpr int kSplitDisplayMs = 6000;
constexpr int kStandStillMs = 20000;
constexpr int kDisqualifiedRunMs = 4000;
constexpr int kCrashDisqualifiedMs = 99000;
// Gate passes wider and tighter than these (m) are counted.
constexpr float kWidePass = 4.5f;
constexpr float kTightPass = 1.5f;
// The results buttons and the waiting text of a network race.
constexpr int kButtonX = 384, kButtonY = 531;
constexpr int kWaitingText = 808;
constexpr int kNextButton = 2;  // the HUD bank's "next" symbol
// The pad buttons of the confirm and pause (key-binding words).
constexpr int kConfirmWord = 2;
constexpr int kPauseWord = 11;
// Actions of the game input that confirm.
constexpr int kActionConfirm = 1;
constexpr int kActionIntro = 5;

int PhysicsPhaseOf(int racePhase)
{
  if (racePhase >= RP_INTRO && racePhase <= RP_START)
    return PhysicsStanding;
  if (racePhase >= RP_COUNTDOWN && racePhase <= RP_REPLAY)
    return racePhase;
  return PhysicsOff;
}

int AllowedMisses(int difficulty)
{
  switch (difficulty) {
  case 0: return 6;
  case 1: return 4;
  case 2: return 1;
  default: sFatal("unknown difficulty!\n");
  }
  return 0;
}

}  // namespace

void Game::SetPhase(int newPhase)
{
  sPhysicsSetup.phase = PhysicsPhaseOf(newPhase);
  if (newPhase <= RP_START) {
    msSinceNewGate = 0;
    highestGate = 0;
  }
  if (newPhase == lastPhase)
    return;
  if (sEng)
    sEng->SetHint(newPhase != RP_RUNNING);
  physics->SetPhase(newPhase);
  camera->SetPhase(newPhase);
  cockpit->SetPhase(newPhase);
  effect->SetPhase(newPhase);
  msInPhase = 0;
  switch (newPhase) {
  case RP_INTRO:
    sRaceView.nearPlane = 0.5f;
    sRaceView.farPlane = 7000.0f;
    audience->look = 0;
    audience->lookVector[0] = audience->lookVector[1] = audience->lookVector[3] = 0.0f;
    audience->lookVector[2] = -1.0f;
    flags->SetFlagPictures(FxFlagEffect::kNationFlags + RaceVenueLook(venue).nation,
                         FxFlagEffect::kNationFlags + driver->nation);
    board->redraw = 1;
    trees->redraw = 0;
    break;
  case RP_READY:
    confirmLatch = 0;
    sRaceView.nearPlane = 0.128f;
    sRaceView.farPlane = 7000.0f;
    if (setup->mode != RM_TRAINING && IsHuman() && pass == 0) {
      cockpit->question->Open();
      questionOpen = 1;
    }
    if (!questionOpen && pass == 1)
      cockpit->PlaceSplitMarkers();
    if (IsHuman()) {
      pathAnim->Restart();
      ShowStarter();
    }
    trees->redraw = 0;
    StartAmbience();
    StartCrowdLoops();
    StopStartSounds();
    crowdMs = 0;
    splitRank = -1;
    break;
  case RP_START:
    for (uint8_t& beep : beeps)
      beep = 0;
    break;
  case RP_COUNTDOWN:
    confirmLatch = 0;
    StartAmbience();
    crowdDistance = crowdTarget = 100.0f;
    crowdThird = 0.0f;
    for (int sample = 1; sample <= 4; sample++)
      PlayRaceSample(sample, -10000 - effectsAttenuation);
    PlayRaceSample(8 + sRandom(4), -1000);
    break;
  case RP_RUNNING: break;
  case RP_FINISH:
    confirmLatch = 0;
    trees->redraw = 0;
    if (bestTimePlace >= 0 && bestTimePlace <= 2)
      msSinceBestTime = 0;
    break;
  case RP_REPLAY:
    confirmLatch = 0;
    sRaceView.nearPlane = 0.128f;
    sRaceView.farPlane = 17000.0f;
    StartAmbience();
    StartCrowdLoops();
    physics->nextGate = 0;
    for (int i = 0; i < physics->gateCount; i++)
      physics->gates[i].betweenPoles = 0;
    gameEffect->Reset();
    trees->redraw = 0;
    break;
  case RP_PASS_RESULTS:
  case RP_FINAL_RESULTS:
    // The confirm that ended the replay does not skip the results too.
    confirmLatch = 0;
    computerStarter = 0;
    StartAmbience();
    StartCrowdLoops();
    StopStartSounds();
    trees->redraw = 0;
    break;
  default: break;
  }
  phase = lastPhase = newPhase;
}

bool Game::Confirmed()
{
  bool confirm = false;
  if (setup->raceKeys.device != 0) {
    if (phase == RP_INTRO)
      confirm = input && (input->actions[kActionIntro].pressed || input->actions[kActionConfirm].pressed);
    else
      confirm = confirmLatch != 0;
  } else if (input) {
    int button = setup->raceKeys.pad[kConfirmWord - 1];
    confirm = button >= 0 && button < GameInput::kPadButtons && input->pad[button].pressed;
    int pause = setup->raceKeys.pad[kPauseWord - 1];
    if (pause >= 0 && pause < GameInput::kPadButtons && input->pad[pause].pressed) {
      cockpit->pauseBox->Open();
      paused = 1;
    }
  }
  if (input && input->leftClick)
    confirm = true;
  return confirm;
}

// The pause box: answer 0 leaves the race, 2 leaves it for good. Answering
// closed the box; the race acts once on the answer and clears it.
void Game::HandlePause()
{
  CockpitDialog& box = *cockpit->pauseBox;
  if (!box.answered)
    return;
  if (box.selection == 0 || box.selection == 2) {
    sMenu->raceAborted = 1;
    if (box.selection == 2)
      sMenu->raceQuit = 1;
    RequestMenu();
  }
  box.Close();
  paused = 0;
}

void Game::UpdatePhases()
{
  if (paused) {
    HandlePause();
    return;
  }
  bool confirm = Confirmed();
  if (paused)
    return;
  int agreed = session ? session->Record().Word(NetSessionRecord::AgreedVote) : pass;
  // The results screens go on with their button (drawn only there), action
  // 1 or a confirm.
  bool results = phase == RP_PASS_RESULTS || phase == RP_FINAL_RESULTS;
  bool next = confirm || (input && input->actions[kActionConfirm].pressed) ||
              (results && cockpit->Button(kButtonX, kButtonY, kNextButton, cockpit->clickSnapshot));
  bool sessionReady = agreed >= pass;
  switch (phase) {
  case RP_INTRO:
    if (confirm && sessionReady)
      RequestPhase(RP_READY);
    else if (!sessionReady)
      cockpit->PrintCentered(400, 550, GetText(kWaitingText));
    break;
  case RP_READY:
    if (!sessionReady) {
      cockpit->PrintCentered(400, 550, GetText(kWaitingText));
      break;
    }
    if (!IsHuman())
      break;
    if (questionOpen) {
      CockpitDialog& question = *cockpit->question;
      if (question.answered) {
        int answer = question.selection;
        question.Close();
        questionOpen = 0;
        if (answer != 0)
          NextStarter();
        else
          RequestPhase(RP_START);
      }
    } else if (confirm) {
      RequestPhase(RP_START);
    }
    break;
  case RP_START:
    if ((confirm && msInPhase > kStartConfirmMs) || msInPhase > kStartMostMs)
      RequestPhase(RP_COUNTDOWN);
    break;
  case RP_COUNTDOWN:
    if (msInPhase > kCountdownMs)
      RequestPhase(RP_RUNNING);
    break;
  case RP_FINISH:
    if ((confirm && msInPhase > kFinishConfirmMs) || msInPhase > kFinishMostMs)
      RequestPhase(RP_REPLAY);
    break;
  case RP_REPLAY:
    if (confirm) {
      bestTimePlace = -1;
      NextStarter();
    }
    break;
  case RP_PASS_RESULTS:
    if (sessionReady && next) {
      confirmLatch = 0;
      if (pass < passCount)
        ResetRun();
      else
        RequestPhase(RP_FINAL_RESULTS);
    }
    break;
  case RP_FINAL_RESULTS:
    if (next) {
      sMenu->raceAborted = 0;
      RequestMenu();
    }
    break;
  default: break;
  }
}

void Game::HandleEvents(int tick)
{
  const PhysicsEvents& events = sPhysicsSetup.events;
  // 1. The end of the replay.
  if (phase == RP_REPLAY && (events.finish || physics->replay.ended)) {
    NextStarter();
    return;
  }
  // 2. A missed gate.
  if (events.gateMissed) {
    missedGates++;
    PlayRaceSample(12, 0);
    gateMissed = 1;
    if (disqualifyEnabled && missedGates >= allowedMisses)
      disqualified = 1;
  }
  // 3. A split.
  if (events.split && phase == RP_RUNNING) {
    splitDisplayMs = kSplitDisplayMs;
    checkpoint++;
    int32_t time = missedGates * penalty + physics->runTime;
    int32_t misses = missedGates;
    if (pass == 2) {
      time += startList[starterIndex].first.time;
      misses += startList[starterIndex].first.missedGates;
    }
    RecordSplit(time, misses);
  }
  // 4. A gate passed.
  if (events.gatePassed) {
    gatePassed = 1;
    gateDistance = std::hypot(events.toAim[0], events.toAim[2]);
    if (gateDistance > kWidePass) {
      wideRun++;
      wideTotal++;
    } else {
      wideRun = 0;
    }
    if (gateDistance < kTightPass) {
      tightRun++;
      tightTotal++;
    } else {
      tightRun = 0;
    }
  }
  // 5. The finish.
  if (events.finish && phase == RP_RUNNING) {
    checkpoint = 0;
    if (!physics->crashed) {
      FinishRun();
      RequestPhase(RP_FINISH);
    }
  }
  // 6. A computer starter runs in its Ready phase, once a frame was shown.
  if (!IsHuman() && phase == RP_READY && pass < 3 && frameCounter > 0) {
    RunComputerStarter();
    NextStarter();
    frameCounter = 0;
    return;
  }
  // 7. Top speed and the peak in the middle of the course.
  peakFlag = 0;
  if (phase == RP_RUNNING) {
    float speed = physics->speed * 360.0f;
    topSpeed = std::max(topSpeed, speed);
    int gate = physics->nextGate;
    int gates = physics->gateCount;
    if (speed > peak && gate > gates / 3 - 2 && gate < gates - 2)
      peak = speed;
    peakFlag = gate > gates / 3 + 2;
  }
  // 8. Standing still too long.
  if (phase == RP_RUNNING && !cockpit->pauseBox->open) {
    if (physics->nextGate > highestGate) {
      highestGate = physics->nextGate;
      msSinceNewGate = 0;
    } else {
      msSinceNewGate += tick;
      if (msSinceNewGate > kStandStillMs) {
        disqualified = 1;
        msSinceDisqualified = 0;
        msSinceNewGate = 0;
      }
    }
  }
  // 9. A crash that has run its course ends the run at once (also one
  // already disqualified by its misses).
  if (phase == RP_RUNNING && physics->crashed && physics->crashTime >= physics->pose.crashLength) {
    disqualified = 1;
    msSinceDisqualified = kCrashDisqualifiedMs;
  }
  // 10. A disqualified run ends.
  if (disqualified && phase == RP_RUNNING && msSinceDisqualified > kDisqualifiedRunMs) {
    checkpoint = 0;
    FinishRun();
    RequestPhase(RP_REPLAY);
    disqualified = 0;
    physics->runAborted = 1;
  }
}

void Game::RunComputerStarter()
{
  // A driver record whose marker is not 255 gets no result this pass.
  if (driver->marker != 0xFF)
    return;
  RunTimes times = driver->ComputeRunTimes(venue, discipline, std::clamp(int(setup->setup[3]), 0, 2), minTalent,
                                           maxTalent);
  if (session)
    TakeSessionTime(times);
  int32_t firstTime = pass == 2 ? startList[starterIndex].first.time : 0;
  checkpoint = 1;
  RecordSplit(int32_t(times.split1) + firstTime, 0);
  checkpoint = 2;
  RecordSplit(int32_t(times.split2) + firstTime, 0);
  checkpoint = 0;
  physics->runTime = int32_t(times.finish);
  missedGates = 0;
  FinishRun();
}

// In a network race the session holds the driver's run of this pass: its
// time replaces the computed finish, the splits keep their share of it.
void Game::TakeSessionTime(RunTimes& times) const
{
  int32_t time = SessionRunTime();
  if (time <= 0 || time >= kNoBestTime || times.finish <= 0.0f)
    return;
  float scale = float(time) / times.finish;
  times.split1 *= scale;
  times.split2 *= scale;
  times.finish = float(time);
}

// The host's computed run of a computer starter, marked with this pass;
// else the driver's result record. The records come from the network: a
// time outside 1 ms to the no-best-time mark or missed gates outside 0 to
// 99 count as no result.
int32_t Game::SessionRunTime() const
{
  for (int k = 0; k < kNetLobbyRecords; k++) {
    const sNetBlob& run = session->ComputerRun(k);
    if (run.GetId() == pass + 1 && run.Word(0) == driver->id)
      return run.Word(1);
  }
  int run = EventRunOfPass(pass);
  for (int i = 0; i < kNetResults; i++) {
    const sNetBlob& record = session->ResultRecord(i);
    if (record.Word(0) != driver->id)
      continue;
    int32_t misses = record.Word(2 + 4 * run);
    return misses < 0 || misses > 99 ? 0 : record.Word(1 + 4 * run);
  }
  return 0;
}

// The vote outcome of a network race. When every present player has
// agreed on a vote v below the round's limit, which each race sends at the
// start of its pass v, the host's race computes the run of every computer
// starter of its field for that pass: the time table's run of the starter
// at the round record's venue, discipline and league, between the field's
// talent bounds. Record k of the session's computer runs takes the run of
// start-list place k (id, time, no missed gates, top speed 0), marked with
// the pass (blob id pass + 1); the others are blanked. The records
// replicate to every player, and each player's race takes a computer
// starter's run from the record of his id marked with its current pass,
// so all players show the same times. A player whose record has not come
// when the starter runs (or who finds one of another pass) computes the
// run himself as a race without a network does: the race goes on, and
// that starter's time is his own for that pass.
void Game::FillComputerRuns(NetGameSession& hostSession, int runPass) const
{
  const NetSessionRecord& record = hostSession.Record();
  int round = record.Word(NetSessionRecord::Round);
  if (!initialised || round < 0 || round >= record.RoundCount())
    return;
  const sNetBlob& race = hostSession.RoundRecord(round);
  for (int k = 0; k < kNetLobbyRecords; k++) {
    sNetBlob& run = hostSession.ComputerRun(k);
    run.Blank();
    const DriverRecord* starter = k < starterCount ? startList[k].driver : nullptr;
    if (!starter || starter->marker != 0xFF)
      continue;
    RunTimes times = starter->ComputeRunTimes(race.Word(2), race.Word(1), race.Word(0), minTalent, maxTalent);
    run.SetId(runPass + 1);
    run.SetWord(0, starter->id);
    run.SetWord(1, std::clamp(int32_t(times.finish), int32_t(0), kNetMaxRunMs));
  }
}

void Game::ResetRun()
{
  missedGates = 0;
  gateMissed = gatePassed = 0;
  gateDistance = 0.0f;
  wideRun = tightRun = wideTotal = tightTotal = 0;
  topSpeed = peak = 0.0f;
  peakFlag = 0;
  questionOpen = 0;
  checkpoint = 0;
  splitDisplayMs = -1;
  splitRank = -1;
  disqualified = 0;
  msSinceDisqualified = 0;
  physicsRace.humanDriver = IsHuman();
  physics->PlaceAtStart();
  ComputeSkierTuning(*driver, &sMenu->shop);
  camera->Reset();
  effect->Reset();
  gameEffect->Reset();
  dressing->Reset();
  frameCounter = 0;
  confirmLatch = 0;
  physicsRace.crashStrength = 0.0f;
  physicsRace.crashHitMs = 100000;
  wasCrashed = 0;
  lastPhase = -1;
  RequestPhase(RP_READY);
  cockpit->PlaceSplitMarkers();
}

void Game::NextStarter()
{
  starterIndex++;
  splitsCleared = 0;
  cockpit->splitMarksShown = 0;
  cockpit->question->trainingDefault = !defaultAnswerOption;
  bool newRun = true;
  if (starterIndex >= starterCount) {
    if (setup->mode == RM_TRAINING) {
      starterIndex = 0;
    } else {
      ClearSplits();
      RequestPhase(RP_PASS_RESULTS);
      starterIndex = 0;
      if (pass == 1)
        starterIndex = OrderSecondRun(startList, starterCount);
      pass++;
      if (session)
        session->SendVote(pass);
      newRun = false;
    }
  }
  driver = startList[starterIndex].driver;
  computerStarter = !driver->human;
  if (driver->human)
    humanId = driver->id;
  ApplyDifficulty(*driver);
  physicsRace.driver = driver;
  DressSkier();
  if (newRun) {
    ResetRun();
    if (driver->human)
      cockpit->PlaceSplitMarkers();
  }
}

void Game::ApplyDifficulty(const DriverRecord& starter)
{
  allowedMisses = AllowedMisses(starter.difficulty);
  penalty = kMissPenalty;
}

void Game::ClearSplits()
{
  splits.Clear();
  splitsCleared = 1;
}

void Game::RecordSplit(int32_t time, int32_t misses)
{
  if (ResultSlotOfPass(pass) > 1)
    sFatal("(2) RR: unknown passnr! %d!\n", pass);
  splitResult.Set(time, misses);
  splitRank = splits.Record(checkpoint, time, misses, driver->id);
}

RaceEvent* Game::CurrentRaceEvent() const
{
  if (!setup->cup || setup->eventIndex < 0 || setup->eventIndex > kSpecialSlot)
    return nullptr;
  return &setup->cup->Slot(setup->eventIndex);
}

RaceEvent* Game::ShownRaceEvent(int* leagueIndex) const
{
  if (setup->mode == RM_CAREER) {
    League* league = sLeagues.Current();
    if (!league)
      return nullptr;
    int series = 0;
    bool special = false;
    *leagueIndex = sLeagues.CurrentLeague();
    return league->NthEventByDate(setup->eventIndex, &series, &special);
  }
  return CurrentRaceEvent();
}

void Game::FinishRun()
{
  int32_t time = missedGates * penalty + physics->runTime;
  int32_t misses = missedGates;
  if (disqualified) {
    time = 0;
    misses = 99;
  }
  RunResult result;
  result.Set(time, misses);
  result.topSpeed = int32_t(topSpeed);
  result.valid = 1;

  if (IsHuman() && time > 0) {
    TrackRecords& records = sMenu->data.records[setup->mode == RM_TRAINING ? 0 : 1];
    const TrackRecord* places = records.places[venue][discipline];
    float seconds = float(time) * 0.001f;
    bool beatsRecord = false;
    for (int i = 0; i < kRecordPlaces; i++)
      beatsRecord |= seconds < places[i].time;
    if (time < bestTime.time || beatsRecord) {
      if (setup->mode == RM_TRAINING) {
        sDPrintF("bestime update: %f", seconds);
        bestTimePlace = 0;
        for (int i = 0; i < 3; i++)
          if (places[i].time < seconds) {
            bestTimePlace++;
            sDPrintF("(%d. prev best[ %f])", i, places[i].time);
          }
        sDPrintF("-> NewBestTime = %d\n", bestTimePlace);
        records.Insert(driver->id, seconds, venue, discipline);
      }
      if (time < bestTime.time)
        bestTime.Set(time, misses);
    }
  }

  int slot = ResultSlotOfPass(pass);
  if (slot > 1)
    sFatal("(3) RR: unknown passnr %d!\n", pass);
  StartListEntry& entry = startList[starterIndex];
  if (!disqualified) {
    checkpoint = 0;
    int32_t total = time, totalMisses = misses;
    if (pass == 2) {
      total += entry.first.time;
      totalMisses += entry.first.missedGates;
    }
    RecordSplit(total, totalMisses);
  }
  (slot == 0 ? entry.first : entry.second) = result;

  int run = EventRunOfPass(pass);
  if (setup->mode == RM_CAREER) {
    if (League* league = sLeagues.Current())
      league->EnterResult(setup->eventIndex, driver->id, run, result);
    return;
  }
  RaceEvent* event = CurrentRaceEvent();
  if (!event)
    return;
  event->SetRunResult(driver->id, run, result);
  if (setup->mode == RM_NETWORK && session && IsHuman())
    for (const ResultEntry& record : event->entries)
      if (record.id == driver->id) {
        session->SendPlayerRecord(record);
        break;
      }
}
