#pragma once
// Effect: the race's effects object, one of the race parts that Game calls
// by name: the TV commentary, and the snow, sky, tracks and shadows around
// the skier. It keeps its bindings, its phase and the phase clock (ms in
// the phase, restarted in the Ready, Countdown, Replay and both results
// phases), which the commentary's triggers read; loads the effect sprite
// bank and sets its materials up, derives the sky and ground tints from
// the level, sets the race view's fog from the weather (race_fog.hpp),
// thickened in the snow guns' mist (fx_mesh_group.hpp), with the fog's
// light tint in light set 11; throws up the skier's snow spray
// (snow_spray.hpp) on sprites 10 to 13, draws the air particles and the
// snow or rain (race_weather.hpp) on sprite 10, lays the skier's shadow
// (skier_shadow.hpp) on the snow with sprite 0 and the shadow the sun
// casts of him (shadow_pass.hpp), leaves the ski tracks
// (ski_tracks.hpp) with sprite 1, draws the course objects
// (course_objects.hpp, course_object_painter.hpp) and speaks the TV
// commentary (race_commentary.hpp); the course strips beside the course
// (course_strips.hpp) mark it near the camera.

#include "main/show/course_object_painter.hpp"
#include "main/show/course_objects.hpp"
#include "main/show/course_strips.hpp"
#include "main/show/fx_mesh_group.hpp"
#include "main/show/race_commentary.hpp"
#include "main/show/race_fog.hpp"
#include "main/show/race_weather.hpp"
#include "main/show/shadow_pass.hpp"
#include "main/show/ski_tracks.hpp"
#include "main/show/skier_shadow.hpp"
#include "main/show/snow_spray.hpp"

#include <cstdint>

class Game;
class SkierPhysics;
class mFont;
class sSpriteHandler;

class Effect {
public:
  Effect() = default;
  ~Effect() = default;
  Effect(const Effect&) = delete;
  Effect& operator=(const Effect&) = delete;

  static constexpr const char* kSpriteBank = "gfx/game/effectsprite_pch.fin";
  static constexpr int kSprites = 14;
  // The sprites of the spray's lists: puffs, chunks, flakes, smoke.
  static constexpr int kListSprites[SnowSpray::kLists] = {10, 12, 11, 13};
  static constexpr int kWeatherSprite = 10, kShadowSprite = 0, kTrackSprite = 1;
  // The light set that takes the fog's tint.
  static constexpr int kFogLights = 11;

  // Binds the race; the effect bank must be there (an assertion).
  void Init(Game* game, SkierPhysics* physics);
  void Reset();
  void SetPhase(int phase);
  // One tick: `time` its start in ms, `tick` its length.
  void Calc(int time, int tick);
  // The pass before the race view: the view's fog, light set 11 and the
  // skier's figure in the shadow's target.
  void PrePaint();
  // Draws into the race view: the skier's shadow, the ski tracks, the
  // precipitation, the air particles and the particle layer of the spray,
  // then the course objects.
  void Paint();
  void Key(uint32_t key);
  void Exit();
  // The effect's lines of the race's debug overlay, from y down.
  void DebugOverlay(mFont* font, float& y) const;

  Game* game = nullptr;
  SkierPhysics* physics = nullptr;
  int phase = -1;
  int phaseMs = 0;
  // Set while the commentary speaks; the race ducks the music.
  uint8_t commentarySpeaking = 0;
  SkyTints tints = {};
  // The race view's fog from the weather (race_fog.hpp), set at Init,
  // and as the frame shows it, thickened in the mist.
  RaceFog fog = {};
  RaceFog shownFog = {};
  FxMeshGroup mist;
  CourseObjects courseObjects;
  CourseObjectPainter objectPainter;
  SnowSpray spray;
  RaceWeather weather;
  SkierShadow shadow;
  ShadowPass shadowPass;
  SkiTracks tracks;
  CourseStrips strips;
  sSpriteHandler* sprites = nullptr;
  RaceCommentary commentary{PackCommentaryIo(), phaseMs};

private:
  void SetUpSprites();
  // The shadow under the middle of the skier's skis.
  void PaintShadow(const sFMatrix& view);
  // Every material of the level mesh takes the view's fog.
  void FogLevelMesh();
  // The level's course objects (course_objects.hpp) and their materials:
  // without them, or with a file that does not fit the course, a message
  // and none.
  void LoadCourseObjects();
  void SetFogLights();
};
