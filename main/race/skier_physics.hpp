#pragma once
// SkierPhysics moves the one skier of the current run down the course in
// fixed 10 ms ticks: a body and two skis, steering from the player's input,
// terrain contact through LevelData::HeightAt, gate passing and missing,
// border collisions that may end in a crash, the finish run-out, and a
// recording of the run that the replay plays back. A run is a pure function
// of the level, the random seed and the input of every tick.
//
// Lengths are metres, times milliseconds, velocities metres per tick; a
// speed in km/h is the step length per tick times 360.

#include "base/core/matrix.hpp"
#include "base/core/vector.hpp"
#include "main/race/physics_setup.hpp"
#include "main/race/skier_pose.hpp"
#include "main/race/skier_replay.hpp"

#include <cstdint>

class LevelData;
class sAnimationScript;
class sBonePainter;
class sMaterial;
class mFont;
struct Course;
struct DriverRecord;
struct sViewport;
class SkierPhysics;

// The race object's side of the physics: what the physics reads of the
// race, and the race fields that a crash writes. The race object owns it
// and keeps it current.
struct PhysicsRace {
  int32_t crashHitMs = 100000;  // ms since the last crash hit; a crash sets 0
  float crashStrength = 0.0f;   // its strength; a crash sets 1.0
  sFVector wind = {0.0f, 0.0f, 0.0f};  // the wind model's vector
  int32_t autopilot = 0;        // the race setup's autopilot word (a developer's test drive)
  bool inputBlocked = false;    // the application takes no keys
  bool humanDriver = true;      // the current starter is a human
  bool networkRace = false;
  int32_t place = -1;           // the run's place among the five best, -1 none
  uint8_t poleHit = 0;          // the course tracker saw a pole hit; the physics clears it
  const DriverRecord* driver = nullptr;  // the current starter, whose equipment the skier wears
};

// One gate of the bound course.
struct GateRecord {
  sFVector poleA;
  sFVector poleB;
  sFVector centre;  // the aim point; the last gate's is the midpoint of its poles
  // Row 0 the horizontal unit vector from pole B to pole A, row 1 up, row 2
  // its horizontal normal.
  sMatrix33 frame;
  int32_t index;
  uint8_t betweenPoles;  // the crossing went between the poles
  uint8_t counting;      // 0 for a node that is no gate
  int32_t checkpoint;
};

// One ski.
struct SkiState {
  SkierPhysics* owner;
  LevelData* level;
  float edgeGrip;      // the carving grip of the last tick
  float contact;       // share of the ski on the snow, 0..1
  float smoothedAir;   // share in the air, smoothed
  sFVector velocity;   // along the snow
  sFVector slide;      // the part of the last velocity that slid sideways
  sFVector previousTrack;  // the track points of the last and this tick
  sFVector track;
  float clearance;     // above the snow, 0..0.3
  float maxClearance;  // of the last jump
  float penetration;   // below the snow before it was lifted
  uint8_t airborne;
  int32_t airTime;     // ms, at most 1000
  float speed;         // km/h
  sFVector previousPosition;
  sFVector position;   // on the snow under the ski's binding
  sMatrix33 frame;     // rows forward, up, side
  sFVector restPosition;  // beside the body, from Place
  sMatrix33 restFrame;
  sFVector vertical;   // the vertical velocity of a jump
  float stance;        // 1 standing; the ski lies 0.4 x stance + 0.3 below the body
  float chatter;       // ski chatter and the offset it drives
  float chatterOffset;

  // The ski at rest beside the body: `point` at body height, the ski lying
  // below it along the frame's up row.
  void Init(SkierPhysics* skier, LevelData* levelData, const sFVector& point, const sMatrix33& bodyFrame);
};

class SkierPhysics {
public:
  static constexpr int kMinGates = 7;
  static constexpr float kBodyHeight = 0.7f;
  static constexpr float kSkiSpacing = 0.13f;
  // Control flags of Key, in the order of the bound keys.
  enum Control { PositiveSteer, NegativeSteer, ActionA, ActionB, ActionC, ActionD, ActionE, kControls };

  SkierPhysics();
  ~SkierPhysics();
  SkierPhysics(const SkierPhysics&) = delete;
  SkierPhysics& operator=(const SkierPhysics&) = delete;

  // Binds the race, the level and its course, builds the gates, puts the
  // poles and the start onto the terrain, takes the skier's animation
  // script and places the skier at the start.
  void Init(PhysicsRace* race, LevelData* level, Course* course, const sAnimationScript* animations);
  // The per-run reset: gates, steering, crash, finish, pose and replay.
  void PlaceAtStart();
  // The body at a position and orientation, its feet on the snow.
  void Place(const sFVector& position, const sMatrix33& orientation);
  // A race phase change (the race object has set the physics phase).
  void SetPhase(int racePhase);
  // One key event (engine key code).
  void Key(uint32_t key);
  // The physics' lines of the race's debug overlay, from y on (moved on).
  void DebugOverlay(mFont* font, float& y) const;
  // One tick: `inputBits` and `analog` are the game pad's (input mode 0).
  void Step(int elapsed, int tick, uint32_t inputBits, float analog);
  // The animation choice of a frame.
  void UpdateAnimation();
  // Takes the skier model (or none), bakes the pose tables from it and
  // counts the animation script's crash and finish families.
  void BakePoses(sBonePainter* skierModel);
  // Once a frame: the animation choice, then the model posed and painted
  // in the view (skier_posing.cpp).
  void UpdatePose(sViewport* view);
  // A pose of the script at the body frame and position.
  void AnimatedPose(sViewport* view, const sMatrix33& frame, const sFVector& at);
  // The skiing pose from the skis and the baked tables.
  void ProceduralPose(sViewport* view);
  // Poses the model at the time (bone overrides for the pose bones, or
  // null), finds the tracked points and paints the model's parts.
  void ApplyPose(sViewport* view, int32_t time, const sFMatrix* overrides);
  // Paints the posed model's parts in the view, moved by `after` (null:
  // as it stands), in the material (null: the parts' own).
  void PaintModel(const sViewport& view, const sFMatrix* after, sMaterial* material);
  // The midpoint of the skis, or of their rest positions.
  sFVector SkiMidpoint(bool rest) const;
  // Frees the replay buffer and the gates.
  void Free();

  // Did the body cross the next gate's line since the last tick? Sets the
  // gate's between-poles flag when it went between the poles.
  bool CrossedGateLine(GateRecord& gate) const;
  // The developer's steering towards the gate after the next one.
  float AutoSteer() const;
  // Examines the border strips of the seven nodes round the next gate and
  // bounces or crashes the skier off them.
  void BorderCollisions();

  // What the race and the presentation read.
  PhysicsRace* race = nullptr;
  LevelData* level = nullptr;
  Course* course = nullptr;
  GateRecord* gates = nullptr;
  int gateCount = 0;
  int nextGate = 0;
  sFVector courseDirection = {};
  sFVector smoothedCourseDirection = {};
  sFVector position = {};
  sFVector previousPosition = {};
  sFVector velocity = {};
  float speed = 0.0f;  // m per tick
  sMatrix33 orientation = {};  // rows forward, up, side
  sMatrix33 runningOrientation = {};  // kept when running starts
  sFVector runOutVelocity = {};  // the start push, then the finish run-out
  sFVector runOutDirection = {};  // the heading of the run-out, before its swerves
  float runOutSpeed = 0.0f;
  sFVector courseCentre = {};    // midpoint of the skis
  sMatrix33 crashAttitude = {};
  float paintDot = 0.0f;  // body heading . course direction, for the debug overlay
  float borderContact = 1.0f;  // 1 free, less in contact
  uint8_t borderContactFlag = 0;
  SkiState skis[2] = {};       // left, right

  // Steering, lean and tuck.
  float steering = 0.0f;
  float torque = 0.0f;
  float steerValue = 0.0f;
  float amountB = 0.0f, amountC = 0.0f, amountE = 0.0f, effort = 0.0f;
  float smoothedB = 0.0f, smoothedC = 0.0f, smoothedE = 0.0f, smoothedEffort = 0.0f;
  float tuck = 0.0f;
  float tuckFollower = 0.0f;
  float effectiveTuck = 0.0f;
  float tuckSpeed = 0.0f;
  float leanImpulse = 0.0f;
  float smoothedTorque = 0.0f;
  float lean = 0.0f;
  float previousLean = 0.0f;
  float smoothedSteer = 0.0f;
  float roll = 0.0f;
  sFVector leanVector = {};
  sFVector leanDrift = {};
  float startPush = 0.0f;     // 0..1 while pushing off; steering is weaker
  int32_t startPushTimer = 0; // ms
  uint8_t actions[kControls] = {};  // this tick's actions (steer entries unused)

  // Crash, finish and run.
  uint8_t crashed = 0;
  uint8_t crashStarted = 0;
  int32_t crashSide = 0;  // 0 left border, 1 right border, 2 a fall
  int32_t crashTime = 0;  // ms since the crash
  uint8_t finished = 0;   // the last gate was judged once
  int32_t timeInPhase = 0;
  int32_t runTime = 0;    // ms of running; the race's time of the run
  uint8_t runAborted = 0; // set by the race when it ends a disqualified run
  int32_t racePhase = 0;
  uint8_t startFlag = 0;
  int32_t startVariant = 0;
  SkierPose pose;

  // The model and its pose: the bones of the pose tables and their
  // overrides, the body frame and position of the last pose, and four
  // tracked bone points in the world (the snow follows them).
  static constexpr int kPoseBones = 20;
  static constexpr int kTrackedPoints = 4;
  static constexpr uint32_t kTrackedIds[kTrackedPoints] = {0xF431, 0xF531, 0xF430, 0xF530};
  sBonePainter* model = nullptr;
  int poseBones[kPoseBones] = {};
  sFMatrix poseMatrices[kPoseBones] = {};
  int trackedBones[kTrackedPoints] = {-1, -1, -1, -1};
  sFVector trackedPoints[kTrackedPoints] = {};
  uint8_t trackedValid = 0;
  sMatrix33 bodyFrame = {};
  sFVector bodyPosition = {};

  SkierReplay replay;

  // Keys.
  uint8_t controls[kControls] = {};
  uint8_t developer[4] = {};
  uint8_t overlay = 0;
  uint8_t optionFlag = 0;

private:
  void BuildGates();
  void SteerAndLean(int phase);
  void Run(int phase);
  void RunOut();
  void PlaceSki(SkiState& ski, float side);
  // One tick of a ski with the body's lean, effective tuck and brake (the
  // smoothed action E), the run-out factor and the distance factor.
  void IntegrateSki(SkiState& ski, float leanArg, float tuckArg, float eAmount, float runOutFactor, float distanceFactor);
  void Bounce(const sFVector& direction, const sFVector& away, float strength, float friction, bool turn);
  void StartCrash(int side);
  void Chatter();
  void FollowCourse();
  void JudgeGates(int phase);
  void RecordSample();
  // The body lowered onto the terrain and turned to the slope ahead.
  void SettleBody(const sFVector& ahead, float distance);

  ReplaySample playback_ = {};  // the replay's body of this tick
  uint32_t inputBits_ = 0;
  float analog_ = 0.0f;
};
