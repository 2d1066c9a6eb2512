/*
 * Runs the menu: it builds the data and screens once, loads and frees what a stay in the menu
 * needs, and moves between screens through a fade. GotoScreen only records the target;
 * UpdateTransition, driven by Tick, swaps the screens when the fade-out has run its time and then
 * fades in. Both directions share transitionMs, which climbs to kTransitionMs and falls back to 0,
 * and the colour fades are computed from it. Enter must come before Paint, which uses the GUI
 * without testing for it, and Exit takes down what Enter built.
 */
#include "main/menu/menu.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/files.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/texture.hpp"
#include "base/sys/input.hpp"
#include "base/sys/sound_engine.hpp"
#include "base/sys/system.hpp"
#include "main/app/game_app.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/gui/alpine_mountain.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/gui/scrolling_backdrop.hpp"
#include "main/menu/menu_screen.hpp"
#include "main/menu/screen_layout.hpp"
#include "main/menu/screens/career_hub_screens.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"

#include <string>
#include <vector>

#include <algorithm>
#include <cmath>

Menu* sMenu = nullptr;

namespace {

// How many main buttons a screen shows on the bars (key and pad
// navigation wraps over them); every other screen has none.
struct MainButtonCount {
  int screen;
  int count;
};
constexpr MainButtonCount kMainButtonCounts[] = {
    {0, 10}, {1, 5},  {7, 1},  {23, 3}, {26, 10}, {34, 10}, {46, 9}, {62, 3}, {10, 3}, {11, 3},
    {15, 4}, {17, 3}, {31, 3}, {72, 5}, {78, 4},  {79, 6},  {82, 3}, {84, 1}, {63, 4},
};

// The main menu: the quit key opens its quit box.
constexpr int kMainMenu = 0;
// Key 6 of the menu key set (entry 18 of the bindings).
constexpr int kQuitKey = 5;
constexpr int kWorkoutScreen = 29;
constexpr int kHoverSample = 5, kScreenSample = 6;
// Keeps bits 0 to 16 and bit 31 of a key event; the bits between are dropped.
constexpr uint32_t kLastKeyMask = 0x8001ffff;
constexpr int kMountainSprite = 459, kMountainSnowSprite = 460, kSkySprite = 475, kBandSprite = 477;
constexpr uint32_t kSkyColour = 0xffc5f5fe;
constexpr const char* kMenuSkierFile = "gfx/skier/alpine_character_menu_pch.fin";

// The factor counts in 1/65536: 0x10000 leaves a channel as it is, 0x8000 turns 0xff into 0x7f.
// Without allChannels only the top byte, the alpha, is scaled.
uint32_t ScaleChannels(uint32_t colour, uint32_t factor, bool allChannels)
{
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t channel = colour >> shift & 0xff;
    if (allChannels || shift == 24)
      channel = uint32_t((uint64_t(channel) * factor) >> 16);
    out |= channel << shift;
  }
  return out;
}

}  // namespace

Menu::Menu(bool noRead)
{
  // The readers and screens reach the menu through the global pointer.
  sMenu = this;
  noLayoutRead = noRead;
  // The calendar comes before the save game, which holds its results.
  ReadCups();
  // The load keeps a copy of the state before it: make that state defined.
  data.SetDefaults();
  // Any result but 0 puts the defaults back, so the steps below don't build on a failed load.
  if (data.Load() != 0)
    data.SetDefaults();
  language = data.options.language;
  if (sGameApp)
    sGameApp->language = language;
  SetLanguage(language);
  layoutEditorOn = 0;
  for (DriverRecord& driver : cupDrivers)
    driver.Reset();
  for (DriverRecord& driver : furtherDrivers)
    driver.Reset();
  singleSeries.count = -1;
  for (int d = 0; d < 4; d++)
    race.venueLists[d].Init(d);
  ReadTables();
  triple.Clear();
  race.Init(RM_NONE);
  textDebug = 0;
  if (sGameApp) {
    sGameApp->input.ResetPad();
    // The input holds pointers into data.keys, not copies: set 1 serves the menu and set 0 the
    // race.
    sGameApp->input.bindings = &data.keys[1];
    sGameApp->input.raceKeys = &data.keys[0];
    sGameApp->actions.Reset();
  }
  keys.SetDefaults();
  view.Init();
  fallback_.Reset();
  CreateScreens(screens);
}

// Exit comes first, while the screens still exist. The global pointer is cleared only if it still
// names this menu, so a newer menu keeps its own.
Menu::~Menu()
{
  Exit();
  shop.Free();
  for (MenuScreen*& screen : screens)
    sDelete(screen);
  if (sMenu == this)
    sMenu = nullptr;
}

// The order matters: the GUI must be up before CreateBackgrounds, which takes its sprite materials
// from it. ready is set near the end, and until then Tick leaves the workout screen's timer alone.
void Menu::Enter()
{
  layout = sNEW(ScreenLayout);
  if (!noLayoutRead)
    ReadLayout(ScreenLayout::kFileName);
  paintEnabled = 1;
  leaving = 0;
  sGameApp->LoadingProgress(1);
  ReadEnterTables();
  gui = sNEW(MenuGui, this);
  previewOffset[0] = previewOffset[1] = 0;
  previewEase = 0;
  previewScale = 1.0f;
  previewMs = 0;
  sGameApp->LoadingProgress(1);
  gui->Init();
  sGameApp->LoadingProgress(1);
  CreateBackgrounds();
  sGameApp->LoadingProgress(1);
  SetLanguage(data.options.language);
  sGameApp->LoadingProgress(1);
  backdropView.Init();
  backdropView.farPlane = 7000.0f;
  transitionMs = transitionTotalMs = 0;
  lastKey = 0;
  sGameApp->LoadingProgress(1);
  LoadMenuSkier();
  awards.Load();
  sGameApp->LoadingProgress(4);
  // The music volume was set with the GUI's sound.
  quitKeyPressed = 0;
  holdMs = 0;
  holdActive = 0;
  sGameApp->LoadingProgress(1);
  sDPrintF("... setting mainbuttons\n");
  for (const MainButtonCount& row : kMainButtonCounts)
    screens[row.screen]->mainButtonCount = row.count;
  fadingIn = fadingOut = 0;
  sDPrintF("... mainbuttons ok\n");
  ready = 1;
  sGameApp->input.menuActive = true;
  sDPrintF("... menu init done\n");
  gui->PlayTrack(0);
}

// The mountain of sprites 459 and 460; the wide band of sprite 477 over
// the upper part of the screen and the sky of sprite 475 over all of it,
// both far behind the mountain.
void Menu::CreateBackgrounds()
{
  mountain = sNEW(sAlpineMountain);
  sTexture* snow = gui->SpriteMaterial(kMountainSnowSprite)->GetTexture(0);  // a reference of ours
  mountain->Init(gui->SpriteMaterial(kMountainSprite), snow);
  sRelease(snow);
  for (ScrollingBackdrop*& backdrop : backdrops)
    backdrop = sNEW(ScrollingBackdrop);
  backdrops[0]->Place(1024, 512, -2300, 400, 0);
  backdrops[1]->Place(800, 600, -2310, 400, 300);
  // Must follow Place, which sets a white to black gradient; the sky gets one even colour instead.
  backdrops[1]->SetColors(kSkyColour, kSkyColour, kSkyColour, kSkyColour);
}

// The old skier is released first, so a repeated load doesn't leak it. A failed load is not fatal:
// the pointer stays null.
void Menu::LoadMenuSkier()
{
  sRelease(menuSkier);
  menuSkier = sBrokerInstance ? sBrokerInstance->LoadFile(kMenuSkierFile) : nullptr;
  if (!menuSkier)
    sDPrintF("menu skier \"%s\" not loaded: the menu shows none\n", kMenuSkierFile);
}

// The layout is cleared before the read, so a file that isn't found leaves it empty without a
// message; only a refused one is logged.
void Menu::ReadLayout(const char* name)
{
  layout->Clear();
  int size = 0;
  auto* bytes = static_cast<uint8_t*>(LoadPackFile(name, &size));
  if (!bytes)
    return;
  std::string error;
  if (!layout->Read(bytes, size_t(size), error))
    sDPrintF("layout \"%s\" refused (%s): the layout starts empty\n", name, error.c_str());
  sFreeMem(bytes);
}

void Menu::WriteLayout(const char* name)
{
  char path[512];
  std::vector<uint8_t> bytes = layout->Write();
  if (!platform::UserDataPath(name, path, sizeof path) || !SaveFile(path, bytes.data(), bytes.size()))
    sDPrintF("layout \"%s\" not saved\n", name);
}

// The destructor calls this too, so it may find no GUI or layout. The mountain and backdrops go
// before the GUI, whose materials they draw with.
void Menu::Exit()
{
  sDelete(mountain);
  for (ScrollingBackdrop*& backdrop : backdrops)
    sDelete(backdrop);
  data.Save(0, 0, 0);
  if (gui) {
    sDPrintF("DEBUG ::: menu on exit\n");
    gui->PlayTrack(-1);
    gui->Shutdown();
    sDelete(gui);
    sDPrintF("DEBUG ::: menu on exit done\n");
  }
  sRelease(menuSkier);
  awards.Free();
  FreeEnterTables();
  if (ready)
    sSound->FreeAllSamples();
  ready = 0;
  if (layout) {
    WriteLayout(ScreenLayout::kFileName);
    sDelete(layout);
  }
  if (sGameApp)
    sGameApp->input.menuActive = false;
}

void Menu::Paint()
{
  // Catches a target set with keepBars, where GotoScreen returns before it starts the fade.
  if (targetScreen != currentScreen && !Fading())
    fadingOut = 1;
  frameTime = platform::NowMs();
  // Last frame's hover is saved and reset so that the screen can report it anew. The sample then
  // plays only on a change to another button: 3 after -1 sounds, 3 after 3 or -1 after 3 doesn't.
  int hovered = gui->frameHovered;
  gui->frameHovered = -1;
  gui->SetTableFade(float(transitionMs) / float(kTransitionMs));
  screens[currentScreen]->OnFrame();
  if (layoutEditorOn)
    layout->DrawOverlay(*gui, *screens[currentScreen], currentScreen, textDebug);
  gui->EndFrame();
  if (gui->frameHovered >= 0 && gui->frameHovered != hovered)
    gui->PlaySample(kHoverSample);
  // A key press lasts until the end of one Paint; the screens must read it in OnFrame.
  lastKey = 0;
  sSys->SetPadVibration(0, 0, 0);
}

// The ease falls by a cube over 2000 ms: 0.2 at the start, 0.025 after 1000 ms, then 0. The time
// is added last, so a restart from 0 gives the full 0.2 once.
void Menu::TickPreviewEase(int ms)
{
  float x = std::clamp(float(previewMs) * 0.0005f, 0.0f, 1.0f);
  previewOffset[0] = previewOffset[1] = 0;
  previewScale = 1.0f;
  previewEase = 0.2f * (1 - x) * (1 - x) * (1 - x);
  previewMs += ms;
}

void Menu::Tick(uint32_t time, int ms)
{
  UpdateTransition(ms);
  TickPreviewEase(ms);
  awardMs += ms;
  // Runs through 0 to 15 once a second: 500 ms into it gives 8.
  phase16 = int(float(time % 1000) * 0.001f * 16);
  if (gui)
    gui->Tick(time, ms);
  holdMs = holdActive ? holdMs + ms : 0;
  if (backdrops[0])
    backdrops[0]->Advance(float(ms));
  // The cast is unchecked: the screen at kWorkoutScreen must be a CareerWorkoutScreen.
  if (ready)
    static_cast<CareerWorkoutScreen*>(screens[kWorkoutScreen])->UpdateStepTimer(platform::NowMs());
}

// Keys are swallowed while the first countdown runs. The quit key is judged only on the main menu,
// and not while a box other than the message box is open; otherwise quitKeyPressed keeps its
// value.
void Menu::HandleInput(uint32_t key)
{
  if (sGameApp->input.countdown[0] > 0)
    return;
  if (currentScreen == kMainMenu && !(gui && gui->boxOpen && !gui->messageBoxOpen))
    quitKeyPressed = GameInput::IsKeyPress(StripKeyModifiers(key), uint32_t(data.keys[1].keys[kQuitKey]));
  if (layoutEditorOn)
    layout->Edit(*screens[currentScreen], key, textDebug);
  // Releases and repeats don't replace lastKey, so a press survives them until Paint.
  if (!(key & (sKey::Release | sKey::Repeat)))
    lastKey = key & kLastKeyMask;
  if (gui)
    gui->SetKeyEvent(key);
}

void Menu::DrawBackground(int layer)
{
  if (!gui)
    return;
  if (layer == 0 && mountain)
    mountain->Draw(platform::NowMs());
  // The sky is queued before the band, which lies nearer. Both are created together, so testing
  // one is enough.
  if (layer == 1 && backdrops[0]) {
    backdrops[1]->PaintWith(gui->SpriteMaterial(kSkySprite));
    backdrops[0]->PaintWith(gui->SpriteMaterial(kBandSprite));
  }
}

void Menu::StartBarsFadeOut()
{
  gui->hoveredMain = -1;
  gui->StartBarsFadeOut();
}

// A number out of range is fatal. A further call before the swap just replaces the target, since
// the swap reads targetScreen only when the fade-out ends.
void Menu::GotoScreen(int screen, bool keepBars, bool playSound)
{
  if (screen < 0 || screen >= kScreenCount)
    sFatal("no menu screen %d", screen);
  gui->previousHover = gui->hoveredMain;
  if (playSound)
    gui->PlaySample(kScreenSample);
  targetScreen = screen;
  if (keepBars)
    return;
  fadingOut = 1;
  StartBarsFadeOut();
  gui->ResetWidgets();
}

// The old screen is left before the new one is entered.
void Menu::SwapToTarget()
{
  // Both numbers change before OnLeave runs, so the screen being left already sees the new
  // currentScreen.
  previousScreen = currentScreen;
  currentScreen = targetScreen;
  screens[previousScreen]->OnLeave();
  screens[currentScreen]->OnEnter();
}

// A fade-out is tested first, so one begun during a fade-in climbs on from the value reached. With
// 450 ms and ticks of 16, the swap comes at 464; the time is then set back to 450 for the way
// down.
void Menu::UpdateTransition(int ms)
{
  if (fadingOut) {
    transitionMs += ms;
    transitionTotalMs += ms;
    if (transitionMs <= kTransitionMs)
      return;
    fadingOut = 0;
    // When the menu is being left, the current screen stays and no OnLeave or OnEnter is called.
    if (!leaving)
      SwapToTarget();
    fadingIn = barsInPending = 1;
    transitionMs = kTransitionMs;
    if (gui) {
      gui->RestBars();
      gui->ResetFocus();
    }
  } else if (fadingIn) {
    // The bars start in the tick after the swap, once.
    if (barsInPending && gui)
      gui->StartBarsFadeIn();
    barsInPending = 0;
    transitionMs -= ms;
    transitionTotalMs += ms;
    if (transitionMs < 0) {
      fadingIn = 0;
      transitionMs = transitionTotalMs = 0;
    }
  } else {
    transitionMs = transitionTotalMs = 0;
  }
}

void Menu::BeginFadeOut()
{
  fadingOut = 1;
}

// In float, with x kept in 0..1: 450 ms gives 0 exactly.
uint32_t Menu::FadeColor(uint32_t colour, bool linear, bool allChannels) const
{
  float x = std::clamp(1.0f - float(transitionMs) / float(kTransitionMs), 0.0f, 1.0f);
  // The cube makes a fade-out drop quickly at first: at 225 of 450 ms x is 0.5, the factor 8192,
  // and an alpha of 255 becomes 31.
  if (!linear)
    x = x * x * x;
  return ScaleChannels(colour, uint32_t(x * 65536.0f), allChannels);
}

uint32_t Menu::FadeColorLinear(uint32_t colour) const
{
  // The time can overrun by part of a tick, and without the clamp the factor would turn negative
  // and wrap. Halfway gives 0x8000, for the colours as well as the alpha.
  int t = std::clamp(transitionMs, 0, kTransitionMs);
  return ScaleChannels(colour, uint32_t(0x10000 - (t * 65536) / kTransitionMs), true);
}

// leaving must be set before the fade-out ends, or UpdateTransition would swap screens.
void Menu::StartLeaving()
{
  leaving = 1;
  StartBarsFadeOut();
  BeginFadeOut();
  gui->ResetWidgets();
}

// A target still waiting is swapped in at once, without a fade-out. The time starts at its full
// value, so the screen begins faded out and comes in from there.
void Menu::ReturnToTarget()
{
  if (targetScreen != currentScreen)
    SwapToTarget();
  leaving = barsInPending = fadingIn = 1;
  transitionTotalMs = kReturnTotalMs;
  transitionMs = kTransitionMs;
  gui->StartBarsFadeIn();
}
