#pragma once
// The menu driven by a test: the application on the content tool's content
// (its folder the install folder) at a chosen window size on a fixed clock,
// started straight into the menu. Input goes in as the player gives it
// (engine key codes through GameApp::OnKey, the mouse in 800x600 units);
// Frame() is one 10 ms tick and one paint. What comes out: the menu's
// screens and transition, the GUI's state, the widgets of the last frame
// and the pixels of the window.

#include "base/sys/engine_scope.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "tests/main/app/game_archives.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Menu;
struct _SDL_Joystick;

class MenuHarness {
public:
  // Where the application starts: straight in the menu, or at the intro
  // as the game does.
  enum Opening { kMenu, kIntro };

  // `screenSize` indexes the application's sizes (0 800x600, 1 1024x768);
  // with `pad` a virtual game pad (two axes, sixteen buttons) is attached
  // before the application opens its input; `archives` changes what the
  // game's archives hold.
  explicit MenuHarness(const std::string& name, int screenSize = 0, bool pad = false, Opening opening = kMenu,
                       const ArchiveChanges& archives = {});
  ~MenuHarness();
  MenuHarness(const MenuHarness&) = delete;
  MenuHarness& operator=(const MenuHarness&) = delete;

  // The application ended as the game ends it (its window's teardown) and
  // a new one started in the same folder, with the saves the first left.
  void Restart();

  // One 10 ms tick and one paint, `count` times.
  void Frame(int count = 1);
  // `ticks` logic steps of 10 ms, then one paint (a race's frame).
  void Run(int ticks);
  // Frames until no transition runs (at most 200); false when one still
  // does.
  bool Settle();
  // The menu sent to a screen as the tests' shortcut does (no transition
  // of its own), the transition settled and one frame drawn; false when it
  // did not settle. Visit goes only when the menu is not there already.
  bool Open(int screen);
  bool Visit(int screen);

  // ---- in
  void Press(uint32_t key);
  void Release(uint32_t key);
  // A press, a frame, the release.
  void Tap(uint32_t key);
  // A key held for `ms`, with the engine's auto-repeat, then released.
  void Hold(uint32_t key, int ms);
  // The pointer at a place of the 800x600 screen; the mouse becomes the
  // last device.
  void MoveMouse(float x, float y);
  void MouseButton(bool down);
  // A click: down for one frame, then up for one.
  void Click(float x, float y);
  // The virtual pad's button, and its stick (axis 0 x, 1 y; -32768..32767,
  // beyond about 20000 a hat direction).
  void PadButton(int button, bool down);
  void PadStick(int axis, int value);

  // ---- out
  Menu& menu() const;
  MenuGui& gui() const;
  int Current() const;
  int Target() const;
  int Previous() const;
  bool Transition() const;
  int ScreenState(int screen) const;
  int RequestedFlowState() const;
  // The widgets the last frame reported.
  const std::vector<WidgetReport>& Widgets() const { return widgets_; }
  // The first widget of the last frame with that label; null for none.
  const WidgetReport* FindWidget(const std::u16string& label) const;
  // The window's pixel at a place of the 800x600 screen (0xAARRGGBB).
  uint32_t Pixel(float x, float y);
  // The window's picture as a BMP file.
  void SaveBmp(const std::string& path);
  // Two frames, then the picture as "folder/name.bmp".
  void Shot(const std::string& folder, const std::string& name);
  // The places the application passed through since the start or the last
  // ClearRoute, each once when reached: "intro", the menu's screen
  // numbers, "race", "outro"; separated by spaces.
  const std::string& Route() const { return route_; }
  void ClearRoute();

private:
  // A folder of this process's own (ctest runs the tests of a program in
  // parallel processes), removed at the end.
  struct ScratchFolder {
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    std::string path;
  };
  void Start();
  // Adds the place the application is at to the route when it changed.
  void NoteRoute();

  ScratchFolder scratch_;
  GameFolder folder_;
  int screenSize_;
  Opening opening_;
  std::unique_ptr<sEngineScope> engine_;
  std::string route_;
  std::string lastPlace_;
  std::vector<WidgetReport> frameWidgets_;
  std::vector<WidgetReport> widgets_;
  bool mouseDown_ = false;
  _SDL_Joystick* pad_ = nullptr;
};

// A fixture whose tests share one harness: made before the suite's first
// test and gone after its last.
template <const char* Name>
class MenuSuite : public testing::Test {
protected:
  static void SetUpTestSuite() { harness = new MenuHarness(Name); }
  static void TearDownTestSuite()
  {
    delete harness;
    harness = nullptr;
  }
  static inline MenuHarness* harness = nullptr;
};
