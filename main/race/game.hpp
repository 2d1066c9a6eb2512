#pragma once
// Game: the race object, built once by the application and reused for
// every race. Init loads the race the menu's race setup describes (level,
// course, start list, sounds) and initialises the race parts; every 10 ms
// tick Calc steps the skier physics and the parts and turns the physics'
// events into race logic; every frame Paint (which also moves the phases
// on by time and confirm) and Paint2D; Key takes key events; Exit frees
// what Init loaded.
//
// The race parts share no base class: Game calls each one's operations by
// name in fixed orders. The phase machine, passes, start list and results
// live in race_phases.cpp, the race sounds in race_sounds.cpp.

#include "base/core/matrix.hpp"
#include "base/core/vector.hpp"
#include "base/gfx/light.hpp"
#include "main/app/sound_wrapper.hpp"
#include "main/race/race_levels.hpp"
#include "main/race/race_post_fx.hpp"
#include "main/race/race_splits.hpp"
#include "main/race/race_start_list.hpp"
#include "main/race/camera.hpp"
#include "main/race/run_result.hpp"
#include "main/race/skier_physics.hpp"

#include <cstdint>

class Cockpit;
class FxAudienceEffect;
class FxBurstEffect;
class FxDisplayBoardEffect;
class FxFlagEffect;
class FxMan;
struct FxPoint;
class FxPathAnimEffect;
class FxSunGlareEffect;
class FxTreesEffect;
class CourseDressing;
class Effect;
class GameEffect;
class GameApp;
class GameInput;
class Landscape;
class LevelData;
class NetGameSession;
class RenderTargetCompositor;
class sAnimationScript;
class sBonePainter;
class sSimpleObject;
class TexturePuzzler;
class sStaticPainter;
struct sStaticPart;
struct Course;
struct DriverRecord;
struct RaceEvent;
struct RaceSetup;
struct RunTimes;

enum RacePhase : int32_t {
  RP_INTRO = 0,
  RP_READY = 1,
  RP_START = 2,
  RP_COUNTDOWN = 3,
  RP_RUNNING = 4,
  RP_FINISH = 5,
  RP_REPLAY = 6,
  RP_PASS_RESULTS = 8,
  RP_FINAL_RESULTS = 9,
};

class Game {
public:
  // The level mesh as the static painter it is; null for another object.
  sStaticPainter* LevelMesh() const;
  // The penalty of a missed gate, ms.
  static constexpr int kMissPenalty = 2000;
  // A course's best time when the records hold none, ms.
  static constexpr int kNoBestTime = 6000000;

  // Builds the six race parts; no race is loaded.
  Game();
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Loads the race of the menu's race setup, reporting loading steps; ends
  // in the Intro phase with the first starter placed.
  void Init();
  // Frees what Init loaded; hands the best time back to the menu.
  void Exit();
  void Key(uint32_t key);
  // One logic tick of `tick` ms.
  void Calc(uint32_t elapsed, int tick);
  // One frame: the phase transitions by time and confirm, the parts'
  // frame work, the race sounds.
  void Paint();
  void Paint2D();
  // The debug lines of the race and the physics (with the overlay flag).
  void DebugOverlay();
  // The post-processing passes between Paint and Paint2D; nothing without
  // a compositor.
  void TweakPostFx();

  // Race logic (race_phases.cpp).
  void SetPhase(int phase);
  void RequestPhase(int phase) { requestedPhase = phase; }
  void ResetRun();
  void NextStarter();
  void ApplyDifficulty(const DriverRecord& driver);
  void ClearSplits();
  void RecordSplit(int32_t time, int32_t misses);
  void FinishRun();
  // The transitions of the phase table; Paint runs them every frame.
  void UpdatePhases();
  // The event the pass results show: in a career race the league's event
  // of this calendar position (with the league's index), else the cup's.
  RaceEvent* ShownRaceEvent(int* leagueIndex) const;

  // The race landscape's height at a grid vertex.
  float GridHeight(int x, int z) const;

  bool IsInitialised() const { return initialised != 0; }
  bool IsHuman() const;
  int StarterCount() const { return starterCount; }
  const StartListEntry& Starter(int index) const { return startList[index]; }
  DriverRecord* CurrentDriver() const { return driver; }

  // The race parts, owned.
  SkierPhysics* physics = nullptr;
  Camera* camera = nullptr;
  Cockpit* cockpit = nullptr;
  Effect* effect = nullptr;
  GameEffect* gameEffect = nullptr;
  CourseDressing* dressing = nullptr;
  // What the physics and the camera read of the race.
  PhysicsRace physicsRace;
  RaceView raceView;

  // The input the confirm and pause tests read: the application's, or a
  // test's own; none reads only the confirm key.
  GameInput* input = nullptr;
  // The session of a network race; null otherwise.
  NetGameSession* session = nullptr;
  // The vote outcome on the host: the runs of the race's computer starters
  // in pass `pass` into the host session's computer-run records.
  void FillComputerRuns(NetGameSession& hostSession, int pass) const;
  // The application while it is the game's; null in a race of its own.
  GameApp* app = nullptr;
  // Set when the race asked the application for the menu.
  uint8_t menuRequested = 0;

  // Phases and clocks.
  int32_t phase = RP_INTRO;
  int32_t lastPhase = -1;
  int32_t requestedPhase = RP_INTRO;
  int32_t msInPhase = 0;
  int32_t msSinceNewGate = 0;
  int32_t highestGate = 0;
  int32_t frameCounter = 0;
  uint8_t initialised = 0;
  uint8_t paused = 0;
  uint8_t questionOpen = 0;
  uint8_t computerStarter = 0;
  uint8_t confirmLatch = 0;
  uint8_t skierOption = 0;
  uint8_t defaultAnswerOption = 0;  // the training-run option of the menu
  // The start signal's index (the HUD sets -1 at the start) and the
  // key-pressed flag the start panel clears.
  int32_t startSignal = -1;
  uint8_t keyPressed = 0;
  uint8_t leaguePlacing = 0;
  int32_t placingWord = 0;

  // Starters, passes and results.
  RaceSetup* setup = nullptr;
  int32_t venue = 0;
  int32_t discipline = 0;
  int32_t levelNumber = -1;
  char levelName[kLevelNameSize] = {};
  int32_t starterIndex = 0;
  int32_t pass = 0;
  int32_t passCount = 3;
  int32_t starterCount = 0;
  StartListEntry startList[kStartListSize] = {};
  DriverRecord* driver = nullptr;
  int32_t humanId = -1;
  RunResult splitResult = {};
  float minTalent = 250.0f;
  float maxTalent = 0.0f;
  int32_t penalty = kMissPenalty;
  int32_t allowedMisses = 6;
  uint8_t disqualified = 0;
  uint8_t disqualifyEnabled = 0;
  int32_t msSinceDisqualified = 0;
  uint8_t slalom = 0;
  uint8_t splitsCleared = 0;
  uint8_t lighting[2] = {};
  uint8_t gateMissed = 0;
  uint8_t gatePassed = 0;
  float gateDistance = 0.0f;
  int32_t wideRun = 0, tightRun = 0, wideTotal = 0, tightTotal = 0;
  sMatrix33 startOrientation = {};
  sFVector startPosition = {};
  float topSpeed = 0.0f;  // km/h
  float peak = 0.0f;
  uint8_t peakFlag = 0;
  RunResult bestTime = {};
  int32_t bestTimePlace = -1;
  int32_t msSinceBestTime = 0;
  SplitTables splits = {};
  int32_t missedGates = 0;
  int32_t splitDisplayMs = -1;
  int32_t checkpoint = 0;
  int32_t splitRank = -1;

  // The banks (counted references): the border sprites, the animated game
  // objects, the game objects, the skier model, the extra game objects and
  // the four parts taken out of those.
  sSimpleObject* borderSprites = nullptr;
  sSimpleObject* animatedObjects = nullptr;
  sStaticPainter* gameObjects = nullptr;
  sSimpleObject* skierModel = nullptr;
  sBonePainter* skierPainter = nullptr;  // the skier model as the painter it is
  sAnimationScript* skierScript = nullptr;  // "gfx/skier/animations.txt", owned
  // The application's texture puzzler, which paints the skier's texture.
  TexturePuzzler* puzzler = nullptr;
  sStaticPainter* extraObjects = nullptr;
  sStaticPart* extraParts[4] = {};
  // The level mesh's start object, taken out of the mesh and painted first
  // (null when the level has none).
  sStaticPart* startObject = nullptr;

  // The FX manager of the level and the effects the race keeps (race_fx.cpp).
  FxMan* fx = nullptr;
  FxAudienceEffect* audience = nullptr;
  FxTreesEffect* trees = nullptr;
  FxPathAnimEffect* pathAnim = nullptr;
  FxDisplayBoardEffect* board = nullptr;
  FxFlagEffect* flags = nullptr;
  FxBurstEffect* burst = nullptr;
  FxSunGlareEffect* sunGlare = nullptr;
  const char16_t* boardTexts[10] = {};
  sLightSet lights[2] = {};
  int fxMeshes[3] = {};
  // The placements' point groups 0x3000 (each course's start) and 0x3001
  // (each course's finish).
  const FxPoint* fxPoints[2] = {};
  int fxPointCount[2] = {};

  // The level.
  LevelData* level = nullptr;
  Course* course = nullptr;
  Landscape* landscape = nullptr;

  // Race sounds (race_sounds.cpp).
  void InitSound();
  void ExitSound();
  void PlayRaceSample(int sample, int offset);
  int SetLoopVolume(int sample, int volume);
  void StartAmbience();
  void StartCrowdLoops();
  void StopStartSounds();
  void UpdateRaceSounds();
  void UpdateCrowd();
  void UpdateFinishCrowd();
  // E - D x 0.01; -10000 while paused.
  int RaceVolume() const;

  sSoundWrapper* sound = nullptr;
  sSoundLevels soundLevels = {};
  uint8_t beeps[6] = {};
  int32_t ambience[3] = {-1, -1, -1};
  int32_t crowdLoops[2] = {-1, -1};
  float crowdDistance = 100.0f;
  float crowdTarget = 100.0f;
  float crowdThird = 0.0f;
  float finishCrowdDistance = 10000.0f;
  uint8_t crowdNear = 1;
  uint8_t crowdFar = 0;
  uint8_t crowdFrequency = 0;
  int32_t crowdMs = 0;
  int32_t effectsAttenuation = 0;
  int32_t commentsAttenuation = 0;
  int32_t musicVolume = 0;
  uint8_t soundOff[3] = {};
  float ducking = 0.0f;
  float crashVolume = 0.0f;
  float vibration = 0.0f;
  uint8_t wasCrashed = 0;
  uint8_t wasInContact = 0;

  // Post-processing values and the compositor of their passes (only with
  // the post-processing option 2).
  PostFxValues postFx = {};
  RenderTargetCompositor* compositor = nullptr;
  uint8_t overlay = 0;
  int32_t lastOverlayMs = -1;  // the previous overlay frame's time, -1 none

private:
  // The parts of Init, in their order.
  void LoadBanks();
  void InitFx();
  void ExitFx();
  // The frame's light sets (race_lights.cpp).
  void SetLights();
  // The display board and the flags show the current starter.
  void ShowStarter();
  void LoadLevel();
  // Takes the start object out of the level mesh and with it the parts of
  // the other group of disciplines, which are never painted.
  void TakeStartObject();
  // The start object, then every other part of the level mesh.
  void PaintLevelMesh();
  // The race record of the camera, kept current every tick.
  void UpdateRaceView();
  void InitStartList();
  void PlaceStart();
  // The per-tick event handling after the parts have run.
  void HandleEvents(int tick);
  // A computer starter's run from the time table (or the network).
  void RunComputerStarter();
  void TakeSessionTime(RunTimes& times) const;
  // The driver's time of this pass from the session (0 for none).
  int32_t SessionRunTime() const;
  bool Confirmed();
  void HandlePause();
  void RequestMenu();
  void Loading(int steps);
  // A human starter's articles, the venue's design and the start number
  // onto the skier's texture.
  void DressSkier();
  RaceEvent* CurrentRaceEvent() const;
};
