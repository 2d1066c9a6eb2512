// The application's flow on a real (offscreen) window with a test clock and
// content made by the test: the start-up order, requests applied at the
// next paint, keys and ticks ignored while one is pending, the menu's fades,
// the loading screen's pace, the cup continuation, quitting, and an exit
// after a start that never finished.
#include "base/core/pack_archive.hpp"
#include "base/sys/engine_scope.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/screenshot.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/startup.hpp"
#include "main/app/game_app.hpp"
#include "main/app/intro_sequence.hpp"
#include "main/app/league_system.hpp"
#include "main/app/save_game.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/race/game.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/window.hpp"
#include "tests/main/app/game_archives.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/menu_tables_content.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Flow : testing::Test {
  std::optional<GameFolder> game;
  std::optional<sEngineScope> engine;
  std::string folder;

  void SetUp() override
  {
    game.emplace(TestTempDir(testing::UnitTest::GetInstance()->current_test_info()->name()));
    folder = game->folder;
    setenv("LC_ALL", "en_US.UTF-8", 1);
    engine.emplace(GameRunOptions());
  }

  void TearDown() override
  {
    engine.reset();  // the window's teardown runs the application's Exit
    unsetenv("LC_ALL");
    game.reset();
  }

  // One 10 ms logic step, then one paint.
  void Frame() { GameFrame(1); }
  // Frames until the current state is `state`; false after `limit` frames.
  bool RunUntil(int state, int limit)
  {
    for (int i = 0; i < limit; i++) {
      if (sGameApp->CurrentState() == state)
        return true;
      Frame();
    }
    return sGameApp->CurrentState() == state;
  }
  std::string DataFile(const char* name) { return folder + "/kandrell2006/" + name; }
};

TEST_F(Flow, StartOrderAndTheFirstRequest)
{
  StartGameApp();
  // "packfile.pak" is opened first: its files are found in the first slot
  // (43 of the application, the race and its start crew, the menu's
  // sprites, skier, award models and heightmap and the cups, and the
  // menu's tables).
  EXPECT_EQ(PackEntryCount(0), 43 + int(MakeMenuTableFiles().size()));
  EXPECT_EQ(PackEntryCount(1), 0);
  EXPECT_EQ(PackEntryCount(2), 30) << "three levels of ten files";
  EXPECT_EQ(PackEntryCount(3), 0);
  EXPECT_EQ(sGameApp->CurrentState(), FS_IDLE);
  EXPECT_EQ(sGameApp->RequestedState(), FS_INTRO);
  EXPECT_TRUE(sGameApp->SwitchPending());
  EXPECT_EQ(sPlatform.windowFlags, WF_DIRECT3D | WF_BIGDEPTH | WF_STAYACTIVE) << "windowed, no sound";
  EXPECT_EQ(sPlatform.clientWidth, 800);
  // The menu loaded the (missing) save game: the defaults, in English.
  EXPECT_EQ(sGameApp->language, 1);
  EXPECT_EQ(sGameApp->GetMenu()->data.value, -1);
}

TEST_F(Flow, RequestIsAppliedAtTheNextPaintAndInputWaitsMeanwhile)
{
  StartGameApp();
  // While the intro is only requested, a key and a click change nothing.
  sGameApp->OnKey(' ');
  sPlatform.mousePressed = MB_LEFT;
  sGameApp->OnTick(gRunNow, 10);
  sPlatform.mousePressed = 0;
  EXPECT_EQ(sGameApp->CurrentState(), FS_IDLE);
  sGameApp->OnPaint();
  EXPECT_EQ(sGameApp->CurrentState(), FS_INTRO);
  EXPECT_FALSE(sGameApp->SwitchPending());
  for (int i = 0; i < 30; i++)
    Frame();
  EXPECT_EQ(sGameApp->GetIntro()->Picture(), 0) << "the key and the click before the paint did not skip";

  // Now a key skips to the last picture.
  sGameApp->OnKey(' ');
  Frame();
  EXPECT_EQ(sGameApp->GetIntro()->Picture(), 2);
  ASSERT_TRUE(RunUntil(FS_MENU, 500));
  EXPECT_FALSE(sGameApp->GetIntro()->Loaded());
  EXPECT_EQ(sGameApp->Transition(), MT_FADING_IN) << "the menu fades in after the intro";
  for (int i = 0; i < 46; i++)
    Frame();
  EXPECT_EQ(sGameApp->Transition(), MT_STEADY);
}

TEST_F(Flow, MenuWaitsForItsFadeBeforeTheRaceAndFadesInAfterIt)
{
  StartGameApp();
  sGameApp->RequestFlowState(FS_MENU);
  sGameApp->OnPaint();
  ASSERT_EQ(sGameApp->CurrentState(), FS_MENU);
  Frame();
  ASSERT_EQ(sGameApp->Transition(), MT_STEADY);

  sGameApp->RequestFlowState(FS_RACE);
  // Ticks while the request is pending do not run the menu.
  sGameApp->OnTick(gRunNow, 10);
  sGameApp->OnPaint();
  EXPECT_EQ(sGameApp->CurrentState(), FS_MENU) << "the fade-out runs first";
  EXPECT_EQ(sGameApp->Transition(), MT_FADING_OUT);
  // The fade-out counts up from 0 and swaps no screen.
  EXPECT_EQ(sGameApp->GetMenu()->transitionMs, 0);
  EXPECT_TRUE(sGameApp->GetMenu()->leaving);
  for (int i = 0; i < 40; i++)
    Frame();
  EXPECT_EQ(sGameApp->CurrentState(), FS_MENU);
  ASSERT_TRUE(RunUntil(FS_RACE, 10));
  EXPECT_EQ(sGameApp->Transition(), MT_STEADY);

  sGameApp->RequestFlowState(FS_MENU);
  sGameApp->OnPaint();
  EXPECT_EQ(sGameApp->CurrentState(), FS_MENU) << "entering the menu waits for nothing";
  EXPECT_EQ(sGameApp->Transition(), MT_FADING_IN);
  for (int i = 0; i < 46; i++)
    Frame();
  EXPECT_EQ(sGameApp->Transition(), MT_STEADY);
}

// A whole race in the race state: the player (steered by the physics'
// developer steering) and two computer starters through both passes and
// the final results, and back to the menu.
TEST_F(Flow, RaceRunsToItsFinalResultsAndBackToTheMenu)
{
  StartGameApp();
  QuickRace race;
  Game* game = race.Start(2);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->phase, RP_INTRO);
  // Ten ticks a frame while the runs go on, as a slow machine's frame driver
  // runs them: the software device draws the whole race in a few thousand
  // frames.
  while (sGameApp->CurrentState() == FS_RACE && race.frames < 60000)
    race.Play(QuickRace::kNoTrainingRun, 10);
  EXPECT_EQ(sGameApp->CurrentState(), FS_MENU);
  EXPECT_FALSE(game->IsInitialised());
  EXPECT_TRUE(game->menuRequested);
  EXPECT_GT(game->Starter(2).first.time, 30000) << "the player's run";
  EXPECT_GT(game->Starter(0).first.time, 0);
}

// The application's exit during a race ends the race first.
TEST_F(Flow, ExitDuringARaceEndsTheRace)
{
  StartGameApp();
  sGameApp->RequestFlowState(FS_RACE);
  ASSERT_TRUE(RunUntil(FS_RACE, 200));
  Game* game = sGameApp->GetGame();
  ASSERT_TRUE(game->IsInitialised());
  for (int i = 0; i < 20; i++)
    Frame();
  platform::DestroyMainWindow();
  EXPECT_EQ(sGameApp->GetGame(), nullptr);
}

TEST_F(Flow, QuitKeyLeavesThroughTheOutroAndClosesTheWindow)
{
  StartGameApp();
  sGameApp->RequestFlowState(FS_MENU);
  sGameApp->OnPaint();
  // Escape opens the quit box, Enter answers it with Yes.
  sGameApp->OnKey(27);
  sGameApp->OnPaint();
  sGameApp->OnPaint();
  sGameApp->OnKey(10);
  sGameApp->OnPaint();
  sGameApp->OnPaint();
  ASSERT_EQ(sGameApp->CurrentState(), FS_OUTRO);
  EXPECT_TRUE(fs::exists(DataFile("memcard.raw"))) << "leaving the menu saved the game";
  ASSERT_TRUE(RunUntil(FS_QUIT, 2000));
  EXPECT_EQ(sPlatform.runState, RS_QUITTING);
  for (int i = 0; i < 1000 && platform::WindowExists(); i++)
    platform::PumpMessages();
  EXPECT_FALSE(platform::WindowExists());
  EXPECT_EQ(sGameApp->GetMenu(), nullptr) << "the window's teardown ran Exit";
  EXPECT_EQ(fs::file_size(DataFile("memcard.raw")), uintmax_t(kSaveGameBytes));
}

TEST_F(Flow, LoadingScreenRedrawsAtMostEvery500ms)
{
  StartGameApp();
  sGameApp->BeginLoading(25, "gfx/main/demo_intro_pch.raw");
  int begun = sGameApp->LoadingDraws();
  for (int i = 0; i < 25; i++) {
    gRunNow += 30;
    sGameApp->LoadingProgress(1);
  }
  EXPECT_EQ(sGameApp->LoadingDraws() - begun, 1) << "750 ms of steps: one redraw after 510 ms";
  sGameApp->LoadingProgress(1000);
  sGameApp->EndLoading();
  EXPECT_EQ(sGameApp->LoadingDraws() - begun, 1 + 4);
}

// The loading screen's frames show its picture over the whole window: the
// archives' pictures are 640x512 ARGB1555 of 0x4040 (red 16, green 2, blue
// 0 of 31).
TEST_F(Flow, LoadingScreenShowsItsPicture)
{
  StartGameApp();
  sGameApp->BeginLoading(25, "gfx/main/demo_intro_pch.raw");
  sBitmap* shot = sEng->Screenshot();
  ASSERT_EQ(shot->width, 800);
  const int red = 16 * 255 / 31, green = 2 * 255 / 31;
  for (int point : {0, 300 * 800 + 400, 800 * 600 - 1}) {
    const uint8_t* bgr = shot->pixels + size_t(point) * 4;
    EXPECT_NEAR(bgr[2], red, 3) << point;
    EXPECT_NEAR(bgr[1], green, 3) << point;
    EXPECT_NEAR(bgr[0], 0, 3) << point;
  }
  shot->Release();
  sGameApp->EndLoading();
}

TEST_F(Flow, CupRaceGoesOnWithoutTheMenu)
{
  StartGameApp();
  sGameApp->RequestFlowState(FS_RACE);
  sGameApp->OnPaint();
  ASSERT_EQ(sGameApp->CurrentState(), FS_RACE);

  Menu* menu = sGameApp->GetMenu();
  EventSeries cup;
  cup.count = 3;
  const int venues[3][2] = {{0, 0}, {3, 1}, {8, 2}};
  for (int i = 0; i < 3; i++) {
    cup.events[i].venue = venues[i][0];
    cup.events[i].discipline = venues[i][1];
    cup.events[i].league = 1;
  }
  menu->race.mode = RM_SINGLE;
  menu->race.cup = &cup;
  menu->race.eventIndex = 0;
  menu->cupDriverCount = 2;
  menu->cupDrivers[0].id = 7;
  menu->cupDrivers[1].id = 8;

  // The first continuation, before any menu entry, shows the intro picture.
  sGameApp->RequestFlowState(FS_MENU);
  sGameApp->OnPaint();
  EXPECT_EQ(sGameApp->CurrentState(), FS_RACE);
  EXPECT_EQ(menu->race.eventIndex, 1);
  EXPECT_EQ(menu->race.venue, 3);
  EXPECT_EQ(menu->race.discipline, 1);
  EXPECT_EQ(menu->race.starters, 48);
  EXPECT_EQ(menu->race.startOrder[0], &menu->cupDrivers[0]);
  EXPECT_GE(menu->cupDrivers[1].rating, 0.7f);
  EXPECT_LT(menu->cupDrivers[1].rating, 0.9f);
  EXPECT_EQ(menu->race.startOrder[2], menu->FindDriver(1 * 100 + 100 + 2));
  EXPECT_EQ(sLeagues.CurrentLeague(), 1);
  EXPECT_STREQ(sGameApp->LoadingPicture(), "gfx/main/demo_intro_en_pch.raw");

  // Later continuations show the controls picture.
  sGameApp->RequestFlowState(FS_MENU);
  sGameApp->OnPaint();
  EXPECT_EQ(sGameApp->CurrentState(), FS_RACE);
  EXPECT_EQ(menu->race.eventIndex, 2);
  EXPECT_STREQ(sGameApp->LoadingPicture(), "gfx/main/demo_controls_en_pch.raw");

  // After the last event of the cup the menu comes back.
  sGameApp->RequestFlowState(FS_MENU);
  sGameApp->OnPaint();
  EXPECT_EQ(sGameApp->CurrentState(), FS_MENU);

  // An aborted cup race returns to the menu and clears the flag.
  menu->race.eventIndex = 0;
  sGameApp->RequestFlowState(FS_RACE);
  ASSERT_TRUE(RunUntil(FS_RACE, 100));
  menu->raceAborted = 1;
  sGameApp->RequestFlowState(FS_MENU);
  sGameApp->OnPaint();
  EXPECT_EQ(sGameApp->CurrentState(), FS_MENU);
  EXPECT_EQ(menu->raceAborted, 0);
  EXPECT_EQ(menu->race.eventIndex, 0);
  menu->race.cup = nullptr;
}

TEST_F(Flow, ScreenSizeComesFromResSav)
{
  const struct {
    std::vector<uint8_t> bytes;
    int index;
    int width;
  } cases[] = {
      {{2, 0, 0, 0}, 2, 1280},
      {{3, 0, 0, 0}, 3, 1600},
      {{7, 0, 0, 0}, 0, 800},        // outside the table
      {{1, 0, 0, 0, 0}, 0, 800},     // longer than its word
      {{1, 0}, 0, 800},              // shorter
      {{0xFF, 0xFF, 0xFF, 0xFF}, 0, 800},
  };
  for (const auto& c : cases) {
    char path[4096];
    ASSERT_TRUE(platform::UserDataPath("res.sav", path, sizeof path));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    StartGameApp();
    EXPECT_EQ(sGameApp->ScreenSizeIndex(), c.index);
    EXPECT_EQ(sPlatform.clientWidth, c.width);
    platform::DestroyMainWindow();
    ClosePackFiles();
  }
}

// F12 saves the next presented frame; a new run numbers on after the shots
// already in the data folder instead of overwriting them.
TEST_F(Flow, F12SavesTheFrameAsTheNextFreeScreenshot)
{
  char first[4096];
  ASSERT_TRUE(sScreenshotPath(0, first, sizeof first));
  std::ofstream(first) << "an earlier run's shot";
  StartGameApp();
  ASSERT_TRUE(RunUntil(FS_INTRO, 10));
  for (int shot = 1; shot <= 2; shot++) {
    sGameApp->OnKey(GameApp::kScreenshotKey);
    Frame();
    std::string path = DataFile(("screenshots/sq0000" + std::to_string(shot) + ".bmp").c_str());
    ASSERT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(fs::file_size(path), 54u + 800u * 600u * 3u);
  }
  EXPECT_EQ(fs::file_size(first), std::string("an earlier run's shot").size());
  EXPECT_FALSE(fs::exists(DataFile("screenshots/sq00003.bmp"))) << "one shot a key";
}

TEST_F(Flow, ExitToleratesAStartThatNeverFinished)
{
  GameApp* real = sGameApp;
  {
    GameApp partial;
    partial.Exit();  // nothing was created
    GameFolder bare(TestTempDir("bare"), {{"gamedata/demo_ingame_englisch.txt"}, {}});
    EXPECT_FATAL(partial.Init(), "Datei gamedata/demo_ingame_englisch.txt");
    partial.Exit();
    partial.RequestFlowState(9);
    EXPECT_FATAL(partial.ChangeFlowState(), "sorry, unknown flowstate!");
  }
  sGameApp = real;
  sApp = real;
}

// The whole game through the engine's own start-up, message loop and
// shutdown, on the test's content: start, intro, menu, the quit key, the
// outro, quit. The clock moves 3 ms at every reading, presses the quit key
// once the menu stands and answers its quit box with Enter (Yes).
std::vector<int> gVisited;
bool gQuitKeySent = false;
bool gYesSent = false;

uint32_t ScriptedClock()
{
  gRunNow += 3;
  if (sPlatform.runState != RS_RUNNING)
    return gRunNow;
  int state = sGameApp->CurrentState();
  if (gVisited.empty() || gVisited.back() != state)
    gVisited.push_back(state);
  if (state == FS_MENU && sGameApp->Transition() == MT_STEADY && !gQuitKeySent) {
    sPlatform.keyQueue[sPlatform.keyCount++] = 27;
    gQuitKeySent = true;
  } else if (state == FS_MENU && gQuitKeySent && !gYesSent && sMenu->gui && sMenu->gui->messageBoxOpen) {
    sPlatform.keyQueue[sPlatform.keyCount++] = 10;
    gYesSent = true;
  }
  return gRunNow;
}

TEST(Game, StartsThroughTheIntroAndTheMenuAndQuits)
{
  GameFolder game(TestTempDir("whole_game"));
  unsetenv("VARNO2006_PFAD");
  platform::SetClockSource(ScriptedClock);
  sApplication* saved = sApp;
  sApp = sGameApp;
  int result = sWinMain("-f -s");
  sApp = saved;
  platform::SetClockSource(nullptr);

  EXPECT_EQ(result, 0);
  EXPECT_TRUE(gQuitKeySent);
  EXPECT_TRUE(gYesSent);
  // Quitting ends the run state, so the last state is seen after the run.
  EXPECT_EQ(gVisited, (std::vector<int>{FS_IDLE, FS_INTRO, FS_MENU, FS_OUTRO}));
  EXPECT_EQ(sGameApp->CurrentState(), FS_QUIT);
  EXPECT_FALSE(platform::WindowExists());
  EXPECT_EQ(fs::file_size(game.folder + "/kandrell2006/memcard.raw"), uintmax_t(kSaveGameBytes));
}

}  // namespace
