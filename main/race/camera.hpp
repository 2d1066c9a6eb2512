#pragma once
// Camera: the race part that chooses and moves the view of the race. The
// course fly-by of the intro, the shots of the starter in the start area,
// the start shot and its blend into the chase view during the countdown,
// the chase view of the run, two finish shots, roadside spots in the
// replay, the turning view over the results and the swaying side view of
// computer starters. Every tick it writes its position, rotation and zoom
// into the race's global view (sRaceView, at the end).

#include "base/core/matrix.hpp"
#include "base/core/sort.hpp"
#include "base/core/vector.hpp"
#include "base/gfx/viewport.hpp"

#include <cstdint>

class Game;
class LevelData;
class SkierPhysics;
struct Course;

// What the camera reads of the race object; the race keeps it current and
// binds it before Camera::Init.
struct RaceView {
  int32_t phase = 0;            // the race phase, 0 to 9
  bool computerStarter = false; // the current starter is computer-driven
  bool netSession = false;      // a network session exists
  int32_t agreedVote = 0;       // the session's agreed vote
  int32_t pass = 0;             // the race's pass
  bool startPanel = false;      // the HUD's start-panel flag
  bool wideView = false;        // the race option of a wide view
  bool skierOption = false;     // the skier option flag
  int32_t bestPlace = -1;       // the run's place among the best times, -1 none
  // Input of the chase view: the skier's look flag, another look key held,
  // the wheel and the vertical mouse movement of this tick.
  bool lookFlag = false;
  bool otherLookKey = false;
  float wheel = 0.0f;
  float mouseY = 0.0f;
  // The race object's Game::RequestPhase.
  void (*requestPhase)(Game* game, int32_t phase) = nullptr;
};

class Camera {
public:
  static constexpr int kMaxFlyBys = 8;
  static constexpr int kFlyByShots = 3;

  Camera();
  ~Camera() {}
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  void Init(Game* game, SkierPhysics* physics, LevelData* level, Course* course);
  // Per run: the chase height from the start, the previous position.
  void Reset();
  void SetPhase(int phase);
  void Calc(int elapsed, int tick);
  void Paint() { perFrame = 0; }
  void Key(uint32_t) {}
  void Exit();

  // Bound by the race before Init.
  RaceView* race = nullptr;

  // A roadside spot of the replay: a gate point moved out, on the terrain.
  sDistanceRecord* spots = nullptr;
  int spotCount = 0;

  Game* game = nullptr;
  SkierPhysics* physics = nullptr;
  LevelData* level = nullptr;
  Course* course = nullptr;

  float shotParameter = 0.0f;
  sFVector resultsSpot = {};
  sFVector finishAnchor = {};
  int32_t shotTimeLeft = 0;  // ms
  int32_t readyMode = 0;     // 0 to 4
  int32_t finishVariant = 0;
  float randomFactor = 0.0f;
  int32_t flyByOrder[kMaxFlyBys] = {};
  int32_t shotClock = 0;     // ms
  int32_t secondClock = 0;   // ms
  int32_t flyByIndex = 0;
  int32_t flyByCount = 0;
  float heightAbove = 0.0f;  // camera height over the terrain ahead of the skier, at most 8
  float spotOffset = 0.0f;
  int32_t lastSpot = -1;
  uint8_t perFrame = 0;
  float yawOffset = 0.0f;
  float distanceOffset = 0.0f;
  uint8_t spotsPresent = 0;
  sFVector position = {};
  sFVector previousPosition = {};
  sFVector velocity = {};
  sMatrix33 rotation = {};   // rows side, up, forward as the view uses them
  int32_t replayKind = 0;    // 0 spot, 1 side, 2 rear
  float zoom = 1.0f;

private:
  // The skier's rotation in the view's rows (side, up, forward).
  sMatrix33 SkierRows() const;
  float ChaseHeight() const;
  void BuildSpots();
  // Starts Ready mode `mode` for `ms` with a shot parameter of -0.5..0.5.
  void ReadyShot(int mode, int ms);
  // The pose of fly-by camera `camera` at the shot clock; false when the
  // clock is past its last key.
  bool FlyBy(int camera);
  void TurningView(float yaw);
  void IntroFlyBy();
  void ReadyView(int tick);
  void StartShot(float k);
  void CountdownView();
  void ChaseView();
  void SideView();
  void FinishView();
  void ReplayView();
  void LookAt(const sFVector& target);
  void WriteView();
};

// The race's one view: the camera moves it, the race and its painters draw
// through it.
extern sViewport sRaceView;
