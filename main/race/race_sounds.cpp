// The race sounds of Game: sample loops whose volumes follow the skier,
// the wind, the crowd and the phase; the start beeps; hit and crash
// sounds; the pad's vibration.
//
// Volumes are attenuations in hundredths of a decibel (0 full, -10000
// silent). The physics values the loops follow:
//   P1 the effective tuck          P2, P4 the skis' share in the air
//   P3 the skis' share on the snow P5 the skis' carving grip
//   P6 the steering's size         P7 the skis' sideways slide, km/h
//   P8 the skis' chatter           P9 the speed at a border contact, km/h
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/core/rounding.hpp"
#include "base/sys/sound_engine.hpp"
#include "base/sys/system.hpp"
#include "main/app/game_options.hpp"
#include "main/app/race_setup.hpp"
#include "main/menu/menu.hpp"
#include "main/race/game.hpp"
#include "base/fx/fx_man.hpp"
#include "base/fx/fx_placed_effects.hpp"
#include "main/race/game_effect.hpp"
#include "main/race/level_data.hpp"
#include "main/show/cockpit.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSilent = -10000;
// Samples of the race sound bank.
constexpr int kWindLoops[3] = {15, 16, 17};
constexpr int kBeep = 6;
constexpr int kLastBeep = 7;
constexpr int kImpact = 5;
constexpr int kSoftHit = 13;
constexpr int kHardHit = 14;
constexpr int kCrash = 18;
// Phase 2's beeps: one a second from 2 s on, the sixth the start signal.
constexpr int kBeepStartMs = 2000;
// Beyond this distance UpdateCrowd no longer sets the ambience volumes.
constexpr int kFarCrowd = 700;
constexpr int kFinishCrowdRange = 300;

// Maps an option volume of 0 to 1 onto an exponential curve: 1 gives -90, 0.5 gives -854 and 0
// gives -8103.
int Attenuation(float volume)
{
  return -sRoundToInt(std::exp((1.0f - volume * 0.5f) * 9.0f));
}

struct SkiValues {
  float air, contact, grip, slide, chatter;
};

// Each ski counts half. The slide's length and the chatter's size are taken per ski before adding,
// so opposite signs can't cancel out. The factor 360 turns metres per 10 ms tick into km/h.
SkiValues AverageSkis(const SkierPhysics& physics)
{
  SkiValues v = {};
  for (const SkiState& ski : physics.skis) {
    v.air += ski.smoothedAir * 0.5f;
    v.contact += ski.contact * 0.5f;
    v.grip += ski.edgeGrip * 0.5f;
    v.slide += ski.slide.Length() * 360.0f * 0.5f;
    v.chatter += std::fabs(ski.chatter) * 0.5f;
  }
  return v;
}

}  // namespace

// The level that loop volumes are added to. Ducking counts in hundredths of its own unit, so a
// value of 50000 lowers the result by 500.
int Game::RaceVolume() const
{
  return paused ? kSilent : int(float(effectsAttenuation) - ducking * 0.01f);
}

void Game::InitSound()
{
  if (!sSound)
    return;
  // The master stays silent while the loops start and is raised to -90 only at the end, so none of
  // the starting is heard.
  sSound->SetMasterVolume(kSilent);
  const VolumeBlock& volume = setup->volume;
  // These levels and the ducking must be set before the first PlaySample, since all the start
  // volumes below are worked out from them.
  effectsAttenuation = Attenuation(volume.raceEffects);
  musicVolume = int(volume.raceMusic * 65536.0f);
  commentsAttenuation = Attenuation(volume.raceCommentary);
  soundOff[0] = !volume.on[2];
  soundOff[1] = !volume.on[3];
  soundOff[2] = !volume.on[4];
  ducking = 0.0f;
  sound = sNEW(sSoundWrapper, false, &soundLevels, &setup->volume);
  // The three wind loops and sample 0 start 10000 below the effects level; UpdateRaceSounds brings
  // them up later.
  for (int sample : {15, 16, 17, 0}) {
    sSound->StopSample(sample);
    sSound->PlaySample(sample, 0, effectsAttenuation - 10000 - int(ducking * 0.01f), 0);
  }
  sDPrintF("initsound done\n");
  // The start functions stop any number that is not negative, so -1 keeps them from stopping
  // samples that were never chosen.
  for (int32_t& number : ambience)
    number = -1;
  StartAmbience();
  for (int32_t& number : crowdLoops)
    number = -1;
  StartCrowdLoops();
  sSound->SetMasterVolume(-sRoundToInt(std::exp(4.5f)));
}

void Game::ExitSound()
{
  if (!sSound)
    return;
  for (int sample : kWindLoops)
    sSound->StopSample(sample);
  sSound->FreeAllSamples();
  if (sound)
    sound->StopMusic();
  sDelete(sound);
}

void Game::PlayRaceSample(int sample, int offset)
{
  if (sSound)
    sSound->PlaySample(sample, 0, effectsAttenuation + offset - int(ducking * 0.01f), 0);
}

// The volume is an offset of 0 or less on top of RaceVolume: -500 with an effects level of -90
// sets -590. Numbers outside 0 to 255, such as the -1 of an empty slot, are ignored and give 0.
int Game::SetLoopVolume(int sample, int volume)
{
  if (!sSound || sample < 0 || sample > 255)
    return 0;
  return sSound->SetSampleVolume(sample, paused ? kSilent : volume + RaceVolume());
}

void Game::StartAmbience()
{
  // The old numbers are stopped before new ones replace them; afterwards nothing here would know
  // which samples to stop. This function only picks the numbers, and UpdateCrowd plays them.
  for (int32_t number : ambience)
    if (number >= 0 && sSound)
      sSound->StopSample(number);
  ambience[0] = 29 + sRandom(8);
  ambience[1] = 19;
  ambience[2] = 20 + sRandom(2);
  crowdDistance = crowdTarget = 100.0f;
  crowdThird = 0.0f;
  crowdNear = 1;
  crowdFar = 0;
}

void Game::StartCrowdLoops()
{
  for (int32_t number : crowdLoops)
    if (number >= 0 && sSound)
      sSound->StopSample(number);
  crowdLoops[0] = 43 + sRandom(2);
  crowdLoops[1] = 45 + sRandom(2);
  for (int32_t number : crowdLoops) {
    if (!sSound)
      continue;
    sSound->PlaySample(number, 0, RaceVolume(), 0);
    // The loops run silently from the start, and UpdateFinishCrowd only has to raise their volume
    // near the finish.
    sSound->SetSampleVolume(number, paused ? kSilent : effectsAttenuation - 10000 - int(ducking * 0.01f));
  }
  finishCrowdDistance = 10000.0f;
}

void Game::StopStartSounds()
{
  if (!sSound)
    return;
  // These are the ski loops that UpdateRaceSounds controls from RP_COUNTDOWN to RP_REPLAY.
  for (int sample = 1; sample <= 4; sample++)
    sSound->StopSample(sample);
}

void Game::UpdateCrowd()
{
  if (!sSound)
    return;
  if (crowdDistance > kFarCrowd) {
    if (crowdNear) {
      for (int32_t number : ambience)
        sSound->StopSample(number);
      ambience[0] = 19 + sRandom(10);
      ambience[1] = 29 + sRandom(8);
      ambience[2] = 37 + sRandom(6);
    }
    crowdNear = 1;
    crowdFar = 0;
    return;
  }
  if (crowdFar) {
    for (int32_t number : ambience) {
      sSound->PlaySample(number, 0, RaceVolume(), 0);
      SetLoopVolume(number, kSilent);
      sSound->SetSampleFrequency(number, 22000);
    }
  }
  crowdFar = 1;
  // The crowd fades in over the first 2000 of crowdMs and gets quieter with distance. At crowdMs
  // 500 and distance 100, e is 6000 + 500 = 6500; from 2000 on only the 500 remains.
  int a = std::max(0, 2000 - crowdMs);
  int e = std::max(0, 4 * a + int(5.0f * crowdDistance));
  for (int32_t number : ambience) {
    sSound->SetSampleVolume(number, paused ? kSilent : effectsAttenuation - e - int(ducking * 0.01f));
    sSound->SetSampleFrequency(number, crowdFrequency ? 23000 : 20000);
  }
  crowdNear = 0;
}

void Game::UpdateFinishCrowd()
{
  // Needs at least one course node, as the last one stands for the finish.
  const CourseNode& last = course->nodes[course->nodeCount - 1];
  float dx = physics->position.x - last.position.x, dy = physics->position.y - last.position.y;
  float dz = physics->position.z - last.position.z;
  finishCrowdDistance = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Full volume up to a distance of 60, then 25 less per unit: 160 gives -2500. Outside the range
  // the loops keep the volume they had.
  if (finishCrowdDistance < kFinishCrowdRange)
    for (int32_t number : crowdLoops)
      SetLoopVolume(number, -int(std::max(0.0f, (finishCrowdDistance - 60.0f) * 25.0f)));
}

void Game::UpdateRaceSounds()
{
  if (!sSound)
    return;
  float s = physics->speed * 360.0f;
  float w1 = fx->Wind().magnitude;
  float w2 = fx->Wind().change;
  SkiValues skis = AverageSkis(*physics);
  float p1 = physics->effectiveTuck;
  // Speed, wind and tuck each open this loop: at 100 km/h with w1 = 2 and no tuck, 150 - 60 - 20 =
  // 70 gives -1400, and a tuck of 1 raises it to -800.
  SetLoopVolume(15, -int(std::max(0.0f, 150.0f - 0.6f * s - 10.0f * w1 - 30.0f * p1) * 20.0f));
  SetLoopVolume(17, -int(std::max(0.0f, 150.0f - 0.2f * s - 10.0f * w1) * 20.0f));
  // Only a positive wind change counts, so this loop swells in gusts: a change of 0.1 takes 100
  // off the 150.
  SetLoopVolume(16, -int(std::max(0.0f, 150.0f - 0.35f * s - 500.0f * std::max(0.0f, 2.0f * w2)) * 20.0f));
  if (IsHuman() && pathAnim->enabled) {
    // The lowest of all the timers sets the volume, and a timer at 0 means full volume.
    float least = FxPathAnimEffect::kTimerStart;
    for (const auto& group : pathAnim->timers)
      for (float timer : group)
        least = std::min(least, timer);
    SetLoopVolume(0, -int(8.0f * least));
  }

  if (phase == RP_START && msInPhase > kBeepStartMs) {
    // 4500 ms gives n = 2. The cap at 5 keeps the index inside the flags once the last signal has
    // sounded, and the flag lets each beep sound once although this runs every frame.
    int n = std::min((msInPhase - kBeepStartMs) / 1000, 5);
    if (!beeps[n]) {
      beeps[n] = 1;
      int sample = n < 5 ? kBeep : kLastBeep;
      sSound->StopSample(sample);
      PlayRaceSample(sample, -1000);
    }
    UpdateCrowd();
  }

  // Depends on the order of the phase values: everything between these two counts as skiing.
  if (phase >= RP_COUNTDOWN && phase <= RP_REPLAY) {
    float p2 = skis.air, p3 = skis.contact, p4 = skis.air, p5 = skis.grip, p6 = std::fabs(physics->steering);
    float p7 = skis.slide, p8 = skis.chatter;
    // On the snow 60 km/h gives -1000, and below 24 km/h the loop is cut to silence.
    int run = -int(std::max(0.0f, 100.0f - (1.0f - p2) * s) * 25.0f);
    SetLoopVolume(1, run < -1900 ? kSilent : run);
    float c = p3 * s;
    // The discipline number weakens the carving sound: factor 1 for 0, but 0.4 for 3. A carve of 1
    // gives -1100, and below about 0.18 the loop is silent.
    float carve = (1.0f - 0.2f * float(discipline)) * (1.0f - p4) * p5 * p6;
    int edge = -int(std::max(0.0f, 2.0f - carve) * 1100.0f);
    SetLoopVolume(2, edge < -2000 ? kSilent : edge);
    // With c = 100 and a slide of 9 km/h this is 0.9 - 0.4 = 0.5, which without rattle puts both
    // slide loops at -1000.
    float scrape = std::clamp(c * p7 * 0.001f - 0.4f, 0.0f, 1.0f);
    float rattle = std::clamp((1.0f - p4) * p8 * c * 1.5f, 0.0f, 1.0f);
    int slide = -int(std::max(0.0f, (1.0f - scrape) - rattle) * 2000.0f);
    SetLoopVolume(3, slide < -1900 ? kSilent : slide);
    SetLoopVolume(4, slide < -1900 ? kSilent : slide);

    // A border contact that began this frame.
    if (physics->borderContactFlag && !wasInContact) {
      float p9 = s;
      // Full volume from 30 km/h up; 20 km/h gives -1000.
      PlayRaceSample(kImpact, -int(std::max(0.0f, 30.0f - p9) * 100.0f));
      // StartCrash has already set both values for a crash, so a mere contact must not replace
      // them.
      if (!physics->crashed) {
        physicsRace.crashHitMs = 0;
        physicsRace.crashStrength = 1.0f - std::max(0.0f, 30.0f - p9) * 0.00033333333f;
      }
    }
    // Stored only after the test above, which needs the previous frame's flag to find the start of
    // a contact.
    wasInContact = physics->borderContactFlag;
    // Starts at 255 x strength and falls by 0.4 per ms, reaching 0 after about 640 ms.
    if (phase == RP_RUNNING)
      vibration = (255.0f - std::clamp(float(physicsRace.crashHitMs) * 0.4f, 0.0f, 255.0f)) * physicsRace.crashStrength;
    // Both hit flags are one-shot requests: clearing them here keeps a hit from sounding again
    // next frame.
    if (gameEffect->softHitSound) {
      PlayRaceSample(kSoftHit, -int(std::max(0.0f, physicsRace.crashStrength) * 3000.0f));
      gameEffect->softHitSound = 0;
    }
    if (gameEffect->hardHit) {
      // In a slalom the request is dropped without a sound.
      if (!slalom)
        PlayRaceSample(kHardHit, 0);
      gameEffect->hardHit = 0;
    }
    if (physics->crashed && !wasCrashed) {
      // A crash sample that is still sounding is not restarted. The crashVolume of 1 set instead
      // makes a sample played at that value 5000 quieter.
      if (sSound->CountPlaying(kCrash)) {
        crashVolume = 1.0f;
      } else {
        sSound->StopSample(kCrash);
        PlayRaceSample(kCrash, -int(std::max(0.0f, crashVolume - 0.5f) * 10000.0f));
        PlayRaceSample(kHardHit, 0);
      }
    }
    wasCrashed = physics->crashed;
    UpdateCrowd();
    UpdateFinishCrowd();
  }

  // Sent on every call, also as 0, so that the pad stops when the pause box opens or the race is
  // aborted.
  bool vibrate = sMenu->data.options.flags[2] && !cockpit->pauseBox->open && !sMenu->raceAborted;
  if (sSys)
    sSys->SetPadVibration(0, 0, vibrate ? int(vibration) : 0);
}
