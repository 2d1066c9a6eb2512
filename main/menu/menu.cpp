// Least form until the menu framework lands.
#include "main/menu/menu.hpp"

#include "base/sys/system.hpp"
#include "main/app/game_app.hpp"
#include "main/app/text_table.hpp"

Menu* sMenu = nullptr;

namespace {
// The quit key: key 6 of the menu key set.
constexpr int kQuitKey = 5;
constexpr uint32_t kReleaseBit = 0x80000000, kRepeatBit = 0x20000000;
}  // namespace

Menu::Menu(bool)
{
  // The calendar comes before the save game, which holds its results.
  ReadCups();
  // The load keeps a copy of the state before it: make that state defined.
  data.SetDefaults();
  if (data.Load() != 0)
    data.SetDefaults();
  language = data.options.language;
  if (sGameApp)
    sGameApp->language = language;
  ::SetLanguage(language);
  for (DriverRecord& driver : cupDrivers)
    driver.Reset();
  for (DriverRecord& driver : furtherDrivers)
    driver.Reset();
  for (int d = 0; d < 4; d++)
    race.venueLists[d].Init(d);
  ReadTables();
  triple.Clear();
  race.Init(RM_NONE);
  if (sGameApp) {
    sGameApp->input.bindings = &data.keys[1];
    sGameApp->input.raceKeys = &data.keys[0];
    sGameApp->actions.Reset();
  }
  keys.SetDefaults();
  view.Init();
  fallback_.Reset();
}

Menu::~Menu()
{
  Exit();
  shop.Free();
}

void Menu::Enter()
{
  paintEnabled = 1;
  if (sGameApp)
    sGameApp->LoadingProgress(5);
  ReadEnterTables();
  SetLanguage(data.options.language);
  view.Init();
  view.farPlane = 7000.0f;
  fadingIn = fadingOut = 0;
  transitionMs = 0;
  ready = 1;
  if (sGameApp)
    sGameApp->input.menuActive = true;
  if (sGameApp)
    sGameApp->LoadingProgress(5);
}

void Menu::Exit()
{
  data.Save(0, 0, 0);
  FreeEnterTables();
  ready = 0;
  if (sGameApp)
    sGameApp->input.menuActive = false;
}

void Menu::Tick(uint32_t, int ms)
{
  if (!fadingOut && !fadingIn)
    return;
  transitionMs -= ms;
  if (transitionMs <= 0) {
    transitionMs = 0;
    fadingOut = fadingIn = 0;
  }
}

void Menu::HandleInput(uint32_t key)
{
  if (key & (kReleaseBit | kRepeatBit))
    return;
  if (sGameApp && StripKeyModifiers(key) == uint32_t(data.keys[1].keys[kQuitKey]))
    sGameApp->RequestFlowState(FS_OUTRO);
}

void Menu::Paint() {}

void Menu::DrawBackground(int) {}

void Menu::BeginFadeOut()
{
  fadingOut = 1;
  fadingIn = 0;
  transitionMs = kTransitionMs;
}

void Menu::BeginFadeIn()
{
  fadingIn = 1;
  fadingOut = 0;
  transitionMs = kTransitionMs;
}
