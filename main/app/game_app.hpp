#pragma once
// GameApp: the game's application object. It opens the archives, creates
// the window and every long-lived part of the game, moves the program
// between its flow states behind a loading screen, and hands every key,
// frame, tick and paint to the part that owns the current state.

#include "base/gfx/viewport.hpp"
#include "base/sys/application.hpp"
#include "base/sys/input.hpp"
#include "main/app/action_state.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/event_series.hpp"
#include "main/app/game_input.hpp"

#include <cstdint>
#include <functional>

class Game;
class IntroSequence;
class LoadingScreen;
struct CourseLines;
class Menu;
class NetGameClient;
class NetGameHost;
class NetGameSession;
class NetSetup;
class sNetBlob;
class TableWidget;
class TexturePuzzler;
class mFont;
class mFontHandler;
class sTexture;
class sDebugPanel;
class sPolygon;
class sPrintQueue;
class sSpriteHandler;
class sTimeTable;

// The application's fonts: the four files, then instances of the first two.
enum AppFont : int {
  AF_ARIAL = 0,       // the main font, arial 36
  AF_ARIAL_BOLD = 1,
  AF_HECUBUS = 2,     // 16 pixels: the debug overlay's
  AF_EURO = 3,
  AF_SMALL = 4,       // arial at 2/3
  AF_MEDIUM = 5,      // 0.75
  AF_LARGE = 6,       // 0.9167
  AF_NORMAL = 7,      // 1.0
  AF_HUGE = 8,        // 2.3333
  AF_BOLD = 9,        // bold at 1.0625
  AF_PLANE = 10,      // 3D text
  AF_PLANE_BOLD = 11,
  // The menu's 0.9167 fonts of its bar labels: plain and highlighted (the
  // menu's style bits 0x20 and 0x30; bits 0x10 take AF_LARGE).
  AF_LABEL = 12,
  AF_LABEL_LIT = 13,
  AF_COUNT = 14,
};

enum FlowState : int { FS_RACE = 1, FS_MENU = 2, FS_IDLE = 3, FS_QUIT = 4, FS_INTRO = 5, FS_OUTRO = 6 };

// How the menu's screen comes and goes (the menu runs the fades).
enum MenuTransition : uint8_t { MT_FADING_IN = 0, MT_FADING_OUT = 1, MT_STEADY = 2 };

class GameApp : public sApplication {
public:
  // The main sprite set must hold these materials; sprite 0 is the cursor.
  static constexpr int kMainSpriteMaterials = 4;
  // The loading screen redraws itself at most this often while loading.
  static constexpr uint32_t kLoadingRedrawMs = 500;

  GameApp();
  void Init() override;
  // Tolerates every part that was never created: a fatal error during the
  // start runs it too.
  void Exit() override;
  void OnKey(uint32_t key) override;
  static constexpr uint32_t kScreenshotKey = sKey::Special + 12;  // F12
  void OnPaint() override;
  void OnFrame(uint32_t time) override;
  void OnTick(uint32_t time, int step) override;
  void OnDeviceRestored() override;

  // Records a wish to change the flow state; the next paint applies it.
  // Keys and ticks are ignored while it is pending.
  void RequestFlowState(int state);
  // Leaves the current state and enters the requested one.
  void ChangeFlowState();

  // The loading screen: no window messages run while loading, so it draws
  // and presents itself.
  void BeginLoading(int steps, const char* picture);
  void LoadingProgress(int steps);
  void EndLoading();
  void DrawLoading();
  // Once per painted frame: input and the mouse cursor.
  void PollInput();

  int CurrentState() const { return current_; }
  int RequestedState() const { return requested_; }
  bool SwitchPending() const { return pending_; }
  int LoadingDraws() const { return loadingDraws_; }
  const char* LoadingPicture() const { return loadingPicture_; }
  int ScreenSizeIndex() const { return screenSize_; }
  // The screen size of an index of the size table (0 to 3).
  static void ScreenSizeOf(int index, int& width, int& height);
  // Makes the size current (the full-screen window is reset to it) and
  // keeps it in "res.sav"; false, with a debug line, when that file could
  // not be written: the size then holds for this run only.
  bool ChangeScreenSize(int index);
  Menu* GetMenu() const { return menu_; }
  // The template session that a hosted or joined game copies.
  NetGameSession* Session() const { return session_; }
  // The session a network race runs on: the joined game's (null without
  // one).
  NetGameSession* ClientSession() const;
  TexturePuzzler* Puzzler() const { return puzzler_; }
  Game* GetGame() const { return game_; }
  IntroSequence* GetIntro() const { return intro_; }
  mFont* Font(int font) const { return fonts_[font]; }
  sSpriteHandler* MainSprites() const { return sprites_; }
  TableWidget* Table() const { return table_; }
  uint8_t Transition() const { return transition_; }

  GameInput input;
  ActionState actions{input.actions};
  int32_t language = -1;  // 0 German, 1 English; -1 not chosen
  uint8_t mouseCursor = 0;
  // Set at the start; the menu's first track is then its start track.
  uint8_t startSong = 1;
  // The usage bars and the profiler's overlay over each frame.
  uint8_t profilerDisplay = 0;
  // The network monitor's panels of the hosted and the joined game.
  uint8_t netMonitorDisplay = 0;
  // Drawn last in each frame's 2D, before the frame's sprites and texts are
  // flushed: tools and tests put 2D of their own over a frame.
  std::function<void()> paintOver;

  // ---- the network game, configured and run by the network screens
  static constexpr int kNetTitleUnits = 256;
  // The player's names in a network game and the title of its series.
  char16_t netFirstName[kNameLength] = {};
  char16_t netLastName[kNameLength] = {};
  char16_t netRaceTitle[kNetTitleUnits] = {};
  int netDriverIndex = 0;  // the standard driver the player races with
  // The round record of netSetup's session being edited, and its place.
  sNetBlob* netCurrentRace = nullptr;
  int netCurrentRaceIndex = 0;
  uint8_t netAnnounce = 0;  // a hosted game is announced to the master server
  // The game being configured, over the template session, with the address
  // a join goes to.
  NetSetup* netSetup = nullptr;
  // The joined game and the hosted one; replaced only through SetNetClient
  // and SetNetHost, which release the one before.
  NetGameClient* netClient = nullptr;
  NetGameHost* netHost = nullptr;
  // The results of the network races, named by netRaceTitle.
  EventSeries netSeries;
  // The name buffers and the series title from their texts (778 to 780) of
  // the current language.
  void ResetNetNames();
  void SetNetClient(NetGameClient* client);
  void SetNetHost(NetGameHost* host);

private:
  void ReadScreenSize();
  void CreateFonts();
  void LoadMainSprites();
  bool PictureLanguageEnglish() const;
  const CourseLines* RaceCourseLines(CourseLines& lines) const;
  void EnterMenu();
  bool ContinueCup();
  void PaintState();
  void PaintNetMonitor();
  // Saves the frame just presented as the next free screenshot.
  void SaveScreenshot();
  // The race's passes before its view; gives the race view to open and its
  // target (null: the back buffer).
  sViewport PaintRacePrePass(sTexture*& target);

  uint8_t pending_ = 0;
  int requested_ = FS_IDLE;
  int current_ = FS_IDLE;
  uint8_t keyBlock_ = 0;
  // F12 asks for a screenshot of the next painted frame; the shots are
  // numbered on from the first free number of the data folder.
  uint8_t screenshotRequest_ = 0;
  int screenshotCounter_ = 0;
  uint8_t transition_ = MT_FADING_IN;
  uint8_t memoryFlush_ = 0;
  uint8_t firstMenu_ = 1;

  IntroSequence* intro_ = nullptr;
  Menu* menu_ = nullptr;
  Game* game_ = nullptr;
  NetGameSession* session_ = nullptr;
  sSpriteHandler* sprites_ = nullptr;
  mFontHandler* fontHandler_ = nullptr;
  mFont* fonts_[AF_COUNT] = {};
  sPrintQueue* printQueue_ = nullptr;
  sPolygon* shapes_[2] = {};
  TexturePuzzler* puzzler_ = nullptr;
  TableWidget* table_ = nullptr;
  sTimeTable* timeTable_ = nullptr;
  sDebugPanel* debugPanel_ = nullptr;
  LoadingScreen* loading_ = nullptr;

  sViewport view_;
  int loadingTotal_ = 0;
  int loadingDone_ = 0;
  uint32_t lastLoadingDraw_ = 0;
  int loadingDraws_ = 0;
  const char* loadingPicture_ = nullptr;
  int screenSize_ = 0;
};

extern GameApp* sGameApp;
