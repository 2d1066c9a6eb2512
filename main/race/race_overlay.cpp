// The race's debug overlay: frame time, post-processing values, light,
// course, times, crowd, wind and music, then the physics' lines, outlined
// at the left of the screen.
#include "base/core/format.hpp"
#include "base/draw/font.hpp"
#include "base/fx/fx_man.hpp"
#include "base/fx/fx_audience_effect.hpp"
#include "main/app/game_app.hpp"
#include "main/app/race_setup.hpp"
#include "main/app/text_table.hpp"
#include "main/race/game.hpp"
#include "main/race/game_effect.hpp"
#include "main/show/race_effect.hpp"
#include "platform/clock.hpp"

namespace {

// Positions and steps are in the units PrintOutlined takes; y grows from one line to the next.
constexpr float kLeft = 10.0f;
constexpr float kTop = 40.0f;
constexpr float kLine = 16.0f;
constexpr float kGap = 26.0f;  // before a new block

// Black text in a white outline one unit wide.
void DebugLine(mFont* font, float& y, float step, const char16_t* text)
{
  // The step is added after drawing, so it sets the distance to the following line, not from the
  // previous one.
  font->PrintOutlined(kLeft, y, text, 1.0f, 1.0f, 0xFF000000, 0xFFFFFFFF, -1, 0.2f);
  y += step;
}

}  // namespace

// The commentary's view of the race: the situation's last gate distance,
// the skis' share in the air and the speed (km/h), the course tracker's
// value, the tight and wide pass runs and totals, the weather snapshot and
// the commentary's volume (0 to 1).
void Effect::DebugOverlay(mFont* font, float& y) const
{
  // The situation is held in a local, so the lines below print values from a single call.
  const CommentarySituation s = commentary.Situation();
  const CommentaryRace& race = commentary.commentary.race;
  char16_t line[256];
  const float values[4] = {s.gateDistance, s.skierValue, s.speed, game->gameEffect->nearest};
  const char16_t* formats[4] = {u"CSBorderColFak: %3.2f", u"CSFlightLength: %3.2f", u"CSAIAbs: %3.2f",
                                u"GateTAbs: %3.2f"};
  // Values and formats pair up by index. The fourth line steps by 32 instead of 16, which leaves
  // one line empty before the pass counts.
  for (int i = 0; i < 4; i++) {
    sSPrintFW(line, 256, formats[i], values[i]);
    DebugLine(font, y, i == 3 ? 2 * kLine : kLine, line);
  }
  // d1 and d2 are the current tight and wide runs, d3 and d4 the totals in the same order.
  sSPrintFW(line, 256, u"d1: %d, d2: %d, d3: %d, d4: %d", s.tightRun, s.wideRun, s.tightTotal, s.wideTotal);
  DebugLine(font, y, kLine, line);
  sSPrintFW(line, 256, u"Fog: %3.2f, Temp: %3.2f, WindD: %3.2f, WindP: %3.2f", race.weather.t,
            race.weather.s, race.weather.w, race.weather.v);
  DebugLine(font, y, kLine, line);
  // The volume is fixed point with 65536 as full, so 32768 prints as 0.50.
  sSPrintFW(line, 256, u"tv: %3.2f", float(race.volume) / 65536.0f);
  DebugLine(font, y, kLine, line);
}

// Continues at the y it is given and leaves y at the next free line, which lets Game::DebugOverlay
// chain the blocks.
void SkierPhysics::DebugOverlay(mFont* font, float& y) const
{
  char16_t line[256];
  sSPrintFW(line, 256, u"crashanimnr: %d", pose.crashAnimation);
  DebugLine(font, y, kLine, line);
  sSPrintFW(line, 256, u"paintdot: %3.2f", paintDot);
  DebugLine(font, y, kLine, line);
}

void Game::DebugOverlay()
{
  mFont* font = app ? app->Font(AF_HECUBUS) : nullptr;
  if (!font)
    return;
  uint32_t now = platform::NowMs();
  // A negative lastOverlayMs means there is no earlier frame to measure from, so the time shown is
  // 0.
  int frameMs = lastOverlayMs < 0 ? 0 : int(now - uint32_t(lastOverlayMs));
  lastOverlayMs = int32_t(now);
  char16_t line[256];
  float y = kTop;
  // A frame time of 0 prints a rate of 0 instead of dividing by zero; 20 ms prints as 50 frames
  // per second.
  sSPrintFW(line, 256, u"frames per sec: %06.3f msec per frame: %03d", frameMs ? 1000.0f / float(frameMs) : 0.0f,
            frameMs);
  DebugLine(font, y, kGap, line);
  DebugLine(font, y, kGap, u"press '' to kill debug prints... ;)");
  for (int g = 0; g < kPostFxGroups; g++) {
    const float* v = postFx.current[g];
    sSPrintFW(line, 256, u"ipp%d: %3.2f,%3.2f,%3.2f _%s", g, v[0], v[1], v[2], PostFxValues::kNames[g]);
    DebugLine(font, y, kLine, line);
  }
  // The loop has already stepped 16 after its last group; the 10 added here makes up the block gap
  // of 26.
  y += kGap - kLine;
  sSPrintFW(line, 256, u"brightness: %06.3f", postFx.brightness * 100.0f);
  DebugLine(font, y, kLine, line);
  sSPrintFW(line, 256, u"darkness: %06.3f", postFx.darkness);
  DebugLine(font, y, kLine, line);
  sSPrintFW(line, 256, u"darknessabs: %06.3f", postFx.darknessSum);
  DebugLine(font, y, kGap, line);
  // Venue and discipline names lie in consecutive texts, so venue 3 reads text 465 and discipline
  // 2 reads text 519.
  sSPrintFW(line, 256, u"ort: %s disziplin: %s", GetText(462 + venue), GetText(517 + discipline));
  DebugLine(font, y, kLine, line);
  sSPrintFW(line, 256, u"mode: %d", setup ? setup->mode : 0);
  DebugLine(font, y, kLine, line);
  // The raw pass counter, starting from 0; NextStarter raises it when the start list is through,
  // except in training.
  sSPrintFW(line, 256, u"durchlaufnr: %d", pass);
  DebugLine(font, y, kLine, line);
  // Checkpoint 1, checkpoint 2, the finish (tables 1, 2, 0), in seconds.
  const int order[3] = {1, 2, 0};
  float best[3], last[3];
  for (int i = 0; i < 3; i++) {
    // Entry 0 is the leader of each table, with times in ms: 83450 becomes 83.450. In pass 2 the
    // recorded times already include the first run, so these are totals then.
    best[i] = float(splits.tables[order[i]][0].result.time) * 0.001f;
    last[i] = float(splits.last[order[i]].time) * 0.001f;
  }
  sSPrintFW(line, 256, u"besttime: cp1: %06.3f, cp2: %06.3f, end: %06.3f", best[0], best[1], best[2]);
  DebugLine(font, y, kLine, line);
  sSPrintFW(line, 256, u"lastime: cp1: %06.3f, cp2: %06.3f, end: %06.3f", last[0], last[1], last[2]);
  DebugLine(font, y, kLine, line);
  // Without an audience the effect's own no-renderer distance stands in. The second value is the
  // race's crowdDistance, which the countdown sets to 100.
  sSPrintFW(line, 256, u"pubdistance: %06.3f,croweddistance: %06.3f",
            audience ? audience->CrowdDistance() : FxAudienceEffect::kNoRendererDistance, crowdDistance);
  DebugLine(font, y, kLine, line);
  // Both values print under the same label: the current wind magnitude first, then the previous
  // one.
  const float wind = fx ? fx->Wind().magnitude : 0.0f, previous = fx ? fx->Wind().previousMagnitude : 0.0f;
  sSPrintFW(line, 256, u"windabs: %06.3f,windabs: %06.3f", wind, previous);
  DebugLine(font, y, kLine, line);
  sSPrintFW(line, 256, u"musicvolume: %06.3f", ducking);
  DebugLine(font, y, kGap, line);
  // Both calls advance the same y, so their order here is the order of the blocks on screen.
  physics->DebugOverlay(font, y);
  effect->DebugOverlay(font, y);
}
