#include "main/app/game_app.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/files.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/profiler.hpp"
#include "base/core/random.hpp"
#include "base/core/types.hpp"
#include "base/draw/bitmap_font.hpp"
#include "base/draw/debug_panel.hpp"
#include "base/draw/font.hpp"
#include "base/draw/net_monitor.hpp"
#include "base/draw/print_queue.hpp"
#include "base/draw/render_target_compositor.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/fx/fx_man.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/screenshot.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/sound_engine.hpp"
#include "base/sys/startup.hpp"
#include "base/sys/system.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/intro_sequence.hpp"
#include "main/app/loading_screen.hpp"
#include "main/app/polygon.hpp"
#include "main/app/league_system.hpp"
#include "main/app/net_game_session.hpp"
#include "main/app/screen_size_file.hpp"
#include "main/app/table_widget.hpp"
#include "main/app/text_table.hpp"
#include "main/app/texture_puzzler.hpp"
#include "main/app/time_table.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/race/camera.hpp"
#include "main/race/game.hpp"
#include "main/race/landscape_material.hpp"
#include "main/show/course_dressing.hpp"
#include "main/show/race_effect.hpp"
#include "platform/clock.hpp"

GameApp* sGameApp = nullptr;

namespace {

// The static application instance; constructing it sets the global pointers.
GameApp gGameApp;

// Archive order is part of the data's meaning: the first one that holds a
// name wins.
const char* const kArchives[] = {"packfile.pak", "balance.pak", "levels.pak", "speech.pak"};

// Screen sizes by the index in "res.sav".
struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kScreenSizes[kScreenSizeCount] = {{800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};

// Loading pictures, German and English.
struct Picture {
  const char* german;
  const char* english;
};
constexpr Picture kControlsPicture = {"gfx/main/demo_controls_pch.raw", "gfx/main/demo_controls_en_pch.raw"};
constexpr Picture kIntroPicture = {"gfx/main/demo_intro_pch.raw", "gfx/main/demo_intro_en_pch.raw"};

const char* PictureFor(const Picture& picture, bool english)
{
  return english ? picture.english : picture.german;
}

// The fonts of the game: four loaded from their files, then instances that
// share the first two with their own scale, blending and draw order. The
// scaled ones are filtered; the 3D ones stand on the text plane.
const char* const kFontFiles[] = {"gfx/font/fontarial36.scl", "gfx/font/fontarial36_bold.scl",
                                  "gfx/font/fonthecubus16.scl", "gfx/font/fonteuro28.scl"};
struct FontInstance {
  int font;  // the slot of the instance
  int base;  // the loaded font it clones
  float scale;
  int blendMode;
  int drawOrder;
  bool threeD;
};
constexpr int kAlpha = FB_ALPHA, kFiltered = FB_ALPHA | FB_EXACT;
constexpr FontInstance kFontInstances[] = {
    {AF_SMALL, AF_ARIAL, 2.0f / 3.0f, kFiltered, 10, false},
    {AF_MEDIUM, AF_ARIAL, 0.75f, kFiltered, 20, false},
    {AF_LARGE, AF_ARIAL, 0.9167f, kFiltered, 50, false},
    {AF_NORMAL, AF_ARIAL, 1.0f, kAlpha, 0, false},
    {AF_HUGE, AF_ARIAL, 2.3333f, kFiltered, 0, false},
    {AF_BOLD, AF_ARIAL_BOLD, 1.0625f, kFiltered, 0, false},
    {AF_PLANE, AF_ARIAL, 1.0f, kFiltered, 0, true},
    {AF_PLANE_BOLD, AF_ARIAL_BOLD, 1.0f, kFiltered, 0, true},
    {AF_LABEL, AF_ARIAL, 0.9167f, kFiltered, 10, false},
    {AF_LABEL_LIT, AF_ARIAL, 0.9167f, kFiltered, 20, false},
};

constexpr uint32_t kMenuFadeColour = 0xFFE1EDF9;
constexpr int kLoadingSteps = 25;

// Presents one frame of the application view, without drawing into it.
void PresentEmptyFrame(const sViewport& view)
{
  if (sEng->BeginView(view))
    sEng->EndView();
  sEng->EndFrame();
}

}  // namespace

GameApp::GameApp()
{
  sApp = this;
  sGameApp = this;
}

void GameApp::Init()
{
  actions.Reset();
  pending_ = 0;
  requested_ = current_ = FS_IDLE;
  transition_ = MT_FADING_IN;
  language = -1;

  for (const char* archive : kArchives)
    OpenPackFile(archive);

  bool noSound = sSys->HasShellParameter("s");
  bool windowed = sSys->HasShellParameter("f");
  sSys->GetShellParameterInt("d", 0, 4000);  // read, not used further
  sSetRandomSeed(platform::NowMs());
  if (sSys->HasShellParameter("p"))
    FindProjectDir("Kandrell2006");

  LoadTextTables();
  SetLanguage(sSys->DefaultToGerman() ? 0 : 1);

  ReadScreenSize();
  const ScreenSize& size = kScreenSizes[screenSize_];
  sDPrintF("Setting %d x %d\n", size.width, size.height);
  int flags = WF_DIRECT3D | WF_BIGDEPTH | WF_STAYACTIVE | (windowed ? 0 : WF_FULLSCREEN) | (noSound ? 0 : WF_SOUND);
  CreateMainWindow("Kandrell2006", size.width, size.height, 0, flags);

  view_.Init();
  sRaceView.Init();
  sRaceView.farPlane = 7000.0f;
  for (int i = 0; i < 4; i++)
    PresentEmptyFrame(view_);

  CreateFonts();
  // The host's mixer volumes are never changed, so there is nothing to keep
  // and give back.

  timeTable_ = sNEW(sTimeTable);
  timeTable_->Build();
  sTimeTab = timeTable_;
  table_ = sNEW(TableWidget);
  table_->Init(25, 0, fonts_[AF_ARIAL]);

  menu_ = sNEW(Menu, true);
  sMenu = menu_;
  intro_ = sNEW(IntroSequence);
  game_ = sNEW(Game);
  session_ = sNEW(NetGameSession);
  netSetup = sNEW(NetSetup, session_);
  ResetNetNames();

  current_ = FS_IDLE;
  pending_ = 0;
  LoadMainSprites();
  firstMenu_ = 1;
  loading_ = sNEW(LoadingScreen);

  puzzler_ = sNEW(TexturePuzzler);
  puzzler_->ReadRegions();
  debugPanel_ = sNEW(sDebugPanel, "gfx/font/");
  if (!sPerf)
    sPerf = sNEW(sPerformer);
  profilerDisplay = 0;

  if (sBrokerInstance)
    sBrokerInstance->AddClass(sNEW(LandscapeMaterial));

  for (sPolygon*& shape : shapes_) {
    shape = sNEW(sPolygon);
    shape->InitScaled(-240, 220, 0, 400, 400, sprites_->Material(1), 800, 600);
    shape->SetColors(0x99CBDEE5, 0x99C3D8E9, 0x99CBDEE5, 0x99C3D8E9);
  }

  sSys->InitDone();
  pending_ = 1;
  requested_ = FS_INTRO;
  input.Init();
}

void GameApp::Exit()
{
  if (intro_)
    intro_->Free();
  sDelete(intro_);
  sDelete(menu_);  // saves the game data
  sMenu = nullptr;
  if (timeTable_) {
    sDelete(timeTable_);
    sDPrintF("... deleting timetable successful\n");
  }
  sTimeTab = nullptr;
  sDelete(game_);
  SetNetClient(nullptr);
  SetNetHost(nullptr);
  netCurrentRace = nullptr;
  sRelease(netSetup);
  sRelease(session_);
  sRelease(sprites_);
  for (sPolygon*& shape : shapes_)
    sDelete(shape);
  for (mFont*& font : fonts_)
    sRelease(font);
  sRelease(printQueue_);
  sPrintQ = nullptr;
  sDelete(puzzler_);
  sRelease(debugPanel_);
  sDelete(sPerf);
  FreeLanguageTables();
  sDelete(table_);
  sRelease(fontHandler_);
  sDelete(loading_);
}

void GameApp::ReadScreenSize()
{
  // A missing or unreadable "res.sav" means 800x600.
  int index = 0;
  screenSize_ = LoadScreenSizeIndex(index) ? index : 0;
}

void GameApp::ScreenSizeOf(int index, int& width, int& height)
{
  sVERIFY(index >= 0 && index < kScreenSizeCount);
  width = kScreenSizes[index].width;
  height = kScreenSizes[index].height;
}

bool GameApp::ChangeScreenSize(int index)
{
  int width, height;
  ScreenSizeOf(index, width, height);
  screenSize_ = index;
  sSys->ResetWindow(width, height, 0);
  if (SaveScreenSizeIndex(index))
    return true;
  sDPrintF("res.sav could not be written: %d x %d holds for this run only\n", width, height);
  return false;
}

void GameApp::CreateFonts()
{
  fontHandler_ = sNEW(mFontHandler);
  for (int i = 0; i < sCountOf(kFontFiles); i++) {
    fonts_[i] = sNEW(mFont, fontHandler_);
    if (fonts_[i]->LoadFont(kFontFiles[i], mFont::kBitmap))
      fonts_[i]->SetBlendMode(kAlpha, 0);
  }
  // A clone of a font that did not load is an empty handle.
  for (const FontInstance& instance : kFontInstances) {
    mFont* font = fonts_[instance.base]->Clone();
    if (!font)
      font = sNEW(mFont, fontHandler_);
    font->SetScale(instance.scale);
    font->SetBlendMode(instance.blendMode, instance.drawOrder);
    if (instance.threeD)
      font->Enable3D(nullptr, nullptr);
    fonts_[instance.font] = font;
  }
  printQueue_ = sNEW(sPrintQueue);
  printQueue_->Allocate(10240, 1024);
  sPrintQ = printQueue_;
}

// The set's four materials draw as sprites, filtered; 1 and 2 repeat
// their textures, the others clamp them.
void GameApp::LoadMainSprites()
{
  sSimpleObject* bank = sBrokerInstance->LoadFile("gfx/mainsprite_pch.fin");
  sVERIFY(bank && bank->GetClass() == sClassCode::SpriteHandler);
  sprites_ = static_cast<sSpriteHandler*>(bank);
  for (int i = 0; i < kMainSpriteMaterials; i++) {
    sMaterial* material = sprites_->Material(i);
    sVERIFY(material);
    material->shadingMode = 3;
    material->flags = 0x31;
    material->texParam[0] = i == 1 || i == 2 ? 0x100 : 0x300;
    material->BuildGSMtrl(true);
    material->ReleaseDeviceState();
  }
}

void GameApp::RequestFlowState(int state)
{
  pending_ = 1;
  requested_ = state;
}

bool GameApp::PictureLanguageEnglish() const
{
  int chosen = menu_ && menu_->language >= 0 ? menu_->language : language;
  if (chosen == -1)
    return GetLanguage() != 3;
  return chosen == 1;
}

bool GameApp::ContinueCup()
{
  RaceSetup& race = menu_->race;
  EventSeries* cup = race.cup;
  if (menu_->raceAborted || race.mode != RM_SINGLE || !cup || race.eventIndex >= cup->count - 1 ||
      race.eventIndex + 1 >= sCountOf(cup->events))
    return false;
  race.eventIndex++;
  const RaceEvent& event = cup->events[race.eventIndex];
  if (event.venue < 0 || event.discipline < 0)
    return false;
  race.venue = event.venue;
  race.discipline = event.discipline;
  race.starters = kStarters;
  race.conditions.Randomize();
  if (event.league >= 0 && event.league < 3)
    sLeagues.SelectLeague(event.league);
  menu_->StartCupDrivers(event.league);
  cup->ComputeStandings(0);
  requested_ = FS_RACE;
  BeginLoading(kLoadingSteps, PictureFor(firstMenu_ ? kIntroPicture : kControlsPicture, PictureLanguageEnglish()));
  game_->Init();
  EndLoading();
  return true;
}

void GameApp::EnterMenu()
{
  sDPrintF("...switching to menu...\n");
  sEng->ClearBackground();
  if (memoryFlush_)
    sDPrintF(">>>> calling memflush with sTRUE\n");
  sSys->MemFlush(memoryFlush_, 0);
  memoryFlush_ = 1;
  if (!ContinueCup()) {
    // A career race left by its pause box is booked without results.
    menu_->raceWithoutResults = menu_->raceAborted && menu_->race.mode == RM_CAREER;
    menu_->raceAborted = 0;
    BeginLoading(kLoadingSteps, PictureFor(kIntroPicture, PictureLanguageEnglish()));
    menu_->Enter();
    EndLoading();
  }
  firstMenu_ = 0;
}

void GameApp::ChangeFlowState()
{
  bool english = PictureLanguageEnglish();
  switch (current_) {
  case FS_RACE: game_->Exit(); break;
  case FS_MENU: menu_->Exit(); break;
  case FS_INTRO:
  case FS_OUTRO: intro_->Free(); break;
  default: break;
  }
  sDPrintF("changestate sound reset\n");
  sSound->Reset();
  sDPrintF("changestate sound reset done\n");
  switch (requested_) {
  case FS_RACE:
    sEng->ClearBackground();
    sSys->MemFlush(1, kMenuFadeColour);
    BeginLoading(kLoadingSteps, PictureFor(kControlsPicture, english));
    game_->Init();
    EndLoading();
    break;
  case FS_MENU: EnterMenu(); break;
  case FS_IDLE: break;
  case FS_QUIT: sSys->Quit(); break;
  case FS_INTRO:
  case FS_OUTRO:
    sEng->ClearBackground();
    sSys->MemFlush(1, 0);
    intro_->Load(requested_ == FS_OUTRO, english);
    if (requested_ == FS_INTRO)
      memoryFlush_ = 0;
    break;
  default: sFatal("sorry, unknown flowstate!");
  }
  current_ = requested_;
}

void GameApp::BeginLoading(int steps, const char* picture)
{
  keyBlock_ = 1;
  loadingPicture_ = picture;
  sViewport keep = view_;
  keep.clearFlags = 0;
  for (int i = 0; i < 2; i++)
    PresentEmptyFrame(keep);
  int size = 0;
  void* pixels = LoadPackFile(picture, &size);
  if (pixels && (size == 0xA0000 || size == 1920000 || size == 0x500000))
    sEng->SetBackgroundPixels(pixels, size);
  else
    sDPrintF("loading picture %s cannot be shown\n", picture);
  if (pixels)
    sFreeMem(pixels);
  loadingTotal_ = steps;
  loadingDone_ = 0;
  lastLoadingDraw_ = platform::NowMs() - 1000;
  for (int i = 0; i < 4; i++)
    DrawLoading();
}

void GameApp::LoadingProgress(int steps)
{
  loadingDone_ = loadingDone_ + steps < loadingTotal_ ? loadingDone_ + steps : loadingTotal_;
  if (platform::NowMs() - lastLoadingDraw_ > kLoadingRedrawMs)
    DrawLoading();
}

void GameApp::EndLoading()
{
  loadingDone_ = loadingTotal_;
  for (int i = 0; i < 4; i++)
    DrawLoading();
  keyBlock_ = 0;
}

// Before a race: the lines of its venue and course, its best record and
// the record's holder.
const CourseLines* GameApp::RaceCourseLines(CourseLines& lines) const
{
  if (requested_ != FS_RACE || !menu_)
    return nullptr;
  const RaceSetup& race = menu_->race;
  if (race.venue < 0 || race.venue >= kVenues || race.discipline < 0 || race.discipline >= kDisciplines)
    return nullptr;
  const TrackRecord& best = menu_->data.records[race.mode == RM_TRAINING ? 0 : 1].places[race.venue][race.discipline][0];
  const Course* course = game_ && game_->course && game_->venue == race.venue ? game_->course : nullptr;
  MakeCourseLines(race.venue, course, best.time, menu_->FindDriver(best.driverId), lines);
  return &lines;
}

void GameApp::DrawLoading()
{
  // The background picture is the frame's first job; over it the loading
  // screen's bar and lines.
  if (sEng->BeginView(view_)) {
    sEng->DrawBackground();
    if (loading_ && fontHandler_) {
      CourseLines lines;
      fontHandler_->Begin();
      loading_->Draw(loadingDone_, loadingTotal_, fonts_[AF_MEDIUM], RaceCourseLines(lines));
      fontHandler_->End();
    }
    sEng->EndView();
  }
  sEng->EndFrame();
  if (printQueue_)
    printQueue_->Swap();
  sSys->Invalidate();
  lastLoadingDraw_ = platform::NowMs();
  loadingDraws_++;
}

void GameApp::PollInput()
{
  if (keyBlock_)
    return;
  input.Poll();
  if (mouseCursor && input.IsLastDevice(GameInput::MouseDevice))
    sprites_->DrawSprite(0, float(input.mouseX), float(input.mouseY), -1, -1);
}

void GameApp::PaintState()
{
  switch (current_) {
  case FS_RACE: game_->Paint(); break;
  case FS_MENU: {
    // Pass 0 in the application view (zoom 14), pass 1 and the menu in a
    // copy that keeps what is drawn (zoom 2).
    menu_->DrawBackground(0);
    sEng->EndView();
    sViewport menuView = view_;
    menuView.clearFlags = 0;
    menuView.zoomX = menuView.zoomY = 2.0f;
    // Far enough for the menu's backdrops behind its mountain.
    menuView.farPlane = menu_->backdropView.farPlane;
    sEng->BeginView(menuView);
    menu_->DrawBackground(1);
    // The menu's 2D in a view of its own: it draws over the backdrops
    // whatever the draw priorities of its fonts and sprites.
    sEng->EndView();
    sEng->BeginView(menuView);
    if (menu_->paintEnabled)
      menu_->Paint();
    // The fade-out's overlay grows from clear at its start to opaque at
    // its end: DrawFade's fading-in form counts 1 - t/450 down as the
    // fade-out's time t rises.
    if (transition_ == MT_FADING_OUT && menu_->gui)
      menu_->gui->DrawFade(kMenuFadeColour, true);
    break;
  }
  case FS_IDLE:
  case FS_QUIT: break;
  case FS_INTRO:
  case FS_OUTRO: intro_->Frame(); break;
  default: sFatal("Unknown Flowstate!!!");
  }
}

// The server's panel at the top left, the client's below it, in the
// debug font.
void GameApp::PaintNetMonitor()
{
  constexpr float kLeft = 10, kServerTop = 10, kClientTop = 80;
  mFont* font = fonts_[AF_HECUBUS];
  if (!font)
    return;
  if (netHost)
    sNetMonitor::PaintServer(*netHost, *font, kLeft, kServerTop);
  if (netClient)
    sNetMonitor::PaintClient(*netClient, *font, kLeft, kClientTop);
}

sViewport GameApp::PaintRacePrePass(sTexture*& target)
{
  // The passes before the race view: the race effect's, the landscape's
  // tile choice and lightmaps, the effects' view; the race view is the
  // camera's, drawn into the compositor's scene texture when the race has
  // one.
  if (game_->effect)
    game_->effect->PrePaint();
  if (game_->dressing)
    game_->dressing->PaintLandscape(&sRaceView);
  if (game_->fx) {
    game_->fx->SetView(sRaceView);
    game_->fx->PrePaint();
  }
  sViewport race = sRaceView;
  target = nullptr;
  if (game_->compositor) {
    game_->compositor->BeginFrame(nullptr);
    race.zoomY = race.zoomX * 1.3333334f;
    target = game_->compositor->GetSceneTexture();
  }
  return race;
}

void GameApp::OnPaint()
{
  sEng->SetMaxAnisotropy(4);
  sEng->SetShaderFlags(7);
  int before = current_;
  if (current_ != requested_) {
    if (current_ == FS_MENU && requested_ == FS_RACE) {
      // Leaving the menu for a race waits for the menu's fade-out, which
      // runs without a screen swap.
      if (transition_ == MT_STEADY) {
        transition_ = MT_FADING_OUT;
        menu_->StartLeaving();
      } else if (transition_ == MT_FADING_OUT && !menu_->fadingOut) {
        ChangeFlowState();
        menu_->fadingIn = menu_->leaving = 0;
        transition_ = MT_STEADY;
      }
    } else {
      ChangeFlowState();
      if (current_ == FS_MENU && (transition_ == MT_STEADY || transition_ == MT_FADING_OUT)) {
        menu_->ReturnToTarget();
        transition_ = MT_FADING_IN;
      }
    }
  }
  // Keys that came while the change was pending belong to no state: the
  // new one starts without their actions.
  if (current_ != before)
    actions.ClearFlags();
  pending_ = 0;
  PollInput();
  fontHandler_->Begin();
  sViewport first = view_;
  sTexture* target = nullptr;
  if (current_ == FS_MENU) {
    first.zoomX = first.zoomY = 14.0f;
    // Both background passes share the menu's far plane, so that their
    // depths compare: the mountain stands before the backdrops.
    first.farPlane = menu_->backdropView.farPlane;
  }
  if (current_ == FS_RACE && game_->IsInitialised())
    first = PaintRacePrePass(target);
  if (sEng->BeginView(first, target)) {
    PaintState();
    if (transition_ == MT_FADING_IN && !menu_->fadingIn) {
      transition_ = MT_STEADY;
      menu_->leaving = 0;
    }
    if (netMonitorDisplay)
      PaintNetMonitor();
    if (current_ == FS_RACE) {
      sEng->EndView();
      game_->TweakPostFx();
      if (game_->compositor)
        game_->compositor->EndFrame();
      sViewport plain;
      plain.Init();
      plain.clearFlags = 0;
      sEng->BeginView(plain);
      game_->Paint2D();
    }
    if (paintOver)
      paintOver();
    sprites_->Flush(true);
    fontHandler_->End();
    printQueue_->Swap();
    if (profilerDisplay) {
      debugPanel_->PaintUsageBars();
      debugPanel_->PaintProfiler(*sPerf);
    }
    sEng->EndView();
    sEng->EndFrame();
    if (screenshotRequest_)
      SaveScreenshot();
  }
  sSys->Invalidate();
  actions.ClearFlags();
}

void GameApp::OnKey(uint32_t key)
{
  if (keyBlock_)
    return;
  if (key == kScreenshotKey)
    screenshotRequest_ = 1;
  input.KeyEvent(key);
  if (pending_)
    return;
  switch (current_) {
  case FS_RACE: game_->Key(key); break;
  case FS_MENU: menu_->HandleInput(key); break;
  case FS_IDLE:
  case FS_QUIT: break;
  case FS_INTRO:
  case FS_OUTRO: intro_->Key(key); break;
  default: sFatal("Unknown Flowstate!!!");
  }
}

void GameApp::SaveScreenshot()
{
  screenshotRequest_ = 0;
  int number = sFreeScreenshotNumber(screenshotCounter_);
  char path[1024];
  if (number < 0 || !sSaveScreenshot(number) || !sScreenshotPath(number, path, sizeof path)) {
    sDPrintF("screenshot: the data folder's screenshots folder cannot be written\n");
    return;
  }
  screenshotCounter_ = number + 1;
  sDPrintF("screenshot: %s\n", path);
}

void GameApp::OnTick(uint32_t time, int step)
{
  if (pending_)
    return;
  input.Tick(step);
  switch (current_) {
  case FS_RACE: game_->Calc(time, step); break;
  case FS_MENU: menu_->Tick(time, step); break;
  case FS_IDLE:
  case FS_QUIT: break;
  case FS_INTRO:
  case FS_OUTRO: break;  // the intro's tick does nothing
  default: sFatal("Unknown Flowstate!!!");
  }
}

void GameApp::OnFrame(uint32_t)
{
  if (netHost)
    netHost->Update();
  if (netClient) {
    netClient->Update();
    // A game its host has ended takes a race back to the menu.
    NetGameSession* session = ClientSession();
    if (current_ == FS_RACE && session && session->Record().Word(NetSessionRecord::State) == NetSessionRecord::Ended)
      RequestFlowState(FS_MENU);
  }
}

NetGameSession* GameApp::ClientSession() const
{
  return netClient ? static_cast<NetGameSession*>(netClient->GetData()) : nullptr;
}

void GameApp::ResetNetNames()
{
  CopyName(netFirstName, sCountOf(netFirstName), GetText(778));
  CopyName(netLastName, sCountOf(netLastName), GetText(779));
  CopyName(netRaceTitle, sCountOf(netRaceTitle), GetText(780));
}

void GameApp::SetNetClient(NetGameClient* client)
{
  if (netClient != client)
    sRelease(netClient);
  netClient = client;
}

void GameApp::SetNetHost(NetGameHost* host)
{
  if (netHost != host)
    sRelease(netHost);
  netHost = host;
}

void GameApp::OnDeviceRestored()
{
  if (game_ && game_->dressing)
    game_->dressing->OnDeviceRestored();
}
