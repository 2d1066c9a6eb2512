#pragma once
// The level generator of the content tool: a procedural mountain whose fall
// line runs along -x, and on it one course per discipline, each in a band
// of its own across the mountain, with gates, poles ordered as the gate
// test needs, checkpoints, border strips, fly-by cameras and free border
// lines. The same options give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

class Landscape;
class LevelData;
class sBitmap;

struct LevelGeneratorOptions {
  uint32_t seed = 1;
  // The landscape's grid: the race's is 2048 x 1024 cells of 2 m. Every
  // length of the mountain and the courses scales with the grid's size.
  int width = 2048;
  int depth = 1024;
  float cell = 2.0f;
  // Gates of every course; 0 gives each discipline its own count.
  int gates = 0;
  // The name inside the level file.
  const char* name = "generated";
  // The finest level of detail that holds heights (0 to 5): coarser levels
  // make far smaller files for the same mountain.
  int finestLevel = 0;
  // The discipline whose course the course objects (".obs") are laid on.
  int objectsDiscipline = 0;
};

// Creates the landscape to the options' size, raises the mountain in it and
// fills the level (defaults first) with the courses, strips, cameras, its
// mesh (the venue: venue_meshes.hpp) and the landscape material's
// pictures: snow, the rock of steep ground and the two lightmaps. The broker must exist.
void GenerateLevel(const LevelGeneratorOptions& options, Landscape& landscape, LevelData& level);

// The lightmap of one half of the landscape's grid along x (0 the half of
// the smaller x) as a side x side ARGB8888 picture, row 0 at the grid's
// smallest z: an ambient share and the sun's by the ground's slope, white
// in the sun and the blue-grey of the sky's light in the shade.
sBitmap* MakeLightmap(const Landscape& landscape, int half, int side);
// The direction toward the sun of the lightmaps (unit; from -x, above).
extern const float kSunDirection[3];

// Generates a level and writes its files through the level writer:
// stem + ".mnt", "_mesh.scl" and "_land.scl", the effect placements
// stem + "_fx.scl", the course objects stem + ".obs" and their
// materials stem + ".dat". True when all six were written.
bool WriteGeneratedLevel(const LevelGeneratorOptions& options, const char* stem);

// The files of a level as the archives hold them: for each, the suffix of
// the file WriteGeneratedLevel writes and the suffix of the archive name
// (the three load qualities of the mesh and landscape streams share one
// file each).
struct LevelFileName {
  const char* written;
  const char* stored;
};
const std::vector<LevelFileName>& LevelFileNames();
