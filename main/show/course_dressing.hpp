#pragma once
// CourseDressing: the race part that paints the race landscape and dresses
// the course (strips, fences, shadows per landscape tile, drawn into the
// tiles' lightmaps by CourseLandscape) and the start crew.

#include "main/show/course_landscape.hpp"
#include "main/show/start_crew.hpp"

#include <cstdint>

class Game;
class sBonePainter;
class sStaticPainter;
struct sStaticPart;
class Landscape;
class LandscapeMaterial;
class sTexture;
struct Course;
struct sViewport;

// What the level and the race's options give the landscape.
struct LandscapeSetup {
  // The level's flat shading; flat-shaded landscapes draw without
  // lightmaps.
  int flatShaded = 0;
  // Set with the race's post-processing option: no lightmaps (and with
  // them none of the dressing drawn into them).
  int lightmapsOff = 0;
  int wideSplit = 0;
  // 2: lightmap atlas of 2048, 3: 4096, else 1024.
  int quality = 0;
  // The detail textures (the game sprite bank's entries 5 and 6).
  sTexture* detail[2] = {};
};

// The lightmaps the landscape renders a frame in a race phase: 32 while
// the view stands or jumps (phases 0 to 2, finish and replay), else 2;
// 64 with the landscape-detail option.
int LightmapsPerFrame(int phase, bool landscapeDetail);

class CourseDressing {
public:
  CourseDressing() = default;
  // Calls Exit.
  ~CourseDressing();
  CourseDressing(const CourseDressing&) = delete;
  CourseDressing& operator=(const CourseDressing&) = delete;

  // The game sprite bank's entries that detail the terrain.
  static constexpr int kDetailSprites[2] = {5, 6};

  // Binds the race, sets up its landscape from the level's material and
  // the race setup (InitLandscape), the course lines and the tiles'
  // dressing (InitDressing) and the start crew.
  void Init(Game* game, Course* course);
  // The tiles' dressing from the race and the game sprite bank; a
  // CourseLandscape draws it.
  void InitDressing(Landscape* landscape, const DressingSetup& setup);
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
  // Sets the lightmaps per frame by the race's phase, chooses the
  // landscape's tiles for the view and renders their lightmaps; outside
  // any open view.
  void PaintLandscape(const sViewport* view);
  // Marks the landscape's lightmaps for re-rendering after the device was
  // rebuilt.
  void OnDeviceRestored();

  // Reads the crew file (fatal when it is missing, too long or faulty),
  // loads its banks and takes the level mesh's crew nodes, parts keyed
  // 0xAE00 under the mask 0xFF00 (more than kMaxCrewNodes is fatal).
  void InitStartCrew(sStaticPainter* levelMesh);
  // Moves each crew node on by the ms since the last paint (0 to 1000),
  // gives a node whose animation ended its next, poses it and queues it
  // at its node.
  void PaintStartCrew(const sViewport* view);

  static constexpr uint32_t kCrewNodeKey = 0xAE00;
  static constexpr uint32_t kCrewNodeMask = 0xFF00;
  static constexpr int kMaxCrewNodes = 32;
  // A crew member: its node, the time in its animation and where that
  // ends, and the animation (-1: idle, standing in the bank's first pose).
  struct CrewNode {
    const sStaticPart* part;
    int32_t timeMs;
    int32_t endMs;
    int32_t animation;
  };

  Game* game = nullptr;
  Course* course = nullptr;
  Landscape* landscape = nullptr;
  uint8_t lightmapDirty = 0;
  TileDressing tiles;
  CourseLandscape* dressed = nullptr;  // the landscape drawing `tiles`
  StartCrew crew;
  sBonePainter* crewBanks[StartCrew::kMaxBanks] = {};
  const sStaticPainter* crewMesh = nullptr;  // the level mesh the nodes belong to
  CrewNode crewNodes[kMaxCrewNodes] = {};
  int crewNodeCount = 0;
  uint32_t crewClock = 0;

private:
  // The bank an object of that key is drawn with; null when none.
  sBonePainter* CrewBank(uint32_t key, int animation) const;
  void FreeStartCrew();
};
