#pragma once
// Effect: the race's effects object, one of the race parts that Game calls
// by name: the TV commentary, and the snow, sky, tracks and shadows around
// the skier. For now it keeps its bindings and its phase, loads the effect
// sprite bank and sets its materials up, derives the sky and ground tints
// from the level, sets the race view's fog from the weather (race_fog.hpp),
// reads the course objects (course_objects.hpp),
// throws up the skier's snow spray (snow_spray.hpp) on sprites 10 to 13,
// draws the air particles and the snow or rain (race_weather.hpp) on
// sprite 10, lays the skier's shadow (skier_shadow.hpp) on the snow with
// sprite 0, leaves the ski tracks (ski_tracks.hpp) with sprite 1, marks
// the course with its strips (course_strips.hpp) and speaks the TV
// commentary (race_commentary.hpp). Not drawn yet: the course objects,
// the FX mesh group and the shadow projected from a render target.

#include "main/show/course_objects.hpp"
#include "main/show/course_strips.hpp"
#include "main/show/race_commentary.hpp"
#include "main/show/race_fog.hpp"
#include "main/show/race_weather.hpp"
#include "main/show/ski_tracks.hpp"
#include "main/show/skier_shadow.hpp"
#include "main/show/snow_spray.hpp"

#include <cstdint>

class Game;
class SkierPhysics;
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

  // Binds the race; the effect bank must be there (an assertion).
  void Init(Game* game, SkierPhysics* physics);
  void Reset();
  void SetPhase(int phase);
  void Calc(int elapsed, int tick);
  // The pass before the race view (sky, fog, render targets).
  void PrePaint();
  // Draws into the race view: the skier's shadow, the ski tracks, the
  // precipitation, the air particles and the particle layer of the spray.
  void Paint();
  void Key(uint32_t key);
  void Exit();

  Game* game = nullptr;
  SkierPhysics* physics = nullptr;
  int phase = -1;
  // Set while the commentary speaks; the race ducks the music.
  uint8_t commentarySpeaking = 0;
  SkyTints tints = {};
  // The race view's fog from the weather (race_fog.hpp), set at Init.
  RaceFog fog = {};
  // Read at Init; not drawn yet.
  CourseObjects courseObjects;
  SnowSpray spray;
  RaceWeather weather;
  SkierShadow shadow;
  SkiTracks tracks;
  CourseStrips strips;
  sSpriteHandler* sprites = nullptr;
  RaceCommentary commentary{PackCommentaryIo()};

private:
  void SetUpSprites();
  // The shadow under the middle of the skier's skis.
  void PaintShadow(const sFMatrix& view);
  // Every material of the level mesh takes the view's fog.
  void FogLevelMesh();
  // The level's course objects (course_objects.hpp): without them, or
  // with a file that does not fit the course, a message and none.
  void LoadCourseObjects();
};
