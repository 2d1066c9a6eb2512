#include "tools/content/skeleton_content.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/quaternion.hpp"
#include "base/core/scalar_math.hpp"
#include "base/core/types.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/texture.hpp"
#include "tools/content/text_content.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

const SkierRegion kSkierRegions[] = {
    {1, "suit front", 0, 0, 64, 32},      {2, "suit back", 64, 0, 64, 32},     {3, "helmet", 0, 32, 32, 32},
    {4, "goggles", 32, 32, 32, 16},       {5, "gloves", 32, 48, 32, 16},       {6, "boots", 64, 32, 32, 32},
    {7, "poles", 96, 32, 32, 16},         {8, "backpack", 96, 48, 32, 16},     {9, "skis", 0, 64, 128, 16},
    {10, "trousers", 0, 80, 32, 16},      {11, "venue design", 32, 80, 64, 16}, {12, "bindings", 96, 80, 32, 16},
    {13, "number front", 0, 96, 64, 32},  {14, "number back", 64, 96, 64, 32},
};
const int kSkierRegionCount = sCountOf(kSkierRegions);

const SkierRegion& CategoryRegion(int category)
{
  sVERIFY(category >= 0 && category <= 12);
  int id = category == 0 ? 1 : category <= 6 ? category + 2 : category <= 8 ? 9 : category + 1;
  return kSkierRegions[id - 1];
}

const int kSkierParts[] = {0, 1, 2, 3, 16, 34, 35, 48, 49, 64, 65, 100, 101, 102, 103, 128, 129, 131, 132, 133, 134};
const int kSkierPartCount = sCountOf(kSkierParts);

namespace {

constexpr float kPi = 3.14159265f;
// Angles go through the engine's own sine and cosine, so that every build
// makes the same bytes.
// The human is built at a standing height of 1.96 and scaled to the race's
// skier, whose chase view looks from 1.9 behind the body.
constexpr float kHumanScale = 0.8f;

// ---- skeletons

struct BoneSpec {
  uint32_t id;
  int parent;
  float x, y, z;  // offset from the parent at rest
};

// Model space: y up, z the way the skier faces, x to the left; the origin
// on the snow between the skis.
const BoneSpec kHuman[] = {
    {SkierBone::Root, -1, 0, 0, 0},
    {SkierBone::Pelvis, 0, 0, 0.95f, 0},
    {SkierBone::Spine, 1, 0, 0.2f, 0},
    {SkierBone::Chest, 2, 0, 0.25f, 0},
    {SkierBone::Head, 3, 0, 0.3f, 0},
    {SkierBone::LeftThigh, 1, 0.11f, -0.05f, 0},
    {SkierBone::LeftShin, 5, 0, -0.42f, 0},
    {SkierBone::LeftFoot, 6, 0, -0.42f, 0},
    {SkierBone::LeftSkiFront, 7, 0, -0.06f, 0.85f},
    {SkierBone::LeftSkiBack, 7, 0, -0.06f, -0.7f},
    {SkierBone::RightThigh, 1, -0.11f, -0.05f, 0},
    {SkierBone::RightShin, 10, 0, -0.42f, 0},
    {SkierBone::RightFoot, 11, 0, -0.42f, 0},
    {SkierBone::RightSkiFront, 12, 0, -0.06f, 0.85f},
    {SkierBone::RightSkiBack, 12, 0, -0.06f, -0.7f},
    {SkierBone::LeftUpperArm, 3, 0.2f, 0.2f, 0},
    {SkierBone::LeftForearm, 15, 0, -0.28f, 0},
    {SkierBone::LeftHand, 16, 0, -0.26f, 0},
    {SkierBone::RightUpperArm, 3, -0.2f, 0.2f, 0},
    {SkierBone::RightForearm, 18, 0, -0.28f, 0},
    {SkierBone::RightHand, 19, 0, -0.26f, 0},
};
constexpr int kHumanBones = sCountOf(kHuman);
enum HumanBone { Root, Pelvis, Spine, Chest, Head, LThigh, LShin, LFoot, LFront, LBack,
                 RThigh, RShin, RFoot, RFront, RBack, LUpper, LFore, LHand, RUpper, RFore, RHand };

// Every bone but the root turns (rotation channel = bone - 1); the pelvis
// also moves up and down (float channel 0).
std::vector<sBone> Skeleton(const BoneSpec* specs, int count, bool pelvisHeight, float scale, sFVector* rest)
{
  std::vector<sBone> bones(static_cast<size_t>(count));
  for (int b = 0; b < count; b++) {
    const BoneSpec& s = specs[b];
    sBone& bone = bones[size_t(b)];
    bone.nameId = s.id;
    bone.parent = s.parent;
    bone.rotationChannel = b > 0 ? b - 1 : -1;
    const float x = s.x * scale, y = s.y * scale, z = s.z * scale;
    bone.translation[0] = x;
    bone.translation[1] = y;
    bone.translation[2] = z;
    rest[b] = s.parent >= 0 ? sFVector{rest[s.parent].x + x, rest[s.parent].y + y, rest[s.parent].z + z}
                            : sFVector{x, y, z};
    bone.bind.Identity();
    bone.bind.m[3][0] = -rest[b].x;
    bone.bind.m[3][1] = -rest[b].y;
    bone.bind.m[3][2] = -rest[b].z;
  }
  if (pelvisHeight)
    bones[1].translationChannel[1] = 0;
  return bones;
}

// ---- key frames

// One pose: turn angles (about x, y, z) of every bone and the pelvis
// height.
struct Pose {
  float angles[kHumanBones][3] = {};
  float height = kHuman[Pelvis].y;

  void Turn(int bone, float x, float y, float z)
  {
    angles[bone][0] += x;
    angles[bone][1] += y;
    angles[bone][2] += z;
  }
  // Knees bent by k: thighs forward, shins back, feet level.
  void Crouch(float k)
  {
    for (int thigh : {LThigh, RThigh}) {
      Turn(thigh, -k, 0, 0);
      Turn(thigh + 1, 2.0f * k, 0, 0);
      Turn(thigh + 2, -k, 0, 0);
    }
    height -= 0.84f * (1.0f - sFCos(k));
  }
};

using PoseAt = std::function<void(Pose&, float)>;  // t from 0 to 1 over the sequence

struct Sequence {
  int32_t id;
  int frames;  // even
  PoseAt pose;
};

// Poles held forward, as a skier stands.
void Arms(Pose& p, float forward, float spread)
{
  p.Turn(LUpper, -forward, 0, spread);
  p.Turn(RUpper, -forward, 0, -spread);
  p.Turn(LFore, -0.5f, 0, 0);
  p.Turn(RFore, -0.5f, 0, 0);
}

void Stand(Pose& p, float t)
{
  p.Crouch(0.2f + 0.03f * sFSin(t * 2.0f * kPi));
  Arms(p, 0.3f, 0.25f);
}

std::vector<Sequence> SkierSequences()
{
  std::vector<Sequence> s;
  s.push_back({0x100, 20, Stand});
  for (int v = 0; v < 9; v++)
    s.push_back({0x101 + v, 20, [v](Pose& p, float t) {
                   Stand(p, t);
                   float wave = sFSin(t * kPi);
                   p.Turn(Head, 0, 0.5f * wave * (v % 2 ? 1.0f : -1.0f), 0);
                   p.Turn(v % 3 == 0 ? LUpper : RUpper, -1.2f * wave, 0, 0);
                   p.Turn(Spine, 0.1f * wave * float(v % 4), 0, 0);
                 }});
  s.push_back({0x200, 40, [](Pose& p, float t) {
                 p.Crouch(0.25f + 0.25f * t);
                 p.Turn(Spine, 0.4f * t, 0, 0);
                 Arms(p, 0.3f + 0.9f * t, 0.3f);
               }});
  s.push_back({0x300, 20, [](Pose& p, float t) {
                 p.Crouch(0.5f - 0.2f * t);
                 p.Turn(Spine, 0.5f, 0, 0);
                 Arms(p, 1.2f - 2.2f * sFSin(t * kPi), 0.3f);
               }});
  for (int n = 0; n < 3; n++)
    s.push_back({0x500 + n, 40, [n](Pose& p, float t) {
                   Stand(p, t);
                   float up = sFSin(std::min(t * 2.0f, 1.0f) * 0.5f * kPi);
                   p.Turn(LUpper, -2.6f * up, 0, 0.3f * float(n));
                   p.Turn(RUpper, -2.6f * up * (n == 1 ? 0.2f : 1.0f), 0, -0.3f * float(n));
                 }});
  // Crashes: a roll towards the border (left +, right -) or forward, down
  // onto the snow.
  const float sides[3] = {1.0f, -1.0f, 0.0f};
  for (int family = 0; family < 3; family++)
    for (int n = 0; n < 2; n++)
      s.push_back({0x1200 + 0x10 * family + n, 40, [family, n, side = sides[family]](Pose& p, float t) {
                     float fall = std::min(t * 1.6f, 1.0f);
                     p.Crouch(0.3f + 0.6f * fall);
                     p.height = kHuman[Pelvis].y - 0.7f * fall;
                     if (family < 2)
                       p.Turn(Pelvis, 0, 0.3f * float(n), 1.3f * side * fall);
                     else
                       p.Turn(Pelvis, 1.2f * fall, 0, 0.2f * float(n));
                     Arms(p, 1.5f * fall, 0.8f * fall);
                   }});
  // The skiing pose families, one entry per discipline each: lean from one
  // side to the other, the tuck, the legs pressed; then the countdown
  // stance of every discipline.
  for (int d = 0; d < 4; d++)
    s.push_back({0x2000 + d, 10, [d](Pose& p, float t) {
                   float lean = (t - 0.5f) * 2.0f;
                   p.Crouch(0.35f + 0.05f * float(d));
                   p.Turn(Pelvis, 0, 0, 0.55f * lean);
                   p.Turn(Spine, 0.15f, 0, -0.3f * lean);
                   p.Turn(LThigh, 0, 0, -0.35f * lean);
                   p.Turn(RThigh, 0, 0, -0.35f * lean);
                   Arms(p, 0.5f, 0.35f);
                 }});
  for (int d = 0; d < 4; d++)
    s.push_back({0x2010 + d, 10, [d](Pose& p, float t) {
                   float tuck = t * (d < 2 ? 1.0f : 0.6f);
                   p.Crouch(0.3f + 0.7f * tuck);
                   p.Turn(Spine, 0.9f * tuck, 0, 0);
                   p.Turn(Chest, 0.3f * tuck, 0, 0);
                   p.Turn(Head, -0.8f * tuck, 0, 0);
                   Arms(p, 0.4f + 0.9f * tuck, 0.3f - 0.2f * tuck);
                 }});
  for (int d = 0; d < 4; d++)
    s.push_back({0x2020 + d, 10, [](Pose& p, float t) {
                   p.Crouch(0.3f);
                   float press = (t - 0.5f) * 0.6f;
                   p.Turn(LThigh, -press, 0, 0);
                   p.Turn(LShin, 2.0f * press, 0, 0);
                   p.Turn(RThigh, press, 0, 0);
                   p.Turn(RShin, -2.0f * press, 0, 0);
                   Arms(p, 0.5f, 0.35f);
                 }});
  s.push_back({0x2030, 100, [](Pose& p, float t) {
                 p.Crouch(0.3f + 0.2f * sFSin(t * 3.0f * kPi) * 0.5f);
                 p.Turn(Spine, 0.35f, 0, 0);
                 Arms(p, 1.0f, 0.3f);
               }});
  return s;
}

// Packs a pose of a skeleton into one key: a quaternion per rotation
// channel (bone - 1) and the pelvis height.
void AddKey(const Pose& p, int bones, std::vector<int16_t>& rotations, std::vector<float>& floats)
{
  for (int b = 1; b < bones; b++) {
    sFQuat q;
    q.SetEuler(p.angles[b][0], p.angles[b][1], p.angles[b][2]);
    int16_t packed[4];
    q.GetPacked(packed);
    rotations.insert(rotations.end(), packed, packed + 4);
  }
  floats.push_back(p.height * kHumanScale);
}

// Keys for the sequences in order: the frames of each from its start to
// its stop frame inclusive, then the stop pose once more, so that the next
// sequence starts on an even frame.
void Animate(sBonePainter* painter, const std::vector<Sequence>& sequences)
{
  std::vector<int16_t> rotations;
  std::vector<float> floats;
  for (const Sequence& s : sequences) {
    sVERIFY(s.frames % 2 == 0);
    for (int f = 0; f <= s.frames + 1; f++) {
      Pose p;
      s.pose(p, float(std::min(f, s.frames)) / float(s.frames));
      AddKey(p, kHumanBones, rotations, floats);
    }
  }
  painter->SetKeys(int(floats.size()), kHumanBones - 1, rotations.data(), 1, floats.data());
}

// The script's lines of the keys Animate makes.
std::string ScriptOf(const char* heading, const std::vector<Sequence>& sequences, int32_t group)
{
  std::string script = heading;
  int frame = 0;
  for (const Sequence& s : sequences) {
    if (group == 0 || (s.id & 0xFF00) == group) {
      char line[64];
      std::snprintf(line, sizeof line, "0x%04x %d %d\n", unsigned(s.id), frame, frame + s.frames);
      script += line;
    }
    frame += s.frames + 2;
  }
  return script;
}

// ---- meshes

struct Box {
  int bone;
  float min[3], max[3];  // in the bone's rest space
  int region;            // kSkierRegions index
  uint32_t colour;
};

// A box around a bone as 24 vertices (four per face) and 36 indices, with
// the region's texture rectangle on every face.
void AddBox(const Box& box, const sFVector* rest, std::vector<sBoneVertex>& vertices, std::vector<uint16_t>& indices)
{
  static const int kFaces[6][4][3] = {
      {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}, {{1, 0, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}},
      {{1, 0, 1}, {1, 0, 0}, {1, 1, 1}, {1, 1, 0}}, {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1}},
      {{0, 1, 1}, {1, 1, 1}, {0, 1, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}},
  };
  static const float kNormals[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  const SkierRegion& r = kSkierRegions[box.region];
  const float size = float(kSkierTextureSize);
  const float us[2] = {(float(r.x) + 0.5f) / size, (float(r.x + r.width) - 0.5f) / size};
  const float vs[2] = {(float(r.y) + 0.5f) / size, (float(r.y + r.height) - 0.5f) / size};
  const sFVector& at = rest[box.bone];
  for (int f = 0; f < 6; f++) {
    uint16_t first = uint16_t(vertices.size());
    for (int k = 0; k < 4; k++) {
      const int* c = kFaces[f][k];
      sBoneVertex v = {};
      v.position[0] = at.x + (c[0] ? box.max[0] : box.min[0]) * kHumanScale;
      v.position[1] = at.y + (c[1] ? box.max[1] : box.min[1]) * kHumanScale;
      v.position[2] = at.z + (c[2] ? box.max[2] : box.min[2]) * kHumanScale;
      for (int n = 0; n < 3; n++)
        v.normal[n] = kNormals[f][n];
      v.weight = 1.0f;
      v.bones = uint32_t(box.bone) | uint32_t(box.bone) << 8;
      v.u = us[k & 1];
      v.v = vs[k >> 1];
      v.colour = box.colour;
      vertices.push_back(v);
    }
    indices.insert(indices.end(), {first, uint16_t(first + 2), uint16_t(first + 1), uint16_t(first + 1),
                                   uint16_t(first + 2), uint16_t(first + 3)});
  }
}

void AddPart(sBonePainter* painter, uint32_t key, sMaterial* material, std::initializer_list<Box> boxes,
             const sFVector* rest)
{
  std::vector<sBoneVertex> vertices;
  std::vector<uint16_t> indices;
  for (const Box& box : boxes)
    AddBox(box, rest, vertices, indices);
  painter->AddSubMesh(key, 0, material, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
}

// The regions painted in plain colours, so that the untextured skier
// already shows its parts; the texture puzzler paints the articles over
// them.
sTexture* SkierTexture()
{
  sBitmap* bitmap = sNEW(sBitmap);
  bitmap->Create(BK_ARGB8888, kSkierTextureSize, kSkierTextureSize, 8);
  bitmap->Fill(0xFFD0D0D0);
  const uint32_t colours[14] = {0xFFD02828, 0xFFB02020, 0xFFF0F0F0, 0xFF303030, 0xFF202020, 0xFF303030, 0xFFC0C0C0,
                                0xFF404080, 0xFF2040C0, 0xFF282828, 0xFFE0C020, 0xFF808080, 0xFFFFFFFF, 0xFFFFFFFF};
  sBitmapLevel top = bitmap->Level(0);
  for (int i = 0; i < kSkierRegionCount; i++) {
    const SkierRegion& r = kSkierRegions[i];
    for (int y = r.y; y < r.y + r.height; y++)
      for (int x = r.x; x < r.x + r.width; x++)
        reinterpret_cast<uint32_t*>(top.pixels + y * top.lineBytes)[x] = colours[i];
  }
  bitmap->BuildMips();
  sTexture* texture = sNEW(sTexture);
  texture->source = bitmap;
  return texture;
}

sMaterial* LitMaterial(sTexture* texture)
{
  sMaterial* material = sNEW(sMaterial);
  material->shadingMode = texture ? 3 : 1;
  material->flags = 0x80 | 0x8;  // lit with its colours, drawn from both sides
  material->diffuse = 0xFFFFFFFF;
  material->ambient = 0xFF909090;
  if (texture)
    material->SetTexture(0, texture);
  return material;
}

enum Region { SuitFront, SuitBack, Helmet, Goggles, Gloves, Boots, Poles, Backpack, Skis, Trousers, Design,
              Bindings, NumberFront, NumberBack };

sBonePainter* NewHuman(sFVector* rest)
{
  sBonePainter* painter = sNEW(sBonePainter);
  std::vector<sBone> bones = Skeleton(kHuman, kHumanBones, true, kHumanScale, rest);
  painter->SetSkeleton(bones.data(), int(bones.size()));
  painter->SetBox(sFVector{-1.2f, -0.3f, -1.2f}, sFVector{1.2f, 2.2f, 1.2f});
  return painter;
}

uint32_t SkierKey(int part)
{
  return 0xA100 + uint32_t(part);
}

// The body parts on the human skeleton; `look` varies the widths and
// colours between the skier and the crew.
void AddBody(sBonePainter* p, sMaterial* m, const sFVector* rest, float wide, uint32_t tint)
{
  const uint32_t w = 0xFFFFFFFF;
  AddPart(p, SkierKey(0), m, {{Head, {-0.11f, 0.0f, -0.12f}, {0.11f, 0.26f, 0.12f}, Helmet, w},
                              {Head, {-0.09f, 0.08f, 0.1f}, {0.09f, 0.15f, 0.14f}, Goggles, w}}, rest);
  AddPart(p, SkierKey(16), m, {{Spine, {-0.16f * wide, -0.05f, -0.1f}, {0.16f * wide, 0.27f, 0.11f}, SuitFront, tint},
                               {Chest, {-0.19f * wide, -0.02f, -0.11f}, {0.19f * wide, 0.28f, 0.12f}, SuitBack, tint},
                               {Chest, {-0.13f, 0.0f, -0.19f}, {0.13f, 0.12f, -0.11f}, NumberBack, w},
                               {Chest, {-0.13f, 0.0f, 0.12f}, {0.13f, 0.12f, 0.13f}, NumberFront, w}}, rest);
  AddPart(p, SkierKey(3), m, {{Pelvis, {-0.17f * wide, -0.12f, -0.11f}, {0.17f * wide, 0.08f, 0.11f}, Trousers, tint}},
          rest);
  for (int cut = 0; cut < 2; cut++) {
    float r = 0.075f + 0.01f * float(cut);
    AddPart(p, SkierKey(1 + cut), m,
            {{LThigh, {-r, -0.42f, -r}, {r, 0.0f, r}, SuitFront, tint}, {LShin, {-r, -0.4f, -r}, {r, 0.0f, r}, Trousers, tint},
             {RThigh, {-r, -0.42f, -r}, {r, 0.0f, r}, SuitFront, tint}, {RShin, {-r, -0.4f, -r}, {r, 0.0f, r}, Trousers, tint}},
            rest);
  }
  for (int side = 0; side < 2; side++) {
    int foot = side ? RFoot : LFoot, hand = side ? RHand : LHand;
    AddPart(p, SkierKey(34 + side), m, {{hand, {-0.012f, -1.05f, -0.012f}, {0.012f, 0.05f, 0.012f}, Poles, w}}, rest);
    // The skis' soles just above the snow (the foot bone stands 0.06 over
    // it), so that the ground drawn round the skier does not cover them.
    AddPart(p, SkierKey(48 + side), m, {{foot, {-0.045f, -0.055f, -0.75f}, {0.045f, -0.025f, 0.9f}, Skis, w},
                                        {foot, {-0.04f, -0.025f, -0.08f}, {0.04f, 0.0f, 0.12f}, Bindings, w}}, rest);
    AddPart(p, SkierKey(64 + side), m, {{foot, {-0.06f, -0.06f, -0.1f}, {0.06f, 0.16f, 0.15f}, Boots, w}}, rest);
    for (int cut = 0; cut < 2; cut++)
      AddPart(p, SkierKey(100 + 2 * cut + side), m,
              {{hand, {-0.045f, -0.1f - 0.02f * float(cut), -0.045f}, {0.045f, 0.02f, 0.045f}, Gloves, w}}, rest);
  }
  for (int type : {128, 131, 133})
    for (int side = 0; side < 2; side++) {
      int upper = side ? RUpper : LUpper;
      float r = type == 128 ? 0.05f : type == 131 ? 0.06f : 0.055f;
      AddPart(p, SkierKey(type + side), m,
              {{upper, {-r, -0.28f, -r}, {r, 0.0f, r}, SuitBack, tint}, {upper + 1, {-r, -0.26f, -r}, {r, 0.0f, r}, SuitFront, tint}},
              rest);
    }
}

}  // namespace

sBonePainter* MakeSkierModel()
{
  sFVector rest[kHumanBones];
  sBonePainter* painter = NewHuman(rest);
  sTexture* texture = SkierTexture();
  sMaterial* material = LitMaterial(texture);
  AddBody(painter, material, rest, 1.0f, 0xFFFFFFFF);
  material->Release();
  texture->Release();
  Animate(painter, SkierSequences());
  return painter;
}

std::string MakeSkierScript()
{
  return ScriptOf("# the race skier: name id, start frame, stop frame\n", SkierSequences(), 0);
}

// The menu shows the skier standing and cheering.
std::string MakeMenuSkierScript()
{
  std::vector<Sequence> all = SkierSequences();
  return ScriptOf("# the menu skier: name id, start frame, stop frame\n", all, 0x100) +
         ScriptOf("", all, 0x500);
}

namespace {

// Standing and looking on, cheering with both arms up and waving one arm:
// the spectators' moves, group 0xA000.
void Onlooker(Pose& p, float t)
{
  p.Crouch(0.05f + 0.02f * sFSin(t * 2.0f * kPi));
  p.Turn(LUpper, 0, 0, 0.15f);
  p.Turn(RUpper, 0, 0, -0.15f);
  p.Turn(Head, 0, 0.3f * sFSin(t * 2.0f * kPi), 0);
}

std::vector<Sequence> SpectatorSequences()
{
  return {
      {0xA000, 40, Onlooker},
      {0xA001, 20, [](Pose& p, float t) {
         float bounce = sFSin(t * 2.0f * kPi);
         p.Crouch(0.15f + 0.12f * bounce);
         p.Turn(LUpper, -2.7f, 0, 0.3f + 0.2f * bounce);
         p.Turn(RUpper, -2.7f, 0, -0.3f - 0.2f * bounce);
       }},
      {0xA002, 20, [](Pose& p, float t) {
         Onlooker(p, t);
         p.Turn(RUpper, -2.4f, 0, -0.5f * sFSin(t * 4.0f * kPi));
         p.Turn(RFore, -0.4f, 0, 0);
       }},
  };
}

// The spectators' names of the human bones the audience effect measures
// a pose by (head, forearms, hands, shins and the root).
void NameSpectatorBones(sBonePainter* painter)
{
  static const uint32_t kRenamed[][2] = {
      {SkierBone::Head, 0xF101}, {SkierBone::LeftForearm, 0xF211}, {SkierBone::RightForearm, 0xF311},
      {SkierBone::Root, 0xF002}};
  std::vector<sBone> bones(size_t(painter->BoneCount()));
  for (int b = 0; b < painter->BoneCount(); b++) {
    bones[size_t(b)] = painter->Bone(b);
    for (const auto& pair : kRenamed)
      if (bones[size_t(b)].nameId == pair[0])
        bones[size_t(b)].nameId = pair[1];
  }
  painter->SetSkeleton(bones.data(), int(bones.size()));
}

}  // namespace

sBonePainter* MakeSpectatorModel()
{
  sFVector rest[kHumanBones];
  sBonePainter* painter = NewHuman(rest);
  NameSpectatorBones(painter);
  sMaterial* material = LitMaterial(nullptr);
  material->flags |= 0x2000;  // lit from their vertex colours: jackets, trousers, skin
  const uint32_t jackets[8] = {0xFFC02020, 0xFF2050C0, 0xFF20A040, 0xFFE0B020,
                               0xFF8030A0, 0xFFE06010, 0xFF303030, 0xFF20A0C0};
  const uint32_t trousers = 0xFF283040, skin = 0xFFE0B090;
  for (uint32_t i = 0; i < 8; i++) {
    uint32_t c = jackets[i];
    AddPart(painter, 0x1301 + i, material,
            {{Head, {-0.1f, 0.0f, -0.11f}, {0.1f, 0.24f, 0.11f}, SuitFront, skin},
             {Head, {-0.11f, 0.2f, -0.12f}, {0.11f, 0.3f, 0.12f}, SuitFront, jackets[(i + 3) % 8]},
             {Spine, {-0.17f, -0.05f, -0.11f}, {0.17f, 0.27f, 0.12f}, SuitFront, c},
             {Chest, {-0.2f, -0.02f, -0.12f}, {0.2f, 0.28f, 0.13f}, SuitFront, c},
             {Pelvis, {-0.17f, -0.12f, -0.11f}, {0.17f, 0.08f, 0.11f}, SuitFront, trousers},
             {LThigh, {-0.08f, -0.42f, -0.08f}, {0.08f, 0.0f, 0.08f}, SuitFront, trousers},
             {LShin, {-0.07f, -0.45f, -0.07f}, {0.07f, 0.0f, 0.07f}, SuitFront, trousers},
             {RThigh, {-0.08f, -0.42f, -0.08f}, {0.08f, 0.0f, 0.08f}, SuitFront, trousers},
             {RShin, {-0.07f, -0.45f, -0.07f}, {0.07f, 0.0f, 0.07f}, SuitFront, trousers},
             {LUpper, {-0.06f, -0.28f, -0.06f}, {0.06f, 0.0f, 0.06f}, SuitFront, c},
             {LFore, {-0.05f, -0.3f, -0.05f}, {0.05f, 0.0f, 0.05f}, SuitFront, c},
             {RUpper, {-0.06f, -0.28f, -0.06f}, {0.06f, 0.0f, 0.06f}, SuitFront, c},
             {RFore, {-0.05f, -0.3f, -0.05f}, {0.05f, 0.0f, 0.05f}, SuitFront, c}},
            rest);
  }
  material->Release();
  Animate(painter, SpectatorSequences());
  return painter;
}

std::string MakeAudienceScript()
{
  return ScriptOf("# the spectators: name id, start frame, stop frame\n", SpectatorSequences(), 0xA000);
}

sBonePainter* MakeStartCrewModel()
{
  sFVector rest[kHumanBones];
  sBonePainter* painter = NewHuman(rest);
  sMaterial* material = LitMaterial(nullptr);
  // Untextured: the body takes its colours from the vertices, as the
  // spectators do, else the crew shows the material's plain grey.
  material->flags |= 0x2000;
  AddBody(painter, material, rest, 1.25f, 0xFF2060A0);
  material->Release();
  std::vector<Sequence> crew = {
      {0x100, 38, Stand},
      {0x101, 38, [](Pose& p, float t) {
         Stand(p, t);
         p.Turn(RUpper, -2.4f, 0, -0.4f * sFSin(t * 4.0f * kPi));
       }},
  };
  Animate(painter, crew);
  return painter;
}

sBonePainter* MakeAnimatedPole()
{
  // A chain of four segments up the pole; the joints blend two segments.
  constexpr int kSegments = 4;
  constexpr float kSegment = 0.45f;
  const BoneSpec chain[kSegments + 1] = {
      {0xF000, -1, 0, 0, 0}, {0xF001, 0, 0, 0, 0}, {0xF002, 1, 0, kSegment, 0}, {0xF003, 2, 0, kSegment, 0},
      {0xF004, 3, 0, kSegment, 0}};
  sFVector rest[kSegments + 1];
  std::vector<sBone> bones = Skeleton(chain, kSegments + 1, false, 1.0f, rest);
  sBonePainter* painter = sNEW(sBonePainter);
  painter->SetSkeleton(bones.data(), int(bones.size()));
  painter->SetBox(sFVector{-1.0f, -0.1f, -1.0f}, sFVector{1.0f, 2.0f, 1.0f});
  const uint32_t colours[2] = {0xFFE02020, 0xFF2040E0};
  for (int slalom = 0; slalom < 2; slalom++)
    for (int type = 0; type < 2; type++) {
      sMaterial* material = LitMaterial(nullptr);
      material->diffuse = material->ambient = colours[type];
      float r = slalom ? 0.02f : 0.035f;
      std::vector<sBoneVertex> vertices;
      std::vector<uint16_t> indices;
      // Eight sides, a ring at every joint weighted between the segments
      // below and above it.
      constexpr int kSides = 8;
      for (int ring = 0; ring <= kSegments; ring++)
        for (int k = 0; k < kSides; k++) {
          float a = 2.0f * kPi * float(k) / float(kSides);
          sBoneVertex v = {};
          v.position[0] = r * sFCos(a);
          v.position[1] = kSegment * float(ring);
          v.position[2] = r * sFSin(a);
          v.normal[0] = sFCos(a);
          v.normal[2] = sFSin(a);
          int below = std::max(ring, 1), above = std::min(ring + 1, kSegments);
          v.weight = ring == 0 || ring == kSegments ? 1.0f : 0.5f;
          v.bones = uint32_t(below) | uint32_t(ring == kSegments ? below : above) << 8;
          v.colour = 0xFFFFFFFF;
          vertices.push_back(v);
          if (ring < kSegments) {
            uint16_t a0 = uint16_t(ring * kSides + k), a1 = uint16_t(ring * kSides + (k + 1) % kSides);
            indices.insert(indices.end(), {a0, uint16_t(a0 + kSides), a1, a1, uint16_t(a0 + kSides),
                                           uint16_t(a1 + kSides)});
          }
        }
      painter->AddSubMesh(0x1B00 + uint32_t(slalom * 2 + type), 0, material, vertices.data(), int(vertices.size()),
                          indices.data(), int(indices.size()));
      material->Release();
    }
  // Contact animations of 2000 ms (50 frames): bent away from the skier
  // to one side or the other, a hard bend for a hit; from 6000 ms the same
  // softer for a weak pole. A damped spring back to upright.
  std::vector<int16_t> rotations;
  std::vector<float> floats;
  constexpr int kFrames = 50;
  for (int block = 0; block < 6; block++) {
    int kind = block % 3;
    float strength = (kind == 2 ? 0.5f : 0.3f) * (block >= 3 ? 0.55f : 1.0f);
    float side = kind == 1 ? -1.0f : 1.0f;
    for (int f = 0; f < kFrames; f++) {
      float t = float(f) / float(kFrames);
      float bend = side * strength * sFExp(-4.0f * t) * sFCos(t * 5.0f * kPi);
      for (int b = 1; b <= kSegments; b++) {
        sFQuat q;
        q.SetEuler(b == 1 ? 0.0f : bend, 0.0f, 0.0f);
        int16_t packed[4];
        q.GetPacked(packed);
        rotations.insert(rotations.end(), packed, packed + 4);
      }
    }
  }
  painter->SetKeys(6 * kFrames, kSegments, rotations.data(), 0, floats.data());
  return painter;
}

std::vector<uint8_t> MakeTextureRegions()
{
  DataTableWriter table;
  for (const char16_t* column : {u"id", u"name", u"x", u"y", u"width", u"height"})
    table.String(column);
  table.EndRecord();
  for (const SkierRegion& r : kSkierRegions) {
    table.Integer(r.id);
    std::u16string name(r.name, r.name + std::char_traits<char>::length(r.name));
    table.String(name);
    table.Integer(r.x);
    table.Integer(r.y);
    table.Integer(r.width);
    table.Integer(r.height);
    table.EndRecord();
  }
  return table.Bytes();
}
