#include "tools/content/venue_meshes.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/core/vector.hpp"
#include "base/draw/static_painter.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_states.hpp"
#include "main/race/level_data.hpp"
#include "tools/content/level_generator.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

// ---- colours (0xAARRGGBB)

struct Rgb {
  float r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, float t)
{
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint32_t Pack(const Rgb& c, float alpha = 1.0f)
{
  auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return byte(alpha) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

Rgb Unpack(uint32_t c)
{
  return {float(c >> 16 & 0xFF) / 255.0f, float(c >> 8 & 0xFF) / 255.0f, float(c & 0xFF) / 255.0f};
}

const Rgb kZenith{0.16f, 0.38f, 0.74f};
const Rgb kHorizon{0.80f, 0.87f, 0.95f};
const Rgb kHaze{0.83f, 0.87f, 0.92f};  // the valleys below the horizon
const Rgb kSunGlow{1.0f, 0.96f, 0.86f};
const Rgb kSnowLit{0.97f, 0.98f, 1.0f};
const Rgb kSnowShade{0.56f, 0.64f, 0.80f};
const Rgb kRock{0.33f, 0.36f, 0.44f};

// ---- meshes in world space, one colour per vertex

struct ColourVertex {
  float x, y, z;
  uint32_t colour;
};

struct Mesh {
  std::vector<ColourVertex> vertices;
  std::vector<uint16_t> indices;

  uint16_t Add(const sFVector& p, uint32_t colour)
  {
    sVERIFY(vertices.size() < 0xFFFF);
    vertices.push_back({p.x, p.y, p.z, colour});
    return uint16_t(vertices.size() - 1);
  }
  void Triangle(uint16_t a, uint16_t b, uint16_t c) { indices.insert(indices.end(), {a, b, c}); }
  // a b over c d: two triangles.
  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d)
  {
    Triangle(a, b, c);
    Triangle(c, b, d);
  }
  // A flat quad of one colour from four corners in order around it.
  void Face(const sFVector& a, const sFVector& b, const sFVector& c, const sFVector& d, uint32_t colour)
  {
    uint16_t i = Add(a, colour), j = Add(b, colour), k = Add(c, colour), l = Add(d, colour);
    Quad(i, j, l, k);
  }
  // A block on the frame `at` (right, up, forward axes): from -half to
  // +half across and along, from `bottom` to `top` upward. The sides
  // facing the sun are brighter.
  void Block(const sFVector& at, const sFVector& right, const sFVector& forward, float halfWidth, float halfDepth,
             float bottom, float top, uint32_t colour);
  // A disc of radius `radius` in the plane of `u` and `v` around `centre`,
  // `inner` colour in its middle fading to `outer` at its rim.
  void Disc(const sFVector& centre, const sFVector& u, const sFVector& v, float radius, uint32_t inner,
            uint32_t outer, int sides = 16)
  {
    uint16_t middle = Add(centre, inner);
    uint16_t first = uint16_t(vertices.size());
    for (int i = 0; i < sides; i++) {
      float a = 2.0f * kPi * float(i) / float(sides);
      sFVector p = centre;
      p.AddScaled(u, radius * std::cos(a));
      p.AddScaled(v, radius * std::sin(a));
      Add(p, outer);
    }
    for (int i = 0; i < sides; i++)
      Triangle(middle, uint16_t(first + i), uint16_t(first + (i + 1) % sides));
  }
  sGeometry* Build() const
  {
    sGeometry* geometry = sNEW(sGeometry);
    geometry->AllocMemory(int(vertices.size()), int(indices.size()), GF_DIFFUSE | sKindFlags(GK_TRIANGLES));
    std::memcpy(geometry->vertices, vertices.data(), sizeof(ColourVertex) * vertices.size());
    std::memcpy(geometry->indices, indices.data(), sizeof(uint16_t) * indices.size());
    return geometry;
  }
};

sFVector Vec(float x, float y, float z)
{
  sFVector v;
  v.Set(x, y, z);
  return v;
}

sFVector Along(sFVector p, const sFVector& axis, float s)
{
  p.AddScaled(axis, s);
  return p;
}

sFVector Sun()
{
  return Vec(kSunDirection[0], kSunDirection[1], kSunDirection[2]);
}

// How a face of that outward normal takes the sun: 0.7 turned away up to
// 1.15 facing it.
float FaceLight(const sFVector& normal)
{
  return 0.7f + 0.45f * std::max(0.0f, normal.Dot(Sun()));
}

uint32_t Lit(uint32_t colour, float light)
{
  Rgb c = Unpack(colour);
  return Pack({c.r * light, c.g * light, c.b * light}, float(colour >> 24) / 255.0f);
}

void Mesh::Block(const sFVector& at, const sFVector& right, const sFVector& forward, float halfWidth,
                 float halfDepth, float bottom, float top, uint32_t colour)
{
  const sFVector up = Vec(0, 1, 0);
  auto corner = [&](float sx, float sz, float y) {
    sFVector p = Along(Along(at, right, sx * halfWidth), forward, sz * halfDepth);
    p.y += y;
    return p;
  };
  struct Side {
    float ax, az, bx, bz;  // the bottom edge's ends, counter-clockwise seen from outside
    sFVector normal;
  };
  sFVector back = Vec(-forward.x, 0, -forward.z), left = Vec(-right.x, 0, -right.z);
  const Side sides[4] = {{-1, 1, 1, 1, forward}, {1, 1, 1, -1, right}, {1, -1, -1, -1, back}, {-1, -1, -1, 1, left}};
  for (const Side& s : sides)
    Face(corner(s.ax, s.az, bottom), corner(s.bx, s.bz, bottom), corner(s.bx, s.bz, top), corner(s.ax, s.az, top),
         Lit(colour, FaceLight(s.normal)));
  Face(corner(-1, -1, top), corner(1, -1, top), corner(1, 1, top), corner(-1, 1, top), Lit(colour, FaceLight(up)));
}

// ---- the sky

// The dome's centre and radius: the far plane of the race view (7000)
// reaches it from anywhere over the grid.
constexpr float kDomeRadius = 4500.0f;
constexpr float kDomeCentreY = 300.0f;

Rgb SkyColour(const sFVector& direction)
{
  float up = direction.y;
  Rgb c = up >= 0.0f ? Mix(kHorizon, kZenith, std::pow(up, 0.6f)) : Mix(kHorizon, kHaze, std::min(1.0f, -up * 6.0f));
  float sun = std::max(0.0f, direction.Dot(Sun()));
  // Broad enough for the dome's rings to carry it; the sun's own glow is
  // a disc of its own.
  return Mix(c, kSunGlow, 0.35f * std::pow(sun, 3.0f));
}

Mesh SkyDome()
{
  Mesh m;
  constexpr int kAround = 48, kRings = 16;
  // Rings from 40 degrees below the horizon to the zenith, closer at the
  // horizon where the colour changes fastest.
  for (int r = 0; r <= kRings; r++) {
    float t = float(r) / float(kRings);
    float elevation = -0.7f + (0.7f + kPi * 0.5f) * t * t;
    if (r < kRings / 4)
      elevation = -0.7f + 0.7f * float(r) / float(kRings / 4);
    for (int a = 0; a <= kAround; a++) {
      float azimuth = 2.0f * kPi * float(a) / float(kAround);
      sFVector d = Vec(std::cos(elevation) * std::cos(azimuth), std::sin(elevation), std::cos(elevation) * std::sin(azimuth));
      m.Add(Vec(d.x * kDomeRadius, kDomeCentreY + d.y * kDomeRadius, d.z * kDomeRadius), Pack(SkyColour(d)));
    }
  }
  for (int r = 0; r < kRings; r++)
    for (int a = 0; a < kAround; a++) {
      uint16_t i = uint16_t(r * (kAround + 1) + a);
      m.Quad(uint16_t(i + kAround + 1), uint16_t(i + kAround + 2), i, uint16_t(i + 1));
    }
  return m;
}

// Two axes across a direction, for the discs that face the dome's centre.
void Across(const sFVector& direction, sFVector& u, sFVector& v)
{
  u.SetCross(Vec(0, 1, 0), direction);
  u.Normalize();
  v.SetCross(direction, u);
  v.Normalize();
}

// The sun's disc and its glow, and the clouds: soft discs on the inside
// of the dome, blended.
Mesh SunAndClouds(uint32_t seed)
{
  Mesh m;
  sFVector sun = Sun(), u, v;
  Across(sun, u, v);
  sFVector at = Vec(sun.x * 4300.0f, kDomeCentreY + sun.y * 4300.0f, sun.z * 4300.0f);
  m.Disc(at, u, v, 700.0f, Pack(kSunGlow, 0.55f), Pack(kSunGlow, 0.0f), 24);
  m.Disc(Along(at, sun, -5.0f), u, v, 95.0f, Pack({1, 1, 0.97f}), Pack({1, 1, 0.95f}), 24);

  sRandomGen random{seed};
  constexpr int kClouds = 14;
  for (int c = 0; c < kClouds; c++) {
    float azimuth = 2.0f * kPi * (float(c) + random.Float(0.7f)) / float(kClouds);
    float elevation = 0.08f + random.Float(0.30f);
    sFVector d = Vec(std::cos(elevation) * std::cos(azimuth), std::sin(elevation), std::cos(elevation) * std::sin(azimuth));
    Across(d, u, v);
    float size = 180.0f + random.Float(260.0f);
    int puffs = 4 + random.Int(4);
    for (int p = 0; p < puffs; p++) {
      // A row of puffs, the middle ones the largest and highest; the
      // lower rim in the shade.
      float offset = (float(p) - float(puffs - 1) * 0.5f) * size * 0.55f;
      float lift = size * (0.25f - 0.06f * std::fabs(float(p) - float(puffs - 1) * 0.5f)) + random.Float(size * 0.1f);
      float radius = size * (0.45f + random.Float(0.25f));
      sFVector centre = Vec(d.x * 4200.0f, kDomeCentreY + d.y * 4200.0f, d.z * 4200.0f);
      centre.AddScaled(u, offset);
      centre.AddScaled(v, lift);
      centre.AddScaled(d, float(p) * 2.0f);  // no two puffs at one depth
      m.Disc(centre, u, v, radius, Pack({0.98f, 0.99f, 1.0f}, 0.8f), Pack({0.78f, 0.83f, 0.90f}, 0.0f));
    }
  }
  return m;
}

// ---- the mountains around the venue

// A ring of ridges at `radius`: peaks up to `height` above y 0, rock below
// a ragged snow line, the faces toward the sun brighter, and `haze` of the
// horizon's colour over all of it.
void Ridges(Mesh& m, sRandomGen& random, float radius, float height, float haze)
{
  constexpr int kColumns = 256;
  constexpr int kWaves = 6;
  const float frequencies[kWaves] = {2, 5, 9, 17, 31, 57};
  const float amplitudes[kWaves] = {0.30f, 0.24f, 0.18f, 0.12f, 0.08f, 0.05f};
  float phases[kWaves], snowPhase = random.Float(2.0f * kPi);
  for (float& phase : phases)
    phase = random.Float(2.0f * kPi);
  auto profile = [&](float angle) {
    float h = 0.0f;
    for (int k = 0; k < kWaves; k++)
      h += amplitudes[k] * (1.0f - std::fabs(std::sin(frequencies[k] * angle * 0.5f + phases[k])));
    return std::clamp(h, 0.0f, 1.0f);
  };
  sFVector sun = Sun();
  for (int c = 0; c <= kColumns; c++) {
    float angle = 2.0f * kPi * float(c) / float(kColumns);
    float ca = std::cos(angle), sa = std::sin(angle);
    float h = profile(angle);
    // The slope over a few columns: the ridges' kinks would stripe it.
    float slope = (profile(angle + 0.04f) - profile(angle - 0.04f)) / 0.08f * height / radius;
    // The face toward the venue, leaning along the ridge by its slope.
    sFVector normal = Vec(-ca - slope * -sa, 0.6f, -sa - slope * ca);
    normal.Normalize();
    float light = std::clamp(0.45f + 0.7f * normal.Dot(sun), 0.0f, 1.0f);
    float top = height * (0.25f + 0.75f * h * h);
    float snowLine = top * (0.3f + 0.12f * std::sin(23.0f * angle + snowPhase) + 0.08f * std::sin(61.0f * angle));
    Rgb snow = Mix(Mix(kSnowShade, kSnowLit, light), kHorizon, haze);
    Rgb rock = Mix(Mix(kRock, Mix(kRock, kSnowLit, 0.3f), light), kHorizon, haze + 0.1f);
    Rgb foot = Mix(rock, kHaze, 0.7f);
    m.Add(Vec(radius * ca, -400.0f, radius * sa), Pack(foot));
    m.Add(Vec(radius * ca, snowLine, radius * sa), Pack(rock));
    m.Add(Vec(radius * ca, snowLine, radius * sa), Pack(Mix(snow, rock, 0.25f)));
    m.Add(Vec(radius * ca, top, radius * sa), Pack(snow));
  }
  uint16_t first = uint16_t(m.vertices.size() - 4 * (kColumns + 1));
  for (int c = 0; c < kColumns; c++) {
    uint16_t i = uint16_t(first + 4 * c), j = uint16_t(i + 4);
    m.Quad(uint16_t(i + 1), uint16_t(j + 1), i, j);
    m.Quad(uint16_t(i + 3), uint16_t(j + 3), uint16_t(i + 2), uint16_t(j + 2));
  }
}

Mesh Panorama(uint32_t seed)
{
  Mesh m;
  sRandomGen random{seed};
  Ridges(m, random, 4100.0f, 1900.0f, 0.35f);
  Ridges(m, random, 3300.0f, 1300.0f, 0.08f);
  return m;
}

// ---- at the courses

// The ground under a point, at least the level's height there.
sFVector OnGround(const LevelData& level, sFVector p)
{
  p.y = level.HeightAt(p);
  return p;
}

// The course's heading at node k (along the fall line, y 0).
sFVector Heading(const Course& course, int from, int to)
{
  sFVector d;
  d.SetSub(course.nodes[to].aim, course.nodes[from].aim);
  d.y = 0.0f;
  d.Normalize();
  return d;
}

sFVector RightOf(const sFVector& heading)
{
  return Vec(-heading.z, 0.0f, heading.x);
}

// A place on the ground facing `facing`: the node matrix of a crew member.
sFMatrix Standing(const sFVector& at, const sFVector& facing)
{
  sFMatrix turned, placed;
  turned.SetLookAt(facing);
  placed.CopyWithTranslation(turned, at);
  return placed;
}

// The start house: a timber hut behind the start, open toward the course,
// under a red roof, with the start banner over its front.
void StartHouse(Mesh& m, const LevelData& level, const Course& course)
{
  const sFVector heading = Heading(course, 0, 1), right = RightOf(heading);
  const sFVector at = OnGround(level, Along(course.start, heading, -3.0f));
  const float ground = at.y - 1.0f;
  const uint32_t wood = 0xFF8A5A34, roof = 0xFFB02A22;
  // Back wall and the two sides (the front stays open).
  m.Block(Along(at, heading, -2.0f), right, heading, 2.6f, 0.15f, ground - at.y, 3.2f, wood);
  for (float side : {-1.0f, 1.0f})
    m.Block(Along(Along(at, right, side * 2.45f), heading, -0.2f), right, heading, 0.15f, 1.8f, ground - at.y, 3.2f,
            wood);
  // The roof's two slopes over the hut, meeting along the course.
  for (float side : {-1.0f, 1.0f}) {
    sFVector eaveBack = Along(Along(at, right, side * 3.0f), heading, -2.6f);
    sFVector eaveFront = Along(eaveBack, heading, 5.2f);
    sFVector ridgeBack = Along(at, heading, -2.6f), ridgeFront = Along(ridgeBack, heading, 5.2f);
    eaveBack.y = eaveFront.y = at.y + 3.1f;
    ridgeBack.y = ridgeFront.y = at.y + 4.4f;
    sFVector normal = Along(Vec(0, 1, 0), right, side);
    normal.Normalize();
    m.Face(eaveBack, eaveFront, ridgeFront, ridgeBack, Lit(roof, FaceLight(normal)));
  }
  // The start banner: white with a red band, across the open front.
  m.Block(Along(at, heading, 1.55f), right, heading, 2.7f, 0.08f, 2.5f, 3.1f, 0xFFF2F2F2);
  m.Block(Along(at, heading, 1.65f), right, heading, 2.7f, 0.02f, 2.65f, 2.95f, 0xFFD01818);
  // The start gate's two posts.
  for (float side : {-1.0f, 1.0f})
    m.Block(Along(course.start, right, side * 0.9f), right, heading, 0.06f, 0.06f, -0.5f, 1.0f, 0xFF303030);
}

// Where the crew of a start stands: two beside the gate, facing the
// skier, and the starter inside the hut.
void CrewPlaces(const LevelData& level, const Course& course, std::vector<sFMatrix>& places)
{
  const sFVector heading = Heading(course, 0, 1), right = RightOf(heading);
  for (float side : {-1.0f, 1.0f}) {
    sFVector at = OnGround(level, Along(Along(course.start, right, side * 1.8f), heading, 0.6f));
    sFVector facing = Along(Vec(-right.x * side, 0, -right.z * side), heading, -0.3f);
    facing.Normalize();
    places.push_back(Standing(at, facing));
  }
  places.push_back(Standing(OnGround(level, Along(course.start, heading, -1.6f)), heading));
}

// The finish: an arch over the last gate and fences with banners along
// both sides of the run-out beyond it.
void FinishArea(Mesh& m, const LevelData& level, const Course& course)
{
  const int last = course.nodeCount - 1;
  const sFVector heading = Heading(course, last - 1, last), right = RightOf(heading);
  const CourseNode& node = course.nodes[last];
  sFVector a = course.points[node.poleA].position, b = course.points[node.poleB].position;
  sFVector middle = OnGround(level, Vec((a.x + b.x) * 0.5f, 0, (a.z + b.z) * 0.5f));
  sFVector gap;
  gap.SetSub(a, b);
  gap.y = 0.0f;
  float half = std::sqrt(gap.Dot(gap)) * 0.5f + 4.0f;
  const uint32_t pillar = 0xFF1E4FB8, beam = 0xFFD42020, white = 0xFFF4F4F4;
  for (float side : {-1.0f, 1.0f}) {
    sFVector foot = OnGround(level, Along(middle, right, side * half));
    m.Block(foot, right, heading, 0.5f, 0.5f, -1.0f, 6.5f, pillar);
  }
  sFVector top = middle;
  top.y = std::max(level.HeightAt(Along(middle, right, -half)), level.HeightAt(Along(middle, right, half)));
  m.Block(top, right, heading, half + 0.5f, 0.4f, 5.0f, 6.8f, beam);
  for (int s = -2; s <= 2; s++)
    m.Block(Along(Along(top, right, float(s) * half * 0.38f), heading, 0.42f), right, heading, half * 0.12f, 0.02f,
            5.45f, 6.35f, white);

  // The fences: posts every 4 m along the run-out, widening, a net band
  // between them and a banner on every other span.
  const uint32_t kBanners[5] = {0xFFD42020, 0xFF1E4FB8, 0xFFF0C020, 0xFF20A050, 0xFFF4F4F4};
  const uint32_t net = 0xFFE8641C, post = 0xFF404040;
  constexpr int kSpans = 20;
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < kSpans; i++) {
      auto place = [&](int k) {
        float along = float(k) * 4.0f - 10.0f;
        float width = half + std::max(0.0f, along) * 0.35f;
        return OnGround(level, Along(Along(middle, heading, along), right, side * width));
      };
      sFVector p = place(i), q = place(i + 1);
      // The post: a flat strip across the fence, seen from the course.
      sFVector foot = Along(p, heading, -0.05f), top = Along(p, heading, 0.05f);
      foot.y -= 0.5f;
      top.y += 1.2f;
      m.Face(foot, Vec(top.x, foot.y, top.z), top, Vec(foot.x, top.y, foot.z), post);
      sFVector p0 = p, p1 = p, q0 = q, q1 = q;
      p0.y += 0.1f;
      q0.y += 0.1f;
      p1.y += 1.1f;
      q1.y += 1.1f;
      sFVector inward = Vec(-right.x * side, 0, -right.z * side);
      bool banner = i % 2 == 1;
      uint32_t colour = banner ? kBanners[(i / 2 + (side > 0 ? 2 : 0)) % 5] : net;
      m.Face(p0, q0, q1, p1, Lit(colour, FaceLight(inward)));
    }
}

// ---- the painter

struct VenuePart {
  uint32_t key;
  Mesh mesh;       // empty: a part without a mesh
  bool blended;
  int matrix;      // 0 the identity
};

sMaterial* VenueMaterial(bool blended)
{
  sMaterial* material = sNEW(sMaterial);
  material->shadingMode = 1;  // the vertex colour
  material->flags = MF_CULLNONE | (blended ? 0x1 | MF_NOZWRITE : 0);
  // The blended parts (sun, clouds) after the sky they lie on.
  material->drawPriority = blended ? 1 : 0;
  return material;
}

}  // namespace

sStaticPainter* MakeVenueMesh(const LevelData& level, uint32_t seed)
{
  std::vector<VenuePart> parts;
  parts.push_back({kStartObjectKey, {}, false, 0});
  for (uint32_t key : kDisciplinePartKeys)
    parts.push_back({key, {}, false, 0});
  parts.push_back({kSkyKey, SkyDome(), false, 0});
  parts.push_back({kPanoramaKey, Panorama(seed), false, 0});
  parts.push_back({kCloudKey, SunAndClouds(seed * 31u + 7u), true, 0});
  std::vector<sFMatrix> matrices(1);
  matrices[0].Identity();
  for (const Course& course : level.courses) {
    if (course.nodeCount < 2)
      continue;
    Mesh house, finish;
    StartHouse(house, level, course);
    FinishArea(finish, level, course);
    parts.push_back({kStartHouseKey, std::move(house), false, 0});
    parts.push_back({kFinishAreaKey, std::move(finish), false, 0});
    std::vector<sFMatrix> crew;
    CrewPlaces(level, course, crew);
    for (size_t i = 0; i < crew.size(); i++) {
      parts.push_back({kCrewNodeKey + 1 + uint32_t(i % kCrewRoles), {}, false, int(matrices.size())});
      matrices.push_back(crew[i]);
    }
  }

  std::vector<uint32_t> keys;
  for (const VenuePart& part : parts)
    keys.push_back(part.key);
  sStaticPainter* painter = sNEW(sStaticPainter);
  painter->SetParts(keys.data(), int(keys.size()));
  painter->SetMatrices(matrices.data(), int(matrices.size()));
  sMaterial* materials[2] = {VenueMaterial(false), VenueMaterial(true)};
  for (size_t i = 0; i < parts.size(); i++) {
    painter->SetPartMatrix(int(i), parts[i].matrix);
    if (parts[i].mesh.vertices.empty())
      continue;
    sGeometry* geometry = parts[i].mesh.Build();
    painter->SetMesh(int(i), geometry, materials[parts[i].blended]);
    geometry->Release();
  }
  for (sMaterial* material : materials)
    material->Release();
  painter->BuildBounds();
  return painter;
}
