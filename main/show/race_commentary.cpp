// Where the commentary's values come from:
//   race values: the language, the mode (career, training), the venue's
//     level index, the weather and the commentary volume from RaceSetup;
//     the nation from the current driver; discipline and pass from Game.
//     The career event's opener from the league's event at RaceSetup's
//     calendar position and its series (CareerOpener). The no-commentary
//     flag is set when no take was counted.
//   situation, from Game: the split place (splitRank), the starter index
//     and count, the missed-gate flag, misses and allowed misses, the last
//     gate's distance, the tight and wide pass runs and totals, pass and
//     phase, the race-message flag (the disqualification, whose message
//     the HUD shows); from the physics: the speed (km/h), the first value
//     (the skis' share in the air), the two skier flags (crashed, and
//     disqualified from Game) and the start-meter value the HUD writes
//     into PhysicsSetup; from the driver: the rating; from the course
//     tracker: its event flag (a hit outside slalom, also the tracker's
//     first flag in the snapshot), its clock (total) and its value (the
//     nearest pole distance, set back to 10 by the close-gate topic).
//   Topic 6 speaks on the race's peak flag (set past a third of the
//     course) with the 20 % chance flag.
//   Neutral, as the race never sets them: the tracker's second flag 0 (its
//     spare event flag), the race's two event flags 0 and the no-split-
//     comment flag 0 (the race keeps none of them), and the skier's second
//     event flag 0 (the physics' reserved event is never raised), so topic
//     5 never speaks; its 30 % chance is still drawn to keep the order of
//     the draws.
#include "main/show/race_commentary.hpp"

#include "base/core/random.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/event_series.hpp"
#include "main/app/league_system.hpp"
#include "main/app/race_setup.hpp"
#include "main/race/game.hpp"
#include "main/race/game_effect.hpp"
#include "main/race/physics_setup.hpp"
#include "main/race/skier_physics.hpp"

#include <algorithm>
#include <numbers>

namespace {

constexpr float kKmhPerStep = 360.0f;  // the physics' speed is m per tick
// Gates before this one are not commented on.
constexpr int kFirstCommentedGate = 10;
// The tracker's event is spoken of this long after the hit.
constexpr int kTrackerEventMs = 250;
// The tracker's value once the close-gate topic has used it.
constexpr float kTrackerValueReset = 10.0f;

bool Chance(float above)
{
  return sFRandom(100.0f) > above;
}

}  // namespace

int CareerOpener(League& league, int position, int discipline, int driverClass)
{
  int seriesIndex = 0;
  bool special = false;
  const RaceEvent* event = league.NthEventByDate(position, &seriesIndex, &special);
  const EventSeries* series = event ? league.GetSeries(seriesIndex) : nullptr;
  if (!series)
    return 0;
  if (special)
    return 13 + 16 * driverClass + discipline;
  const int date = event->DateKey();
  int stage = 1;
  if (date == series->NthEventByDate(0).DateKey())
    stage = 0;
  else if (date == series->NthEventByDate(series->count - 2).DateKey())
    stage = 2;
  return 1 + 3 * discipline + 16 * driverClass + stage;
}

bool RaceCommentary::Say(int topic)
{
  if (!commentary.Comment(topic, Situation()))
    return false;
  lastTopic = topic;
  lastTopicMs = phaseMs_;
  return true;
}

void RaceCommentary::UpdateRace()
{
  const RaceSetup& setup = *game_->setup;
  CommentaryRace& race = commentary.race;
  race.english = setup.language != 0;
  race.career = setup.mode == RM_CAREER;
  League* league = race.career ? sLeagues.Current() : nullptr;
  race.careerOpener =
      league ? CareerOpener(*league, setup.eventIndex, game_->discipline, std::clamp(int(setup.setup[3]), 0, 2)) : 0;
  race.training = setup.mode == RM_TRAINING;
  race.levelIndex = game_->levelNumber;
  race.nation = game_->driver ? game_->driver->nation : 0;
  race.discipline = game_->discipline;
  race.pass = game_->pass;
  race.volume = int(std::clamp(setup.volume.raceCommentary, 0.0f, 1.0f) * 65536.0f);
  const float* values = setup.conditions.values;
  race.weather = {values[0], values[1], values[3] / (2.0f * std::numbers::pi_v<float>), values[4]};
}

void RaceCommentary::Init(Game* game)
{
  game_ = game;
  UpdateRace();
  if (countedLanguage_ != commentary.race.english) {
    commentary.CountSamples();
    countedLanguage_ = commentary.race.english;
  }
  // Without takes (no sound engine, or no speech archive) there is nothing
  // to say: the race runs as without commentary and draws no chances for it.
  commentary.race.noCommentary = !commentary.HasTakes();
  commentary.Reset();
  commentary.Preload(0);
  phase_ = -1;
  introPaints_ = 0;
  once_ = 0;
  chance20_ = chance50_ = 0;
  crashArmed_ = missFollowUp_ = finishFollowUp_ = splitFollowUp_ = 0;
  lastTopic = lastTopicMs = -1;
}

CommentarySituation RaceCommentary::Situation() const
{
  const Game& g = *game_;
  const SkierPhysics& physics = *g.physics;
  const GameEffect& tracker = *g.gameEffect;
  CommentarySituation s;
  s.startMeter = sPhysicsSetup.hudValue;
  s.skierValue = physics.skis[0].smoothedAir;
  s.speed = physics.speed * kKmhPerStep;
  s.splitPlace = g.splitRank;
  s.starterIndex = g.starterIndex;
  s.starters = g.starterCount;
  s.rating = g.driver ? g.driver->rating : 0.0f;
  s.raceMessage = g.disqualified;
  s.discipline = g.discipline;
  s.gateMissed = g.gateMissed;
  s.misses = g.missedGates;
  s.allowedMisses = g.allowedMisses;
  s.gateDistance = g.gateDistance;
  s.tightRun = g.tightRun;
  s.wideRun = g.wideRun;
  s.tightTotal = g.tightTotal;
  s.wideTotal = g.wideTotal;
  s.skierFlag = physics.crashed;
  s.skierSecondFlag = g.disqualified;
  s.trackerFirstFlag = tracker.eventFlag;
  s.trackerValue = tracker.nearest;
  s.pass = g.pass;
  s.passCount = g.passCount;
  s.phase = g.phase;
  return s;
}

void RaceCommentary::SetPhase(int phase)
{
  phase_ = phase;
  if (!game_ || commentary.race.noCommentary)
    return;
  UpdateRace();
  const bool human = game_->IsHuman();
  if (phase == RP_COUNTDOWN || phase == RP_PASS_RESULTS || phase == RP_FINAL_RESULTS || (phase == RP_READY && human))
    once_ = 0;
  switch (phase) {
  case RP_INTRO: introPaints_ = 0; break;
  case RP_READY:
    // Intro takes the player skipped are not waited for.
    commentary.EndIntro();
    if (human)
      for (int topic = 1; topic < Commentary::kTopics; topic++)
        commentary.Preload(topic);
    chance20_ = Chance(80.0f);
    Chance(70.0f);  // topic 5's chance: its event never rises
    chance50_ = Chance(50.0f);
    crashArmed_ = 1;
    spokenCheckpoint_ = 0;
    break;
  case RP_FINISH: FinishComment(); break;
  case RP_REPLAY:
    Say(24);
    missFollowUp_ = finishFollowUp_ = splitFollowUp_ = 0;
    break;
  default: break;
  }
}

void RaceCommentary::FinishComment()
{
  // The race's first event flag is not kept: the last starter's topics 20
  // to 22 stay silent, and every finish takes the place comment.
  Say(18);
  finishFollowUp_ = sRandom(100) < 50;
}

void RaceCommentary::Paint()
{
  if (!game_ || commentary.race.noCommentary)
    return;
  switch (phase_) {
  case RP_INTRO:
    if (++introPaints_ >= 4)
      commentary.IntroStep();
    break;
  case RP_READY:
  case RP_START:
    if (!once_ && phaseMs_ > kReadyMs)
      once_ = Say(1);
    break;
  case RP_COUNTDOWN:
    if (!once_ && phaseMs_ > kCountdownMs)
      once_ = Say(2);
    break;
  case RP_RUNNING: PaintRunning(); break;
  case RP_FINISH:
    if (finishFollowUp_ && !commentary.startNumberSilent && !commentary.race.training && Say(19))
      finishFollowUp_ = 0;
    break;
  case RP_PASS_RESULTS:
  case RP_FINAL_RESULTS:
    if (!once_ && phaseMs_ > kResultsMs)
      once_ = Say(23);
    break;
  default: break;
  }
}

void RaceCommentary::SplitComment(int placeTopic)
{
  Say(placeTopic);
  splitFollowUp_ = sRandom(100) < 50 ? uint8_t(placeTopic + 1) : 0;
}

void RaceCommentary::SplitFollowUp()
{
  if (!splitFollowUp_)
    return;
  if (commentary.startNumberSilent || commentary.race.training || Say(splitFollowUp_))
    splitFollowUp_ = 0;
}

void RaceCommentary::PaintRunning()
{
  Game& g = *game_;
  const SkierPhysics& physics = *g.physics;
  GameEffect& tracker = *g.gameEffect;
  if (tracker.eventFlag && tracker.total > kTrackerEventMs) {
    Say(3);
    tracker.eventFlag = 0;
  }
  if (physics.skis[0].airborne)
    Say(4);
  if (g.gateMissed && !tracker.eventFlag) {
    if (!physics.crashed) {
      Say(7);
      missFollowUp_ = 1;
    }
    g.gateMissed = 0;
  }
  if (missFollowUp_ && !physics.crashed && Say(12))
    missFollowUp_ = 0;
  if (g.peakFlag && chance20_ && Say(6))
    chance20_ = 0;
  if (physics.crashed && crashArmed_) {
    commentary.Interrupt();
    if (Say(8))
      crashArmed_ = 0;
  }
  if (g.checkpoint != spokenCheckpoint_ && g.splitRank != -1) {
    spokenCheckpoint_ = g.checkpoint;
    if (g.checkpoint == 1 || g.checkpoint == 2)
      SplitComment(g.checkpoint == 1 ? 14 : 16);
  }
  SplitFollowUp();
  if (g.gatePassed) {
    const int gate = physics.nextGate;
    if (gate > kFirstCommentedGate) {
      if ((g.discipline == Downhill || g.discipline == SuperG) && !physics.crashed) {
        Say(9);
        tracker.nearest = kTrackerValueReset;
      }
      Say(10);
      if (chance50_ && gate > physics.gateCount - 10 && gate < physics.gateCount - 5 && Say(11))
        chance50_ = 0;
    }
    g.gatePassed = 0;
  }
}

void RaceCommentary::Exit()
{
  if (game_)
    commentary.Exit();
  game_ = nullptr;
}
