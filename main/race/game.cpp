/*
 * Runs one race from loading to teardown and ties its parts together: physics, camera, cockpit,
 * effects and course dressing. The constructor only creates the parts; Init loads the banks and
 * the level, builds the start list and then initialises the parts in an order that follows their
 * needs. After that Calc advances the race by a tick, Paint and Paint2D draw it, and Key passes
 * input on. The initialised flag guards these entry points, and Exit takes down what Init built.
 * Phase changes are requested through requestedPhase and applied at the start of a tick.
 */
#include "main/race/game.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/draw/animation_script.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/draw/render_target_compositor.hpp"
#include "base/draw/static_painter.hpp"
#include "base/fx/fx_man.hpp"
#include "base/fx/fx_placed_effects.hpp"
#include "base/fx/fx_audience_effect.hpp"
#include "base/fx/fx_burst_effect.hpp"
#include "base/fx/fx_display_board_effect.hpp"
#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/core/rounding.hpp"
#include "base/core/types.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/application.hpp"
#include "base/sys/sound_engine.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/game_app.hpp"
#include "main/app/net_game_session.hpp"
#include "main/app/race_setup.hpp"
#include "main/app/texture_puzzler.hpp"
#include "main/menu/menu.hpp"
#include "main/race/game_effect.hpp"
#include "main/race/landscape.hpp"
#include "main/race/level_data.hpp"
#include "main/race/physics_setup.hpp"
#include "main/show/cockpit.hpp"
#include "main/show/course_dressing.hpp"
#include "main/show/course_landscape.hpp"
#include "main/show/race_effect.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Game options of the race: the skier option, the default answer of the
// training-run question, the pad vibration.
constexpr int kSkierOptionFlag = 0;
constexpr int kDefaultAnswerFlag = 1;
// The developer key that toggles the skier option.
constexpr uint32_t kSkierOptionKey = 0x10001;

// The banks the race loads, and the keys of the extra game objects' parts.
constexpr const char* kBorderSprites = "gfx/game/zorva_sprite_pch.fin";
constexpr const char* kAnimatedObjects = "gfx/game/gameobjectsanim_pch.fin";
constexpr const char* kGameObjects = "gfx/game/gameobjects_pch.fin";
constexpr const char* kSkierModel = "gfx/skier/alpine_character_pch.fin";
constexpr const char* kExtraObjects = "gfx/game/gameobjectsvalto_pch.fin";
constexpr const char* kSkierScript = "gfx/skier/animations.txt";
constexpr uint32_t kExtraPartKeys[4] = {4337, 4338, 4341, 4346};
// The level mesh's start object, under one of two keys.
constexpr uint32_t kStartObjectKey = 0x3020;
constexpr uint32_t kOtherStartObjectKey = 0x3130;

// The path doubles as the message, so a failed load names its file. The bank's class is not
// checked here; a caller that casts the result has to compare GetClass first.
sSimpleObject* LoadBank(const char* name)
{
  sSimpleObject* bank = sBrokerInstance->LoadFile(name);
  sVERIFYMSG(bank, name);
  return bank;
}

sStaticPainter* LoadStaticBank(const char* name)
{
  sSimpleObject* bank = LoadBank(name);
  sVERIFYMSG(bank->GetClass() == sClassCode::StaticPainter, name);
  return static_cast<sStaticPainter*>(bank);
}

// A plain function that fits the function pointer in RaceView. With it the camera can ask for a
// phase while knowing Game only as a forward declaration.
void RequestPhaseOf(Game* game, int32_t phase)
{
  game->RequestPhase(phase);
}
constexpr uint32_t kEscape = 27;

// The parts are tagged "game" with fixed line numbers, one per part (1303
// to 1308), rather than with this file's lines: the leak report ("game(1305)
// : N bytes") then names a leaked part by a number that no edit of this file
// moves.
template <class T>
T* NewPart(int line)
{
  // The memory comes from sAllocMem so that the tag and number can be given, and the part is then
  // constructed in place. The null check has to stand before that, since constructing into a null
  // block is undefined.
  void* block = sAllocMem(sizeof(T), "game", line);
  if (!block)
    sFatal("game: out of memory\n");
  return new (block) T();
}

}  // namespace

Game::Game()
{
  physics = NewPart<SkierPhysics>(1303);
  camera = NewPart<Camera>(1304);
  cockpit = NewPart<Cockpit>(1305);
  effect = NewPart<Effect>(1306);
  gameEffect = NewPart<GameEffect>(1307);
  dressing = NewPart<CourseDressing>(1308);
}

Game::~Game()
{
  // Exit calls into the parts, so it must run before they are deleted.
  if (initialised)
    Exit();
  sDelete(physics);
  sDelete(camera);
  sDelete(cockpit);
  sDelete(effect);
  sDelete(gameEffect);
  sDelete(dressing);
}

bool Game::IsHuman() const
{
  return driver && driver->human;
}

// Without a landscape the ground counts as flat at height 0.
float Game::GridHeight(int x, int z) const
{
  return landscape ? landscape->GridHeight(x, z) : 0.0f;
}

void Game::Loading(int steps)
{
  if (app)
    app->LoadingProgress(steps);
}

// Needs driver, starterCount and starterIndex to be current. The number counts down along the
// start list: with 10 starters the first gets 9 and the last 0. For a computer starter nothing is
// changed.
void Game::DressSkier()
{
  if (!puzzler || !IsHuman())
    return;
  puzzler->ApplyProfile(*driver, discipline);
  puzzler->SetVenueDesign(venue, false);
  puzzler->SetNumber(starterCount - starterIndex - 1, venue);
}

void Game::RequestMenu()
{
  menuRequested = 1;
  if (app)
    app->RequestFlowState(FS_MENU);
}

void Game::Init()
{
  // The game's application, when it is the one running.
  app = sApp == sGameApp ? sGameApp : nullptr;
  Loading(1);
  sVERIFY(sMenu);
  setup = &sMenu->race;
  venue = setup->venue;
  discipline = setup->discipline;
  // Both values index fixed tables later, such as the records by venue and discipline and the
  // level's courses, so they are checked before the first use.
  sVERIFY(venue >= 0 && venue <= 17);
  sVERIFY(discipline >= 0 && discipline <= 3);
  // The menus offer only existing courses; a venue without one of the
  // discipline has no level and stops here, before anything is loaded.
  levelNumber = RaceLevelNumber(venue, discipline);
  const char* name = RaceLevelName(levelNumber);
  if (!name) {
    std::snprintf(levelName, sizeof levelName, "venue %d, discipline %d", venue, discipline);
    sFatal("level not found: %s\n", levelName);
  }
  std::snprintf(levelName, sizeof levelName, "%s", name);
  input = app ? &app->input : nullptr;
  puzzler = app ? app->Puzzler() : nullptr;
  // The session is set only for a network race under the game's application. Elsewhere it is null,
  // and later code tests the pointer rather than the mode.
  session = app && setup->mode == RM_NETWORK ? app->ClientSession() : nullptr;
  // The host's session asks the running race for its computer starters'
  // runs of each pass.
  NetGameSession::SetVoteOutcome([](NetGameSession& hostSession, int vote) {
    // The callback captures nothing and looks up the running game at the time of the call, so it
    // keeps no pointer to this race after the race has ended.
    if (Game* game = sGameApp ? sGameApp->GetGame() : nullptr)
      game->FillComputerRuns(hostSession, vote);
  });
  menuRequested = 0;

  sPhysicsSetup.Init(discipline);
  const GameOptions& options = sMenu->data.options;
  sPhysicsSetup.raceWords[0] = options.flags[kSkierOptionFlag];
  sPhysicsSetup.raceWords[1] = setup->value4;
  sPhysicsSetup.inputMode = setup->raceKeys.device;
  // The physics' keys: positive steer is the second race key.
  sPhysicsSetup.keys[0] = setup->raceKeys.keys[1];
  sPhysicsSetup.keys[1] = setup->raceKeys.keys[0];
  // Keys 2 to 6 keep their places; only the first two are swapped. Key 7 does not go to the
  // physics, Game::Key uses it to set confirmLatch.
  for (int i = 2; i < 7; i++)
    sPhysicsSetup.keys[i] = setup->raceKeys.keys[i];
  paused = questionOpen = disqualified = 0;
  skierOption = options.flags[kSkierOptionFlag];
  defaultAnswerOption = options.flags[kDefaultAnswerFlag];
  sMenu->raceAborted = 0;
  Loading(1);

  // The order matters: LoadLevel needs the level name and discipline found above, and
  // InitStartList sets the driver that the physics settings below read.
  LoadBanks();
  LoadLevel();
  InitStartList();
  const VenueLook& look = RaceVenueLook(venue);
  lighting[0] = look.lighting[0];
  lighting[1] = look.lighting[1];
  Loading(1);
  InitFx();
  Loading(1);

  InitSound();
  Loading(1);
  physicsRace = PhysicsRace();
  physicsRace.autopilot = setup->autopilot;
  physicsRace.humanDriver = IsHuman();
  physicsRace.networkRace = setup->mode == RM_NETWORK;
  physicsRace.driver = driver;
  skierScript = sNEW(sAnimationScript);
  skierScript->Load(kSkierScript);
  physics->Init(&physicsRace, level, course, skierScript);
  physics->optionFlag = skierOption;
  Loading(1);
  // The camera reads the race through raceView from its Init on, so the view is filled and bound
  // first.
  UpdateRaceView();
  camera->race = &raceView;
  camera->Init(this, physics, level, course);
  Loading(1);
  cockpit->Init(this, physics);
  Loading(1);
  gameEffect->Init(physics, level, course, &sRaceView);
  Loading(1);
  slalom = discipline == Slalom;
  PlaceStart();
  Loading(1);
  dressing->Init(this, course);
  effect->Init(this, physics);
  Loading(1);
  extraObjects = LoadStaticBank(kExtraObjects);
  for (int i = 0; i < 4; i++) {
    extraParts[i] = extraObjects->TakeParts(kExtraPartKeys[i], 0xFFFFFFFFu);
    sVERIFYMSG(extraParts[i], "game: a part of the extra game objects is missing");
  }
  Loading(1);
  gameEffect->LoadMeshes(gameObjects);
  sVERIFYMSG(animatedObjects->GetClass() == sClassCode::BonePainter, kAnimatedObjects);
  gameEffect->animatedPole = static_cast<sBonePainter*>(animatedObjects);
  gameEffect->animatedPole->lightSelector = kLightSetSelector + 4;
  // Two draws the presentation makes here; the race's random sequence
  // keeps them.
  sRandom(2);
  sRandom(2);
  sDPrintF("initializing animations ...");
  DressSkier();
  Loading(1);
  skierPainter->animationSpeed = 35;
  // The skier in the light at the skier, the animated pole in the poles'.
  skierPainter->lightSelector = kLightSetSelector + 1;
  physics->BakePoses(skierPainter);
  sDPrintF("... done\n");

  sRaceView.clearFlags = 3;
  sRaceView.clearColour = level->viewColour;
  sRaceView.nearPlane = 0.128f;
  sRaceView.farPlane = 7000.0f;
  overlay = 0;
  lastOverlayMs = -1;
  leaguePlacing = setup->mode != RM_NONE && setup->mode != RM_TRAINING;
  placingWord = 0;
  Loading(1);

  sDPrintF("resetting game ...");
  ResetRun();
  sDPrintF("... done\n");
  // Phases run from 0 to 9, so -1 stands for no phase yet and cannot be taken for the intro.
  phase = lastPhase = -1;
  requestedPhase = RP_INTRO;
  SetPhase(RP_INTRO);

  sDPrintF("initializing fx ...");
  if (setup->detail[RaceSetup::kPostFxWord].i == 2) {
    compositor = sNEW(RenderTargetCompositor);
    compositor->CreateSlot(0, RenderTargetCompositor::kScreen);
    compositor->CreateSlot(1, RenderTargetCompositor::kBackBuffer);
    compositor->CreateSlot(2, RenderTargetCompositor::k512x256);
    compositor->CreateSlot(3, RenderTargetCompositor::k512x256);
    // A compositor that reports itself disabled is dropped again. The race goes on without one,
    // and TweakPostFx does its work only when one was kept.
    if (compositor->IsDisabled()) {
      compositor->Release();
      sDelete(compositor);
    }
  }
  sDPrintF("... done\n");
  Loading(1);

  disqualifyEnabled = 1;
  sDPrintF("initializing dipp ...");
  postFx.Init();
  sDPrintF("... done\n");
  Loading(1);
  sDPrintF("initializing sound ...");
  sDPrintF("setting music volume to: %f\n", setup->volume.raceMusic);
  if (sSound && sSound->IsStreamPlaying(0))
    sSound->SetStreamVolume(0, std::clamp(musicVolume, 0, sSTREAM_VOLUME_FULL));
  sDPrintF("... done\n");
  // Set this late because Key, Calc, Paint, Paint2D and Exit return at once while it is 0, so none
  // of them meets a half-built race.
  initialised = 1;
  sDPrintF("Ort %d, Discipline %d, OrtNummer %d\n", venue, discipline, levelNumber);
  bestTimePlace = -1;
}

void Game::LoadBanks()
{
  Loading(1);
  borderSprites = LoadBank(kBorderSprites);
  Loading(1);
  animatedObjects = LoadBank(kAnimatedObjects);
  Loading(1);
  gameObjects = LoadStaticBank(kGameObjects);
  Loading(1);
  skierModel = LoadBank(kSkierModel);
  sVERIFYMSG(skierModel->GetClass() == sClassCode::BonePainter, kSkierModel);
  skierPainter = static_cast<sBonePainter*>(skierModel);
  // The puzzler lets go of its old texture and gets the first texture of the model's first
  // submesh, or null when the model has no submesh or no material there.
  if (puzzler) {
    puzzler->ReleaseTexture();
    const sBoneSubMesh* first = skierPainter->SubMeshCount() ? &skierPainter->SubMesh(0) : nullptr;
    puzzler->Update(first && first->material ? first->material->textures[0] : nullptr);
  }
  skierPainter->SetMaterialFlags(0x400000, 0xFFFFFFFFu);
  Loading(1);
}

// Copies the race's state for the camera. Calc calls it after the physics step and before
// Camera::Calc, so the camera works with this tick's values. Without a session the agreed vote
// reads as 0.
void Game::UpdateRaceView()
{
  raceView.phase = phase;
  raceView.computerStarter = computerStarter != 0;
  raceView.netSession = session != nullptr;
  raceView.agreedVote = session ? session->Record().Word(NetSessionRecord::AgreedVote) : 0;
  raceView.pass = pass;
  // The camera's start-panel flag: the start meter's slide C is in.
  raceView.startPanel = cockpit->slideFlags[Cockpit::kCIn] != 0;
  raceView.skierOption = skierOption != 0;
  raceView.bestPlace = bestTimePlace;
  raceView.requestPhase = RequestPhaseOf;
}

void Game::LoadLevel()
{
  landscape = sNEW(CourseLandscape);
  landscape->Create(2048, 1024, 2.0f);
  level = sNEW(LevelData);
  level->SetDefaults();
  // The level gets its landscape before Load is called, and it keeps this pointer, which is why
  // Exit deletes the level first.
  level->landscape = landscape;
  int quality = std::clamp(int(setup->detail[RaceSetup::kLoadQualityWord].i), 0, 2);
  if (!level->Load(levelName, quality))
    sFatal("level not found: %s\n", levelName);
  Loading(1);

  // This points into the level's own array and ends with the level; Exit clears it after deleting
  // the level.
  course = &level->courses[discipline];
  sVERIFY(course->nodeCount > 0 && course->nodes);
  if (course->nodeCount < SkierPhysics::kMinGates)
    sFatal("PHYSIC: need at least 7 gates!");
  TakeStartObject();
  // The course's best time: the first of its records.
  const TrackRecords& records = sMenu->data.records[setup->mode == RM_TRAINING ? 0 : 1];
  // Converts seconds to milliseconds, cutting off the rest: 92.5 becomes 92500. Anything under one
  // second, such as an empty entry of 0, counts as no best time.
  int best = int(records.places[venue][discipline][0].time * 1000.0f);
  bestTime.Set(best < 1000 ? kNoBestTime : best, 0);
  topSpeed = peak = 0.0f;
  peakFlag = 0;
  for (RunResult& last : splits.last)
    last.Clear();
  ClearSplits();
  Loading(1);
}

// Gives null when the level has no mesh or one of another class, so callers must test the result.
sStaticPainter* Game::LevelMesh() const
{
  if (!level->mesh || level->mesh->GetClass() != sClassCode::StaticPainter)
    return nullptr;
  return static_cast<sStaticPainter*>(level->mesh);
}

void Game::TakeStartObject()
{
  startObject = nullptr;
  sStaticPainter* mesh = LevelMesh();
  if (!mesh)
    return;
  // The second key is tried only when the first finds nothing. Once a start object is found,
  // disciplines 1 and 3 also take parts 0xD001 and the others 0xD002; that result is not kept.
  startObject = mesh->TakeParts(kStartObjectKey, 0xFFFFFFFFu);
  if (!startObject)
    startObject = mesh->TakeParts(kOtherStartObjectKey, 0xFFFFFFFFu);
  if (startObject)
    mesh->TakeParts(discipline == 1 || discipline == 3 ? 0xD001 : 0xD002, 0xFFFFFFFFu);
}

void Game::PaintLevelMesh()
{
  sStaticPainter* mesh = LevelMesh();
  // Without a device (a headless race) nothing is drawn.
  if (!mesh || !sEng || !sEng->HasDevice())
    return;
  sTransformSet view;
  view.Init();
  view.SetFromViewport(sRaceView, nullptr);
  // The start object is painted by itself because it has its own light selector; the mesh follows
  // in the same view.
  if (startObject)
    mesh->PaintParts(&view, startObject, kLightSetSelector + 0xB);
  mesh->Paint(&view, 0);
}

void Game::InitStartList()
{
  starterIndex = 0;
  pass = 0;
  // Disciplines up to SuperG in the enum get two passes, the later ones three.
  passCount = discipline <= SuperG ? 2 : 3;
  starterCount = FillStartList(startList, setup->startOrder, setup->starters);
  if (starterCount == 0) {
    // A race always has a starter: the menu's fallback driver.
    DriverRecord* fallback = sMenu->FindDriver(-1);
    starterCount = FillStartList(startList, &fallback, 1);
  }
  if (session)
    session->SendVote(0);
  driver = startList[0].driver;
  computerStarter = !driver->human;
  // When a computer starts first, humanId is left as it was.
  if (driver->human)
    humanId = driver->id;
  ApplyDifficulty(*driver);
  DressSkier();
  // The limits start crossed over so that the first computer starter replaces both. Talents of 80
  // and 95 give 80 and 95; with human starters alone the minimum stays 250 and the maximum 0.
  minTalent = 250.0f;
  maxTalent = 0.0f;
  for (int i = 0; i < starterCount; i++) {
    const DriverRecord* starter = startList[i].driver;
    if (starter->human)
      continue;
    float talent = float(starter->talents.values[discipline]);
    minTalent = std::min(minTalent, talent);
    maxTalent = std::max(maxTalent, talent);
  }
}

// Builds an upright orientation that faces the first node, with rows side, up and forward. The
// height difference is left out so that the skier stands level, which requires the start and the
// first node to differ in x or z. Up and forward are perpendicular unit vectors, so their cross
// product needs no normalising.
void Game::PlaceStart()
{
  const CourseNode& first = course->nodes[0];
  sFVector forward = {first.position.x - course->start.x, 0.0f, first.position.z - course->start.z};
  forward.Normalize();
  sFVector up = {0.0f, 1.0f, 0.0f};
  sFVector side;
  side.SetCross(up, forward);
  startOrientation.m[0][0] = side.x;
  startOrientation.m[0][1] = side.y;
  startOrientation.m[0][2] = side.z;
  startOrientation.m[1][0] = 0.0f;
  startOrientation.m[1][1] = 1.0f;
  startOrientation.m[1][2] = 0.0f;
  startOrientation.m[2][0] = forward.x;
  startOrientation.m[2][1] = forward.y;
  startOrientation.m[2][2] = forward.z;
  startPosition = course->start;
  // The start's own height is replaced by the terrain's, so the start position lies on the ground.
  startPosition.y = level->HeightAt(startPosition);
}

// Goes from users to resources: the parts leave while the banks and the level still exist, then
// the banks go, then the level and at last the landscape it points to. A second call returns at
// once because initialised is cleared at the end.
void Game::Exit()
{
  if (!initialised)
    return;
  if (app)
    app->actions.Reset();
  // At the application's exit the menu may be gone already.
  if (sMenu)
    sMenu->raceBestTime = float(bestTime.time);
  ExitSound();
  physics->Free();
  camera->Exit();
  cockpit->Exit();
  effect->Exit();
  gameEffect->Exit();
  dressing->Exit();
  ExitFx();
  sRelease(gameObjects);
  sRelease(extraObjects);
  sRelease(animatedObjects);
  sRelease(borderSprites);
  // The puzzler was given a texture of the skier model, so it lets go before the model is
  // released.
  if (puzzler)
    puzzler->ReleaseTexture();
  sRelease(skierModel);
  // This is the same object as skierModel under its real type, so it is cleared and not released a
  // second time.
  skierPainter = nullptr;
  sDelete(skierScript);
  // The parts were taken from the extraObjects bank, so the pointers are only cleared once the
  // bank has been released.
  for (sStaticPart*& part : extraParts)
    part = nullptr;
  if (compositor) {
    compositor->Release();
    sDelete(compositor);
  }
  if (level)
    level->Release();
  sDelete(level);
  course = nullptr;
  sDelete(landscape);
  initialised = 0;
}

void Game::Key(uint32_t key)
{
  if (app && app->SwitchPending())
    return;
  if (!initialised)
    return;
  // There is no return here, so Escape is also passed on to the parts below.
  if (key == kEscape) {
    cockpit->pauseBox->Open();
    paused = 1;
  }
  if (key == kSkierOptionKey && !cockpit->pauseBox->open && !cockpit->question->open) {
    skierOption = !skierOption;
    physics->optionFlag = skierOption;
  }
  physics->Key(key);
  camera->Key(key);
  cockpit->Key(key);
  effect->Key(key);
  dressing->Key(key);
  fx->Key(key);
  if (setup && key == uint32_t(setup->raceKeys.keys[7]))
    confirmLatch = 1;
  if (setup)
    sPhysicsSetup.inputMode = setup->raceKeys.device;
}

// Does nothing while paused, so the race's clocks stand still too. A requested phase is applied
// first, and a request made later in the tick waits for the next one. The physics moves before the
// camera, so the camera follows the skier's new position.
void Game::Calc(uint32_t elapsed, int tick)
{
  if (!initialised || paused)
    return;
  msSinceBestTime += tick;
  SetPhase(requestedPhase);
  if (phase != RP_INTRO) {
    // The crowd looks along the view, swaying.
    float sway = 0.3f * (2.0f + std::sin(float(msInPhase) * 0.0005f));
    sFVector look = {sRaceView.rotation.m[0][0], sRaceView.rotation.m[0][1], sRaceView.rotation.m[0][2] - sway};
    look.Normalize();
    audience->lookVector[0] = look.x;
    audience->lookVector[1] = look.y;
    audience->lookVector[2] = look.z;
    audience->lookVector[3] = 0.0f;
  }

  // The pad's held buttons of the active bindings, and its stick.
  uint32_t bits = 0;
  float analog = 0.0f;
  if (input && input->bindings) {
    const KeyBindings& keys = *input->bindings;
    // The entries are binding numbers counted from 1, in the order of the result bits: bit 0 reads
    // pad[3] and bit 4 reads pad[11]. A binding outside the pad's button range is skipped.
    const int words[5] = {4, 3, 2, 5, 12};
    for (int bit = 0; bit < 5; bit++) {
      int button = keys.pad[words[bit] - 1];
      if (button >= 0 && button < GameInput::kPadButtons && input->pad[button].held)
        bits |= 1u << bit;
    }
    analog = input->PadAxisX();
  }
  physicsRace.humanDriver = IsHuman();
  physicsRace.driver = driver;
  physicsRace.place = bestTimePlace;
  const FxWindState& wind = fx->Wind();
  physicsRace.wind = {wind.wind[0], wind.wind[1], wind.wind[2]};
  physics->Step(int(elapsed), tick, bits, analog);
  UpdateRaceView();
  camera->Calc(int(elapsed), tick);
  cockpit->Calc(int(elapsed), tick);
  effect->Calc(int(elapsed), tick);
  gameEffect->Calc(int(elapsed), tick);
  fx->PreCalc();
  fx->Calc(tick);

  HandleEvents(tick);

  if (phase == RP_START || phase == RP_RUNNING || phase == RP_REPLAY) {
    // The target moves 5 percent of the way per tick toward 14 times the crowd distance. The
    // followed distance grows by at most 3 per tick but drops to the target at once: with a target
    // of 100, 50 becomes 53, while 98 becomes 100 and sets crowdFrequency.
    crowdTarget = 0.05f * 14.0f * audience->CrowdDistance() + 0.95f * crowdTarget;
    crowdDistance += 3.0f;
    crowdFrequency = crowdTarget < crowdDistance;
    if (crowdFrequency)
      crowdDistance = crowdTarget;
    crowdMs += tick;
  }

  // While commentary speaks, ducking climbs toward about 26570, where the 2000 added equals the 7
  // percent lost. After that it fades out by itself.
  if (effect->commentarySpeaking)
    ducking += 2000.0f;
  ducking *= 0.93f;
  float share = std::clamp((65536.0f - ducking) * setup->volume.raceCommentary, 0.0f, 65535.0f) / 65536.0f;
  // Maps the share to an attenuation on an exponential curve: a share near 1 gives about -90, a
  // share of 0 gives -8103. At full commentary volume and full ducking the share is about 0.59 and
  // the result about -558, so sample 47 gets quieter under speech.
  commentsAttenuation = -sRoundToInt(std::exp((1.0f - share * 0.5f) * 9.0f));
  if (sSound && sSound->CountPlaying(47) && !soundOff[1])
    sSound->SetSampleVolume(47, commentsAttenuation);
  postFx.Update(float(gameEffect->LightAtSkier()), float(gameEffect->LightOfGate(physics->nextGate)),
                float(gameEffect->LightOfGate(physics->nextGate + 1)));

  if (disqualified)
    msSinceDisqualified += tick;
  // The last step may go below zero, 10 less a tick of 16 leaves -6, so readers should test for
  // greater than 0.
  if (splitDisplayMs > 0)
    splitDisplayMs -= tick;
  msInPhase += tick;
  sPhysicsSetup.inputMode = setup->raceKeys.device;
}

// Unlike Calc this does not test paused, so a paused race is still drawn. Phases, lights and the
// skier's pose are updated before the drawing that uses them, and the effects get the view before
// they paint.
void Game::Paint()
{
  if (!initialised)
    return;
  UpdatePhases();
  // The burst effect is off in the second half of a run: with 40 gates it stays on up to next gate
  // 20 and is off from 21.
  burst->enabled = !(phase == RP_RUNNING && physics->nextGate > physics->gateCount / 2);
  SetLights();
  physics->UpdatePose(&sRaceView);
  PaintLevelMesh();
  camera->Paint();
  effect->Paint();
  gameEffect->Paint(&sRaceView);
  fx->SetView(sRaceView);
  fx->Paint();
  UpdateRaceSounds();
  dressing->Paint(&sRaceView);
  sPhysicsSetup.inputMode = setup->raceKeys.device;
}

void Game::TweakPostFx()
{
  if (!initialised || !compositor)
    return;
  // The game input has no wheel: a tweaked group keeps its value.
  postFx.Tweak(0);
  postFx.Compose(*compositor);
}

void Game::Paint2D()
{
  if (!initialised)
    return;
  cockpit->Paint();
  fx->Paint2D();
  if (sound)
    sound->Update();
  // Starts sample 47 again whenever it is no longer playing, at the attenuation Calc worked out
  // last. Calc adjusts the volume while it plays.
  if (sSound && !sSound->CountPlaying(47) && !soundOff[1])
    sSound->PlaySample(47, 0, commentsAttenuation, 0);
  if (overlay)
    DebugOverlay();
  frameCounter++;
}
