#include "tools/content/level_generator.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/object_list.hpp"
#include "base/core/random.hpp"
#include "base/core/rounding.hpp"
#include "base/core/strings.hpp"
#include "base/core/types.hpp"
#include "base/draw/static_painter.hpp"
#include "base/fx/fx_placements.hpp"
#include "tools/content/course_objects_content.hpp"
#include "tools/content/fx_content.hpp"
#include "tools/content/venue_meshes.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/texture.hpp"
#include "main/race/landscape.hpp"
#include "main/race/landscape_material.hpp"
#include "main/race/level_data.hpp"
#include "main/race/physics_setup.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr float kPi = 3.14159265f;
// Lengths below are for the race's grid (4096 x 2048 m); they scale with
// the grid's half width.
constexpr float kRaceHalfWidth = 2048.0f;

// One course of the mountain, by discipline. The course runs down the fall
// line from `fromX` to `toX` (fractions of the half width) in a band centred
// on `bandZ` (a fraction of the half depth), meandering with the amplitude
// and wavelength given; the gates alternate by `zigzag` across it. The
// curvature stays low enough that a skier steering for the gate after the
// next one still passes between the poles of the next.
struct CourseShape {
  int gates;
  float fromX, toX;
  float bandZ;
  float grade;         // fall of the band per metre
  float gradeSwing;    // relative swing of the grade along the course
  float gradeWave;     // its wavelength, m
  float meander;       // m
  float meanderWave;   // m
  float zigzag;        // m
  float gateWidth;     // distance between the poles, m
  float borderMargin;  // from a pole to the border, m
  float startDistance; // from the start to the first gate, m
  float timeA, timeB;  // seconds
};

// Downhill, super-G, giant slalom, slalom.
constexpr CourseShape kShapes[kDisciplineCount] = {
    {40, 0.85f, -0.72f, -0.62f, 0.20f, 0.35f, 1300.0f, 30.0f, 1300.0f, 0.0f, 12.0f, 14.0f, 60.0f, 110.0f, 130.0f},
    {42, 0.55f, -0.48f, -0.20f, 0.16f, 0.30f, 900.0f, 20.0f, 720.0f, 0.6f, 10.0f, 11.0f, 50.0f, 80.0f, 95.0f},
    {50, 0.30f, -0.31f, 0.20f, 0.08f, 0.25f, 600.0f, 10.0f, 300.0f, 0.6f, 8.0f, 9.0f, 30.0f, 75.0f, 90.0f},
    {58, 0.05f, -0.23f, 0.60f, 0.05f, 0.20f, 300.0f, 4.0f, 90.0f, 0.4f, 6.0f, 7.0f, 30.0f, 50.0f, 60.0f},
};

// The seeded phases of the mountain's waves.
struct Phases {
  float grade[kDisciplineCount];
  float meander[kDisciplineCount];
  float rollX, rollZ;
};

// The fall of a band from the bottom edge of the grid to x.
float BandHeight(const CourseShape& shape, float phase, float x, float half, float scale)
{
  float wave = shape.gradeWave * scale;
  float k = 2.0f * kPi / wave;
  float swing = shape.gradeSwing * wave / (2.0f * kPi);
  return shape.grade * ((x + half) - swing * (std::cos(k * x + phase) - std::cos(-k * half + phase)));
}

// The mountain: the bands' falls blended across z, a shallow valley along
// each band and low rolls.
float MountainHeight(const Phases& phases, float x, float z, float halfX, float halfZ, float scale)
{
  float sum = 0.0f, grade = 0.0f, weights = 0.0f;
  for (int b = 0; b < kDisciplineCount; b++) {
    float d = (z - kShapes[b].bandZ * halfZ) / (0.13f * halfZ);
    float w = std::exp(-d * d);
    sum += w * BandHeight(kShapes[b], phases.grade[b], x, halfX, scale);
    grade += w * kShapes[b].grade;
    weights += w;
  }
  float height = sum / weights;
  float bandSpacing = 0.41f * halfZ;
  height -= 6.0f * scale * std::cos(2.0f * kPi * (z - kShapes[0].bandZ * halfZ) / bandSpacing);
  // Rolls as high as the band is steep, so that no course runs uphill.
  float roll = 6.0f * grade / weights * scale;
  height += roll * std::sin(2.0f * kPi * x / (140.0f * scale) + phases.rollX) *
            (0.6f + 0.4f * std::sin(2.0f * kPi * z / (260.0f * scale) + phases.rollZ));
  return height;
}

// Ground steeper than this shows rock, all rock from kRockSlopeSpan
// steeper on.
constexpr float kRockSlope = 0.26f;
constexpr float kRockSlopeSpan = 0.16f;

void RaiseMountain(const LevelGeneratorOptions& options, const Phases& phases, Landscape& landscape)
{
  landscape.Create(options.width, options.depth, options.cell);
  if (options.finestLevel > 0) {
    std::vector<uint8_t> lodMap(size_t(landscape.TilesAcross(0) / 2) * size_t(landscape.TilesDeep(0) / 2),
                                uint8_t(options.finestLevel));
    landscape.BuildTiles(lodMap.data());
  } else {
    landscape.BuildTiles(nullptr);
  }
  float halfX = float(options.width / 2) * options.cell;
  float halfZ = float(options.depth / 2) * options.cell;
  float scale = halfX / kRaceHalfWidth;
  Landscape::GridVertex* vertices = landscape.Vertices();
  // Only the vertices on the finest level's sample lattice reach a tile.
  int step = 1 << (options.finestLevel > 0 ? options.finestLevel : 0);
  for (int gz = 0; gz <= options.depth; gz += step) {
    float z = landscape.OriginZ() + float(gz) * options.cell;
    for (int gx = 0; gx <= options.width; gx += step) {
      float x = landscape.OriginX() + float(gx) * options.cell;
      float height = MountainHeight(phases, x, z, halfX, halfZ, scale);
      Landscape::GridVertex& vertex = vertices[size_t(gz) * size_t(options.width + 1) + size_t(gx)];
      vertex.height = sRoundToInt(height / Landscape::kHeightScale);
      // Shading: the steep ground takes the rock of the second texture,
      // the rest stays snow. The two bytes sum to 4, so the vertex shade
      // stays near full (255 - 4) and the lightmap alone shades the slopes.
      float dx = MountainHeight(phases, x + options.cell, z, halfX, halfZ, scale) - height;
      float dz = MountainHeight(phases, x, z + options.cell, halfX, halfZ, scale) - height;
      float slope = std::sqrt(dx * dx + dz * dz) / options.cell;
      int a = std::clamp(sRoundToInt((slope - kRockSlope) / kRockSlopeSpan * 4.0f), 0, 4);
      vertex.a = uint8_t(a);
      vertex.b = uint8_t(4 - a);
    }
  }
  landscape.FillTiles(0, 0, options.width, options.depth);
  landscape.FreeVertices();
}

template <class T>
T* NewArray(int count)
{
  void* block = sAllocMem(size_t(count) * sizeof(T), "levelgen", __LINE__);
  if (!block)
    sFatal("levelgen: out of memory\n");
  std::memset(block, 0, size_t(count) * sizeof(T));
  return static_cast<T*>(block);
}

constexpr int kNodeLights = 4;

// How much of the sun a ground of that slope takes: 0.55 in its own shadow
// up to 1.0 facing the sun.
float SunShade(float dx, float dz)
{
  float length = std::sqrt(dx * dx + dz * dz + 1.0f);
  float facing = (-dx * kSunDirection[0] + kSunDirection[1] - dz * kSunDirection[2]) / length;
  return 0.55f + 0.45f * std::max(0.0f, facing);
}

int32_t ShadeByte(float shade)
{
  return std::clamp(sRoundToInt(shade * 255.0f), 0, 255);
}

// The lightmap's colour for a shading of SunShade: snow in its own shadow
// takes the blue of the sky, snow facing the sun a faint warmth.
uint32_t LightmapColour(float shade)
{
  float sun = std::clamp((shade - 0.55f) / 0.45f, 0.0f, 1.0f);
  const float kShadow[3] = {0.60f, 0.68f, 0.86f}, kSunlit[3] = {1.0f, 0.99f, 0.96f};
  uint32_t colour = 0xFF000000u;
  for (int c = 0; c < 3; c++)
    colour |= uint32_t(ShadeByte(kShadow[c] + (kSunlit[c] - kShadow[c]) * sun)) << (16 - 8 * c);
  return colour;
}

// The shading of the ground at a point, its slope over one cell each way.
float GroundShade(const LevelData& level, const sFVector& at, float cell)
{
  auto height = [&](float dx, float dz) {
    sFVector p = at;
    p.x += dx;
    p.z += dz;
    return level.HeightAt(p);
  };
  return SunShade((height(cell, 0) - height(-cell, 0)) / (2.0f * cell),
                  (height(0, cell) - height(0, -cell)) / (2.0f * cell));
}

// The course's centre line at x: the band's middle and its meander.
float CentreZ(const CourseShape& shape, float phase, float x, float halfZ, float scale)
{
  return shape.bandZ * halfZ + shape.meander * scale * std::sin(2.0f * kPi * x / (shape.meanderWave * scale) + phase);
}

void LayCourse(const LevelGeneratorOptions& options, const Phases& phases, int discipline, LevelData& level)
{
  const CourseShape& shape = kShapes[discipline];
  float halfX = float(options.width / 2) * options.cell;
  float halfZ = float(options.depth / 2) * options.cell;
  float scale = halfX / kRaceHalfWidth;
  int gates = options.gates > 0 ? options.gates : shape.gates;
  float fromX = shape.fromX * halfX;
  float spacing = (shape.fromX - shape.toX) * halfX / float(gates);
  float phase = phases.meander[discipline];
  float width = shape.gateWidth * scale;
  float margin = (shape.gateWidth * 0.5f + shape.borderMargin) * scale;

  Course& course = level.courses[discipline];
  course.nodeCount = gates;
  course.nodes = NewArray<CourseNode>(gates);
  course.pointCount = gates * 2;
  course.points = NewArray<CoursePoint>(gates * 2);
  // The centre line at each gate and one step beyond both ends, for the
  // direction of the course there.
  auto centre = [&](float x) {
    sFVector point;
    point.Set(x, 0.0f, CentreZ(shape, phase, x, halfZ, scale));
    point.y = level.HeightAt(point);
    return point;
  };
  for (int k = 0; k < gates; k++) {
    float x = fromX - float(k + 1) * spacing;
    sFVector middle = centre(x);
    sFVector direction;
    direction.SetSub(centre(x - spacing * 0.5f), centre(x + spacing * 0.5f));
    direction.y = 0.0f;
    direction.Normalize();
    // Across the course, from pole A to pole B: with the course heading d
    // this is (dz, 0, -dx), the order the gate test needs.
    sFVector across;
    across.Set(direction.z, 0.0f, -direction.x);
    sFVector gate = middle;
    gate.AddScaled(across, (k % 2 ? -1.0f : 1.0f) * shape.zigzag * scale);
    gate.y = level.HeightAt(gate);

    CourseNode& node = course.nodes[k];
    CoursePoint& a = course.points[2 * k];
    CoursePoint& b = course.points[2 * k + 1];
    a.position = gate;
    a.position.AddScaled(across, -0.5f * width);
    b.position = gate;
    b.position.AddScaled(across, 0.5f * width);
    a.position.y = level.HeightAt(a.position);
    b.position.y = level.HeightAt(b.position);
    // The gate colours alternate; the second node marks the course and
    // counts for nothing.
    a.poleKind = b.poleKind = 1 + k % 2;
    node.gateKind = k == 1 ? CourseNode::kNoGate : 0;
    node.poleA = 2 * k;
    node.poleB = 2 * k + 1;
    node.position = gate;
    node.aim = gate;
    node.checkpoint = (k == gates / 3 || k == 2 * gates / 3) ? 1 : 0;
    // Brightness along the node toward the next gate, as the sun shades the
    // ground there.
    node.lightCount = kNodeLights;
    node.lights = NewArray<int32_t>(kNodeLights);
    for (int i = 0; i < kNodeLights; i++) {
      sFVector at = gate;
      at.AddScaled(direction, spacing * float(i) / float(kNodeLights));
      node.lights[i] = ShadeByte(GroundShade(level, at, options.cell));
    }
    // Borders follow the centre line, not the gates.
    node.left.start = middle;
    node.left.start.AddScaled(across, margin);
    node.right.start = middle;
    node.right.start.AddScaled(across, -margin);
    node.left.segments = node.right.segments = 1;
    node.left.kind = 0;
    node.right.kind = 1;
  }
  sFVector up = centre(fromX + shape.startDistance * scale - spacing);
  course.start = up;
  course.start.y = level.HeightAt(up) + 0.1f;
  course.markCount = 2;
  course.marks = NewArray<CourseMark>(2);
  course.marks[0].position = course.start;
  course.marks[0].value = 0;
  course.marks[1].position = course.nodes[gates - 1].aim;
  course.marks[1].value = 1;
  course.value = discipline;
  course.timeA = shape.timeA * 1000.0f;
  course.timeB = shape.timeB * 1000.0f;
}

// A fence of free border lines across the downhill finish area.
void LayFinishFence(const LevelGeneratorOptions& options, LevelData& level)
{
  const Course& downhill = level.courses[Downhill];
  const sFVector& finish = downhill.nodes[downhill.nodeCount - 1].aim;
  float scale = float(options.width / 2) * options.cell / kRaceHalfWidth;
  constexpr int kPosts = 6;
  level.freeStripCount = kPosts;
  level.freeStrips = NewArray<BorderStrip>(kPosts);
  for (int i = 0; i < kPosts; i++) {
    BorderStrip& strip = level.freeStrips[i];
    strip.start.Set(finish.x - 80.0f * scale, 0.0f, finish.z + (float(i) - 2.5f) * 12.0f * scale);
    strip.start.y = level.HeightAt(strip.start);
    strip.segments = 1;
    strip.kind = 2;
  }
}

// Three fly-by paths down the downhill course, four keys each, a key every
// three seconds.
void LayFlyBys(LevelData& level)
{
  const Course& course = level.courses[Downhill];
  constexpr int kCameras = 3;
  constexpr int kKeys = 4;
  level.flyByCount = kCameras;
  level.flyByKeyCounts = NewArray<int32_t>(kCameras);
  level.flyByKeys = NewArray<FlyByKey*>(kCameras);
  for (int c = 0; c < kCameras; c++) {
    level.flyByKeyCounts[c] = kKeys;
    level.flyByKeys[c] = NewArray<FlyByKey>(kKeys);
    for (int k = 0; k < kKeys; k++) {
      int node = (c * course.nodeCount / kCameras + k * 2) % course.nodeCount;
      FlyByKey& key = level.flyByKeys[c][k];
      key.position = course.nodes[node].aim;
      key.position.y += 25.0f - 4.0f * float(k);
      key.position.z += 30.0f * float(1 - c);
      key.angles.Set(kPi * 0.5f, -0.35f, 0.0f);
      key.zoom.Set(1.3f, 1.3f, 1.3f);
      key.time = 3.0f * float(k);
    }
  }
}

// Value noise of the terrain pictures, 0..1: a hash of the lattice point
// blended smoothly between points, two octaves. It draws nothing from the
// level's generator, so the courses do not depend on the pictures.
float LatticeValue(uint32_t seed, int x, int y, int period)
{
  x = ((x % period) + period) % period;  // the picture repeats seamlessly
  y = ((y % period) + period) % period;
  uint32_t h = seed ^ uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return float(h & 0xFFFF) / 65535.0f;
}

float Noise(uint32_t seed, float x, float y, int period)
{
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  float fx = x - float(ix), fy = y - float(iy);
  fx = fx * fx * (3.0f - 2.0f * fx);
  fy = fy * fy * (3.0f - 2.0f * fy);
  float a = LatticeValue(seed, ix, iy, period), b = LatticeValue(seed, ix + 1, iy, period);
  float c = LatticeValue(seed, ix, iy + 1, period), d = LatticeValue(seed, ix + 1, iy + 1, period);
  return (a + (b - a) * fx) * (1.0f - fy) + (c + (d - c) * fx) * fy;
}

// A repeating terrain picture: `low` where the noise is 0, `high` where it
// is 1, per channel (0xRRGGBB).
sTexture* MakeTerrainTexture(uint32_t seed, uint32_t low, uint32_t high)
{
  constexpr int kSide = 128;
  sBitmap* bitmap = sNEW(sBitmap);
  bitmap->Create(BK_ARGB8888, kSide, kSide, 1);
  auto* pixels = reinterpret_cast<uint32_t*>(bitmap->pixels);
  for (int y = 0; y < kSide; y++)
    for (int x = 0; x < kSide; x++) {
      float n = 0.65f * Noise(seed, float(x) / 16.0f, float(y) / 16.0f, kSide / 16) +
                0.35f * Noise(seed + 1, float(x) / 4.0f, float(y) / 4.0f, kSide / 4);
      uint32_t colour = 0xFF000000;
      for (int shift = 0; shift < 24; shift += 8) {
        float l = float((low >> shift) & 0xFF), h = float((high >> shift) & 0xFF);
        colour |= uint32_t(sRoundToInt(l + (h - l) * n)) << shift;
      }
      pixels[y * kSide + x] = colour;
    }
  sTexture* texture = sNEW(sTexture);
  texture->source = bitmap;  // made on the device at first use
  return texture;
}

// Snow, the rock of the steep ground and the two lightmaps; the record in
// the level file keeps no references, the landscape stream holds them.
void DressMaterial(const LevelGeneratorOptions& options, const Landscape& landscape, LandscapeMaterial& material)
{
  const uint32_t kTextureSeeds[2] = {0x5A0B1E, 0x70C4};
  sTexture* snow = MakeTerrainTexture(kTextureSeeds[0], 0xE2E8F2, 0xFAFCFF);
  sTexture* rock = MakeTerrainTexture(kTextureSeeds[1], 0x5C5650, 0x9A948A);
  material.SetTexture(0, snow);
  material.SetTexture(1, rock);
  snow->Release();
  rock->Release();
  // 8 m a pixel on the race grid: shading of the slopes, not of single cells.
  int side = std::clamp(options.width / 8, 16, 256);
  for (int half = 0; half < 2; half++) {
    sBitmap* lightmap = MakeLightmap(landscape, half, side);
    material.SetLightmap(half, lightmap);
    lightmap->Release();
  }
  material.noReferences = 1;
}

}  // namespace

const float kSunDirection[3] = {-0.6f, 0.7141428f, -0.36f};

sBitmap* MakeLightmap(const Landscape& landscape, int half, int side)
{
  const int w = landscape.Width(), d = landscape.Depth();
  const float cell = landscape.Cell();
  sBitmap* bitmap = sNEW(sBitmap);
  bitmap->Create(BK_ARGB8888, side, side, 1);
  auto* pixels = reinterpret_cast<uint32_t*>(bitmap->pixels);
  auto height = [&](int x, int z) { return landscape.GridHeight(std::clamp(x, 0, w), std::clamp(z, 0, d)); };
  for (int py = 0; py < side; py++)
    for (int px = 0; px < side; px++) {
      int gx = half * (w / 2) + (2 * px + 1) * (w / 2) / (2 * side);
      int gz = (2 * py + 1) * d / (2 * side);
      // The slope over the pixel's footprint, at least one cell wide.
      int reach = std::max(1, w / (4 * side));
      float dx = (height(gx + reach, gz) - height(gx - reach, gz)) / (2.0f * float(reach) * cell);
      float dz = (height(gx, gz + reach) - height(gx, gz - reach)) / (2.0f * float(reach) * cell);
      pixels[py * side + px] = LightmapColour(SunShade(dx, dz));
    }
  return bitmap;
}

void GenerateLevel(const LevelGeneratorOptions& options, Landscape& landscape, LevelData& level)
{
  sRandomGen random{options.seed};
  Phases phases;
  for (int b = 0; b < kDisciplineCount; b++) {
    phases.grade[b] = random.Float(2.0f * kPi);
    phases.meander[b] = random.Float(2.0f * kPi);
  }
  phases.rollX = random.Float(2.0f * kPi);
  phases.rollZ = random.Float(2.0f * kPi);

  RaiseMountain(options, phases, landscape);
  level.Release();
  level.landscape = &landscape;
  level.SetDefaults();
  std::memset(level.name, 0, sizeof level.name);
  sCopyString(level.name, options.name, LevelData::kNameLength);
  for (int discipline = 0; discipline < kDisciplineCount; discipline++)
    LayCourse(options, phases, discipline, level);
  LayFinishFence(options, level);
  LayFlyBys(level);
  level.mesh = MakeVenueMesh(level, options.seed);
  level.viewColour = 0xFF8FB4DC;
  DressMaterial(options, landscape, *level.material);
}

bool WriteGeneratedLevel(const LevelGeneratorOptions& options, const char* stem)
{
  Landscape landscape;
  LevelData level;
  GenerateLevel(options, landscape, level);
  // The writer draws the free strips' variants from the global generator.
  sSetRandomSeed(options.seed);
  bool ok = level.Save((std::string(stem) + ".mnt").c_str());
  // The effect placements, from a seed of their own.
  sSimpleObject* placements = MakeLevelPlacements(level, options.seed * 7919u + 0xF0F0u);
  ok = sBrokerInstance->SaveFile((std::string(stem) + "_fx.scl").c_str(), placements, 1 << 20) && ok;
  placements->Release();
  sSimpleObject* materials = MakeCourseObjectMaterials();
  ok = sBrokerInstance->SaveFile((std::string(stem) + ".dat").c_str(), materials, 1 << 16) && ok;
  materials->Release();
  std::vector<uint8_t> objects =
      MakeCourseObjects(level.courses[options.objectsDiscipline], options.objectsDiscipline == Slalom);
  std::ofstream file(std::string(stem) + ".obs", std::ios::binary);
  file.write(reinterpret_cast<const char*>(objects.data()), std::streamsize(objects.size()));
  return ok && bool(file);
}

const std::vector<LevelFileName>& LevelFileNames()
{
  static const std::vector<LevelFileName> names = {
      {".mnt", ".mnt"},
      {"_mesh.scl", "_mesh_pcl.fin"},
      {"_mesh.scl", "_mesh_pch.fin"},
      {"_mesh.scl", "_mesh.scl"},
      {"_land.scl", "_land_pcl.fin"},
      {"_land.scl", "_land_pch.fin"},
      {"_land.scl", "_land.scl"},
      {"_fx.scl", "_fx.scl"},
      {".obs", ".obs"},
      {".dat", ".dat"},
  };
  return names;
}
