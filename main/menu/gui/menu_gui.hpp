#pragma once
// MenuGui: the immediate-mode GUI of the front end. Every widget call
// queues its drawing for this frame and answers, in the same call, how the
// pointer, the keys or the game pad interact with it. Between frames only
// a few counters and flags persist; EndFrame resets them.
//
// Of GameInput's timers the GUI uses menuCountdown as its hold timer (a
// held spinner button acts once per 200 ms) and countdown[0] as the
// input-lock counter (while above 0 a button reports only the hover).

#include "main/app/fader.hpp"
#include "main/app/music_list.hpp"

#include <cstdint>
#include <functional>
#include <string>

class GameInput;
struct LayoutElement;
class Menu;
class MenuBar;
class TableWidget;
class mFont;
class sMaterial;
class sSpriteHandler;

// What a widget drew and answered in a frame, for tests.
struct WidgetReport {
  int kind;     // the button's sprite kind; -1 a main button, -2 a message box
  int element;  // the layout element; -1 none
  float x, y, w, h;
  std::u16string label;
  bool disabled;
  uint32_t bits;
};
using WidgetObserver = std::function<void(const WidgetReport&)>;

class MenuGui {
public:
  // Widget result bits.
  static constexpr uint32_t kOver = 0x1, kClicked = 0x2, kHeld = 0x4, kPressEdge = 0x8;
  static constexpr int kBars = 11;
  static constexpr int kHighlights = 32;
  static constexpr int kFocusEntries = 16;
  static constexpr int kSprites = 495;
  static constexpr int kMaxTracks = 16;
  static constexpr const char* kSpriteBank = "gfx/demo_menusprite_pcl.fin";

  explicit MenuGui(Menu* menu) : menu_(menu) {}
  ~MenuGui();
  MenuGui(const MenuGui&) = delete;
  MenuGui& operator=(const MenuGui&) = delete;

  // Loads the sprite bank, the fonts, the bars and the tables and resets
  // every counter; at every menu entry.
  void Init();
  // Releases what Init loaded; safe to call twice.
  void Shutdown();
  // After the current screen's frame: focus navigation, the sprites
  // submitted, the typed key cleared, the main-button navigation.
  void EndFrame();
  void Tick(uint32_t time, int ms);
  // Every key event: a press becomes the typed key, an auto-repeat the
  // repeat key.
  void SetKeyEvent(uint32_t key);
  // First in every screen frame: element numbers refer to this layout id.
  void SetScreen(int layoutId);

  // The pointer strictly inside the rectangle (an edge is outside); 0 while
  // the menu fades or, unless ignoreModal, while a box is open.
  uint32_t HitTest(float x, float y, float w, float h, bool ignoreModal) const;
  // The bits of the pointer over a widget: over, held, press edge.
  static uint32_t PointerBits(const GameInput& input);
  // The full-screen overlay of `colour` (opaque): with fadingIn its alpha
  // is (t/450 squared) of full, so it is clear at t 0 and opaque at 450;
  // without it the reverse.
  void DrawFade(uint32_t colour, bool fadingIn);
  // At the start of a transition: highlights and focus list cleared.
  void ResetWidgets();
  void ResetFocus() { focusIndex_ = 0; }
  uint32_t FadeColor(uint32_t colour, bool linear, bool allChannels) const;

  // ---- drawing
  sMaterial* SpriteMaterial(int sprite) const;
  // w or h negative take the texture's size; faded with the transition.
  void DrawSprite(int sprite, float x, float y, uint32_t colour, float w, float h, float u0 = 0, float v0 = 0,
                  float u1 = 1, float v1 = 1);
  // The font of a style word (fatal when none exists).
  mFont* FontForStyle(uint32_t style) const;
  // Text in a style word: font, alignment, scheme, half alpha, outline or
  // shadow. Only as many characters as reach w are printed.
  void Text(const char16_t* text, float x, float y, float w, float h, uint32_t style);
  // Style 0 without a width limit.
  void TextPlain(const char16_t* text, float x, float y);
  void TwoColourText(const char16_t* text, float x, float y, uint32_t first, uint32_t rest, uint32_t style);
  // Up to 19 lines of up to 100 characters: '#' ends a line, a line wider
  // than w is cut at its last space (a word wider than w is cut itself).
  void WrappedText(const char16_t* text, float x, float y, float w, float h, uint32_t style);
  void Title(const char16_t* text);
  void PlayerHeader();

  // Layout element `element` of the current screen: the rectangle on its
  // first use, the stored one after.
  LayoutElement& Element(int element, float x, float y, float w, float h);
  void TextAt(int element, const char16_t* text, float x, float y, uint32_t style, float w, float h);
  // Text at x + 5 with w - 5.
  void InsetText(const char16_t* text, float x, float y, float w, float h, uint32_t style);
  // Wrapped text in the element's rectangle at (x + 5, y - 10), w - 10.
  void InsetWrappedText(int element, const char16_t* text, float x, float y, float w, float h, uint32_t style);
  // A box of the content area (origin (330, 108)); during a transition it
  // slides down by h x (t/450)^2.
  void Panel(int element, float x, float y, float w, float h);
  // The panels of a column 454 high with 18-pixel gaps, row i taking
  // |weight i| percent of what the gaps leave; a negative weight keeps its
  // place empty, a zero one is fatal.
  void PanelRows(int count, const float* weights, int firstElement, float x, float w);
  static void GetPanelRow(int count, const float* weights, int row, float& y, float& h);
  // Masks the screen outside the rectangle.
  void Frame(float x0, float y0, float x1, float y1);
  // A three-piece bar; fillTo / fillFrom (0..1, -1 none) draw a part.
  void DrawBarPart(int sprite, uint32_t colour, float x0, float y0, float x1, float y1, float fillTo, float fillFrom);
  // Kind -1 grey and orange split at value, -2 the highlight bar, -3/-4
  // split at value, 0 or more the grey part's sprite.
  void DrawBar(float value, float x, float y, float w, float h, int kind);
  void PercentBar(int element, float value, float x, float y, float w, float h, bool noLabel, float labelDx,
                  float labelDy);
  void SegmentBar(int element, int lit, int segments, float x, float y, float w, float h);
  // The level (thresholds 1..count-1 reached) and the way to the next one;
  // at the top level only its text. Equal thresholds count as reached.
  void LevelBar(int element, int value, int count, const int* thresholds, float x, float y, float w, float h);

  // ---- widgets
  // Draws nothing: the height a screen raises its back button by.
  uint32_t ReservedButton() const { return 0; }
  // The angle (radians) follows the pointer while the knob is dragged; at
  // the knob's centre it keeps its value.
  uint32_t Knob(float& angle, float x, float y, float w, float h);
  // An index 0..count-1 (0..count with 0x20) stepped by its - and +
  // buttons, wrapping at both ends; with nothing to choose it stays 0.
  void Selector(int element, int& index, int count, float x, float y, uint32_t flags, float spacing = 10);
  // Mode 0 disabled, 1 a button that toggles the byte, above 1 shown only.
  void CheckBox(int mode, uint8_t& value, float x, float y);
  // The - and + buttons' bits applied to a value: one step on a click, the
  // per-tick step after 400 ms of holding.
  void RepeatStep(float& value, float step, uint32_t bits, int direction, bool single);
  void RepeatStepInt(int& value, int direction, uint32_t bits, bool autoClicks);
  // Edits the buffer (of `size` characters) while it has the input; true
  // when confirmed or cancelled (cancel restores the text).
  bool TextEntry(int element, char16_t* buffer, int size, float x, float y, float w, float h, int type,
                 float maxWidth);

  // A value 0..maximum with - and + buttons, dragged by the pointer in
  // whole percent (a reserve keeps it below 1 - reserve). 0x40 when it
  // changed by more than 0.0005, 0x2 when the pointer moved it. A bar of no
  // width does not move.
  uint32_t PercentSlider(int element, float& value, float x, float y, float w, float h, bool noLabel,
                         float reserve, float maximum, float step);
  // An integer minimum..maximum (and at most limit above the old value when
  // a limit is given) with - and + buttons and a pointer drag.
  void NumberSpinner(int element, int& value, int maximum, float x, float y, float w, float h, bool noLabel,
                     int minimum, int limit);
  void CheckIcon(bool checked, float x, float y, bool pushFocus);
  void CheckState(int mode, bool checked, float x, float y);
  // The credits ticker: lines of at most 80 characters scrolling up, 28 in
  // the window; longer lines are cut.
  void ScrollingText(const char16_t* text);
  // The name (or the current profile's) above a message box.
  uint32_t ConfirmWithName(const char16_t* text, uint32_t flags, const char16_t* name);

  // ---- the on-screen name keyboard
  struct NameKeys {
    bool open = false;
    int row = 0;                 // 0 capitals, 1 small letters and the special cells
    float offset[2] = {26, 26};  // the carousel's scroll within a cell
    float velocity[2] = {};
    float direction[2] = {1, 1};
    int selected[2] = {};
    char16_t name[12] = {};
    bool glyphs = false;
    char16_t* target = nullptr;
    int targetSize = 0;
  };
  static constexpr int kNameLength = 11;
  // Opens the keyboard on a copy of at most 11 characters of the buffer;
  // the take writes at most `size` - 1 characters and a terminator back.
  void StartNameEntry(char16_t* buffer, int size, bool firstName);
  // The keyboard's frame: 0 while it is open, kNameTaken or kNameCancelled
  // in the frame it closes.
  static constexpr uint32_t kNameTaken = 1, kNameCancelled = 2;
  uint32_t NameKeyboard();
  void NameKeyboardTick();
  NameKeys nameKeys;

  uint32_t MainButton(const char16_t* label, int element, bool disabled);
  uint32_t Button(int kind, const char16_t* label, float x, float y, bool fit, float w, float h, bool disabled);
  uint32_t FixedButton(int kind, const char16_t* label, float x, float y, float w, float h, bool disabled)
  {
    return Button(kind, label, x, y, false, w, h, disabled);
  }
  // The bit of the button pressed, or 0; the box is modal until answered.
  uint32_t MessageBox(const char16_t* text, uint32_t flags);
  // Appends a focus entry; the sixteenth is fatal.
  int PushFocusItem(float y, float height, bool canDecrease, bool canIncrease, float x, bool marker);
  bool IsFocused() const { return focusActive_ && focusIndex_ == focusCount_ - 1; }
  void SetHoveredBar(int index);
  // Menu sample at the menu's effect volume.
  void PlaySample(int sample);

  // ---- music
  // The menu bank, the volumes and the track list; the track to start
  // with (none without tracks).
  void InitSound();
  void ScanMenuMusic();
  // False when the track's file cannot be read.
  bool LoadTrack(int index);
  // -1 stops the music; else a track starts unless one plays: the start
  // track after the application's start, a random other one later.
  void PlayTrack(int index);
  // Every tick: a new random track when the last one ended.
  void UpdateMusic();
  int TrackCount() const { return trackCount_; }
  int CurrentTrack() const { return currentTrack_; }
  const char* TrackPath(int index) const { return trackPaths_[index]; }

  // ---- the transition's hooks on the bars
  void StartBarsFadeOut();
  void StartBarsFadeIn();
  void RestBars();
  void SetTableFade(float amount);

  // Tests only: every widget's report of a frame.
  static void SetObserver(WidgetObserver observer);

  // State the screens and the menu read and write.
  int hoveredMain = 0;     // the hovered main button
  int previousHover = 0;   // the hovered one before the last move
  int frameHovered = -1;   // hovered or clicked in this frame
  int mainButtonsDrawn = 0;
  int focusCount() const { return focusCount_; }
  int focusIndex() const { return focusIndex_; }
  uint8_t boxOpen = 0;
  uint8_t messageBoxOpen = 0;
  uint32_t typedKey = 0;
  uint32_t repeatKey = 0;
  int samplesStarted = 0;
  char trackName[kMusicTrackPathSize] = {};  // the track playing
  MenuBar* Bar(int index) const { return bars_[index]; }
  // The GUI's two tables, shared by the screens that list rows.
  TableWidget& Table(int index) const { return *tables_[index]; }

private:
  struct FocusEntry {
    float x, top, height;
    uint8_t canDecrease, canIncrease, marker;
  };
  enum Mode { kMouse = 1, kKeyboard = 2, kPad = 3 };

  int InputMode() const;
  void LoadSprites();
  void CreateBars();
  void FreeBars();
  void NavigateFocus();
  void NavigateMainButtons();
  uint32_t ButtonKeyBits(int kind, bool hasBox) const;
  void DrawButton(int kind, float x, float y, float w, float h, uint32_t colour, bool hovered);
  void Report(const WidgetReport& report) const;
  void PlayStepSound(int direction, float before, float after);
  bool HoldRepeats(bool& repeat);
  // A press inside the bar takes the drag; while it is held, the pointer's
  // place as a share of the bar's width. False without the drag or width.
  bool DragShare(int element, const LayoutElement& e, float& share);
  void FreeTrack();
  void StartTrack(int track);
  void ShutdownSound();

  Menu* menu_;
  sSpriteHandler* sprites_ = nullptr;
  mFont* fonts_[2] = {};  // styles 4 and 5
  TableWidget* tables_[2] = {};
  MenuBar* bars_[kBars] = {};
  PulseFader highlights_[kHighlights];
  int highlightCount_ = -1;
  float mainButtonY_ = 0;
  int layoutId_ = -1;
  FocusEntry focus_[kFocusEntries] = {};
  int focusCount_ = 0;
  bool focusActive_ = false;
  int focusIndex_ = 0;
  int yesNo_ = 1;
  uint8_t blink_ = 0;
  uint8_t buttonHeld_[2] = {};  // this frame, the last

  // Hold-to-repeat stepping.
  float floatAccum_ = 0, floatStep_ = 0.01f;
  bool floatRepeat_ = false;
  int intAccum_ = 0, intStep_ = 0;
  bool intRepeat_ = false;
  uint32_t pressTime_ = 0;
  int lastChanged_ = -1;
  int dragOwner_ = -1;  // the element dragged; kKnobDrag the knob
  std::u16string savedText_;
  float tickerFraction_ = 0;
  int tickerLine_ = 0;
  bool tickerDrawn_ = false;
  bool editing_ = false;

  char trackPaths_[kMaxTracks][kMusicTrackPathSize] = {};
  int trackCount_ = 0;
  int currentTrack_ = -1;
  void* trackData_ = nullptr;
  int trackSize_ = 0;
  bool streamOpen_ = false;
};
