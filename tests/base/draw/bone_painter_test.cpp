// The bone painter: its record through the broker's object streams and the
// damaged records it refuses, the key and fraction of animation times, a
// posed three-bone chain against hand-computed matrices, the external
// matrices, the skinned vertices, the jobs Paint queues, and debug crosses
// drawn at the posed bones.
#include "base/draw/bone_painter.hpp"
#include "base/draw/debug_lines.hpp"

#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/viewport.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"
#include "tests/support/debug_capture.hpp"
#include "tests/support/harness.hpp"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

class BonePainterTest : public BrokerTest {};

constexpr float kHalfPi = 1.5707963f;

// A root, a child one unit up, a grandchild one more unit up. Bone 1 turns
// about z by 90 degrees x the key (key k: k x 10 degrees); bone 2 moves
// along x by the key (float channel 0). Ten keys.
sBonePainter* Chain(int keys = 10)
{
  sBone bones[3];
  for (int b = 0; b < 3; b++) {
    bones[b].nameId = 0x100 + uint32_t(b);
    bones[b].parent = b - 1;
    bones[b].bind.Identity();
    bones[b].bind.m[3][1] = -float(b);
    bones[b].translation[1] = b ? 1.0f : 0.0f;
  }
  bones[1].rotationChannel = 0;
  bones[2].translationChannel[0] = 0;
  std::vector<int16_t> rotations;
  std::vector<float> floats;
  for (int k = 0; k < keys; k++) {
    sFQuat q;
    q.SetAxisAngle(float(k) * kHalfPi / 9.0f, sFVector{0, 0, 1});
    int16_t packed[4];
    q.GetPacked(packed);
    rotations.insert(rotations.end(), packed, packed + 4);
    floats.push_back(float(k));
  }
  sBonePainter* painter = sNEW(sBonePainter);
  painter->SetSkeleton(bones, 3);
  painter->SetKeys(keys, 1, rotations.data(), 1, floats.data());
  // Two vertices: one on bone 2 alone, one shared by bones 1 and 2.
  sBoneVertex vertices[3] = {};
  vertices[0].position[1] = 2.0f;
  vertices[0].normal[0] = 1.0f;
  vertices[0].weight = 1.0f;
  vertices[0].bones = 2 | 2 << 8;
  vertices[1].position[1] = 1.0f;
  vertices[1].normal[1] = 1.0f;
  vertices[1].weight = 0.5f;
  vertices[1].bones = 1 | 2 << 8;
  vertices[2] = vertices[0];
  vertices[2].u = 0.25f;
  vertices[2].colour = 0xFF102030;
  const uint16_t indices[3] = {0, 1, 2};
  sMaterial* material = sNEW(sMaterial);
  painter->AddSubMesh(0xA100, 0x5, material, vertices, 3, indices, 3);
  painter->AddSubMesh(0xA101, 0x6, material, vertices, 3, indices, 3);
  material->Release();
  return painter;
}

void ExpectMatrix(const sFMatrix& m, const float (&want)[4][4])
{
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++)
      EXPECT_NEAR(m.m[r][c], want[r][c], 2e-4f) << r << "," << c;
}

// A turn about z by a, as a row-vector matrix with a translation.
void Turn(float a, float tx, float ty, float (&out)[4][4])
{
  const float c = std::cos(a), s = std::sin(a);
  const float m[4][4] = {{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {tx, ty, 0, 1}};
  for (int r = 0; r < 4; r++)
    for (int k = 0; k < 4; k++)
      out[r][k] = m[r][k];
}

TEST_F(BonePainterTest, RecordRoundTripsAndDamagedRecordsAreRefused)
{
  sBonePainter* painter = Chain();
  std::vector<uint32_t> words = WriteWords(painter);
  // The record after the stream header, the objects' class codes and its
  // own class code.
  const size_t start = 4 + words[2] + 1;
  painter->Release();
  ASSERT_EQ(words[start], 7u);
  sSimpleObject* object = ReadWords(words);
  ASSERT_NE(object, nullptr);
  auto* read = static_cast<sBonePainter*>(object);
  EXPECT_EQ(read->SubMeshCount(), 2);
  EXPECT_EQ(read->BoneCount(), 3);
  EXPECT_EQ(read->KeyCount(), 10);
  EXPECT_TRUE(read->HasSubMesh(0xA101));
  EXPECT_FALSE(read->HasSubMesh(0xA102));
  EXPECT_EQ(read->FindBone(0x102), 2);
  EXPECT_EQ(read->FindBone(0x999), -1);
  EXPECT_EQ(read->SubMesh(1).flags, 0x6u);
  EXPECT_EQ(read->SubMesh(0).vertices[2].colour, 0xFF102030u);
  EXPECT_EQ(WriteWords(read), words);
  object->Release();

  // Header words from the record's start; the first sub-mesh's words from
  // word 15; the first bone's from after the vertices and indices.
  const size_t mesh = start + 15, vertices = mesh + 12;
  const size_t bone = vertices + 2 * (3 * 12 + 2);
  struct Case {
    const char* what;
    size_t word;
    uint32_t value;
  };
  const Case cases[] = {
      {"version 5 (an older layout)", start, 5},
      {"version 8", start, 8},
      {"sub-mesh count beyond the record", start + 1, 9},
      {"bone count above 255", start + 2, 256},
      {"rotation channels beyond the record", start + 11, 0x1000},
      {"vertex count beyond the record", mesh + 1, 0x1000},
      {"no vertices", mesh + 1, 0},
      {"a vertex's bone outside the skeleton", vertices + 7, 3},
      {"an index past the vertices", vertices + 3 * 12, 0x00000003},
      {"rotation channel past the channels", bone + 31, 1},
      {"translation channel past the channels", bone + 31 + 1, 4},
      {"parent after its bone", bone + 31 * 2 + 27, 2},
      {"material index outside the stream", mesh, 99},
  };
  DebugCapture capture;
  for (const Case& c : cases) {
    std::vector<uint32_t> damaged = words;
    ASSERT_LT(c.word, damaged.size()) << c.what;
    damaged[c.word] = c.value;
    EXPECT_EQ(ReadWords(damaged), nullptr) << c.what;
  }
  EXPECT_TRUE(capture.Saw("version 5 is an older layout that is not read"));
  std::vector<uint32_t> cut(words.begin(), words.end() - 12);
  EXPECT_EQ(ReadWords(cut), nullptr) << "cut short";
}

// Time 80 with 10 keys: key 2, fraction 0. 439: key 0 (10 mod 10) with
// 0.975 into key 1. 399: key 9 blending into key 0. The top two bits of a
// time are ignored.
TEST_F(BonePainterTest, KeysAndFractionsOfAnimationTimes)
{
  sBonePainter* painter = Chain();
  struct Case {
    int32_t time;
    float translation;
  };
  const Case cases[] = {
      {80, 2.0f},  {439, 0.975f},       {399, 9.0f * 0.025f},
      {40 * 3 + 20, 3.5f}, {int32_t(0xC0000000u | 80u), 2.0f},
  };
  for (const Case& c : cases) {
    painter->Animate(c.time, 0, c.time, nullptr);
    EXPECT_NEAR(painter->Bone(2).translation[0], c.translation, 1e-5f) << c.time;
  }
  // Without keys, and with one key, the painter keeps its pose.
  sBonePainter* none = Chain(0);
  none->Animate(1234, 0, 1234, nullptr);
  sFMatrix m;
  none->GetBoneMatrix(2, m);
  EXPECT_EQ(m.m[3][1], 0.0f) << "identity";
  sBonePainter* one = Chain(1);
  one->AnimateOpen(1234, 0, 1234, nullptr);
  one->GetBoneMatrix(2, m);
  EXPECT_EQ(m.m[3][1], 2.0f) << "key 0";
  none->Release();
  one->Release();
  painter->Release();
}

// Key 9 (90 degrees about z) at bone 1: world 1 = turn x (0, 1); world 2 =
// (9, 1) moved x world 1. With external matrices the bone's local matrix
// is replaced, or multiplied after or before.
TEST_F(BonePainterTest, APosedChainMatchesHandComputedMatrices)
{
  sBonePainter* painter = Chain();
  painter->Animate(360, 0, 360, nullptr);
  sFMatrix m;
  float want[4][4];
  painter->GetBoneMatrix(0, m);
  Turn(0, 0, 0, want);
  ExpectMatrix(m, want);
  painter->GetBoneMatrix(1, m);
  Turn(kHalfPi, 0, 1, want);
  ExpectMatrix(m, want);
  painter->GetBoneMatrix(2, m);
  // (9, 1, 0) turned by 90 degrees is (-1, 9), plus bone 1 at (0, 1).
  Turn(kHalfPi, -1, 10, want);
  ExpectMatrix(m, want);
  // The palette: bind x world; bone 2's bind moves down by 2.
  Turn(kHalfPi, -1 + 2, 10, want);
  ExpectMatrix(painter->Palette()[2], want);

  sFMatrix external[1];
  Turn(-kHalfPi, 0, 3, want);
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++)
      external[0].m[r][c] = want[r][c];
  struct ModeCase {
    int mode;
    float angle, x, y;
  };
  // Local of bone 1 at key 9: 90 degrees at (0, 1); the external: -90
  // degrees at (0, 3).
  const ModeCase modes[] = {
      {0, -kHalfPi, 0, 3},  // replaced
      {1, 0, 1, 3},         // local x external: (0, 1) turned by -90 is (1, 0), + (0, 3)
      {2, 0, -3, 1},        // external x local: (0, 3) turned by 90 is (-3, 0), + (0, 1)
  };
  for (const ModeCase& c : modes) {
    SCOPED_TRACE(c.mode);
    painter->SetExternalMatrix(1, 0, c.mode);
    painter->Animate(360, 0, 360, external);
    painter->GetBoneMatrix(1, m);
    Turn(c.angle, c.x, c.y, want);
    ExpectMatrix(m, want);
  }
  EXPECT_FATAL(painter->GetBoneMatrix(3, m), "");
  painter->Release();
}

// The skinned vertices follow the chain: the bone-2 vertex at the bind
// position (0, 2) lands where bone 2 holds it; the shared vertex halfway
// between its bones' transforms; normals turn and stay unit.
TEST_F(BonePainterTest, SkinnedVerticesFollowTheChain)
{
  sBonePainter* painter = Chain();
  painter->Animate(360, 0, 360, nullptr);
  float out[3 * kBoneOutputWords];
  sBonePainter::Skin(painter->SubMesh(0).vertices, 3, painter->Palette(), out);
  // Bone 2: (0, 2) - (0, 2) = origin, then world 2: (-1, 10).
  EXPECT_NEAR(out[0], -1.0f, 1e-4f);
  EXPECT_NEAR(out[1], 10.0f, 1e-4f);
  EXPECT_NEAR(out[3], 0.0f, 1e-4f);
  EXPECT_NEAR(out[4], 1.0f, 1e-4f) << "x turned by 90 degrees is y";
  // Shared: bone 1 puts (0, 1) at (0, 1); bone 2 puts it at (-1 + 1, 10)
  // = (0, 10)... as (0, 1) - (0, 2) = (0, -1) turned is (1, 0), + (-1, 10).
  const float* shared = out + kBoneOutputWords;
  EXPECT_NEAR(shared[0], 0.5f * 0.0f + 0.5f * 0.0f, 1e-4f);
  EXPECT_NEAR(shared[1], 0.5f * 1.0f + 0.5f * 10.0f, 1e-4f);
  EXPECT_NEAR(std::hypot(shared[3], shared[4], shared[5]), 1.0f, 1e-5f);
  const float* third = out + 2 * kBoneOutputWords;
  EXPECT_EQ(third[7], 0.25f);
  uint32_t colour;
  std::memcpy(&colour, &third[6], 4);
  EXPECT_EQ(colour, 0xFF102030u);

  // The packed path gives the same vertices within its precision.
  painter->PackVertices();
  painter->Animate(360, 0, 360, nullptr);
  sBoneInstance* instance = painter->CreateInstance(0xA100, 0);
  sTransformSet view;
  view.Init();
  EXPECT_TRUE(painter->SkinInstance(instance, &view, 7, 0));
  const float* packed = reinterpret_cast<const float*>(instance->geometries[0]->vertices);
  for (int v = 0; v < 3; v++)
    for (int c = 0; c < 6; c++)
      EXPECT_NEAR(packed[v * kBoneOutputWords + c], out[v * kBoneOutputWords + c], 0.02f) << v << " " << c;
  painter->ReleaseInstance(instance);
  painter->Release();
}

TEST_F(BonePainterTest, BlendMaterialFlagsAndCheck)
{
  sBonePainter* painter = Chain();
  std::vector<float> a(3 * 6, 0.0f), b(3 * 6, 2.0f);
  painter->Blend(0xA100, a.data(), b.data(), 0.25f);
  EXPECT_EQ(painter->SubMesh(0).vertices[1].position[1], 0.5f);
  DebugCapture capture;
  painter->Blend(0xA1FF, a.data(), b.data(), 0.25f);
  EXPECT_TRUE(capture.Saw("<BonePainter> Could not find NameID for Blending!"));
  painter->SubMesh(0).material->flags = 0x3;
  painter->SetMaterialFlags(0x400000, 0x1);
  EXPECT_EQ(painter->SubMesh(0).material->flags, 0x400001u);
  EXPECT_FATAL(painter->Check(), "sBonePainter::Check() not implemented on PS2");
  painter->Release();
}

// A painter whose box lies wholly outside the view queues nothing.
TEST_F(BonePainterTest, ACulledPaintQueuesNothing)
{
  sBonePainter* painter = Chain();
  sViewport viewport;
  viewport.Init();
  sTransformSet view;
  view.Init();
  view.SetFromViewport(viewport, nullptr);
  sMatrix33 identity;
  identity.Identity();
  view.SetObject(identity, sFVector{0.0f, 5000.0f, 0.0f});  // straight above the camera
  view.UpdateModelView();
  int jobs = sJobCount();
  EXPECT_FALSE(painter->Paint(&view, 0, 1, nullptr, -1));
  EXPECT_EQ(sJobCount(), jobs);
  EXPECT_EQ(painter->StateWord() & sBonePainter::kPainted, sBonePainter::kPainted);
  painter->Animate(0, 0, 0, nullptr);
  EXPECT_EQ(painter->StateWord() & sBonePainter::kPainted, 0u);
  painter->Release();
}

// A debug aid on the real device: a cross at every bone of the chain posed
// at key 9, five units in front of the camera, lights the pixels the
// bones project to.
class BonesDrawn : public GfxTest {};

TEST_F(BonesDrawn, CrossesAtTheBonesCoverTheirPixels)
{
  sBonePainter* painter = Chain();
  painter->Animate(360, 0, 360, nullptr);
  DebugLineBatch crosses(16);
  const float scale = 0.1f;
  std::vector<sFVector> at;
  for (int b = 0; b < 3; b++) {
    sFMatrix m;
    painter->GetBoneMatrix(b, m);
    at.push_back({m.m[3][0] * scale, m.m[3][1] * scale, -5.0f});
    crosses.AddCross(at.back().x, at.back().y, at.back().z, 0.08f, 0xFF00FF00);
  }
  Frame(0, [&] { crosses.Submit(); });
  const float pixels[4] = {0, 0, float(kWidth), float(kHeight)};
  sTransformSet view;
  view.Init();
  view.SetFromViewport(View(), pixels);
  view.UpdateModelView();
  for (const sFVector& point : at) {
    sFVector screen;
    ASSERT_TRUE(view.Project(point, screen));
    int lit = 0;
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++)
        lit += NearColour(Pixel(int(screen.x) + dx, int(screen.y) + dy), 0x00FF00, 40) ? 1 : 0;
    EXPECT_GT(lit, 0) << "bone at " << point.x << ", " << point.y;
  }
  EXPECT_FALSE(NearColour(Pixel(2, 2), 0x00FF00, 40)) << "far from every bone";
  painter->Release();
}

}  // namespace
