/*
 * Draws the menu's widgets in immediate mode: a screen calls Button, MainButton, MessageBox or
 * PushFocusItem while it draws, and the first three return the input result from the same call.
 * Widgets are known by their order within the frame, so highlightCount_, mainButtonsDrawn and
 * focusCount_ grow with the calls, and EndFrame resets them after moving the keyboard and pad
 * selection. Tick advances the time-based parts: pulses, bar slides, held-value steps and the
 * ticker. A fade of the menu or an open message box holds back input through checks in the widgets
 * themselves.
 */
#include "main/menu/gui/menu_gui.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/draw/font.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/gfx/gs_material.hpp"
#include "base/gfx/material.hpp"
#include "base/sys/input.hpp"
#include "base/sys/sound_engine.hpp"
#include "main/app/game_app.hpp"
#include "main/app/net_game_session.hpp"
#include "main/app/table_widget.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/gui/menu_bar.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_screen.hpp"
#include "main/menu/screen_layout.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

WidgetObserver gObserver;

constexpr uint32_t kHighlightColour = 0xeef3833c;
constexpr float kDepth = 0.95f;
constexpr int kFadeSprite = 87;

// ---- the sprite bank's material settings; a later row wins.
enum : uint32_t {
  // A value in a row counts just when its bit is set, so zeros in columns without their bit change
  // nothing. Sprites 131 to 417 start with flags 0x11 from the first row; the CLEAR_FLAGS row
  // makes that (0x11 & ~0x80003) | 0x40000 = 0x40010, which also switches them to the linear fade
  // in DrawSprite.
  SET_SHADING = 0x1,
  SET_FLAGS = 0x2,
  SET_PRIORITY = 0x4,
  SET_STAGE = 0x8,
  NO_TEXTURE = 0x10,
  CLEAR_FLAGS = 0x20,  // flags &= ~value, then |= set
  ADD_FLAGS = 0x40,
};
struct SpriteSetting {
  int first, last;
  uint32_t what;
  int shading;
  uint32_t flags;
  int priority;
  uint32_t stage;
  uint32_t clear = 0;
};
constexpr SpriteSetting kSpriteSettings[] = {
    {0, 494, SET_FLAGS | SET_PRIORITY, 0, 0x11, 24, 0},
    {0, 0, SET_SHADING | SET_FLAGS | SET_PRIORITY | NO_TEXTURE, 1, 0x11, 24, 0},
    {1, 1, SET_SHADING | SET_FLAGS | SET_PRIORITY | NO_TEXTURE, 1, 0x11, 25, 0},
    {3, 3, SET_SHADING | SET_FLAGS | SET_PRIORITY | NO_TEXTURE, 1, 0x42, 26, 0},
    {2, 2, SET_SHADING | SET_FLAGS | SET_PRIORITY | NO_TEXTURE, 3, 0x51, 140, 0},
    {19, 19, SET_PRIORITY, 0, 0, 25, 0},
    {86, 86, SET_FLAGS | SET_PRIORITY, 0, 0x31, 128, 0},
    {87, 87, SET_FLAGS | SET_PRIORITY, 0, 0x31, 129, 0},
    {88, 93, SET_FLAGS | SET_PRIORITY, 0, 0x31, 140, 0},
    {438, 444, SET_FLAGS | SET_PRIORITY, 0, 0x31, 140, 0},
    {485, 494, SET_FLAGS | SET_PRIORITY, 0, 0x31, 140, 0},
    {428, 437, SET_FLAGS | SET_PRIORITY, 0, 0x31, 24, 0},
    {128, 128, SET_PRIORITY, 0, 0, 25, 0},
    {130, 130, SET_PRIORITY, 0, 0, 25, 0},
    {131, 417, CLEAR_FLAGS, 0, 0x40000, 0, 0, 0x80003},
    {13, 13, SET_PRIORITY | SET_SHADING, 11, 0, 23, 0},
    {12, 12, SET_PRIORITY | SET_SHADING, 11, 0, 25, 0},
    {446, 447, SET_SHADING | SET_FLAGS | SET_STAGE, 3, 0x405a, 0, 0x300},
    {472, 474, SET_PRIORITY, 0, 0, 130, 0},
    {475, 475, SET_PRIORITY | SET_SHADING | SET_FLAGS, 1, 0, 1, 0},
    {476, 476, SET_PRIORITY | SET_STAGE, 0, 0, 22, 0},
    {480, 480, SET_PRIORITY | SET_STAGE, 0, 0, 22, 0},
    {477, 477, SET_PRIORITY | SET_SHADING | SET_FLAGS | SET_STAGE, 2, 1, 5, 0x300},
    {478, 478, SET_PRIORITY | SET_SHADING | SET_FLAGS | SET_STAGE, 3, 9, 5, 0x100},
    {479, 479, SET_PRIORITY | SET_SHADING | SET_FLAGS | SET_STAGE, 3, 9, 15, 0x100},
    {448, 448, SET_SHADING, 3, 0, 0, 0},
    {450, 450, SET_SHADING, 3, 0, 0, 0},
    {449, 449, SET_SHADING | SET_FLAGS, 3, 0xc0003, 0, 0},
    {459, 459, SET_SHADING | SET_FLAGS | SET_STAGE | SET_PRIORITY, 5, 0x108, 10, 0x100},
    {460, 460, SET_FLAGS | SET_STAGE | SET_PRIORITY, 0, 0x108, 10, 0x310},
    {429, 437, SET_SHADING | SET_FLAGS | SET_STAGE, 3, 1, 0, 0x300},
    {481, 482, SET_PRIORITY, 0, 0, 24, 0},
    {483, 483, SET_PRIORITY, 0, 0, 155, 0},
    {484, 484, SET_PRIORITY, 0, 0, 150, 0},
    {481, 481, ADD_FLAGS, 0, 0x8, 0, 0},
    {483, 483, ADD_FLAGS, 0, 0x8, 0, 0},
};
// Sprites with this flag fade in all four channels, linearly.
constexpr uint32_t kLinearFadeFlag = 0x40000;
constexpr uint32_t kCompiledFlag = 0x2000000;

// An ADD_FLAGS row must come after the SET_FLAGS row of the same sprite, which overwrites the
// whole word: sprite 481 gets 0x11, then 0x19.
void Apply(const SpriteSetting& setting, sMaterial& m)
{
  if (setting.what & SET_SHADING)
    m.shadingMode = setting.shading;
  if (setting.what & SET_FLAGS)
    m.flags = setting.flags;
  if (setting.what & CLEAR_FLAGS)
    m.flags = (m.flags & ~setting.clear) | setting.flags;
  if (setting.what & ADD_FLAGS)
    m.flags |= setting.flags;
  if (setting.what & SET_PRIORITY)
    m.drawPriority = setting.priority;
  if (setting.what & SET_STAGE)
    m.texParam[0] = setting.stage;
  if (setting.what & NO_TEXTURE)
    m.SetTexture(0, nullptr);
}

// ---- buttons: the key, pad role and glyph of each kind.
enum KeyRule { kNoBox, kFocusedOnly, kBoxOnly, kAlways, kPointerOnly };
// Words of the pad key bindings.
enum PadRole { kPadBack = 0, kPadConfirm = 1, kPadThird = 4, kPadUp = 5, kPadDown = 6, kPadLeft = 7, kPadRight = 8 };
// `action` indexes GameInput::actions and `padRole` indexes the pad bindings; both are -1 for a
// kind that takes the pointer alone, so its rule has to be tested before either is used.
struct ButtonKind {
  int kind;
  int action;  // -1 none
  int padRole;
  int glyph;
  int sound;
  KeyRule rule;
  bool wholeBits;  // the action's press, hold and repeat, not just the press
  int highlight;   // the sprite that pulses behind it
};
constexpr ButtonKind kButtonKinds[] = {
    {4, 0, kPadBack, 469, 0, kNoBox, false, 9},
    {8, 0, kPadBack, 469, 2, kNoBox, false, 9},
    {6, 1, kPadConfirm, 467, 1, kNoBox, false, 7},
    {14, 4, kPadRight, 466, 4, kFocusedOnly, true, 17},
    {16, 3, kPadLeft, 465, 3, kFocusedOnly, true, 17},
    {88, 1, kPadConfirm, 472, 1, kBoxOnly, false, 89},
    {90, 0, kPadBack, 473, 0, kBoxOnly, false, 91},
    {92, -1, -1, 92, 1, kPointerOnly, false, 93},
    {96, 3, kPadLeft, 96, 0, kNoBox, false, 97},
    {98, 4, kPadRight, 98, 1, kNoBox, false, 99},
    {102, 6, kPadDown, 464, 4, kAlways, true, 105},
    {104, 5, kPadUp, 463, 3, kAlways, true, 105},
    {106, 2, kPadThird, 470, 1, kNoBox, false, 107},
};
const ButtonKind* FindKind(int kind)
{
  for (const ButtonKind& row : kButtonKinds)
    if (row.kind == kind)
      return &row;
  return nullptr;
}
constexpr int kDisabledClick = 0, kHoverSample = 5, kFirstHoverSample = 7, kClickSample = 1;

// Turns the state of a key or pad button into the result bits the pointer also gives. A repeat
// counts as kPressEdge, so a kind with `whole` goes on reporting while held, and the others report
// the press alone.
uint32_t FlagBits(const InputFlags& flags, bool whole)
{
  uint32_t bits = flags.pressed ? MenuGui::kClicked : 0;
  if (whole) {
    bits |= flags.held ? MenuGui::kHeld : 0;
    bits |= flags.repeat ? MenuGui::kPressEdge : 0;
  }
  return bits;
}

constexpr int kConfirmAction = 1, kUpAction = 5, kDownAction = 6;

// A step up or down by the pad role's button or the action, pressed or
// repeating.
bool Moved(const GameInput& input, int action, int role)
{
  const KeyBindings* keys = input.bindings;
  const InputFlags& key = input.actions[action];
  bool pad = keys && (input.pad[keys->pad[role]].pressed || input.pad[keys->pad[role]].repeat);
  return pad || key.pressed || key.repeat;
}

// ---- the message box's buttons by flag bit, in drawing order.
struct BoxButton {
  // `kind` is a row of kButtonKinds, which also settles the key that answers. Bits with the same
  // x, such as 0x1 and 0x4, land on the same spot, so a box should combine bits like 0x4 and 0x8,
  // at 600 and 430.
  uint32_t bit;
  int text;
  float x;
  int kind;
};
constexpr BoxButton kBoxButtons[] = {
    {0x1, 0, 600, 88},     {0x2, 2, 430, 90},     {0x4, 4, 600, 88},     {0x8, 5, 430, 90},
    {0x100, 8, 260, 92},   {0x200, 9, 260, 92},   {0x400, 6, 600, 88},   {0x800, 7, 430, 90},
    {0x1000, 0, 600, 88},  {0x2000, 2, 260, 90},  {0x4000, 4, 600, 92},  {0x8000, 5, 430, 88},
    {0x20000, 16, 600, 88}, {0x40000, 15, 430, 90},
};
constexpr uint32_t kBoxLowerText = 0x80000, kBoxYesNo = 0x1000000;
// The same bits as two of the box buttons, so a caller reads one kind of answer from either form
// of the box.
constexpr uint32_t kBoxYes = 0x4, kBoxNo = 0x8;
// The box's grid: the screen outside it, two rings and the inside.
constexpr float kBoxColumns[8] = {0, 25, 27, 29, 771, 773, 775, 800};
constexpr float kBoxRows[8] = {0, 155, 157, 159, 366, 368, 370, 600};
constexpr uint32_t kBoxRingColours[4] = {0xddcccccc, 0xeef3833c, 0xeef3833c, 0xee668188};

// The network session measures its chat tags in the GUI's style 0xF000000.
int ChatTagWidth(const char16_t* text)
{
  return sMenu && sMenu->gui ? int(sMenu->gui->FontForStyle(0xf000000)->GetTextWidth(text)) : 0;
}

}  // namespace

MenuGui::~MenuGui()
{
  Shutdown();
}

void MenuGui::SetObserver(WidgetObserver observer)
{
  gObserver = std::move(observer);
}

void MenuGui::Report(const WidgetReport& report) const
{
  if (gObserver)
    gObserver(report);
}

// The order matters: the bars take a material from the sprite bank, so LoadSprites comes first,
// and bars_[0] is turned out after CreateBars has made it. yesNo_ starts at 1, the "No" row, and
// highlightCount_ at -1 because DrawButton increments it before use.
void MenuGui::Init()
{
  mainButtonsDrawn = 0;
  hoveredMain = 0;
  yesNo_ = 1;
  highlightCount_ = -1;
  for (PulseFader& highlight : highlights_)
    highlight.Init(kHighlightColour);
  skierIdle.Init();
  LoadSprites();
  sGameApp->LoadingProgress(2);
  boxOpen = messageBoxOpen = 0;
  CreateBars();
  mainButtonY_ = 0;
  layoutId_ = -1;
  fonts_[0] = sGameApp->Font(AF_MEDIUM)->Clone();
  fonts_[1] = sGameApp->Font(AF_NORMAL)->Clone();
  sVERIFY(fonts_[0] && fonts_[1]);
  // Set on clones, so the application's own fonts keep their blend mode.
  for (mFont* font : fonts_)
    font->SetBlendMode(3, 135);
  for (TableWidget*& table : tables_)
    if (!table) {
      table = sNEW(TableWidget);
      table->Init(23, 0, sGameApp->Font(AF_ARIAL));
    }
  sGameApp->LoadingProgress(2);
  InitSound();
  focusCount_ = 0;
  focusActive_ = false;
  focusIndex_ = 0;
  buttonHeld_[0] = buttonHeld_[1] = 0;
  bars_[0]->MorphOut();
  NetGameSession::SetTextWidth(ChatTagWidth);
  sGameApp->LoadingProgress(2);
}

void MenuGui::LoadSprites()
{
  sSimpleObject* bank = sBrokerInstance->LoadFile(kSpriteBank);
  if (!bank || bank->GetClass() != sClassCode::SpriteHandler)
    sFatal("menu sprites \"%s\" missing", kSpriteBank);
  sprites_ = static_cast<sSpriteHandler*>(bank);
  if (sprites_->SpriteCount() < kSprites)
    sFatal("menu sprites \"%s\" hold %d of %d sprites", kSpriteBank, sprites_->SpriteCount(), kSprites);
  for (int i = 0; i < kSprites; i++)
    sVERIFY(sprites_->Material(i));
  for (const SpriteSetting& setting : kSpriteSettings)
    for (int i = setting.first; i <= setting.last; i++)
      Apply(setting, *sprites_->Material(i));
  // Built after the table has been applied, so each material is built with its final settings.
  for (int i = 0; i < kSprites; i++) {
    sMaterial* m = sprites_->Material(i);
    m->BuildGSMtrl(true);
    if (m->gsRecord)
      m->gsRecord->flags[0] |= kCompiledFlag;
    m->ReleaseDeviceState();
  }
}

// Bar i: 400 x 50 at (46.875, 100 + 41.4 i), turned 65 degrees at rest.
void MenuGui::CreateBars()
{
  constexpr float kStep = 41.40625f;
  for (int i = 0; i < kBars; i++) {
    if (!bars_[i])
      bars_[i] = sNEW(MenuBar);
    MenuBar* bar = bars_[i];
    bar->InitScaled(46.875f, 100 + float(i) * kStep, 0, 400, 50, SpriteMaterial(478), 800, 600);
    bar->InitMorph(MenuBar::kRestTurn, 0, MenuBar::kRestTurn, true);
    bar->Setup(58.59375f, 107.8125f + float(i) * kStep, this);
  }
}

void MenuGui::FreeBars()
{
  for (MenuBar*& bar : bars_)
    sDelete(bar);
}

void MenuGui::Shutdown()
{
  // Comes first, because ChatTagWidth may measure with the fonts released below.
  NetGameSession::SetTextWidth(nullptr);
  sRelease(sprites_);
  for (TableWidget*& table : tables_)
    sDelete(table);
  for (mFont*& font : fonts_)
    sRelease(font);
  FreeBars();
  sDPrintF("DEBUG ::: menuelem on exit\n");
  ShutdownSound();
  sDPrintF("DEBUG ::: menuelem on exit done\n");
}

// Devices other than mouse and pad count as the keyboard. The device number is returned unchanged,
// so kMouse and kPad have to match GameInput's values.
int MenuGui::InputMode() const
{
  int device = sGameApp->input.lastDevice;
  return device == GameInput::MouseDevice || device == GameInput::PadDevice ? device : kKeyboard;
}

// typedKey keeps the last press until EndFrame or a clicked main button clears it; a second press
// in the same frame replaces the first. A release clears repeatKey and leaves typedKey alone.
void MenuGui::SetKeyEvent(uint32_t key)
{
  repeatKey = 0;
  if (key & sKey::Repeat)
    repeatKey = key;
  else if (!(key & sKey::Release))
    typedKey = key;
}

void MenuGui::SetScreen(int layoutId)
{
  if (layoutId != layoutId_)
    hoveredMain = 0;
  layoutId_ = layoutId;
}

uint32_t MenuGui::PointerBits(const GameInput& input)
{
  uint32_t bits = kOver;
  if (input.leftHeld)
    bits |= kHeld;
  if (input.leftClick)
    bits |= kClicked | kPressEdge;
  return bits;
}

// The edges themselves count as outside. `ignoreModal` lets the message box's own buttons work
// while boxOpen shuts out the widgets behind it; a fade stops both.
uint32_t MenuGui::HitTest(float x, float y, float w, float h, bool ignoreModal) const
{
  if (menu_->Fading() || (boxOpen && !ignoreModal))
    return 0;
  const GameInput& input = sGameApp->input;
  float mx = float(input.mouseX), my = float(input.mouseY);
  if (!(x < mx && mx < x + w && y < my && my < y + h))
    return 0;
  return PointerBits(input);
}

uint32_t MenuGui::FadeColor(uint32_t colour, bool linear, bool allChannels) const
{
  return menu_->FadeColor(colour, linear, allChannels);
}

sMaterial* MenuGui::SpriteMaterial(int sprite) const
{
  return sprites_->Material(sprite);
}

void MenuGui::DrawSprite(int sprite, float x, float y, uint32_t colour, float w, float h, float u0, float v0,
                         float u1, float v1)
{
  float x0 = x + 0.5f, y0 = y + 0.5f;
  float x1 = w >= 0 ? x0 + w : -1, y1 = h >= 0 ? y0 + h : -1;
  bool linear = SpriteMaterial(sprite)->flags & kLinearFadeFlag;
  uint32_t faded = linear ? menu_->FadeColorLinear(colour) : menu_->FadeColor(colour, false, false);
  sSpriteUV uv;
  uv.u0 = u0;
  uv.v0 = v0;
  uv.u1 = u1;
  uv.v1 = v1;
  sprites_->DrawSprite(sprite, x0, y0, x1, y1, faded, kDepth, uv);
}

// `colour` gives the alpha at the opaque end, and the squared progress is taken from its top byte,
// leaving the other channels. With 0xff000000 halfway, f * f * 255 is cut to 63, so the alpha is
// 0xff - 0x3f = 0xc0. The alpha has to be at least the amount taken, or the subtraction wraps.
void MenuGui::DrawFade(uint32_t colour, bool fadingIn)
{
  float f = float(menu_->transitionMs) / float(Menu::kTransitionMs);
  if (fadingIn)
    f = 1 - f;
  f = std::clamp(f, 0.0f, 1.0f);
  uint32_t alpha = uint32_t(f * f * 255.0f);
  sSpriteUV uv;
  uv.u0 = uv.v0 = 0.32f;
  uv.u1 = uv.v1 = 0.64f;
  sprites_->DrawSprite(kFadeSprite, 0, 0, 800, 600, colour - alpha * 0x1000000u, kDepth, uv);
}

void MenuGui::ResetWidgets()
{
  highlightCount_ = -1;
  for (PulseFader& highlight : highlights_)
    highlight.Init(kHighlightColour);
  focusActive_ = false;
  focusCount_ = 0;
}

// Returns the item's place counted from 1, so the first one gets 1. The list lives for one frame
// and holds at most kFocusEntries - 1 items.
int MenuGui::PushFocusItem(float y, float height, bool canDecrease, bool canIncrease, float x, bool marker)
{
  if (focusCount_ + 1 >= kFocusEntries)
    sFatal("too much sliders !");
  focusActive_ = true;
  focus_[focusCount_++] = FocusEntry{x, y - 24, height, canDecrease, canIncrease, marker};
  return focusCount_;
}

// Sliding bars are left alone, since the transition sets their corners. An index that matches no
// bar turns the resting ones back.
void MenuGui::SetHoveredBar(int index)
{
  for (int i = 0; i < kBars; i++) {
    MenuBar* bar = bars_[i];
    if (i == index && !bar->Sliding() && !bar->disabled)
      bar->MorphOut();
    else if (!bar->Sliding())
      bar->MorphIn();
  }
}

void MenuGui::PlaySample(int sample)
{
  samplesStarted++;
  sSound->PlaySample(sample, 0, menu_->effectsVolume, 0);
}

void MenuGui::StartBarsFadeOut()
{
  bool hasMainButtons = menu_->Screen(menu_->currentScreen)->mainButtonCount > 0;
  for (int i = 0; i < kBars; i++)
    bars_[i]->StartFadeOut(i, hasMainButtons);
}

void MenuGui::StartBarsFadeIn()
{
  for (int i = 0; i < kBars; i++)
    bars_[i]->StartFadeIn(i);
}

void MenuGui::RestBars()
{
  for (MenuBar* bar : bars_)
    bar->Reset();
  if (!sGameApp->input.IsLastDevice(GameInput::MouseDevice))
    bars_[0]->MorphOut();
}

void MenuGui::SetTableFade(float amount)
{
  for (TableWidget* table : tables_)
    table->SetFade(amount);
}

uint32_t MenuGui::ButtonKeyBits(int kind, bool hasBox) const
{
  const ButtonKind* row = FindKind(kind);
  if (!row || row->rule == kPointerOnly)
    return 0;
  // With a box open, kNoBox kinds fall silent and kBoxOnly kinds wake up; kAlways kinds answer in
  // both cases.
  if ((row->rule == kNoBox && hasBox) || (row->rule == kBoxOnly && !hasBox) ||
      (row->rule == kFocusedOnly && !IsFocused()))
    return 0;
  const GameInput& input = sGameApp->input;
  if (InputMode() == kPad) {
    const KeyBindings* keys = input.bindings;
    return keys ? FlagBits(input.pad[keys->pad[row->padRole]], row->wholeBits) : 0;
  }
  return FlagBits(input.actions[row->action], row->wholeBits);
}

void MenuGui::DrawButton(int kind, float x, float y, float w, float h, uint32_t colour, bool hovered)
{
  // Pulse states are handed out by drawing order, so a button keeps its pulse from frame to frame
  // as long as the order stays the same.
  if (++highlightCount_ >= kHighlights)
    sFatal("more than %d buttons in a frame", kHighlights - 1);
  PulseFader& highlight = highlights_[highlightCount_];
  highlight.SetMode(hovered ? 1 : 2);
  const ButtonKind* row = FindKind(kind);
  int highlightSprite = row ? row->highlight : kind + 1;
  // The highlight sprite is consulted here for its priority alone. Kind 88 has highlight 89 with
  // priority 140, so it takes the pair 484 and 483, whose 150 and 155 exceed the 129 of the
  // message box's sprite 87; kind 4 has highlight 9 with 24 and takes 482 and 481.
  bool high = SpriteMaterial(highlightSprite)->drawPriority > 50;
  if (kind < 96 || kind > 101)
    DrawSprite(high ? 484 : 482, x, y, colour, w, h);
  // The highlight turns about the button's middle.
  float angle = highlight.pulse + 2 * std::numbers::pi_v<float>;
  float cx = x + w / 2 + 0.5f, cy = y + h / 2 + 0.5f;
  float c = std::cos(angle) * w / 2, s = std::sin(angle) * h / 2;
  // AddQuad goes past DrawSprite, so the screen fade is applied here by hand.
  uint32_t pulse = menu_->FadeColor(highlight.ComputeColour(), false, false);
  sSpriteVertex corners[4];
  // With the sine at 0 and a 32 x 32 button the corners are (-16, -16), (16, -16), (16, 16) and
  // (-16, 16), clockwise from the top left. The quad keeps its shape through the turn when w
  // equals h.
  const float places[4][2] = {{-c + s, -s - c}, {c + s, s - c}, {c - s, s + c}, {-c - s, -s + c}};
  const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; i++)
    corners[i].Set(cx + places[i][0], cy + places[i][1], pulse, uvs[i][0], uvs[i][1], uvs[i][0], uvs[i][1], kDepth);
  sprites_->AddQuad(high ? 483 : 481, corners);
  int sprite = InputMode() == kMouse || !row ? kind : row->glyph;
  if (InputMode() == kMouse && hovered)
    sprite = kind + 1;
  DrawSprite(sprite, x, y, hovered ? highlight.ComputeColour() | 0xff000000 : colour, w, h);
}

uint32_t MenuGui::Button(int kind, const char16_t* label, float x, float y, bool fit, float w, float h,
                         bool disabled)
{
  const GameInput& input = sGameApp->input;
  bool labelled = label && label[0];
  uint32_t bits;
  if (InputMode() == kMouse) {
    // `fit` does double duty: the hit width follows the label (80 pixels of text give 126) and,
    // passed as ignoreModal, it keeps the button live while a box is open.
    float hitW = !labelled ? w : fit ? FontForStyle(0xd000004)->GetTextWidth(label) + 46 : 190;
    bits = HitTest(x, y - 10, hitW, 32, fit);
  } else {
    bits = ButtonKeyBits(kind, boxOpen);
  }
  // While this countdown runs, clicks and holds are dropped and just the hover remains.
  if (input.countdown[0] > 0)
    bits &= kOver;
  if (bits & kClicked) {
    const ButtonKind* row = FindKind(kind);
    if (disabled)
      PlaySample(kDisabledClick);
    else if (row && !menu_->Fading())
      PlaySample(row->sound);
  }
  bool hovered = (bits & kOver) && !disabled;
  if (labelled) {
    uint32_t style = disabled ? 0x8000004 : hovered && InputMode() == kMouse ? 0xf000004 : 0xd000004;
    if (fit) {
      Text(label, x + 46, y + 6, 155, -1, style);
    } else {
      DrawSprite(478, x + 3, y - 11, 0xee668188, 223, 48.5f);
      Text(label, x + 52, y - 3.5f, 155, -1, (style & ~0xffu) | 2);
    }
  }
  // buttonHeld_[0] notes a hover in this frame and [1] the one before, so the sample plays on
  // entering a button and not for as long as the pointer stays.
  if (hovered) {
    buttonHeld_[0] = 1;
    if (InputMode() == kMouse && !buttonHeld_[1] && !menu_->Fading())
      PlaySample(kFirstHoverSample);
  }
  DrawButton(kind, x, y, w, h, disabled ? 0x80ffffff : 0xffffffff, hovered);
  // Cut off after the sound, so a disabled button still gives its click sample but no result.
  uint32_t result = menu_->Fading() || disabled ? 0 : bits;
  Report({kind, -1, x, y, w, h, labelled ? std::u16string(label) : std::u16string(), disabled, result});
  return result;
}

// The bar is chosen by call order, so a screen has to call this for its buttons from top to
// bottom, at most kBars times a frame. hoveredMain is the selection that keys and pad move and
// that the mouse sets by pointing.
uint32_t MenuGui::MainButton(const char16_t* label, int element, bool disabled)
{
  int i = mainButtonsDrawn;
  sVERIFY(i < kBars);
  menu_->layout->Use(layoutId_, element, 40, 90, 256, 46.5f);
  MenuBar* bar = bars_[i];
  const GameInput& input = sGameApp->input;
  uint32_t bits = 0;
  if (InputMode() == kMouse) {
    bits = boxOpen ? 0 : bar->HitTest();
    if (disabled)
      bits &= kOver;
    if (bits && !disabled) {
      hoveredMain = i;
      SetHoveredBar(i);
    } else {
      bar->MorphIn();
      if (hoveredMain == i)
        hoveredMain = -1;
    }
  } else if (disabled) {
    bar->MorphIn();
    if (hoveredMain == i) {
      // The selection landed on a disabled bar, so it moves on in the direction it came from, as
      // told by previousHover. With four buttons and bar 2 disabled, coming down from 1 gives 3
      // and coming up from 3 gives 1.
      int count = std::max(1, menu_->Screen(menu_->currentScreen)->mainButtonCount);
      bool up = previousHover > hoveredMain;
      hoveredMain = up ? (i == 0 ? count - 1 : i - 1) : (i + 1 >= count ? 0 : i + 1);
    }
  } else if (hoveredMain == i) {
    bar->MorphOut();
  }
  if (i == hoveredMain && !menu_->Fading()) {
    bits |= kOver;
    const KeyBindings* keys = input.bindings;
    if (keys && input.pad[keys->pad[kPadConfirm]].pressed && !boxOpen)
      bits |= kOver | kClicked;
    if (input.actions[kConfirmAction].pressed && !boxOpen)
      bits |= kClicked;
  }
  if (!disabled && (bits & kOver))
    frameHovered = i;
  if (!disabled && (bits & kClicked) && !menu_->Fading()) {
    PlaySample(kClickSample);
    // Keeps the key press behind this click from being read as typedKey by a widget drawn later in
    // the frame.
    typedKey = 0;
  }
  bar->DrawLabel(label, disabled, i == hoveredMain && frameHovered == i);
  mainButtonsDrawn++;
  mainButtonY_ += 46.5f;
  uint32_t result = menu_->Fading() ? 0 : disabled ? bits & kOver : bits;
  Report({-1, element, bar->CurrentCorner(0).x, bar->CurrentCorner(0).y, 400, 50,
          label ? std::u16string(label) : std::u16string(), disabled, result});
  return result;
}

// To be called each frame while the box is up: it returns 0 until a button is chosen. During a
// fade it draws nothing. `text` must not be null, as the report makes a string of it.
uint32_t MenuGui::MessageBox(const char16_t* text, uint32_t flags)
{
  if (menu_->Fading())
    return 0;
  // Set before the buttons are drawn: Button hands boxOpen to ButtonKeyBits, which lets the
  // kBoxOnly kinds answer.
  boxOpen = messageBoxOpen = 1;
  for (int row = 0; row < 7; row++)
    for (int column = 0; column < 7; column++) {
      // The distance to the nearest border cell picks the colour: row 0 gives 0, outside the box;
      // row 1, column 3 gives 1, the outer ring; row 3, column 3 gives 3, the inside.
      int ring = std::min({row, column, 6 - row, 6 - column});
      float x = kBoxColumns[column], y = kBoxRows[row];
      DrawSprite(kFadeSprite, x, y, kBoxRingColours[ring], kBoxColumns[column + 1] - x, kBoxRows[row + 1] - y);
    }
  WrappedText(text, 90, flags & kBoxLowerText ? 200 : 195, 450, 100, 0xf000004);
  uint32_t answer = 0;
  GameInput& input = sGameApp->input;
  if (flags & kBoxYesNo) {
    if (input.actions[kUpAction].pressed || input.actions[kDownAction].pressed)
      yesNo_ = 1 - yesNo_;
    for (int choice = 0; choice < 2; choice++) {
      float top = 290 + 30 * float(choice);
      DrawSprite(kFadeSprite, 97, top, choice == yesNo_ ? kHighlightColour : 0x77eeeeee, 340, 30);
    }
    Text(u"Yes", 400, 305, 100, -1, 0xf000004);
    Text(u"No", 400, 325, 100, -1, 0xf000004);
    const KeyBindings* keys = input.bindings;
    if ((keys && input.pad[keys->pad[kPadConfirm]].pressed) || input.actions[kConfirmAction].pressed)
      answer = yesNo_ == 0 ? kBoxYes : kBoxNo;
  } else {
    for (const BoxButton& button : kBoxButtons)
      if ((flags & button.bit) && (Button(button.kind, GetText(button.text), button.x, 328, true, 32, 32, false) &
                                   kClicked))
        answer = button.bit;
  }
  Report({-2, -1, 0, 0, 800, 600, std::u16string(text), false, answer});
  // The answering press is used up here, so that a widget drawn after the box doesn't take it as
  // its own. The next yes/no box starts on "No" again.
  if (answer) {
    boxOpen = messageBoxOpen = 0;
    for (int action = 0; action < GameInput::kActions; action++)
      sGameApp->actions.Consume(action);
    input.ClearPadPresses();
    input.ClearMouseClicks();
    yesNo_ = 1;
  }
  return answer;
}

void MenuGui::NavigateFocus()
{
  if (boxOpen || InputMode() == kMouse || !focusActive_ || focusCount_ == 0)
    return;
  // The list may be shorter than in the frame that set focusIndex_, hence the clamp.
  const FocusEntry& entry = focus_[std::clamp(focusIndex_, 0, focusCount_ - 1)];
  const float cellU = 1.0f / 3;
  struct Arrow {
    float dx, dy;
    int cellX, cellY;
    bool lit;
  };
  bool several = focusCount_ >= 2;
  // Sprite 471 is a sheet of 3 x 2 cells: the up, down, left and right arrows sit at (1, 0), (1,
  // 1), (0, 1) and (2, 1). Cell (2, 1) covers u 2/3 to 1 and v 0.5 to 1.
  const Arrow arrows[4] = {{26.33f, 0, 1, 0, several},
                           {26.33f, 32, 1, 1, several},
                           {5, 32, 0, 1, bool(entry.canDecrease)},
                           {47.67f, 32, 2, 1, bool(entry.canIncrease)}};
  for (const Arrow& arrow : arrows)
    DrawSprite(471, entry.x + arrow.dx, entry.top + arrow.dy, arrow.lit ? 0xffffffff : 0xaacccccc, 21.33f, 32,
               cellU * float(arrow.cellX), 0.5f * float(arrow.cellY), cellU * float(arrow.cellX + 1),
               0.5f * float(arrow.cellY + 1));
  if (!several)
    return;
  const GameInput& input = sGameApp->input;
  if (Moved(input, kUpAction, kPadUp)) {
    focusIndex_ = focusIndex_ <= 0 ? focusCount_ - 1 : focusIndex_ - 1;
    PlaySample(kHoverSample);
  }
  if (Moved(input, kDownAction, kPadDown)) {
    focusIndex_ = focusIndex_ + 1 >= focusCount_ ? 0 : focusIndex_ + 1;
    PlaySample(kHoverSample);
  }
}

void MenuGui::NavigateMainButtons()
{
  int count = menu_->Screen(menu_->currentScreen)->mainButtonCount;
  if (InputMode() == kMouse || count <= 1)
    return;
  int enabled = -1, enabledCount = 0;
  for (int i = 0; i < count && i < kBars; i++)
    if (!bars_[i]->disabled) {
      enabled = i;
      enabledCount++;
    }
  if (enabledCount == 1) {
    hoveredMain = enabled;
  } else if (!boxOpen && mainButtonsDrawn > 0) {
    const GameInput& input = sGameApp->input;
    if (Moved(input, kUpAction, kPadUp)) {
      // Tells MainButton the direction of the step, in case the new bar is disabled.
      previousHover = hoveredMain;
      hoveredMain = hoveredMain - 1 < 0 ? mainButtonsDrawn - 1 : hoveredMain - 1;
    }
    if (Moved(input, kDownAction, kPadDown)) {
      previousHover = hoveredMain;
      hoveredMain = hoveredMain + 1 > mainButtonsDrawn - 1 ? 0 : hoveredMain + 1;
    }
  }
  if (hoveredMain >= 0 && hoveredMain < mainButtonsDrawn)
    SetHoveredBar(hoveredMain);
}

// Order counts here: NavigateFocus needs the focus list and adds its arrows to the sprites before
// Flush, and NavigateMainButtons needs mainButtonsDrawn before it goes back to 0.
void MenuGui::EndFrame()
{
  highlightCount_ = -1;
  mainButtonY_ = 0;
  NavigateFocus();
  focusActive_ = false;
  focusCount_ = 0;
  sprites_->Flush(true);
  typedKey = 0;
  NavigateMainButtons();
  // A frame without the ticker rewinds it, so it starts at its first line when shown again.
  if (!tickerDrawn_) {
    tickerFraction_ = 0;
    tickerLine_ = 0;
  }
  tickerDrawn_ = false;
  mainButtonsDrawn = 0;
  const GameInput& input = sGameApp->input;
  if (!input.leftHeld && !input.actions[kConfirmAction].pressed)
    dragOwner_ = -1;
  buttonHeld_[1] = buttonHeld_[0];
  buttonHeld_[0] = 0;
}

void MenuGui::Tick(uint32_t time, int ms)
{
  skierIdle.Tick(ms);
  for (PulseFader& highlight : highlights_)
    highlight.Update(ms);
  // On in the second half of each second: 1300 gives false, 1700 gives true.
  blink_ = (time % 1000) / 500 == 1;
  if (menu_->Fading()) {
    floatAccum_ = floatStep_ = 0;
    intAccum_ = intStep_ = 0;
    // Presses made during a transition are thrown away, so they don't act on the screen that
    // follows.
    sGameApp->input.ClearPadPresses();
    sGameApp->actions.ClearFlags();
  } else {
    floatAccum_ = floatRepeat_ ? floatAccum_ + floatStep_ : 0;
    intAccum_ = intRepeat_ ? intAccum_ + intStep_ : 0;
  }
  for (MenuBar* bar : bars_) {
    bar->UpdateMorph();
    bar->Advance(ms);
  }
  UpdateMusic();
  NameKeyboardTick();
  // One line lasts 800 ms. The surplus carries over: 1.01 leaves 0.01 for the next line.
  tickerFraction_ += float(ms) * 0.00125f;
  if (tickerFraction_ > 1) {
    tickerFraction_ -= 1;
    tickerLine_++;
  }
}
