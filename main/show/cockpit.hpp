#pragma once
// Cockpit: the race's head-up display, one of the race parts that Game
// calls by name. It draws on the sprite handler's 800x600 virtual screen
// and through the print queue: the racer panel, the start meter, the
// running panel with the course-progress bar and its split marks, the
// split panels and tables, the pass and final results, the blinking race
// messages, the podium overlay and the two yes/no boxes. This unit holds
// the object, its clocks and slides, its drawing primitives, its button
// and its text helpers; the panels of each phase are in cockpit_panels.cpp.

#include "main/app/fader.hpp"
#include "main/race/race_splits.hpp"
#include "main/show/cockpit_dialog.hpp"

#include <cstdint>

class Game;
class mFont;
class SkierPhysics;
class sSpriteHandler;
class TableWidget;
struct RaceEvent;

// The three ways a time in ms is written.
enum CockpitTimeStyle : int {
  CT_PANEL = 0,    // "%02d:%02d:%02d": panels and split times
  CT_TABLE = 1,    // "%d:%02d:%02d": table times
  CT_RUNNING = 2,  // "%02d.%02d.%02d": the running time
};
// Minutes, seconds and hundredths of `ms` in `out` (`size` units).
void FormatCockpitTime(char16_t* out, int size, int ms, CockpitTimeStyle style);

// A panel's slide: its in offset and its out offset, screen units.
struct CockpitSlide {
  float in = 0;
  float out = 0;
};

// The cubic ease of a slide over 2000 ms: the in value goes from `start`
// to 0, the out value from 0 to `start`.
float SlideInValue(float start, int clockMs);
float SlideOutValue(float start, int clockMs);
// The start meter's swing after the 2000 ms delay: h cubed, h rising over
// 500 ms and falling over the next 500.
float StartMeterValue(int phaseClockMs);
// The auto-start bar: 1 during the first 1000 ms, then falling to 0 over
// 6500 ms (not clamped).
float AutoStartFraction(int phaseClockMs);
// Blinking texts show in three of every four quarter seconds.
bool BlinkShows(int clockMs);
// `colour`'s alpha times t, t^2, t^3 or t^4 for kinds 0 to 3, with
// t = clamp(phase clock x 0.0005, 0, 1) (16.16 fixed point).
uint32_t EaseAlphaAt(uint32_t colour, int kind, int phaseClockMs);

// A racer's "first last" in `name` becomes "F. last" when the two names
// have more than 15 letters or `width` (of the name in the big font) is
// above 280.
void ShortenRacerName(char16_t* name, int size, const char16_t* first, const char16_t* last, float width);

// The left split panel's texts and state for one checkpoint's table.
struct SplitState {
  static constexpr uint32_t kAhead = 0xFF60FF60;
  static constexpr uint32_t kBehind = 0xFFFF6060;
  enum Bits : uint8_t { kBehindBit = 1, kRecordBit = 2 };

  char16_t time[128] = {};
  char16_t difference[128] = {};
  char16_t sign[128] = {};
  char16_t place[128] = {};
  uint8_t bits = 0;
  // Own time minus the compared time; 0 when there is none.
  int32_t delta = 0;

  // Rebuilds from the checkpoint's five entries: the own entry is the
  // first that is not another racer's (none: place "5+"); it is compared
  // with the leader, or with the second when it leads. `reference` is the
  // race's reference time (0 none): a reference above the own time shows
  // the record marker.
  void Update(const SplitEntry (&table)[kSplitPlaces], int32_t reference);
  uint32_t Colour() const { return (bits & kBehindBit) ? kBehind : kAhead; }
};

class Cockpit {
public:
  static constexpr int kSplitMarks = 3;
  // The course-progress bar is this long on the virtual screen.
  static constexpr float kBarLength = 403.125f;
  static constexpr int kBankSprites = 37;
  static constexpr int kFlagSprite = 18;  // the racer's flag is 18 + nation
  static constexpr int kButtons = 3;      // buttons a paint may draw
  static constexpr int kResultPages = 4;
  static constexpr float kBigScale = 1.36f;  // the big font's scale
  static constexpr const char* kBank = "gfx/game/cockpitsprite_pch.fin";

  // Style bits of PrintText.
  enum Style : int {
    kShadow = 0x1,
    kOutline1 = 0x2,
    kOutline2 = 0x4,
    kBig = 0x8,
    kTable = 0x10,
    kSmall = 0x20,
    kTiny = 0x40,
    kCentre = 0x100,
    kRight = 0x400,
  };
  enum FontIndex : int { kFontBig, kFontNormal, kFontTable, kFontSmall, kFontTiny, kFonts };
  enum FaderIndex : int { kBlack, kAccent, kMeterLit, kMeterDark, kBlue, kDarkBlue, kFaders };
  // The slide flags: which value of which panel animates.
  enum SlideFlag : int { kAIn, kBIn, kCIn, kCOut, kBOut, kAOut, kSlideFlags };

  Cockpit() = default;
  ~Cockpit() = default;
  Cockpit(const Cockpit&) = delete;
  Cockpit& operator=(const Cockpit&) = delete;

  // Binds the race and the physics; resets the caches and clocks; loads
  // the HUD bank (it must be there); creates the table widget, the two
  // boxes and the five fonts from the application's main font; places the
  // split marks; what an earlier Init left is released first.
  void Init(Game* game, SkierPhysics* physics);
  // Advances the clocks, the slides and the faders by the tick's ms (the
  // first value is the application's time).
  void Calc(int time, int tick);
  // Key 10 confirms; key 113 toggles the debug flag; then the boxes.
  void Key(uint32_t key);
  // A phase change (nothing for the phase already set).
  void SetPhase(int phase);
  // The frame's HUD (cockpit_panels.cpp).
  void Paint();
  void Exit();

  // Clears the marks, then for each gate record i = 1 .. count - 1 of the
  // physics' course with its timing flag set stores
  // kBarLength / (gate count + 1) x i + kBarLength in the next mark (a value
  // above kBarLength: the gate is not passed yet); at most three.
  void PlaceSplitMarkers();
  // The skier's share of the bar, 0 .. kBarLength.
  float CourseProgress() const;

  // A 32 x 32 button of a symbol sprite (2 next, 3 back, 4 forward); true
  // when pressed. Nothing while the pause box is open.
  bool Button(float x, float y, int sprite, bool click);
  // Centred table-font text, white with a black outline.
  void PrintCentered(float x, float y, const char16_t* text);
  // The one text routine (the Style bits); a positive `scale` grows big
  // text about its middle.
  void PrintText(float x, float y, const char16_t* text, uint32_t colour, uint32_t outline, int style,
                 float scale = 0);
  // Shortens the text from its end until it is at most `width` wide in the
  // style's font.
  void FitText(char16_t* text, int style, float width) const;
  uint32_t EaseAlpha(uint32_t colour, int kind) const { return EaseAlphaAt(colour, kind, phaseClock); }
  // One of the four rounded pieces of a panel frame: 0 top, 1 bottom,
  // 2 left, 3 right; `skipFirst` leaves its first corner out.
  void DrawFrameEdge(float x, float y, float width, float height, uint32_t colour, int piece, bool skipFirst);
  // A filled panel rectangle; the blue colours are vertical gradients.
  void DrawPanelBox(float x, float y, float width, float height, uint32_t colour);
  // Rebuilds the left split state when the race's checkpoint changed.
  void UpdateSplitState();
  // The flag of a nation (sprite 18 + nation); none outside the bank.
  void DrawFlag(int nation, float x0, float y0, float x1, float y1);

  uint32_t Colour(int fader) const { return faders[fader].currentColour; }
  mFont* Font(int font) const { return fonts[font]; }

  // Fields.
  Fader faders[kFaders];
  int lastPhase = -1;
  uint8_t startSignalStarted = 0;  // the podium overlay has begun
  CockpitSlide slideA, slideB, slideC;
  uint8_t slideFlags[kSlideFlags] = {};
  char16_t racerName[256] = {};
  char16_t missesLine[256] = {};
  char16_t titleLine[512] = {};
  char16_t nationText[128] = {};
  char16_t startNumber[128] = {};
  char16_t racerKind[128] = {};
  char16_t ratingText[128] = {};
  char16_t scratch[256] = {};
  int cachedDriver = -1;
  int cachedMisses = -1;
  int cachedPass = -1;
  int cachedCheckpoint = -1;
  SplitState split;
  uint8_t splitMarksShown = 0;
  float splitMarks[kSplitMarks] = {};
  PulseFader glows[kButtons];
  int nextGlow = -1;
  TableWidget* table = nullptr;
  Game* game = nullptr;
  SkierPhysics* physics = nullptr;
  int leagueIndex = 0;
  int passPage = 0;
  int finalPage = 0;
  RaceEvent* shownEvent = nullptr;
  uint8_t pagesFound = 0;
  int phaseClock = 0;
  int clockB = 0;  // panels B and C
  int clockA = 0;  // panel A
  int meterClock = 0;
  float autoStart = 0;
  CockpitDialog* question = nullptr;  // the training-run question
  CockpitDialog* pauseBox = nullptr;
  mFont* fonts[kFonts] = {};
  sSpriteHandler* sprites = nullptr;
  uint8_t visible = 1;
  uint8_t splitTableShown = 0;
  // The mouse click of this paint, for the race's buttons (the race's
  // first button-state byte; the second, the pressed look, is the glow's
  // mode).
  uint8_t clickSnapshot = 0;
  // Key 10 sets it; the race reads it.
  uint8_t confirm = 0;
  uint8_t debug = 0;  // toggled by key 113; nothing reads it
  float gaugeValue = 0;

private:
  // The font of PrintText's style bits.
  static int StyleFont(int style);
  void LoadSprites();
  void StartSlide(int flag);
  void AdvanceSlides();
  void DrawButtonSprite(float x, float y, int sprite, bool lit);
  bool ButtonPressed(float x, float y, int sprite, bool click, bool& lit);

  // The panels (cockpit_panels.cpp).
  void PaintIntroTable();
  void PaintRacerPanel();
  void UpdateRacerTexts();
  void PaintStartPanel();
  void PaintRunningPanels();
  void PaintRunningPanel();
  void PaintProgressBar();
  void PaintGauge();
  void PaintMapMarker();
  void PaintSplitPanel();
  void PaintSplitTable();
  void PaintProgressPercent();
  void PaintRaceMessage();
  void PaintReplayMark();
  void PaintStartSignal();
  bool BeginResults();
  const char16_t* PassResultsTitle();
  void PaintPassResults();
  void PaintFinalResults();
  void PaintPageButtons(int& page);
  void FindHumanPage();
  float PanelAX() const;
  void DrawTab(float x, float y0, float y1, float width, uint32_t colour);
  void PrintTableTime(float x, float y, int ms);
};
