#pragma once
// CourseDressing: the race part that paints the race landscape and dresses
// the course (strips, fences, shadows per landscape tile) and the start
// crew. For now it sets up and draws the landscape; the dressing itself
// is not drawn yet.

#include <cstdint>

class Game;
class Landscape;
class LandscapeMaterial;
class sTexture;
struct Course;
struct sViewport;

// What the race's options give the landscape.
struct LandscapeSetup {
  // The post-processing option: when set the landscape is flat-shaded and
  // draws without lightmaps.
  int postProcessing = 0;
  int wideSplit = 0;
  // 2: lightmap atlas of 2048, 3: 4096, else 1024.
  int quality = 0;
  // The detail textures (the game sprite bank's entries 5 and 6).
  sTexture* detail[2] = {};
};

class CourseDressing {
public:
  CourseDressing() = default;
  // Calls Exit.
  ~CourseDressing();
  CourseDressing(const CourseDressing&) = delete;
  CourseDressing& operator=(const CourseDressing&) = delete;

  void Init(Game* game, Course* course);
  // Fills the run-time fields of the level's landscape material from the
  // setup (flags, lightmap size, origins, detail textures with their
  // parameters 48 and 0.5), applies it to the landscape and clears the
  // detail textures from it again. The material must hold its first
  // texture. The landscape stays bound for painting.
  void InitLandscape(Landscape* landscape, LandscapeMaterial* material, const LandscapeSetup& setup);
  // Does nothing.
  void Reset();
  // Queues the landscape paint and, in phases 0 and 1, the start crew.
  void Paint(const sViewport* view);
  // Does nothing.
  void Key(uint32_t key);
  void Exit();
  // Chooses the landscape's tiles for the view and renders their
  // lightmaps; outside any open view.
  void PaintLandscape(const sViewport* view);
  // Marks the landscape's lightmaps for re-rendering after the device was
  // rebuilt.
  void OnDeviceRestored();

  Game* game = nullptr;
  Course* course = nullptr;
  Landscape* landscape = nullptr;
  uint8_t lightmapDirty = 0;
};
