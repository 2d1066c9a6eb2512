#include "tools/content/fx_content.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/core/types.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/draw/static_painter.hpp"
#include "base/fx/fx_audience_effect.hpp"
#include "base/fx/fx_placements.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "main/race/level_data.hpp"
#include "main/race/physics_setup.hpp"
#include "tools/content/level_content.hpp"
#include "tools/content/lit_mesh.hpp"
#include "tools/content/skeleton_content.hpp"
#include "tools/content/sprite_banks.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

const RaceBank kFxBanks[] = {
    {"gfx/fx_man/fx_bone_pch.fin", sClassCode::BonePainter},
    {"gfx/fx_man/fx_static_pch.fin", sClassCode::StaticPainter},
    {"gfx/fx_man/fx_sprite_pch.fin", sClassCode::SpriteHandler},
    {"gfx/fx_man/fx_spriteRTT_pch.fin", sClassCode::SpriteHandler},
};
const int kFxBankCount = sCountOf(kFxBanks);
const char kAudienceScript[] = "gfx/fx_man/audience_animations.txt";

namespace {

constexpr int kEffectSprites = 31;
constexpr int kRTTSprites = 4;
constexpr int kNationFlags = 12;  // the first nation's flag sprite

// ---- the placements

// Ids of the placement groups.
enum : uint32_t {
  kTrees = 0x100,
  kSpectators = 0,
  kFlags = 0x1000,
  kBoards = 0x1100,
  kMeshes = 0x1200,
  kBurst = 0x1300,
  kFourPart = 0x1400,
  kSpots = 0x1600,
  kPaths = 0x2000,
  kStarts = 0x3000,
  kFinishes = 0x3001,
};

constexpr int kTreesPerCourse = 1000;
constexpr size_t kMostBoards = 8;  // the display board effect's
constexpr int kFinishCrowd = 220;
constexpr int kGateCrowd = 20;

// A course's centre line from its start past its finish, with the half
// width between the borders at every point.
struct CourseLine {
  std::vector<sFVector> centre;
  std::vector<float> half;

  // How far the point lies outside the borders (negative inside), along
  // the ground.
  float Outside(float x, float z) const
  {
    float best = 1e30f;
    for (size_t i = 0; i + 1 < centre.size(); i++) {
      float ax = centre[i].x, az = centre[i].z;
      float dx = centre[i + 1].x - ax, dz = centre[i + 1].z - az;
      float length2 = dx * dx + dz * dz;
      float t = length2 > 0.0f ? std::clamp(((x - ax) * dx + (z - az) * dz) / length2, 0.0f, 1.0f) : 0.0f;
      float ex = x - (ax + t * dx), ez = z - (az + t * dz);
      float h = half[i] + t * (half[i + 1] - half[i]);
      best = std::min(best, std::sqrt(ex * ex + ez * ez) - h);
    }
    return best;
  }
  // The unit direction of segment i along the ground.
  sFVector Direction(size_t i) const
  {
    sFVector d;
    d.SetSub(centre[std::min(i + 1, centre.size() - 1)], centre[std::min(i, centre.size() - 2)]);
    d.y = 0.0f;
    d.Normalize();
    return d;
  }
};

CourseLine LineOf(const Course& course)
{
  CourseLine line;
  for (int k = 0; k < course.nodeCount; k++) {
    const CourseNode& node = course.nodes[k];
    sFVector middle;
    middle.SetSum(node.left.start, node.right.start);
    middle.Scale(0.5f);
    sFVector across;
    across.SetSub(node.left.start, node.right.start);
    across.y = 0.0f;
    if (k == 0) {
      line.centre.push_back(course.start);
      line.half.push_back(across.Length() * 0.5f);
    }
    line.centre.push_back(middle);
    line.half.push_back(across.Length() * 0.5f);
  }
  // The run-out past the finish.
  sFVector last = line.centre.back();
  last.AddScaled(line.Direction(line.centre.size() - 2), 60.0f);
  line.centre.push_back(last);
  line.half.push_back(line.half.back() * 2.0f);
  return line;
}

struct Dresser {
  const LevelData& level;
  std::vector<CourseLine> lines;
  sRandomGen random;

  float Uniform(float max) { return random.Float(max); }

  // Outside every course's borders by the margin.
  bool Clear(float x, float z, float margin) const
  {
    for (const CourseLine& line : lines)
      if (line.Outside(x, z) < margin)
        return false;
    return true;
  }
  sFVector Ground(float x, float z) const
  {
    sFVector p;
    p.Set(x, 0.0f, z);
    p.y = level.HeightAt(p);
    return p;
  }
  // A point of the line at segment i, fraction t, the side (1 left, -1
  // right) and the distance outside the border.
  sFVector Beside(const CourseLine& line, size_t i, float t, float side, float outside) const
  {
    sFVector d = line.Direction(i);
    sFVector p = line.centre[i];
    p.AddScaled(line.centre[i + 1], t);
    p.AddScaled(line.centre[i], -t);
    float half = line.half[i] + t * (line.half[i + 1] - line.half[i]);
    p.x += d.z * side * (half + outside);
    p.z -= d.x * side * (half + outside);
    return Ground(p.x, p.z);
  }
};

uint32_t Grey(int g)
{
  return 0xFF000000u | uint32_t(g) * 0x010101u;
}

void AddTrees(Dresser& d, std::vector<FxBillboardSource>& trees)
{
  for (const CourseLine& line : d.lines) {
    int placed = 0;
    for (int attempt = 0; attempt < kTreesPerCourse * 4 && placed < kTreesPerCourse; attempt++) {
      size_t i = size_t(d.random.Int(int(line.centre.size()) - 1));
      float side = d.random.Int(2) ? 1.0f : -1.0f;
      // Belts: dense near the course, thinning outward.
      float r = d.Uniform(1.0f);
      sFVector p = d.Beside(line, i, d.Uniform(1.0f), side, 6.0f + 70.0f * r * r);
      if (!d.Clear(p.x, p.z, 4.0f))
        continue;
      trees.push_back({p.x, p.y, p.z, 10.0f, Grey(150 + d.random.Int(80)), 0});
      placed++;
    }
  }
}

void AddCrowd(Dresser& d, const CourseLine& line, size_t i, int count, float along, std::vector<FxBillboardSource>& crowd)
{
  for (int n = 0; n < count; n++) {
    float side = n % 2 ? 1.0f : -1.0f;
    float t = std::clamp(0.5f + (d.Uniform(2.0f) - 1.0f) * along, 0.0f, 1.0f);
    sFVector p = d.Beside(line, i, t, side, 1.5f + d.Uniform(7.0f));
    if (d.Clear(p.x, p.z, 1.0f))
      crowd.push_back({p.x, p.y, p.z, 1.5f, Grey(120 + d.random.Int(100)), 0});
  }
}

void AddSpectators(Dresser& d, std::vector<FxBillboardSource>& crowd)
{
  for (const CourseLine& line : d.lines) {
    size_t finish = line.centre.size() - 3;
    for (size_t i : {finish, finish + 1})
      AddCrowd(d, line, i, kFinishCrowd / 2, 0.5f, crowd);
    AddCrowd(d, line, 0, kGateCrowd, 0.3f, crowd);  // at the start
    for (size_t i = 6; i + 4 < finish; i += 10)
      AddCrowd(d, line, i, kGateCrowd, 0.3f, crowd);
  }
}

// Two a side at the start and at the finish, facing across the course.
void AddFlags(Dresser& d, std::vector<sFMatrix>& flags)
{
  for (const CourseLine& line : d.lines)
    for (size_t i : {size_t(0), line.centre.size() - 3})
      for (float side : {1.0f, -1.0f}) {
        sFVector p = d.Beside(line, i, 0.6f, side, 3.0f);
        sFVector facing = line.Direction(i);
        flags.push_back(Placed(p, facing));
      }
}

// The start and finish of each course: (x, y, z as float bits, course).
void AddEnds(const Dresser& d, std::vector<FxPoint>& starts, std::vector<FxPoint>& finishes)
{
  for (size_t c = 0; c < d.lines.size(); c++) {
    const CourseLine& line = d.lines[c];
    const sFVector* ends[2] = {&line.centre.front(), &line.centre[line.centre.size() - 2]};
    for (int end = 0; end < 2; end++) {
      FxPoint p = {};
      std::memcpy(&p.value[0], &ends[end]->x, 4);
      std::memcpy(&p.value[1], &ends[end]->y, 4);
      std::memcpy(&p.value[2], &ends[end]->z, 4);
      p.value[3] = uint32_t(c);
      (end ? finishes : starts).push_back(p);
    }
  }
}

// Groups of paths flying down the course: positions on a curve through the
// course's nodes high above it, turned to the course's heading.
std::vector<std::unique_ptr<FxPath>> PathsOf(Dresser& d, int group)
{
  std::vector<std::unique_ptr<FxPath>> paths;
  for (int n = 0; n < 2; n++) {
    const CourseLine& line = d.lines[size_t((group + n) % int(d.lines.size()))];
    auto path = std::make_unique<FxPath>();
    path->id = kPaths + uint32_t(group) * 256;
    path->length = 20.0f + d.Uniform(20.0f);
    constexpr int kSegments = 3;
    auto track = std::make_unique<FxTrack>();
    track->components = track->stored = 3;
    track->count = kSegments * 4;
    track->durationScale = float(kSegments);
    float height = 30.0f + 20.0f * float(group) + d.Uniform(10.0f);
    for (int k = 0; k < track->count; k++) {
      int point = k / 4 * 3 + k % 4;  // segments share their ends
      size_t i = std::min(size_t(point) * (line.centre.size() - 1) / (kSegments * 3), line.centre.size() - 1);
      track->values.insert(track->values.end(), {line.centre[i].x, line.centre[i].y + height, line.centre[i].z});
    }
    track->SetEvenTiming();
    path->tracks[0] = std::move(track);
    paths.push_back(std::move(path));
  }
  return paths;
}

}  // namespace

sFMatrix Placed(const sFVector& at, const sFVector& facing)
{
  sFMatrix m;
  m.Identity();
  m.m[0][0] = facing.z;
  m.m[0][2] = -facing.x;
  m.m[2][0] = facing.x;
  m.m[2][2] = facing.z;
  m.m[3][0] = at.x;
  m.m[3][1] = at.y;
  m.m[3][2] = at.z;
  return m;
}

FxPlacements* MakeLevelPlacements(const LevelData& level, uint32_t seed)
{
  Dresser d{level, {}, {seed}};
  for (const Course& course : level.courses)
    if (course.nodeCount >= 2)
      d.lines.push_back(LineOf(course));
  auto* placements = sNEW(FxPlacements);
  if (d.lines.empty())
    return placements;
  std::vector<FxBillboardSource> trees, crowd;
  AddTrees(d, trees);
  AddSpectators(d, crowd);
  placements->AddBillboards(kTrees, trees.data(), int(trees.size()));
  placements->AddBillboards(kSpectators, crowd.data(), int(crowd.size()));

  std::vector<sFMatrix> flags, boards, meshes, fourPart, spots;
  AddFlags(d, flags);
  int spot = 0;
  for (const CourseLine& line : d.lines) {
    sFVector down = line.Direction(0);
    boards.push_back(Placed(d.Beside(line, 0, 0.9f, 1.0f, 4.0f), down));
    size_t finish = line.centre.size() - 3;
    if (boards.size() < kMostBoards)
      boards.push_back(Placed(d.Beside(line, finish, 0.3f, -1.0f, 4.0f), line.Direction(finish)));
    for (float side : {1.0f, -1.0f})
      meshes.push_back(Placed(d.Beside(line, 0, 0.2f, side, 12.0f), down));
    size_t middle = line.centre.size() / 2;
    fourPart.push_back(Placed(d.Beside(line, middle, 0.5f, -1.0f, 150.0f), line.Direction(middle)));
    for (int s = 0; s < 2 && spot < kCourseSpots; s++, spot++) {
      size_t i = (line.centre.size() - 2) * size_t(s + 1) / 3;
      spots.push_back(Placed(line.centre[i], line.Direction(i)));
    }
  }
  placements->AddTransforms(kFlags, flags.data(), int(flags.size()));
  placements->AddTransforms(kBoards, boards.data(), int(boards.size()));
  placements->AddTransforms(kMeshes, meshes.data(), int(meshes.size()));
  const CourseLine& first = d.lines.front();
  sFVector above = first.centre[first.centre.size() - 2];
  above.y += 60.0f;
  sFMatrix burst = Placed(above, first.Direction(0));
  placements->AddTransforms(kBurst, &burst, 1);
  placements->AddTransforms(kFourPart, fourPart.data(), int(fourPart.size()));
  placements->AddTransforms(kSpots, spots.data(), int(spots.size()));
  for (int g = 0; g < kPathGroups; g++)
    placements->AddPaths(kPaths + uint32_t(g) * 256, PathsOf(d, g));
  std::vector<FxPoint> starts, finishes;
  AddEnds(d, starts, finishes);
  placements->AddPoints(kStarts, starts.data(), int(starts.size()));
  placements->AddPoints(kFinishes, finishes.data(), int(finishes.size()));
  return placements;
}

bool CheckLevelPlacements(const uint8_t* data, size_t size)
{
  return CheckStreamRoot(data, size, [](const sSimpleObject& root) {
    if (root.GetClass() != sClassCode::FxPlacements)
      return false;
    const auto& placements = static_cast<const FxPlacements&>(root);
    return placements.FindBillboards(kTrees, nullptr) > 0 && placements.FindBillboards(kSpectators, nullptr) > 0;
  });
}

// ---- the static meshes: lit, vertex-coloured, with normals

namespace {

uint32_t Shade(uint32_t colour, float f)
{
  uint32_t out = 0xFF000000u;
  for (int shift : {0, 8, 16})
    out |= uint32_t(std::clamp(float((colour >> shift) & 0xFF) * f, 0.0f, 255.0f)) << shift;
  return out;
}

// Tree kinds: 0 a slim fir, 1 a full spruce, 2 a pine with a tall trunk
// and a round crown; versions 0 to 3 differ in height and shade. About
// 10 m tall, standing on y = 0.
void Tree(MeshBuilder& m, int kind, int version)
{
  const uint32_t bark = 0xFF4A3020;
  const uint32_t needles[3] = {0xFF1E5A2A, 0xFF245E30, 0xFF3A6A2C};
  float scale = 0.85f + 0.1f * float(version);
  uint32_t green = Shade(needles[kind], 0.85f + 0.1f * float((version * 3) % 4));
  if (kind == 2) {
    m.Frustum(0.0f, 0.3f, 6.0f * scale, 0.2f, 6, bark);
    // The crown's outline, bottom to top: rounded, so that no view shows
    // two cones meeting in a diamond.
    const float crown[][2] = {{4.5f, 0.9f}, {5.2f, 2.0f}, {6.2f, 2.6f}, {7.4f, 2.5f}, {8.6f, 1.8f}, {9.6f, 0.9f},
                              {10.0f, 0.0f}};
    for (size_t i = 0; i + 1 < sizeof crown / sizeof crown[0]; i++)
      m.Frustum(crown[i][0] * scale, crown[i][1], crown[i + 1][0] * scale, crown[i + 1][1], 8,
                Shade(green, 1.0f + 0.03f * float(i)));
    return;
  }
  m.Frustum(0.0f, 0.25f, 2.0f * scale, 0.2f, 5, bark);
  int tiers = kind == 0 ? 3 : 4;
  float radius = kind == 0 ? 1.6f : 2.6f;
  for (int t = 0; t < tiers; t++) {
    float y0 = (1.5f + 8.5f * float(t) / float(tiers)) * scale;
    float y1 = y0 + (4.0f - 0.5f * float(t)) * scale;
    float r = radius * (1.0f - 0.22f * float(t));
    m.Frustum(y0, r, std::min(y1, 10.5f * scale), 0.0f, 8, Shade(green, 1.0f + 0.06f * float(t)));
  }
}

// The flag's pole, 6 m.
// Drawn at the cloth's position, 1.1 above the placed point.
void FlagPole(MeshBuilder& m)
{
  m.Frustum(-1.1f, 0.06f, 5.0f, 0.04f, 6, 0xFFD0D0D0);
}

// The display board's two poles, 4 m apart, 3.5 m tall.
// One of a board's two poles: the banner's top row hangs 4 up.
void BoardPole(MeshBuilder& m)
{
  m.Frustum(0.0f, 0.08f, 4.3f, 0.08f, 6, 0xFF707070);
}

// A start hut with a pitched roof.
void Hut(MeshBuilder& m)
{
  const float wallsMin[3] = {-1.5f, 0.0f, -1.2f}, wallsMax[3] = {1.5f, 2.2f, 1.2f};
  m.Box(wallsMin, wallsMax, 0xFF8A5A30);
  m.Frustum(2.2f, 2.3f, 3.4f, 0.0f, 4, 0xFFA03020);
}

// The four parts of the turning object: a base, a mast, a turning head
// and a marker.
void FourPart(MeshBuilder& m, int part)
{
  const float baseMin[3] = {-1.0f, 0.0f, -1.0f}, baseMax[3] = {1.0f, 0.6f, 1.0f};
  const float headMin[3] = {-1.5f, -0.2f, -0.3f}, headMax[3] = {1.5f, 0.2f, 0.3f};
  switch (part) {
  case 0:
    m.Box(baseMin, baseMax, 0xFF606060);
    break;
  case 1:
    m.Frustum(0.0f, 0.15f, 1.4f, 0.12f, 6, 0xFFB0B0B0);
    break;
  case 2:
    m.Box(headMin, headMax, 0xFFE0E040);
    break;
  default:
    m.Frustum(0.0f, 0.5f, 1.0f, 0.0f, 6, 0xFFE04040);
    break;
  }
}

// What flies along path group g: birds (dark), a helicopter, a balloon.
void PathMesh(MeshBuilder& m, int group)
{
  if (group == 0) {
    const float wingMin[3] = {-0.6f, -0.03f, -0.15f}, wingMax[3] = {0.6f, 0.03f, 0.15f};
    m.Box(wingMin, wingMax, 0xFF202020);
  } else if (group == 1) {
    const float bodyMin[3] = {-0.8f, -0.8f, -2.0f}, bodyMax[3] = {0.8f, 0.8f, 2.0f};
    const float tailMin[3] = {-0.2f, -0.2f, 2.0f}, tailMax[3] = {0.2f, 0.2f, 5.0f};
    const float rotorMin[3] = {-4.0f, 0.9f, -0.15f}, rotorMax[3] = {4.0f, 1.0f, 0.15f};
    m.Box(bodyMin, bodyMax, 0xFFC03030);
    m.Box(tailMin, tailMax, 0xFFC03030);
    m.Box(rotorMin, rotorMax, 0xFF303030);
  } else {
    m.Frustum(0.0f, 0.0f, 6.0f, 5.0f, 10, 0xFFE08020);
    m.Frustum(6.0f, 5.0f, 10.0f, 0.0f, 10, 0xFFF0C030);
  }
}

// The course objects, standing on y = 0 and running along z. A safety
// net of the course's border: an orange net 10 m long on three posts.
void SafetyNet(MeshBuilder& m)
{
  const float netMin[3] = {-0.03f, 0.2f, -5.0f}, netMax[3] = {0.03f, 2.2f, 5.0f};
  m.Box(netMin, netMax, 0xFFF06818);
  for (float z : {-5.0f, 0.0f, 5.0f})
    m.Frustum(0.0f, 0.06f, 2.4f, 0.05f, 6, 0xFF505050, 0.0f, z);
}

// A marker board of the border: a blue board 6 m long with a white top
// rail.
void MarkerBoard(MeshBuilder& m)
{
  const float boardMin[3] = {-0.04f, 0.1f, -3.0f}, boardMax[3] = {0.04f, 1.1f, 3.0f};
  const float railMin[3] = {-0.06f, 1.1f, -3.0f}, railMax[3] = {0.06f, 1.3f, 3.0f};
  m.Box(boardMin, boardMax, 0xFF2050C0);
  m.Box(railMin, railMax, 0xFFF0F0F0);
}

// A television camera on a stand: four legs, a platform 3 m up and the
// camera on it.
void CameraStand(MeshBuilder& m)
{
  for (float x : {-0.8f, 0.8f})
    for (float z : {-0.8f, 0.8f})
      m.Frustum(0.0f, 0.06f, 3.0f, 0.05f, 5, 0xFF808080, x, z);
  const float deckMin[3] = {-1.0f, 3.0f, -1.0f}, deckMax[3] = {1.0f, 3.15f, 1.0f};
  const float cameraMin[3] = {-0.2f, 3.15f, -0.45f}, cameraMax[3] = {0.25f, 3.6f, 0.3f};
  m.Box(deckMin, deckMax, 0xFF6A4A2A);
  m.Box(cameraMin, cameraMax, 0xFF202020);
}

std::vector<KeyedMesh> StaticMeshes()
{
  std::vector<KeyedMesh> meshes;
  for (int kind = 0; kind < 3; kind++)
    for (int version = 0; version < 4; version++)
      meshes.push_back({0xF0100u + uint32_t(kind * 16 + version), [=](MeshBuilder& m) { Tree(m, kind, version); }});
  meshes.push_back({0xF1000, FlagPole});
  meshes.push_back({0xF1100, BoardPole});
  meshes.push_back({0xF1200, Hut});
  for (int part = 0; part < 4; part++)
    meshes.push_back({0xF1400u + uint32_t(part), [=](MeshBuilder& m) { FourPart(m, part); }});
  meshes.push_back({0xF1500, SafetyNet});
  meshes.push_back({0xF1501, MarkerBoard});
  meshes.push_back({0xF1502, CameraStand});
  for (int g = 0; g < kPathGroups; g++)
    meshes.push_back({0xF2000u + uint32_t(g) * 256, [=](MeshBuilder& m) { PathMesh(m, g); }});
  return meshes;
}

sStaticPainter* MakeStaticBank()
{
  sMaterial* material = sNEW(sMaterial);
  material->shadingMode = 1;  // the vertex colour
  material->flags = 0x8;      // drawn from both sides
  sStaticPainter* painter = MakeMeshPainter(StaticMeshes(), material);
  material->Release();
  return painter;
}

// ---- the sprites

// A soft ring: alpha peaks at radius `at` (0..1 of the half size).
sBitmap* Ring(int size, uint32_t colour, float at, float width)
{
  sBitmap* picture = NewPicture(size, size);
  auto* pixels = reinterpret_cast<uint32_t*>(picture->pixels);
  float half = float(size) * 0.5f;
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      float r = std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half) / half;
      float a = std::clamp(1.0f - std::fabs(r - at) / width, 0.0f, 1.0f);
      pixels[y * size + x] = uint32_t(a * a * 255.0f) << 24 | (colour & 0xFFFFFF);
    }
  return picture;
}

// The sun's glow: a small bright core in a faint halo (its billboard spans
// a large part of the sky, and it is added to the picture).
sBitmap* Glow(int size, uint32_t colour)
{
  sBitmap* picture = NewPicture(size, size);
  auto* pixels = reinterpret_cast<uint32_t*>(picture->pixels);
  float half = float(size) * 0.5f;
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      float r = std::min(std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half) / half, 1.0f);
      float a = std::pow(1.0f - r, 6.0f);
      pixels[y * size + x] = uint32_t(a * 255.0f) << 24 | (colour & 0xFFFFFF);
    }
  return picture;
}

// A spark's trail: bright along the middle, fading across and toward the
// end (u runs along the trail from its head).
sBitmap* Trail(uint32_t colour)
{
  constexpr int kSize = 32;
  sBitmap* picture = NewPicture(kSize, kSize);
  auto* pixels = reinterpret_cast<uint32_t*>(picture->pixels);
  for (int y = 0; y < kSize; y++)
    for (int x = 0; x < kSize; x++) {
      float across = 1.0f - std::fabs(float(y) + 0.5f - kSize * 0.5f) / (kSize * 0.5f);
      float along = 1.0f - float(x) / float(kSize);
      pixels[y * kSize + x] = uint32_t(across * across * along * 255.0f) << 24 | (colour & 0xFFFFFF);
    }
  return picture;
}

// A nation's flag: three bands (across or down) or a cross, from its
// number.
sBitmap* NationFlag(int nation)
{
  static const uint32_t kColours[] = {0xFFD02020, 0xFFFFFFFF, 0xFF2040B0, 0xFF208040, 0xFFF0C020, 0xFF101010};
  constexpr int kW = 32, kH = 32;
  sBitmap* picture = NewPicture(kW, kH);
  auto* pixels = reinterpret_cast<uint32_t*>(picture->pixels);
  uint32_t a = kColours[nation % 6], b = kColours[(nation / 6 + 1 + nation) % 6], c = kColours[(nation * 5 + 2) % 6];
  if (b == a)
    b = kColours[(nation + 1) % 6];
  int style = nation % 3;
  for (int y = 0; y < kH; y++)
    for (int x = 0; x < kW; x++) {
      uint32_t colour;
      if (style == 0)
        colour = y < kH / 3 ? a : y < 2 * kH / 3 ? b : c;
      else if (style == 1)
        colour = x < kW / 3 ? a : x < 2 * kW / 3 ? b : c;
      else
        colour = (std::abs(x - 11) < 3 || std::abs(y - kH / 2) < 3) ? b : a;
      pixels[y * kW + x] = colour;
    }
  return picture;
}

std::vector<sBitmap*> EffectSprites()
{
  std::vector<sBitmap*> pictures;
  pictures.push_back(SoftDisc(32, 0xFFFFFFFF, 0.2f));
  pictures.push_back(SoftDisc(32, 0xFFFFFFFF, 0.6f));
  pictures.push_back(SoftDisc(16, 0xFFFFFFFF, 0.0f));
  // The sun and the glare chain: added to the picture, so the chain's
  // rings and discs are faint.
  pictures.push_back(Glow(64, 0xFFFFF8E0));
  pictures.push_back(Ring(64, 0xFF182028, 0.7f, 0.15f));
  pictures.push_back(SoftDisc(32, 0xFF201810, 0.0f));
  pictures.push_back(Ring(32, 0xFF102018, 0.4f, 0.3f));
  // The burst: spark trail, its second texture, the particles' glow.
  pictures.push_back(Trail(0xFFFFE0A0));
  pictures.push_back(Trail(0xFFFF8040));
  pictures.push_back(SoftDisc(32, 0xFFFFFFFF, 0.1f));
  AddLabelledTiles(pictures, "fx", kNationFlags);
  for (int nation = 0; int(pictures.size()) < kEffectSprites; nation++)
    pictures.push_back(NationFlag(nation));
  return pictures;
}

// A heart: two discs over a point, white (the board tints it).
sBitmap* Heart()
{
  constexpr int kSize = 32;
  sBitmap* picture = NewPicture(kSize, kSize);
  auto* pixels = reinterpret_cast<uint32_t*>(picture->pixels);
  for (int y = 0; y < kSize; y++)
    for (int x = 0; x < kSize; x++) {
      float fx = (float(x) + 0.5f) / kSize * 2.0f - 1.0f, fy = (float(y) + 0.5f) / kSize * 2.0f - 1.0f;
      bool lobe = std::hypot(std::fabs(fx) - 0.45f, fy + 0.35f) < 0.5f;
      bool point = fy >= -0.35f && std::fabs(fx) < 0.95f * (0.85f - fy) * 0.85f && fy < 0.85f;
      pixels[y * kSize + x] = lobe || point ? 0xFFFFFFFF : 0x00FFFFFF;
    }
  return picture;
}

// The display boards' black and white rows and their heart first.
std::vector<sBitmap*> RTTSprites()
{
  std::vector<sBitmap*> pictures = {SolidTile(32, 32, 0xFF000000), SolidTile(32, 32, 0xFFFFFFFF), Heart()};
  AddLabelledTiles(pictures, "fxRTT", kRTTSprites);
  return pictures;
}

// The keys and bones each bank must hold.
bool Holds(const RaceBank& bank, const sSimpleObject& root)
{
  if (root.GetClass() != bank.code)
    return false;
  switch (bank.code) {
  case sClassCode::StaticPainter: {
    return HoldsMeshes(static_cast<const sStaticPainter&>(root), StaticMeshes());
  }
  case sClassCode::BonePainter: {
    const auto& painter = static_cast<const sBonePainter&>(root);
    for (uint32_t key = 0x1301; key <= 0x1308; key++)
      if (!painter.HasSubMesh(key))
        return false;
    for (uint32_t bone : FxAudienceEffect::kBoneIds)
      if (painter.FindBone(bone) < 0)
        return false;
    return painter.KeyCount() > 0;
  }
  default:
    return HoldsSprites(&root, &bank == &kFxBanks[2] ? kEffectSprites : kRTTSprites);
  }
}

}  // namespace

std::vector<NamedBank> MakeFxFiles()
{
  LevelBroker broker;
  std::vector<NamedBank> files;
  files.push_back({kFxBanks[0].name, StreamOfRoot(MakeSpectatorModel(), 0x200000)});
  files.push_back({kFxBanks[1].name, StreamOfRoot(MakeStaticBank(), 0x400000)});
  files.push_back({kFxBanks[2].name, WriteSpriteBank(EffectSprites())});
  files.push_back({kFxBanks[3].name, WriteSpriteBank(RTTSprites())});
  std::string script = MakeAudienceScript();
  files.push_back({kAudienceScript, std::vector<uint8_t>(script.begin(), script.end())});
  return files;
}

const RaceBank* FindFxBank(const char* name)
{
  return FindBank(kFxBanks, kFxBankCount, name);
}

bool CheckFxBank(const RaceBank& bank, const uint8_t* data, size_t size)
{
  return CheckStreamRoot(data, size, [&bank](const sSimpleObject& root) { return Holds(bank, root); });
}
