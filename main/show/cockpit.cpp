/*
 * Keeps the race HUD's timing, motion and drawing tools. Init binds the race and physics and
 * builds the sprites, fonts, boxes and faders that Exit later releases. Calc advances the clocks
 * on each tick and derives the slide offsets and fader colours from them, while SetPhase restarts
 * chosen clocks and caches when the race phase changes. The drawing helpers at the end only read
 * that state, apart from the glow counter, glow modes and big font scale they change as they draw.
 * The free functions turn a clock into a value and hold no state.
 */
#include "main/show/cockpit.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/format.hpp"
#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/core/strings.hpp"
#include "base/core/types.hpp"
#include "base/draw/bitmap_font.hpp"
#include "base/draw/font.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_states.hpp"
#include "main/app/game_app.hpp"
#include "main/app/event_series.hpp"
#include "main/app/game_input.hpp"
#include "main/app/race_event.hpp"
#include "main/app/race_setup.hpp"
#include "main/app/table_widget.hpp"
#include "main/menu/menu.hpp"
#include "main/race/game.hpp"
#include "main/race/skier_physics.hpp"
#include "main/show/cockpit_dialog.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSlideMs = 2000.0f;
// Panels A and C use this start offset as it is; B uses its negative and so comes from the other
// side.
constexpr float kSlideStart = 250.0f;
constexpr int kTableLayer = 120;
// Above every HUD sprite's draw order.
constexpr int kTextDrawOrder = 200;

struct FaderSetup {
  uint32_t colour;
  FaderUnits units;  // fade-out, fade-in, start
};
// Panel black, accent, meter lit, meter dark, blue, dark blue.
constexpr FaderSetup kFaderSetups[Cockpit::kFaders] = {
    {0xBB000000, {2, 1, 1}}, {0xEEF2BD11, {2, 1, 1}}, {0xFFF2BD11, {3, 1, 1}},
    {0xBB000000, {3, 1, 1}}, {0xBB4997BA, {3, 1, 1}}, {0xBB2187AE, {3, 1, 1}},
};
constexpr uint32_t kGlowColour = 0xEEF3833C;
// A key as well as a colour: DrawPanelBox answers it with a gradient of the two unfaded blues and
// never draws this value itself.
constexpr uint32_t kGreyBlue = 0xEE668188;

// The five fonts: big, normal, table, small, tiny.
constexpr float kFontScales[Cockpit::kFonts] = {Cockpit::kBigScale, 0.9f, 1.0f, 0.75f, 0.7f};

// Draw orders of the bank's sprites that differ from 100.
struct SpriteOrder {
  int sprite;
  int order;
};
constexpr SpriteOrder kSpriteOrders[] = {{13, 150}, {0, 128}, {8, 128}, {9, 128},
                                         {16, 130}, {18, 120}, {6, 120}, {7, 120}};
constexpr int kOverlaySprite = 10;
constexpr int kGlowSprite = 7;
constexpr int kGroundSprite = 6;
constexpr int kPanelSprite = 14;

// A piece of a panel frame: its three quads' texture rectangles, in
// sixteenths of the sprite (corner, edge, corner).
constexpr float kInner0 = 0.1875f, kInner1 = 0.953125f;

float Cube(float v)
{
  return v * v * v;
}

// The clamp lets a slide clock run on past 2000 ms while the panel rests at its end value.
float SlideProgress(int clockMs)
{
  return std::clamp(float(clockMs) / kSlideMs, 0.0f, 1.0f);
}

// The three-part time of ms.
struct TimeParts {
  int minutes, seconds, hundredths;
};
// Digits are cut off, not rounded: 83456 ms gives 1 minute, 23 seconds and 45 hundredths. A
// negative time would give negative parts, so a caller with a signed difference passes its
// absolute value.
TimeParts SplitTime(int ms)
{
  return {ms / 60000, ms / 1000 % 60, ms / 10 % 100};
}

}  // namespace

void FormatCockpitTime(char16_t* out, int size, int ms, CockpitTimeStyle style)
{
  // Indexed by the style, so the order must stay that of CockpitTimeStyle.
  static const char16_t* const kFormats[] = {u"%02d:%02d:%02d", u"%d:%02d:%02d", u"%02d.%02d.%02d"};
  TimeParts t = SplitTime(ms);
  sSPrintFW(out, size, kFormats[style], t.minutes, t.seconds, t.hundredths);
}

float SlideInValue(float start, int clockMs)
{
  // Fast at first, then settling: from 250 the value is 31.25 after 1000 ms and 0 from 2000 ms on.
  return start * Cube(1.0f - SlideProgress(clockMs));
}

float SlideOutValue(float start, int clockMs)
{
  // The mirror of the slide in, slow at first: towards 250 the value is about 3.9 after 500 ms and
  // 31.25 after 1000 ms.
  return start * Cube(SlideProgress(clockMs));
}

float StartMeterValue(int phaseClockMs)
{
  // The max holds the meter at 0 during the delay; the modulo then repeats the swing each second.
  // Clocks 2250 and 3750 both give h = 0.5 and a result of 0.125, one rising and one falling.
  int t = std::max(0, phaseClockMs - 2000) % 1000;
  float h = t < 500 ? float(t) * 0.002f : 1.0f - float(t - 500) * 0.002f;
  return Cube(h);
}

float AutoStartFraction(int phaseClockMs)
{
  if (phaseClockMs < 1000)
    return 1.0f;
  // Half is left at 4250 ms and nothing at 7500 ms; later clocks give negative values, which the
  // user of the bar has to expect.
  return 1.0f - float(phaseClockMs - 1000) / 6500.0f;
}

bool BlinkShows(int clockMs)
{
  // Shown from 0 to 749 ms, hidden from 750 to 999 ms, then again from the start.
  return clockMs / 250 % 4 != 3;
}

uint32_t EaseAlphaAt(uint32_t colour, int kind, int phaseClockMs)
{
  float t = std::clamp(float(phaseClockMs) * 0.0005f, 0.0f, 1.0f);
  float factor = t;
  // One more multiplication per kind, so a higher kind stays faint for longer but reaches full
  // alpha at the same 2000 ms.
  for (int i = 0; i < kind; i++)
    factor *= t;
  // 65536 stands for 1.0, so the full factor returns the alpha unchanged. Alpha 0xBB (187) with
  // kind 1 at 1000 ms: factor 0.25, fixed 16384, alpha 46.
  uint32_t fixed = uint32_t(factor * 65536.0f);
  uint32_t alpha = uint32_t((uint64_t(colour >> 24) * fixed) >> 16);
  return (colour & 0x00FFFFFF) | alpha << 24;
}

// The table's index is the place, so entries must be sorted by time and fill from the front: the
// rival is picked by index once two entries are in use.
void SplitState::Update(const SplitEntry (&table)[kSplitPlaces], int32_t reference)
{
  int own = -1, used = 0;
  for (int i = 0; i < kSplitPlaces; i++) {
    if (table[i].driverId < 0)
      continue;
    used++;
    if (own < 0 && table[i].older == 0)
      own = i;
  }
  // State of the previous checkpoint is cleared first, since the branches below set only what
  // applies.
  bits = 0;
  delta = 0;
  time[0] = 0;
  if (own < 0) {
    sSPrintFW(place, sCountOf(place), u"5+");
  } else {
    sSPrintFW(place, sCountOf(place), u"%d", own + 1);
    int32_t ownTime = table[own].result.time;
    FormatCockpitTime(time, sCountOf(time), ownTime, CT_PANEL);
    // With a single entry there is nobody to compare with and delta stays 0.
    if (used >= 2)
      delta = ownTime - table[own == 0 ? 1 : 0].result.time;
    if (reference != 0 && reference > ownTime)
      bits |= kRecordBit;
  }
  // Zero covers three cases: no own entry, no rival, and an exact tie. None of them shows a
  // difference or a sign.
  if (delta == 0) {
    difference[0] = sign[0] = 0;
    sDPrintF(">>>>> lefthud state update (delete)\n");
    return;
  }
  FormatCockpitTime(difference, sCountOf(difference), std::abs(delta), CT_PANEL);
  TimeParts t = SplitTime(std::abs(delta));
  // Zero has returned above, so this means ahead. An own time of 61200 against 60950 goes the
  // other way: delta 250, text "00:00:25", sign "+" and the behind bit.
  if (delta < 1) {
    sSPrintFW(sign, sCountOf(sign), u"-");
    sDPrintF(">>>>> lefthud state update (time=%d.%d.%d cp sign='-' (green))\n", t.minutes, t.seconds, t.hundredths);
  } else {
    sSPrintFW(sign, sCountOf(sign), u"+");
    bits |= kBehindBit;
    sDPrintF(">>>>> lefthud state update (time=%d.%d.%d cp sign='+' (red))\n", t.minutes, t.seconds, t.hundredths);
  }
}

void Cockpit::Init(Game* game_, SkierPhysics* physics_)
{
  // Comes before the pointers below are overwritten; otherwise a second Init would leak the
  // earlier sprites, fonts and boxes.
  Exit();
  game = game_;
  physics = physics_;
  // -1 matches no real driver, pass or checkpoint, so the first comparison with a real value
  // counts as a change.
  cachedDriver = cachedMisses = cachedPass = cachedCheckpoint = -1;
  lastPhase = -1;
  phaseClock = clockA = clockB = meterClock = 0;
  autoStart = 0;
  startSignalStarted = 0;
  confirm = clickSnapshot = splitTableShown = 0;
  split = SplitState();
  LoadSprites();
  StartSlide(-1);
  for (PulseFader& glow : glows)
    glow.Init(kGlowColour);
  question = sNEW(CockpitDialog);
  pauseBox = sNEW(CockpitDialog);
  question->Init(this, CockpitDialog::kTrainingQuestion);
  pauseBox->Init(this, CockpitDialog::kPauseBox);
  pagesFound = 0;
  // The fonts and tables come from the application's main font; a race of
  // its own (without the application) prints no text.
  mFont* mainFont = game && game->app ? game->app->Font(AF_ARIAL) : nullptr;
  // Without a main font the fonts stay null, and PrintText and FitText return early on that.
  if (mainFont) {
    for (int i = 0; i < kFonts; i++) {
      // Each style gets a clone of its own because scale and blend mode are kept in the font
      // object.
      fonts[i] = mainFont->Clone();
      sVERIFYMSG(fonts[i], "cockpit: a font clone failed");
      fonts[i]->Disable3D();
      fonts[i]->SetScale(kFontScales[i]);
      // Filtered (they are scaled) and drawn over the HUD's sprites.
      fonts[i]->SetBlendMode(FB_ALPHA | FB_EXACT, kTextDrawOrder);
    }
    table = sNEW(TableWidget);
    table->Init(kTableLayer, 0, mainFont);
    question->CreateTable(mainFont);
    pauseBox->CreateTable(mainFont);
  }
  if (sMenu)
    question->keys = pauseBox->keys = &sMenu->data.keys[1];
  // Needs the physics pointer set above, as the marks come from its gates.
  PlaceSplitMarkers();
  for (int i = 0; i < kFaders; i++)
    faders[i].Init(kFaderSetups[i].colour, &kFaderSetups[i].units);
}

void Cockpit::LoadSprites()
{
  sSimpleObject* bank = sBrokerInstance->LoadFile(kBank);
  sVERIFYMSG(bank && bank->GetClass() == sClassCode::SpriteHandler, "cockpit: the HUD sprite bank is missing");
  sprites = static_cast<sSpriteHandler*>(bank);
  // Checked before the loops below, which index materials up to kBankSprites - 1.
  sVERIFYMSG(sprites->SpriteCount() >= kBankSprites, "cockpit: the HUD sprite bank is short");
  for (int i = 0; i < kBankSprites; i++) {
    sMaterial* material = sprites->Material(i);
    sVERIFY(material);
    material->flags = 0x31;
    material->drawPriority = 100;
    // The frame, gauge, meter, marker and bar pieces repeat their textures.
    if (i >= 11 && i <= 19)
      material->texParam[0] &= ~uint32_t(LW_CLAMP);
  }
  // One below the common 100; this and the orders that follow overwrite what the loop has just
  // set.
  sMaterial* overlay = sprites->Material(kOverlaySprite);
  overlay->drawPriority = 99;
  overlay->flags = 0x71;
  for (const SpriteOrder& order : kSpriteOrders)
    sprites->Material(order.sprite)->drawPriority = order.order;
  sprites->Material(kGlowSprite)->flags |= 8;
  // A second pass on purpose: materials are built only after their flags, texture parameters and
  // draw orders are final.
  for (int i = 0; i < kBankSprites; i++) {
    sMaterial* material = sprites->Material(i);
    material->BuildGSMtrl(true);
    material->ReleaseDeviceState();
  }
}

// Every slide back to its start: A and C out to the right, B to the left,
// nothing animating (flag -1), or one flag set with its clock zeroed.
void Cockpit::StartSlide(int flag)
{
  if (flag < 0) {
    slideA = {kSlideStart, 0};
    slideB = {-kSlideStart, 0};
    slideC = {kSlideStart, 0};
    for (uint8_t& f : slideFlags)
      f = 0;
    return;
  }
  // The opposite flag and the current offsets stay as they are. B and C share clockB, so starting
  // a slide of one also restarts the timing of the other.
  slideFlags[flag] = 1;
  if (flag == kAIn || flag == kAOut)
    clockA = 0;
  else
    clockB = 0;
}

void Cockpit::AdvanceSlides()
{
  // Holds the slide by reference so that the loop writes into the members, but the clock by value.
  struct Panel {
    CockpitSlide& slide;
    int inFlag, outFlag;
    float start;
    int clock;
  };
  Panel panels[] = {{slideA, kAIn, kAOut, kSlideStart, clockA},
                    {slideB, kBIn, kBOut, -kSlideStart, clockB},
                    {slideC, kCIn, kCOut, kSlideStart, clockB}};
  for (Panel& p : panels) {
    // The in flag wins: an out slide moves only once the in flag is cleared, as SetPhase does for
    // A in several phases. Flags are not cleared here; the clamped progress simply holds the end
    // value.
    if (slideFlags[p.inFlag])
      p.slide.in = SlideInValue(p.start, p.clock);
    else if (slideFlags[p.outFlag])
      p.slide.out = SlideOutValue(p.start, p.clock);
  }
}

void Cockpit::Calc(int, int elapsed)
{
  phaseClock += elapsed;
  clockA += elapsed;
  clockB += elapsed;
  // After the clocks, so that the offsets belong to this tick's time.
  AdvanceSlides();
  for (Fader& fader : faders) {
    fader.Update(elapsed);
    fader.ComputeColour();
  }
  for (PulseFader& glow : glows)
    glow.Update(elapsed);
}

void Cockpit::Key(uint32_t key)
{
  // Only set here; it stays 1 until someone else clears it, as Init does.
  if (key == 10)
    confirm = 1;
  if (key == 113) {
    sDPrintF("debug print for passes - %s\n", debug ? "ON" : "OFF");
    debug = !debug;
  }
  // Tested before the pause box gets the key. In the other order, a key that closes the pause box
  // would also reach the question behind it.
  if (!pauseBox->open)
    question->Key(key);
  pauseBox->Key(key);
}

void Cockpit::SetPhase(int phase)
{
  // Lets the caller pass the phase repeatedly without restarting clocks and slides.
  if (phase == lastPhase)
    return;
  lastPhase = phase;
  pagesFound = 0;
  switch (phase) {
  case RP_READY:
    cachedDriver = cachedPass = -1;
    phaseClock = 0;
    sPhysicsSetup.hudValue = 0;
    meterClock = 0;
    StartSlide(-1);
    break;
  case RP_START:
    startSignalStarted = 0;
    if (game)
      game->startSignal = -1;
    // Forgetting the checkpoint makes UpdateSplitState rebuild even if the new run reports the
    // same number as the last one.
    cachedCheckpoint = -1;
    slideFlags[kAIn] = slideFlags[kCOut] = 0;
    // Starts from a random number where other phases use 0, so effects timed from phaseClock shift
    // slightly from one start to the next.
    phaseClock = sRandom(256);
    break;
  case RP_COUNTDOWN:
    slideFlags[kAIn] = 0;
    phaseClock = 0;
    break;
  case RP_INTRO:
  case RP_REPLAY: phaseClock = 0; break;
  case RP_RUNNING: cachedCheckpoint = -1; break;
  case RP_FINISH:
    cachedCheckpoint = -1;
    StartSlide(-1);
    break;
  case RP_PASS_RESULTS:
    slideFlags[kAIn] = 0;
    // May be null; the call also receives leagueIndex to fill. Sorting happens once on entering
    // the phase, not on each paint.
    shownEvent = game ? game->ShownRaceEvent(&leagueIndex) : nullptr;
    if (shownEvent)
      shownEvent->SortResults();
    break;
  case RP_FINAL_RESULTS:
    slideFlags[kAIn] = 0;
    if (game && game->setup && game->setup->cup)
      game->setup->cup->regularValid = 0;
    break;
  default: break;
  }
}

// The destructor releases nothing, so the owner must call this before the object goes. The boxes
// give up their tables before they are deleted.
void Cockpit::Exit()
{
  sRelease(sprites);
  sDelete(table);
  if (question)
    question->ReleaseTable();
  if (pauseBox)
    pauseBox->ReleaseTable();
  sDelete(question);
  sDelete(pauseBox);
  for (mFont*& font : fonts)
    sRelease(font);
}

// A mark's value carries its state: 0 is unused, above kBarLength not yet reached, otherwise
// positive for behind and negative for ahead.
void Cockpit::PlaceSplitMarkers()
{
  for (float& mark : splitMarks)
    mark = 0.0f;
  if (!physics || !physics->gates)
    return;
  int next = 0;
  // With 31 gates a step is about 12.6, so a checkpoint at gate 8 is stored as 100.8 + 403.125,
  // about 503.9.
  float step = kBarLength / float(physics->gateCount + 1);
  for (int i = 1; i < physics->gateCount && next < kSplitMarks; i++)
    if (physics->gates[i].checkpoint)
      splitMarks[next++] = step * float(i) + kBarLength;
}

// The gate ahead is kept to 1 .. count - 1, so that the gate behind it is
// always a gate; gates on one spot give the fraction 0.
float Cockpit::CourseProgress() const
{
  // Unlike PlaceSplitMarkers this does not test physics, so a course must be bound before the
  // call.
  int count = physics->gateCount;
  if (count < 2)
    return 0.0f;
  int k = std::clamp(physics->nextGate, 1, count - 1);
  const sFVector& from = physics->gates[k - 1].centre;
  const sFVector& to = physics->gates[k].centre;
  // Measured on the ground plane; height (y) is left out of both distances.
  float d0 = std::hypot(to.x - from.x, to.z - from.z);
  float d1 = std::hypot(physics->position.x - from.x, physics->position.z - from.z);
  float fraction = d0 > 0.0f ? d1 / d0 : 0.0f;
  // Halfway from gate 7 to gate 8 of 31, this is 403.125 / 32 x 8.5, about 107.1.
  return kBarLength / float(count + 1) * (float(k) + fraction);
}

void Cockpit::UpdateSplitState()
{
  if (game->checkpoint == cachedCheckpoint)
    return;
  cachedCheckpoint = game->checkpoint;
  sDPrintF(">>>>> new lefthud state (%d)\n", cachedCheckpoint);
  // Guards the table index below, and also the mark index derived from it.
  if (cachedCheckpoint < 0 || cachedCheckpoint >= kSplitTables)
    sFatal("unknown checkpoint!\n");
  // The record marker compares the finish with the course's best time;
  // the splits have no reference of their own.
  split.Update(game->splits.tables[cachedCheckpoint], cachedCheckpoint == 0 ? game->bestTime.time : 0);
  if (split.delta == 0)
    return;
  // The checkpoint's mark is reached: negative when ahead, positive behind.
  int mark = cachedCheckpoint == 0 ? -1 : cachedCheckpoint - 1;
  // Checkpoint 0, the finish, has no mark on the bar.
  if (mark < 0)
    return;
  float& value = splitMarks[mark];
  // Taken off only while the mark counts as not reached, so a repeated update does not subtract
  // twice: 503.9 becomes 100.8, and a later pass leaves it.
  if (value > kBarLength)
    value -= kBarLength;
  // Going through the absolute value lets a mark change sides whichever sign it had.
  value = (split.bits & SplitState::kBehindBit) ? std::abs(value) : -std::abs(value);
}

// `lit` is written only when a device is actually tested, so the caller must initialise it. Lit
// and pressed differ: hovering or holding lights the button without pressing it.
bool Cockpit::ButtonPressed(float x, float y, int sprite, bool click, bool& lit)
{
  GameInput* input = game ? game->input : nullptr;
  if (!input)
    return false;
  if (input->IsLastDevice(GameInput::MouseDevice)) {
    float width = 32, height = 32;
    sprites->GetSpriteSize(sprite, 0, 0, &width, &height);
    // The right and bottom edges are excluded, so two adjoining buttons never both react.
    bool hover = input->mouseX >= x && input->mouseX < x + width && input->mouseY >= y && input->mouseY < y + height;
    lit = hover;
    return hover && (click || input->leftClick);
  }
  // Sprites 2, 3 and 4 answer actions 1, 5 and 6 of the keyboard or pad.
  static constexpr int kActions[] = {1, 5, 6};
  // Other symbols can be pressed with the mouse only.
  if (sprite < 2 || sprite > 4)
    return false;
  const InputFlags& action = input->actions[kActions[sprite - 2]];
  lit = action.pressed || action.repeat || action.held;
  return action.pressed || action.repeat;
}

bool Cockpit::Button(float x, float y, int sprite, bool click)
{
  if (pauseBox->open)
    return false;
  bool lit = false;
  bool pressed = ButtonPressed(x, y, sprite, click, lit);
  DrawButtonSprite(x, y, sprite, lit);
  return pressed;
}

void Cockpit::DrawButtonSprite(float x, float y, int sprite, bool lit)
{
  // Glows are handed out in drawing order, not per symbol, so buttons should be drawn in a steady
  // order, and nextGlow must be back at -1 when a paint begins.
  nextGlow++;
  sVERIFYMSG(nextGlow < kButtons, "cockpit: a fourth button in one paint");
  PulseFader& glow = glows[nextGlow];
  glow.SetMode(lit ? 1 : 2);
  sprites->DrawSprite(kGroundSprite, x, y, x + 32, y + 32);
  // The glow turns about the button's centre.
  float angle = glow.pulse + 2.0f * float(M_PI);
  float c = std::cos(angle), s = std::sin(angle);
  float cx = x + 16, cy = y + 16;
  uint32_t colour = glow.ComputeColour();
  // Each row is a corner's offset from the centre followed by its texture coordinates; only the
  // offset is rotated, so the picture turns with the quad.
  const float corners[4][4] = {{-16, -16, 0, 0}, {16, -16, 1, 0}, {16, 16, 1, 1}, {-16, 16, 0, 1}};
  sSpriteVertex quad[4];
  for (int i = 0; i < 4; i++) {
    float px = corners[i][0] * c - corners[i][1] * s, py = corners[i][0] * s + corners[i][1] * c;
    quad[i].Set(cx + px, cy + py, colour, corners[i][2], corners[i][3], corners[i][2], corners[i][3], 0.95f);
  }
  sprites->AddQuad(kGlowSprite, quad);
  sprites->DrawSprite(sprite, x, y, x + 32, y + 32, lit ? colour : 0xFFFFFFFF);
}

void Cockpit::PrintCentered(float x, float y, const char16_t* text)
{
  PrintText(x, y, text, 0xFFFFFFFF, 0xFF000000, kTable | kCentre | kOutline1);
}

int Cockpit::StyleFont(int style)
{
  // If several font bits are set, the first in this order wins; with none the normal font is used.
  return (style & kBig) ? kFontBig
         : (style & kTable) ? kFontTable
         : (style & kSmall) ? kFontSmall
         : (style & kTiny) ? kFontTiny
                           : kFontNormal;
}

void Cockpit::FitText(char16_t* text, int style, float width) const
{
  const mFont* f = fonts[StyleFont(style)];
  if (!f || !text)
    return;
  // Cuts the caller's buffer in place and measures again after each letter. If not even one letter
  // fits, the text ends up empty.
  int length = sGetWStringLen(text);
  while (length > 0 && f->GetTextWidth(text, length) > width)
    text[--length] = 0;
}

void Cockpit::PrintText(float x, float y, const char16_t* text, uint32_t colour, uint32_t outline, int style,
                        float scale)
{
  int font = StyleFont(style);
  mFont* f = fonts[font];
  if (!f || !text)
    return;
  if (font == kFontBig) {
    // The scale stays in the font after a call, so it is reset each time; otherwise one enlarged
    // text would enlarge the next big one.
    f->SetScaleXY(kBigScale, kBigScale);
    if (scale > 0) {
      float before = f->GetHeight();
      f->SetScale(scale);
      // Half the growth goes upwards: from height 40 to 60 the text starts 10 units higher and
      // keeps its middle.
      y -= (f->GetHeight() - before) * 0.5f;
    }
  }
  // Must follow the scaling, because the measured width depends on it. Centre wins over right if
  // both bits are set.
  if (style & kCentre)
    x -= f->GetTextWidth(text) * 0.5f;
  else if (style & kRight)
    x -= f->GetTextWidth(text);
  // Drawn before the text so that it lies beneath, in the outline colour.
  if (style & kShadow)
    f->PrintShadow(x, y, text, outline, -1, 0.2f);
  if (style & (kOutline1 | kOutline2)) {
    float radius = (style & kOutline2) ? 2.0f : 1.0f;
    f->DrawOutlined(x, y, text, radius, radius, colour, outline, -1, 0.2f);
  } else {
    f->Print(x, y, text, colour, -1, (style & kShadow) ? 0.2f : 0.1f);
  }
}

void Cockpit::DrawFrameEdge(float x, float y, float width, float height, uint32_t colour, int piece, bool skipFirst)
{
  // Three 3-unit quads along the piece: corner, edge, corner; the texture
  // columns (or rows) of the sprite's rounded corner and flat edge.
  static const float kSpans[3][2] = {{0.0f, kInner0}, {kInner0, kInner1}, {kInner1, 1.0f}};
  bool horizontal = piece < 2;
  float length = horizontal ? width : height;
  // A piece 100 long is cut at 0, 3, 97 and 100. Below a length of 6 the two corners would
  // overlap.
  float positions[4] = {0, 3, length - 3, length};
  // Leaving out the first corner lets two pieces that meet there draw it once.
  for (int i = skipFirst ? 1 : 0; i < 3; i++) {
    sSpriteUV uv;
    float a = positions[i], b = positions[i + 1];
    if (horizontal) {
      uv = {kSpans[i][0], piece == 0 ? 0.0f : kInner1, kSpans[i][1], piece == 0 ? kInner0 : 1.0f};
      sprites->DrawSprite(kPanelSprite, x + a, y, x + b, y + height, colour, -1, uv);
    } else {
      uv = {piece == 2 ? 0.0f : kInner1, kSpans[i][0], piece == 2 ? kInner0 : 1.0f, kSpans[i][1]};
      sprites->DrawSprite(kPanelSprite, x, y + a, x + width, y + b, colour, -1, uv);
    }
  }
}

void Cockpit::DrawPanelBox(float x, float y, float width, float height, uint32_t colour)
{
  // The box grows by 2 units on each side and is then cut to the screen: x 10 and width 100 cover
  // 8 to 112. One wholly outside collapses to nothing and is dropped below.
  float x0 = std::clamp(x - 2, 0.0f, 800.05f), x1 = std::clamp(x + width + 2, 0.0f, 800.05f);
  float y0 = std::clamp(y - 2, 0.0f, 600.05f), y1 = std::clamp(y + height + 2, 0.0f, 600.05f);
  if (x1 <= x0 || y1 <= y0)
    return;
  sSpriteUV uv{0.015625f, 0.015625f, 0.984375f, 0.984375f};
  // The blue is recognised by comparing with the fader's current value, so callers must pass
  // Colour(kBlue) as it is now; an altered alpha gives a plain fill.
  bool gradient = colour == Colour(kBlue) || colour == kGreyBlue;
  if (!gradient) {
    sprites->DrawSprite(kPanelSprite, x0, y0, x1, y1, colour, 0, uv);
    return;
  }
  // Grey-blue takes the setup colours, which do not fade; blue follows the running faders.
  uint32_t top = colour == kGreyBlue ? kFaderSetups[kBlue].colour : Colour(kBlue);
  uint32_t bottom = colour == kGreyBlue ? kFaderSetups[kDarkBlue].colour : Colour(kDarkBlue);
  sSpriteVertex quad[4];
  // Corners run clockwise from the top left; giving the upper two one colour and the lower two the
  // other makes the gradient vertical.
  quad[0].Set(x0, y0, top, uv.u0, uv.v0, uv.u0, uv.v0, 0);
  quad[1].Set(x1, y0, top, uv.u1, uv.v0, uv.u1, uv.v0, 0);
  quad[2].Set(x1, y1, bottom, uv.u1, uv.v1, uv.u1, uv.v1, 0);
  quad[3].Set(x0, y1, bottom, uv.u0, uv.v1, uv.u0, uv.v1, 0);
  sprites->AddQuad(kPanelSprite, quad);
}
