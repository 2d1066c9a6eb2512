// What the HUD draws in each race phase: the panels with their places,
// colours, texts and timings, on the 800x600 virtual screen (a 1024x768
// layout scaled, so every place is a multiple of 0.78125).
#include "base/core/debug.hpp"
#include "base/core/format.hpp"
#include "base/core/types.hpp"
#include "base/draw/font.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/sys/sound_engine.hpp"
#include "base/core/strings.hpp"
#include "platform/clock.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/event_series.hpp"
#include "main/app/game_input.hpp"
#include "main/app/league_system.hpp"
#include "main/app/net_game_session.hpp"
#include "main/app/race_event.hpp"
#include "main/app/race_setup.hpp"
#include "main/app/table_widget.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/menu.hpp"
#include "main/race/camera.hpp"
#include "main/race/game.hpp"
#include "main/race/race_start_list.hpp"
#include "main/race/skier_physics.hpp"
#include "main/show/cockpit.hpp"
#include "main/show/cockpit_dialog.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kBlackText = 0xFF000000;
constexpr uint32_t kFrameBlack = 0xBB000000;
constexpr float kBarTop = 134.375f, kBarBottom = 537.5f;
constexpr int kTabSprite = 15, kBarSprite = 16, kMarkSprite = 17, kMeterSprite = 12, kGaugeSprite = 11;
constexpr int kRecordSprite = 13, kReplaySprite = 1;
constexpr int kPageRows = 12;
// The first split table's name and time columns; a name ends a gap before
// its time.
constexpr float kSplitNameX = 65, kSplitTimeX = 237, kSplitNameGap = 6;
// Text ids.
constexpr int kSplitHeaders = 25, kPassNames = 50, kVenueNames = 462, kVenue10Name = 480;
constexpr int kDisciplineNames = 517, kNationNames = 591, kOneRunText = 52, kRacerKindText = 39;
constexpr int kSpeedLabel = 42, kTimeLabel = 43, kMissesLabel = 45, kNoMisses = 46, kShareLabel = 47;
constexpr int kSplitLabel = 53, kSpeedUnit = 54, kMissesFormat = 55, kRaceMessage = 36, kTrainingMessage = 37;
constexpr int kResultsTitle = 38, kSingleTitle = 739, kCupTitle = 740, kWaitingResults = 806;
constexpr int kMedalTexts = 855, kBestTimeHeadline = 859;
// The podium overlay's samples.
constexpr int kCommentarySample = 47, kFanfareSample = 48;
// Indexed by the best-time place, 0 to 2.
constexpr uint32_t kMedalColours[3] = {0xFFFFC000, 0xFFD8D8D8, 0xFFB98310};
// The gauge's texture rows.
constexpr float kGaugeRows[6] = {0.2578125f, 0.296875f, 0.359375f, 0.4375f, 0.5390625f, 0.6328125f};

uint32_t WithAlpha(uint32_t colour, float share)
{
  uint32_t alpha = uint32_t(std::clamp(share, 0.0f, 1.0f) * float(colour >> 24));
  return (colour & 0x00FFFFFF) | alpha << 24;
}

}  // namespace

// Expects the full name in `name` already and leaves it there when it is short enough. A first
// name of 9 letters and a last name of 7 make 16, so only the initial of the first name stays. The
// width limit catches names with few but wide letters.
void ShortenRacerName(char16_t* name, int size, const char16_t* first, const char16_t* last, float width)
{
  if (sGetWStringLen(first) + sGetWStringLen(last) > 15 || width > 280.0f)
    sSPrintFW(name, size, u"%c. %s", first[0], last);
}

// The finish phase reads the outgoing slide, so the running panel leaves the screen while the
// split panel comes in.
float Cockpit::PanelAX() const
{
  return game->phase == RP_FINISH ? slideA.out : slideA.in;
}

// A tab row of sprite 15: its rounded left third, its middle stretched and
// its right third.
void Cockpit::DrawTab(float x, float y0, float y1, float width, uint32_t colour)
{
  // The end pieces are as wide as the row is high, so the width must be at least twice the height
  // or the middle piece would turn inside out.
  float cap = y1 - y0;
  sSpriteUV left{0.0f, 0.0f, 0.25f, 1.0f}, middle{0.25f, 0.0f, 0.75f, 1.0f}, right{0.75f, 0.0f, 1.0f, 1.0f};
  sprites->DrawSprite(kTabSprite, x, y0, x + cap, y1, colour, 0, left);
  sprites->DrawSprite(kTabSprite, x + cap, y0, x + width - cap, y1, colour, 0, middle);
  sprites->DrawSprite(kTabSprite, x + width - cap, y0, x + width, y1, colour, 0, right);
}

// A nation outside the bank has no flag.
void Cockpit::DrawFlag(int nation, float x0, float y0, float x1, float y1)
{
  int sprite = kFlagSprite + nation;
  // The range tests stand before Material, so that it is asked only about an index inside the
  // bank.
  if (nation < 0 || sprite >= sprites->SpriteCount() || !sprites->Material(sprite))
    return;
  sprites->DrawSprite(sprite, x0, y0, x1, y1);
}

// Overwrites scratch, so a caller has to print what it put there before calling this.
void Cockpit::PrintTableTime(float x, float y, int ms)
{
  FormatCockpitTime(scratch, sCountOf(scratch), ms, CT_TABLE);
  PrintText(x, y, scratch, kBlackText, 0, kTable);
}

// Paints one frame: first the input state, then the panels of the phase, then the parts that
// several phases share, and the boxes last. The click is copied before any panel is painted
// because the page buttons test that copy.
void Cockpit::Paint()
{
  GameInput* input = game->input;
  // This stands outside the test of `visible`, so the signal also shows while the rest of the HUD
  // is hidden. The place must be 0 to 2, as it indexes the medal colours and texts.
  if (game->bestTimePlace >= 0 && game->bestTimePlace <= 2 && !pauseBox->open)
    PaintStartSignal();
  nextGlow = -1;
  if (input) {
    // The pointer is off by default in each frame; the results and an open box switch it on again
    // further down.
    input->mouseCursor = 0;
    clickSnapshot = input->leftClick;
  }
  if (visible) {
    int phase = game->phase;
    switch (phase) {
    case RP_INTRO: PaintIntroTable(); break;
    case RP_READY: PaintRacerPanel(); break;
    case RP_START:
      // Repeated in each frame of the phase, so a key or click made during it is not carried into
      // the next one.
      game->keyPressed = 0;
      confirm = clickSnapshot = 0;
      PaintStartPanel();
      break;
    case RP_COUNTDOWN: PaintStartPanel(); break;
    case RP_RUNNING:
    case RP_FINISH: PaintRunningPanels(); break;
    case RP_REPLAY: PaintReplayMark(); break;
    case RP_PASS_RESULTS:
      if (!pauseBox->open)
        PaintPassResults();
      break;
    case RP_FINAL_RESULTS:
      if (!pauseBox->open)
        PaintFinalResults();
      break;
    default: break;
    }
    PaintRaceMessage();
    PaintProgressPercent();
    // Cleared in each frame; PaintSplitTable sets it again when the checkpoint has an entry to
    // show.
    splitTableShown = 0;
    // Outside the ready and finish phases the split shows while its display time runs, and after
    // that until the panel has nearly slid out. The replay never shows it.
    bool splitShows = phase == RP_READY || phase == RP_FINISH ||
                      (phase != RP_REPLAY && (game->splitDisplayMs > 0 || (slideFlags[kBOut] && slideB.out > -250.0f)));
    if (splitShows)
      PaintSplitTable();
    // An open pause box takes the place of the question. The pause box itself is called
    // regardless, since its Paint returns at once while closed.
    if (!pauseBox->open)
      question->Paint();
    pauseBox->Paint();
  }
  // The application flushes the fonts and swaps the print queue once a
  // frame after every 2D part has printed: a swap here would hand the HUD's
  // texts to the next frame's half.
  sprites->Flush(true);
}

void Cockpit::PaintIntroTable()
{
  if (!table)
    return;
  bool career = game->setup->mode == RM_CAREER;
  table->Setup(1, career ? 2 : 1, 1);
  if (career)
    table->SetRect(31.25f, 475, 200, 90);
  else
    table->SetRect(31.25f, 500, 200, 60);
  table->SetHeaderHeight(32);
  table->PrintHeader(fonts[kFontTable], GetText(kDisciplineNames + game->discipline), 0, 0);
  // Venue 10 has its name outside the run that starts at 462: venue 3 uses text 465, venue 10 uses
  // 480.
  int venueText = game->venue == 10 ? kVenue10Name : kVenueNames + game->venue;
  table->PrintCell(fonts[kFontNormal], 0, 0, GetText(venueText), 0, 0, 2);
  // A career race's second row: the event's number and its series' name.
  League* league = career ? sLeagues.Current() : nullptr;
  int series = 0;
  bool special = false;
  // The event index counts from 0 and is printed from 1. When no event is found, the second row
  // stays empty.
  if (league && league->NthEventByDate(game->setup->eventIndex, &series, &special)) {
    sSPrintFW(scratch, sCountOf(scratch), u"%d. %s", game->setup->eventIndex + 1, league->GetSeries(series)->Name(0));
    table->PrintCell(fonts[kFontNormal], 1, 0, scratch, 0, 0, 2);
  }
  table->Draw(true);
}

// Prepares the racer panel's strings in two groups: the title changes with the pass, the rest with
// the driver. It has to run before the panel prints any of them.
void Cockpit::UpdateRacerTexts()
{
  const DriverRecord& driver = *game->CurrentDriver();
  if (game->pass != cachedPass) {
    cachedPass = game->pass;
    const char16_t* venue = GetText(game->venue == 10 ? kVenue10Name : kVenueNames + game->venue);
    const char16_t* discipline = GetText(kDisciplineNames + game->discipline);
    // The first pass of a discipline up to SuperG is titled as a single run. Otherwise the pass
    // picks the leading text: pass 1 takes 50 and pass 2 takes 51.
    if (game->pass == 1 && game->discipline <= SuperG)
      sSPrintFW(titleLine, sCountOf(titleLine), u"%s - %s %s", discipline, venue, GetText(kOneRunText));
    else
      sSPrintFW(titleLine, sCountOf(titleLine), u"%s %s %s", GetText(kPassNames - 1 + game->pass), venue, discipline);
  }
  // Only a human's texts are kept from frame to frame; those of a computer racer are made anew on
  // each call.
  if (driver.id == cachedDriver && driver.human)
    return;
  cachedDriver = driver.id;
  // -1 matches no real count, so PaintRunningPanel rebuilds its misses line for the new driver
  // even when both drivers have missed the same number.
  cachedMisses = -1;
  sSPrintFW(racerName, sCountOf(racerName), u"%s %s", driver.firstName, driver.lastName);
  float width = 0;
  // The name is measured at the scale used for big text. Without that font the width stays 0 and
  // the letter count alone decides on shortening.
  if (mFont* big = fonts[kFontBig]) {
    big->SetScaleXY(kBigScale, kBigScale);
    width = big->GetTextWidth(racerName);
  }
  ShortenRacerName(racerName, sCountOf(racerName), driver.firstName, driver.lastName, width);
  sSPrintFW(nationText, sCountOf(nationText), u"%s", GetText(kNationNames + driver.nation));
  // The numbers run down: of 30 starters, index 0 gets number 30 and index 29 gets number 1.
  sSPrintFW(startNumber, sCountOf(startNumber), u"%d", game->StarterCount() - game->starterIndex);
  sSPrintFW(racerKind, sCountOf(racerKind), u"%s", GetText(kRacerKindText));
  sSPrintFW(ratingText, sCountOf(ratingText), u"%3.0f %%", double(driver.rating) * 100.0);
}

void Cockpit::PaintRacerPanel()
{
  if (!slideFlags[kAIn])
    StartSlide(kAIn);
  UpdateRacerTexts();
  // Every place below is an offset from the slide's position, so the whole panel moves as one
  // piece.
  float x0 = slideA.in, b = x0 + 146.09f;
  uint32_t black = Colour(kBlack), accent = Colour(kAccent), blue = Colour(kBlue);
  DrawTab(b - 2, 426.13f, 457.94f, 531.34f, black);
  PrintText(x0 + 157.81f, 432.03f, titleLine, kWhite, kBlackText, 0x212);
  DrawPanelBox(b, 462.5f, 49.22f, 48.44f, accent);
  PrintText(x0 + 171.88f, 470.31f, startNumber, kBlackText, kWhite, kCentre | kBig | kOutline2);
  DrawPanelBox(b + 50.78f, 462.5f, 375.78f, 48.44f, blue);
  DrawFlag(game->CurrentDriver()->nation, x0 + 206.25f, 471.88f, x0 + 268.75f, 503.13f);
  PrintText(x0 + 417.34f, 470.31f, racerName, kWhite, kBlackText, kCentre | kBig | kOutline2);
  DrawPanelBox(b + 428.13f, 462.5f, 99.22f, 48.44f, accent);
  PrintText(x0 + 597.66f, 470.31f, nationText, kBlackText, kWhite, kCentre | kSmall | kOutline2);
  DrawTab(b - 2, 510.5f, 545.31f, 531.34f, black);
  // Only computer racers get their rating here; for a human PaintProgressPercent prints the
  // progress share at the same place.
  if (!game->IsHuman()) {
    PrintText(x0 + 558.59f, 518.75f, racerKind, kWhite, kBlackText, kRight | kOutline1);
    DrawPanelBox(b + 428.13f, 512.5f, 99.22f, 32.81f, accent);
    PrintText(x0 + 597.66f, 518.75f, ratingText, kBlackText, kWhite, 0x214);
  }
}

void Cockpit::PaintStartPanel()
{
  int phase = game->phase;
  // The outgoing position counts only when the out slide is flagged and the in slide is not; in
  // the other cases the incoming one is used.
  float c = (slideFlags[kCIn] || !slideFlags[kCOut]) ? slideC.in : slideC.out;
  if (phase == RP_START) {
    // FadeOut brings a fader to its base alpha: the meter shows.
    for (int f : {kMeterLit, kMeterDark, kBlue, kDarkBlue})
      faders[f].FadeOut();
    if (!slideFlags[kCIn])
      StartSlide(kCIn);
    // This clock stays at 0 for the first 2000 of the phase: 1500 gives 0, 3500 gives 1500.
    meterClock = std::max(0, phaseClock - 2000);
    // The value is kept in the physics setup, so the countdown branch can still print what the
    // meter showed when the start phase ended.
    sPhysicsSetup.hudValue = StartMeterValue(phaseClock);
    autoStart = AutoStartFraction(phaseClock);
  } else if (BlinkShows(phaseClock)) {
    sSPrintFW(scratch, sCountOf(scratch), u"%2.0f %%", double(sPhysicsSetup.hudValue) * 100.0);
    PrintText(c + 749.84f, 282.03f, scratch, kWhite, kBlackText, 0x22);
    // PaintSplitPanel starts the out slide at the finish only while this flag is down, so it has
    // to be cleared for each new run.
    slideFlags[kAOut] = 0;
    StartSlide(kAIn);
    if (phaseClock > 1000 && !slideFlags[kCOut])
      StartSlide(kCOut);
  }
  uint32_t lit = Colour(kMeterLit), dark = Colour(kMeterDark), blue = Colour(kBlue);
  DrawTab(c + 733, 270, 301, 67, dark);
  // At least one segment is lit: a value of 0 lights 1 and 0.5 lights 13. A full value gives 25,
  // which simply lights all 24.
  int litSegments = 1 + int(std::floor(24.0f * sPhysicsSetup.hudValue));
  for (int k = 0; k < 24; k++) {
    // Segment 0 is at the bottom; each further one sits higher and slightly to the right, which
    // gives the meter its slant.
    float x = c + 714.84f + 0.78125f * float(k), y = 503.91f - 8.59375f * float(k);
    sprites->DrawSprite(kMeterSprite, x, y, x + 39.84f, y + 7.03f, k < litSegments ? lit : dark);
    // The narrow strip beside the meter fills with the automatic start: a fraction of 0.5 turns
    // segments 0 to 11 blue.
    float strip = c + 759.69f + 0.78125f * float(k);
    sprites->DrawSprite(kMeterSprite, strip, y, c + 800.01f, y + 7.03f, float(k) < 24.0f * autoStart ? blue : dark);
  }
  DrawPanelBox(c + 715, 515, 125, 8, dark);
}

void Cockpit::PaintRunningPanels()
{
  PaintRunningPanel();
  // With the autopilot on, the map marker replaces both the course bar and the gauge.
  if (game->setup->autopilot) {
    PaintMapMarker();
    return;
  }
  PaintProgressBar();
  PaintGauge();
}

void Cockpit::PaintRunningPanel()
{
  float x = PanelAX() + 562.5f;
  // Once the panel is this far left of the screen nothing of it can show, as it is only about 238
  // wide.
  if (x < -302)
    return;
  uint32_t black = Colour(kBlack), blue = Colour(kBlue);
  DrawTab(x, 13.63f, 45.44f, 237.28f, black);
  PrintText(x + 11.72f, 19.53f, GetText(kSpeedLabel), kWhite, kBlackText, kSmall);
  // The speed in km/h, as its unit says: the physics' step per tick x 360.
  sSPrintFW(scratch, sCountOf(scratch), u"%3.2f", double(physics->speed) * 360.0);
  PrintText(x + 101.56f, 19.53f, scratch, kWhite, kBlackText, kTable | kOutline1);
  PrintText(x + 181.25f, 25, GetText(kSpeedUnit), kWhite, kBlackText, kTiny | kOutline1);
  DrawPanelBox(x, 50, 238.28f, 29.69f, blue);
  PrintText(x + 11.72f, 51.56f, GetText(kTimeLabel), kWhite, kBlackText, kSmall);
  int ms = physics->runTime;
  // In the second pass the clock shows the total: a first run of 60000 ms and 5000 ms on the
  // course read as 65000 ms.
  if (game->pass == 2)
    ms += game->Starter(game->starterIndex).first.time;
  FormatCockpitTime(scratch, sCountOf(scratch), ms, CT_RUNNING);
  PrintText(x + 101.56f, 51.56f, scratch, kWhite, kBlackText, kTable | kShadow);
  DrawPanelBox(x, 81.25f, 238.28f, 29.69f, blue);
  PrintText(x + 11.72f, 83.59f, GetText(kMissesLabel), kWhite, kBlackText, kSmall);
  // The line is formatted again only when the count changes. The limit shown is one below the
  // allowed number, so with 4 allowed it reads 3.
  if (game->missedGates != cachedMisses) {
    cachedMisses = game->missedGates;
    if (cachedMisses > 0)
      sSPrintFW(missesLine, sCountOf(missesLine), GetText(kMissesFormat), cachedMisses, game->allowedMisses - 1);
    else
      sSPrintFW(missesLine, sCountOf(missesLine), u"%s", GetText(kNoMisses));
  }
  PrintText(x + 101.56f, 83.59f, missesLine, kWhite, kBlackText, kTable | kShadow);
  DrawFrameEdge(x, 111.72f, 238.28f, 3, black, 1, false);
}

void Cockpit::PaintProgressBar()
{
  uint32_t black = kFrameBlack;
  sSpriteUV flipped{0, 1, 1, 0};
  // The first flag sprite in frame black serves as the bar's end caps; the lower one is mirrored
  // top to bottom through its texture coordinates.
  sprites->DrawSprite(kFlagSprite, 31.25f, kBarTop - 3.9f, 42.1875f, kBarTop, black);
  sprites->DrawSprite(kFlagSprite, 31.25f, kBarBottom, 42.1875f, kBarBottom + 3.9f, black, 0, flipped);
  DrawFrameEdge(33.98f, kBarTop, 1.95f, kBarBottom - kBarTop, black, 2, false);
  DrawFrameEdge(35.94f, kBarTop, 1.95f, kBarBottom - kBarTop, black, 3, false);
  // The marker climbs as progress grows: progress 0 puts its top at 537.5 - 5.47 = 532.03. The
  // clamp keeps it from leaving the bar.
  float y = std::clamp(kBarBottom - CourseProgress() - 5.47f, kBarTop, kBarBottom);
  // A black copy one unit lower and to the right is drawn first as the marker's shadow.
  sprites->DrawSprite(kBarSprite, 30.25f, y + 1, 45.19f, y + 12, 0xFF000000);
  sprites->DrawSprite(kBarSprite, 29.25f, y, 44.19f, y + 11, Colour(kAccent));
  for (float value : splitMarks) {
    if (value == 0)
      continue;
    // One number holds both place and state. Zero is no mark, a value above kBarLength is a split
    // still ahead with the length added to its place, and the rest are splits already passed. So
    // 100 is a red mark at place 100, -100 a green one at the same place, and kBarLength + 100 a
    // white one there.
    bool reached = value <= kBarLength;
    float at = reached ? std::abs(value) : value - kBarLength;
    uint32_t colour = !reached ? 0xEEFFFFFF : value < 0 ? 0xFF00FF00 : 0xFFFF0000;
    // A mark at place 100 has its top at 537.5 - 100 - 23.44 = 414.06.
    float top = kBarBottom - at - 23.44f;
    sprites->DrawSprite(kMarkSprite, 43.75f, top, 56.25f, top + 25, 0xEE000000);
    sprites->DrawSprite(kMarkSprite, 43.75f, top, 56.25f, top + 25, colour);
  }
}

// The gauge shows the skier's speed share while the tuck (action A) is held;
// it hides while the skier is crashed. These values are our own.
void Cockpit::PaintGauge()
{
  if (game->phase == RP_FINISH || physics->crashed)
    return;
  // The value lives on between frames, so letting go of the key leaves the gauge at its last
  // level.
  float& value = gaugeValue;
  // FadeIn takes a fader to transparent, FadeOut back to its base alpha:
  // the panels dim while the key is held.
  if (physics->controls[SkierPhysics::ActionA]) {
    faders[kBlack].FadeIn();
    faders[kAccent].FadeIn();
    // This is the speed in km/h divided by 3000: 90 km/h gives 0.03, and the limit of 0.05 is
    // reached at 150 km/h.
    value = std::clamp(float(physics->speed) * 360.0f / 3000.0f, 0.0f, 0.05f);
  } else {
    faders[kBlack].FadeOut();
    faders[kAccent].FadeOut();
  }
  // The factor 20 undoes the limit of 0.05 and turns the scale over, so a faster skier gets a
  // smaller x. A value of 0.03 gives 0.4, then step 2 and texture row 0.359375. The clamp keeps x
  // off both ends, so 0 gives 0.99 and step 5.
  float x = std::clamp(1.0f - 20.0f * value, 0.01f, 0.99f);
  int step = std::clamp(int(std::floor(6.0f * x)), 0, 5);
  float row = kGaugeRows[step];
  const float x0 = 367.19f, y0 = 476.56f, x1 = 523.44f, y1 = 632.81f;
  // The picture is drawn in two pieces that meet here. Each gets the texture rows matching its
  // share of the height, so the gauge looks whole and only the colour changes at the split.
  float split = y0 + (y1 - y0) * row;
  sprites->DrawSprite(kGaugeSprite, x0, y0, x1, split, Colour(kBlack), 0, {0, 0, 1, row});
  sprites->DrawSprite(kGaugeSprite, x0, split, x1, y1, Colour(kAccent), 0, {0, row, 1, 1});
}

void Cockpit::PaintMapMarker()
{
  // A course distance of 4096 in x or 2048 in z moves the marker by 100 screen units: x = 2048
  // puts it at 764.84.
  float x = 714.84f + 100.0f * physics->position.x / 4096.0f, z = 503.91f + 100.0f * physics->position.z / 2048.0f;
  sprites->DrawSprite(kBarSprite, x - 1, z - 1, x + 47.875f, z + 47.875f, 0xFF000000);
  sprites->DrawSprite(kBarSprite, x, z, x + 46.875f, z + 46.875f, Colour(kAccent));
  DrawPanelBox(572, 498, 39, 8.5f, Colour(kBlack));
}

void Cockpit::PaintSplitPanel()
{
  int phase = game->phase;
  // The panel comes in while the display time is above 5500 and goes out between 1500 and 1. At
  // the finish it only comes in and stays.
  if ((game->splitDisplayMs > 5500 || phase == RP_FINISH) && !slideFlags[kBIn])
    StartSlide(kBIn);
  if (phase != RP_FINISH && game->splitDisplayMs >= 1 && game->splitDisplayMs <= 1500 && !slideFlags[kBOut]) {
    // The in flag has to fall before the out slide starts, because the choice of position further
    // down prefers the incoming slide while that flag is up.
    slideFlags[kBIn] = 0;
    StartSlide(kBOut);
  }
  if (phase == RP_FINISH && !slideFlags[kAOut]) {
    slideFlags[kAIn] = 0;
    StartSlide(kAOut);
  }
  // Has to run before the printing below, which reads its results from `split`. It also runs while
  // the panel is off the screen.
  UpdateSplitState();
  float c = slideFlags[kBIn] || !slideFlags[kBOut] ? slideB.in : slideB.out;
  if (c < -302)
    return;
  uint32_t black = Colour(kBlack), blue = Colour(kBlue), accent = Colour(kAccent);
  DrawTab(c, 13.63f, 45.44f, 238.28f, black);
  PrintText(c + 31.25f, 19.53f, GetText(kSplitLabel), kWhite, kBlackText, kTable | kOutline1);
  DrawPanelBox(c, 50, 174.22f, 29.69f, blue);
  PrintText(c + 46.88f, 51.56f, split.time, kWhite, kBlackText, kTable | kShadow);
  DrawPanelBox(c + 175.78f, 50, 62.5f, 60.94f, accent);
  PrintText(c + 207.03f, 66.41f, split.place, kBlackText, kWhite, kCentre | kBig | kOutline2);
  DrawPanelBox(c, 81.25f, 174.22f, 29.69f, blue);
  PrintText(c + 31.25f, 83.59f, split.sign, split.Colour(), kBlackText, kTable | kShadow);
  PrintText(c + 46.88f, 83.59f, split.difference, split.Colour(), kBlackText, kTable | kShadow);
  if (split.bits & SplitState::kRecordBit)
    sprites->DrawSprite(kRecordSprite, c + 135.94f, 53, -1, -1);
  DrawFrameEdge(c, 111.72f, 238.28f, 3, black, 1, false);
}

void Cockpit::PaintSplitTable()
{
  int checkpoint = game->checkpoint;
  // The checkpoint indexes the tables directly, so a value outside them ends the program here
  // instead of reading past them.
  if (checkpoint < 0 || checkpoint >= kSplitTables)
    sFatal("unknown checkpoint!\n");
  const SplitEntry(&entries)[kSplitPlaces] = game->splits.tables[checkpoint];
  // A negative driver id marks an empty place; with the first place empty there is nothing to show
  // and splitTableShown stays 0.
  if (entries[0].driverId < 0)
    return;
  splitTableShown = 1;
  // Only checkpoint 0 before the finish gets the full table with names; everything else uses the
  // small split panel.
  if (checkpoint != 0 || game->phase == RP_FINISH) {
    PaintSplitPanel();
    return;
  }
  if (!table)
    return;
  table->Setup(3, kSplitPlaces, 1);
  table->SetRect(31.25f, 31.25f, 344, 180);
  table->SetColumnWidth(0, 24);
  table->SetColumnWidth(1, 168);
  table->SetColumnWidth(2, 148);
  table->SetHeaderHeight(32);
  table->PrintHeader(fonts[kFontTable], GetText(kSplitHeaders + checkpoint), 0, 0);
  for (int row = 0; row < kSplitPlaces; row++) {
    const SplitEntry& entry = entries[row];
    if (entry.driverId < 0)
      continue;
    if (entry.older == 0)
      table->SetSelectedRow(row);
    // The texts are printed at fixed screen places, not through the table's cells, so these places
    // have to follow the rectangle and column widths above. Row 2 is printed at 66 + 59 = 125.
    float y = 66 + 29.5f * float(row);
    sSPrintFW(scratch, sCountOf(scratch), u"%d.", row + 1);
    PrintText(43, y, scratch, kBlackText, 0, kTable);
    // A driver that cannot be found leaves the name blank, while the place and time are still
    // printed.
    const DriverRecord* driver = sMenu ? sMenu->FindDriver(entry.driverId) : nullptr;
    sSPrintFW(scratch, sCountOf(scratch), u" %s", driver ? driver->lastName : u"");
    // The name may take 237 - 65 - 6 = 166 units before it would reach the time column.
    FitText(scratch, kTable, kSplitTimeX - kSplitNameX - kSplitNameGap);
    PrintText(kSplitNameX, y, scratch, kBlackText, 0, kTable);
    PrintTableTime(kSplitTimeX, y + 2, entry.result.time);
    if (entry.result.missedGates != 0) {
      sSPrintFW(scratch, sCountOf(scratch), u"P %d", entry.result.missedGates);
      PrintText(327, y + 2, scratch, kBlackText, 0, kTable);
    }
  }
  table->Draw(true);
}

void Cockpit::PaintProgressPercent()
{
  if (!game->IsHuman() || game->phase != RP_READY)
    return;
  float x0 = slideA.in;
  // The first formula spreads 30 starters, counted from index 18, over 100 percent, the second
  // spreads 48 counted from 0. Index 33 in the second pass and index 24 in another pass both read
  // 50.0.
  double share = game->pass == 2 ? (game->starterIndex - 18) * 3.3333 : game->starterIndex * 2.0833;
  PrintText(x0 + 558.59f, 518.75f, GetText(kShareLabel), kWhite, kBlackText, kRight | kOutline1);
  sSPrintFW(scratch, sCountOf(scratch), u"%3.1f %%", share);
  PrintText(x0 + 597.66f, 518.75f, scratch, kWhite, kBlackText, 0x214);
}

// The race's message is its disqualification: text 36 in a race run, 37
// in the training run.
void Cockpit::PaintRaceMessage()
{
  int ms = game->msSinceDisqualified;
  // The message blinks for just under four seconds after the disqualification and is then gone for
  // good.
  if (!game->disqualified || ms < 1 || ms > 3999 || !BlinkShows(ms))
    return;
  PrintText(400, 180, GetText(game->pass != 0 ? kRaceMessage : kTrainingMessage), kWhite, kBlackText,
            kTable | kCentre | kOutline1);
}

void Cockpit::PaintReplayMark()
{
  // Bit 9 of the clock makes the sign blink: shown for 512, hidden for 512.
  if (!(phaseClock & 0x200))
    sprites->DrawSprite(kReplaySprite, 48, 32, 144, 128);
}

void Cockpit::PaintStartSignal()
{
  // Runs once for each signal, until the flag is cleared elsewhere. It sets back the shared phase
  // clock, and as Paint calls this before the phase's panels, they see the new clock in the same
  // frame. The commentary sample is stopped so that it does not run under the fanfare.
  if (!startSignalStarted) {
    phaseClock = 0;
    game->msSinceBestTime = 0;
    startSignalStarted = 1;
    if (sSound) {
      sSound->StopSample(kCommentarySample);
      sSound->PlaySample(kFanfareSample, 0, 0, 0);
    }
  }
  int place = game->bestTimePlace;
  // b reaches 1 after about 1430 ms, while r falls from 0.5 to 0, fast at first. The headline
  // thereby rises from 580 to 280 and the scale shrinks from 16.4 to 1.4.
  float b = std::clamp(0.0007f * float(phaseClock), 0.0f, 1.0f);
  float r = (1 - b) * (1 - b) * (1 - b) * 0.5f;
  float t = std::clamp(float(phaseClock) / 2000.0f, 0.0f, 1.0f);
  uint32_t text = WithAlpha(kBlackText, t), outline = WithAlpha(kWhite, t);
  int ms = game->splitResult.time;
  FormatCockpitTime(scratch, sCountOf(scratch), ms, CT_PANEL);
  const char16_t* headline = GetText(kBestTimeHeadline);
  const char16_t* medal = GetText(kMedalTexts + place);
  float d = float(game->msSinceBestTime);
  // f falls from 1 to 0 within 2000 ms and g swings between -1 and 1 on the way. From then on g is
  // 0, so the echoes end and the medal text stands still.
  float e = std::clamp(d / 2000.0f, 0.0f, 1.0f), f = 1 - e * e, g = std::sin(f * d);
  // The offset swings between -8 and 16.
  float shake = 4 - 12 * g, step = 0.075f * g;
  float scale = 1.4f + 30 * r;
  if (f > 0) {
    static constexpr float kEchoAlphas[4] = {68, 34, 102, 136};
    for (int i = 0; i < 4; i++) {
      uint32_t echo = WithAlpha(kWhite, kEchoAlphas[i] / 255.0f);
      // Each further echo is scaled more strongly: the fourth differs from the base scale by up to
      // 16 x 0.075 = 1.2.
      float s = scale + float(4 * (i + 1)) * step;
      PrintText(400 + shake, 280 + 600 * r + shake, headline, echo, echo, kTable | kCentre | kOutline1);
      PrintText(400 + shake, 330 + 600 * r + shake, scratch, echo, echo, kBig | kCentre | kOutline1, s);
      PrintText(400 + shake, 250 + shake, medal, echo, echo, kBig | kCentre | kOutline1, s);
    }
  }
  // The solid texts come after the echoes and without the shake, so they stay readable in the
  // middle of the movement.
  PrintText(400, 280 + 600 * r, headline, text, outline, kTable | kCentre | kOutline1);
  PrintText(400, 330 + 600 * r, scratch, text, outline, kBig | kCentre | kOutline1);
  PrintText(400, 250, medal, EaseAlpha(kMedalColours[place], 1), EaseAlpha(kBlackText, 3), kBig | kCentre | kOutline1,
            scale + 2 * step);
}

// The results show the mouse pointer; without the application's fonts
// there is no table to draw them in.
bool Cockpit::BeginResults()
{
  if (game->input)
    game->input->mouseCursor = 1;
  return table != nullptr;
}

// The result may point into scratch, so it holds only until the next text is formatted there.
const char16_t* Cockpit::PassResultsTitle()
{
  RaceSetup& setup = *game->setup;
  if (setup.mode == RM_CAREER)
    return GetText(kResultsTitle);
  NetGameSession* session = game->session;
  if (!session || setup.mode != RM_NETWORK)
    return GetText(setup.cupKind == 2 ? kCupTitle : setup.cupKind == 1 ? kSingleTitle : kResultsTitle);
  // Fewer peers have finished this pass than race it: the results wait.
  if (session->FinishedCount(game->pass) < session->PresentCount()) {
    // A single dot wanders through four places, one step every 256 ms.
    static const char16_t* const kDots[4] = {u".   ", u" .  ", u"  . ", u"   ."};
    sSPrintFW(scratch, sCountOf(scratch), u"%s%s", GetText(kWaitingResults), kDots[platform::NowMs() / 256 % 4]);
    // The event is sorted again in each frame of waiting. It is not tested here: the caller asks
    // for the title only when there is a shown event.
    shownEvent->SortResults();
  } else {
    session->Title(scratch, NetSessionRecord::kNameUnits + 1);
  }
  return scratch;
}

void Cockpit::PaintPassResults()
{
  if (!BeginResults())
    return;
  if (shownEvent) {
    // The pass counter is already on the next pass when these results show: pass 2 means pass 1 is
    // finished, and pass 3 means both runs can be listed.
    int finished = game->pass - 1;
    bool bothRuns = finished >= 2;
    int run = EventRunOfPass(finished);
    // Has to come before the drawing, since it sets the page to open with.
    FindHumanPage();
    League* league = game->setup->mode == RM_CAREER ? sLeagues.Current() : nullptr;
    // A career event is titled by its venue and series.
    if (!league || !league->DrawEventInfo(game->setup->eventIndex, *table, passPage, bothRuns, true, run))
      shownEvent->DrawResults(*table, passPage, PassResultsTitle(), bothRuns, true, run);
  }
  PaintPageButtons(passPage);
}

void Cockpit::PaintFinalResults()
{
  if (!BeginResults())
    return;
  RaceSetup& setup = *game->setup;
  EventSeries* series = nullptr;
  if (setup.mode == RM_CAREER) {
    League* league = sLeagues.Current();
    series = league ? league->GetSeries(game->discipline) : nullptr;
  } else {
    series = setup.cup;
  }
  if (series) {
    // FindHumanPage looks the players up in the series' standings, so these are computed first.
    series->ComputeStandings(0);
    FindHumanPage();
    series->DrawStandings(*table, finalPage, series->Name(0), false, true);
  }
  PaintPageButtons(finalPage);
}

// Turns the caller's own page variable within 0 to kResultPages - 1. The table is already drawn by
// then, so a new page shows in the next frame.
void Cockpit::PaintPageButtons(int& page)
{
  table->DrawBox(300, 532, 200, 32, 0xBB000000, 3, 1);
  // The button is called before the page is tested, so the call is made on the first page as well.
  if (Button(320, 531, 3, clickSnapshot) && page > 0)
    page--;
  if (Button(448, 531, 4, clickSnapshot) && page < kResultPages - 1)
    page++;
}

// The smallest page (0 to 3) holding a player, once a phase.
void Cockpit::FindHumanPage()
{
  // Without this the pages would jump back in every frame and the buttons could not turn them.
  if (pagesFound)
    return;
  pagesFound = 1;
  RaceSetup& setup = *game->setup;
  // The search starts from the last page, so that is where the results open when no player is
  // found.
  int best = kResultPages - 1;
  const EventSeries* series = setup.mode == RM_CAREER && sLeagues.Current()
                                  ? sLeagues.Current()->GetSeries(game->discipline)
                                  : setup.cup;
  for (int slot = 0; slot < kStarters; slot++) {
    // The start order is filled from the front, and the first empty slot ends it.
    const DriverRecord* driver = setup.startOrder[slot];
    if (!driver)
      break;
    if (!driver->human)
      continue;
    int place = shownEvent ? shownEvent->ShownPlace(driver->id) : -1;
    // Places count from 0 with 12 to a page, so place 19 is on page 1. The standings are counted
    // alike and the smaller page wins: with standing 2 as well, both lists open on page 0.
    if (place >= 0)
      best = std::min(best, place / kPageRows);
    for (int standing = 0; series && standing < kEventEntries; standing++)
      if (series->regularIds[standing] == driver->id)
        best = std::min(best, standing / kPageRows);
  }
  passPage = finalPage = std::clamp(best, 0, kResultPages - 1);
}
