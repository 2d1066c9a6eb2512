// The static and bone painters and the sprite set as the race uses them:
// their records through the broker's object streams, taking parts by key,
// and the bone queries.
#include "base/core/matrix.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/draw/static_painter.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "tests/base/core/broker_fixture.hpp"

#include <cstring>
#include <utility>
#include <vector>

namespace {

class Painters : public BrokerTest {};

std::vector<uint32_t> Keys(const sStaticPainter& painter)
{
  std::vector<uint32_t> keys;
  for (int i = 0; i < painter.PartCount(); i++)
    keys.push_back(painter.Part(i).key);
  return keys;
}

// The object's own record inside the stream of a lone root: after the
// stream header (4 words), the class code and the record's class code.
constexpr size_t kRecordStart = 6;

// Parts with and without meshes come back with their keys; parts sharing a
// material share it after reading, the geometry keeps its vertices and the
// part takes its box from them.
TEST_F(Painters, StaticPainterRecordRoundTrips)
{
  const std::vector<uint32_t> keys = {0x3020, 0xD001, 0xD002, 0x1200};
  sStaticPainter* painter = sNEW(sStaticPainter);
  painter->SetParts(keys.data(), int(keys.size()));
  sMaterial* material = sNEW(sMaterial);
  material->shadingMode = 1;
  sGeometry* geometry = sNEW(sGeometry);
  geometry->AllocMemory(3, 3, GF_DIFFUSE | sKindFlags(GK_TRIANGLES));
  const float corners[3][4] = {{-1, 0, 2, 0}, {1, 0, 2, 0}, {0, 3, -2, 0}};
  std::memcpy(geometry->vertices, corners, sizeof corners);
  const uint16_t indices[3] = {0, 1, 2};
  std::memcpy(geometry->indices, indices, sizeof indices);
  painter->SetMesh(1, geometry, material);
  painter->SetMesh(3, geometry, material);
  geometry->Release();
  material->Release();
  std::vector<uint32_t> words = WriteWords(painter);
  painter->Release();
  ASSERT_FALSE(words.empty());
  // Three objects in the stream, the painter first; its version, count,
  // then key, geometry and material per part.
  ASSERT_EQ(words[2], 3u);
  const size_t start = kRecordStart + 2;
  EXPECT_EQ(words[start], 2u);
  EXPECT_EQ(words[start + 1], 4u);
  EXPECT_EQ(words[start + 2], 0x3020u);
  EXPECT_EQ(words[start + 3], 0xFFFFFFFFu);
  EXPECT_EQ(words[start + 6], 1u);  // the geometry, marked after the painter
  EXPECT_EQ(words[start + 7], 2u);
  // A reference to an object of the wrong class fails the read.
  std::vector<uint32_t> swapped = words;
  std::swap(swapped[start + 6], swapped[start + 7]);
  EXPECT_EQ(ReadWords(swapped), nullptr);
  sSimpleObject* object = ReadWords(words);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->GetClass(), sClassCode::StaticPainter);
  auto* read = static_cast<sStaticPainter*>(object);
  EXPECT_EQ(Keys(*read), keys);
  for (int i = 0; i < read->PartCount(); i++)
    EXPECT_EQ(read->Part(i).taken, 0u);
  EXPECT_EQ(read->Part(0).geometry, nullptr);
  EXPECT_EQ(read->Part(0).material, nullptr);
  const sStaticPart& part = read->Part(1);
  ASSERT_NE(part.geometry, nullptr);
  ASSERT_NE(part.material, nullptr);
  EXPECT_EQ(part.geometry, read->Part(3).geometry);
  EXPECT_EQ(part.material, read->Part(3).material);
  EXPECT_EQ(part.material->shadingMode, 1);
  EXPECT_EQ(part.geometry->vertexCount, 3);
  EXPECT_EQ(part.bounded, 0u);
  read->Prepare();
  EXPECT_EQ(part.bounded, 1u);
  EXPECT_FLOAT_EQ(part.min.x, -1.0f);
  EXPECT_FLOAT_EQ(part.max.y, 3.0f);
  EXPECT_FLOAT_EQ(part.min.z, -2.0f);
  // A copy shares the meshes.
  sStaticPainter copy;
  copy.Copy(read);
  EXPECT_EQ(copy.Part(1).geometry, part.geometry);
  EXPECT_EQ(part.geometry->GetRefCount(), 4);
  object->Release();
}

// A version 1 record (keys only) reads as parts without meshes and is
// written again as version 2.
TEST_F(Painters, StaticPainterReadsVersionOne)
{
  const uint32_t keys[] = {0x1100, 0x1101};
  sStaticPainter* painter = sNEW(sStaticPainter);
  painter->SetParts(keys, 2);
  std::vector<uint32_t> words = WriteWords(painter);
  painter->Release();
  // The current record without the mesh references.
  std::vector<uint32_t> v1(words.begin(), words.begin() + kRecordStart);
  v1.insert(v1.end(), {1u, 2u, 0x1100u, 0x1101u});
  v1.insert(v1.end(), words.begin() + kRecordStart + 8, words.end());
  sSimpleObject* object = ReadWords(v1);
  ASSERT_NE(object, nullptr);
  auto* read = static_cast<sStaticPainter*>(object);
  EXPECT_EQ(Keys(*read), (std::vector<uint32_t>{0x1100, 0x1101}));
  EXPECT_EQ(read->Part(1).geometry, nullptr);
  EXPECT_EQ(read->Part(1).material, nullptr);
  EXPECT_EQ(WriteWords(read), words);
  object->Release();
}

// Damaged records of every bank class are refused, never read past.
TEST_F(Painters, DamagedRecordsAreRefused)
{
  const uint32_t keys[] = {1, 2, 3};
  sStaticPainter* painter = sNEW(sStaticPainter);
  painter->SetParts(keys, 3);
  sBonePainter* bones = sNEW(sBonePainter);
  bones->SetMeshes(keys, 3);
  bones->SetBones(keys, 2);
  // A lone root: the sprite set without sprites.
  sSpriteHandler* sprites = sNEW(sSpriteHandler);
  sprites->Allocate(5, 16);
  struct Case {
    const char* what;
    sSimpleObject* root;
    size_t word;  // from the record's start
    uint32_t value;
  };
  const Case cases[] = {
      {"static painter version 0", painter, 0, 0},
      {"static painter version 3", painter, 0, 3},
      {"static painter count beyond the record", painter, 1, 4},
      {"static painter negative count", painter, 1, 0xFFFFFFFF},
      {"static painter geometry index outside the stream", painter, 3, 7},
      {"bone painter version", bones, 0, 0},
      {"bone painter mesh count beyond the record", bones, 1, 0x7FFFFFFF},
      {"bone painter bone count beyond the record", bones, 5, 9},
      {"sprite set version", sprites, 0, 7},
      {"sprite set negative count", sprites, 1, 0x80000000},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> words = WriteWords(c.root);
    ASSERT_GT(words.size(), kRecordStart + c.word) << c.what;
    words[kRecordStart + c.word] = c.value;
    EXPECT_EQ(ReadWords(words), nullptr) << c.what;
    // Cut short inside the record.
    words = WriteWords(c.root);
    words.resize(kRecordStart + 1);
    EXPECT_EQ(ReadWords(words), nullptr) << c.what << " (cut short)";
  }
  painter->Release();
  bones->Release();
  sprites->Release();
}

TEST_F(Painters, TakePartsByKeyAndMaskTakesEachPartOnce)
{
  const uint32_t keys[] = {0x1200, 0x1100, 0x12FF, 0x1300, 0x1201, 0x11200};
  sStaticPainter* painter = sNEW(sStaticPainter);
  painter->SetParts(keys, sCountOf(keys));

  // Every key 0x1200 to 0x12FF, the last matching part first.
  std::vector<uint32_t> taken;
  for (sStaticPart* part = painter->TakeParts(0x1200, 0xFFFFFF00); part; part = part->next)
    taken.push_back(part->key);
  EXPECT_EQ(taken, (std::vector<uint32_t>{0x1201, 0x12FF, 0x1200}));
  EXPECT_EQ(painter->TakeParts(0x1200, 0xFFFFFF00), nullptr);
  EXPECT_EQ(painter->TakeParts(0x1201, 0xFFFFFFFF), nullptr) << "taken by the first call";

  // An exact key; a key nobody has.
  sStaticPart* one = painter->TakeParts(0x1100, 0xFFFFFFFF);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->key, 0x1100u);
  EXPECT_EQ(one->next, nullptr);
  EXPECT_EQ(painter->TakeParts(0x4242, 0xFFFFFFFF), nullptr);

  // Left are 0x1300 and 0x11200; only the latter has 0x1200 in its low half.
  sStaticPart* rest = painter->TakeParts(0x1200, 0xFFFF);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->key, 0x11200u);
  EXPECT_EQ(rest->next, nullptr);

  painter->Release();
}

TEST_F(Painters, BonePainterRecordAndQueries)
{
  const uint32_t meshes[] = {0x1301, 0x1302};
  const uint32_t bones[] = {0xF430, 0xF431, 0xF530};
  sBonePainter* painter = sNEW(sBonePainter);
  painter->SetMeshes(meshes, 2);
  painter->SetBones(bones, 3);
  std::vector<uint32_t> words = WriteWords(painter);
  painter->Release();
  sSimpleObject* object = ReadWords(words);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->GetClass(), sClassCode::BonePainter);
  auto* read = static_cast<sBonePainter*>(object);
  EXPECT_EQ(read->MeshCount(), 2);
  EXPECT_EQ(read->BoneCount(), 3);
  EXPECT_TRUE(read->HasMesh(0x1302));
  EXPECT_FALSE(read->HasMesh(0x1303));
  EXPECT_EQ(read->FindBone(0xF431), 1);
  EXPECT_EQ(read->FindBone(0xF530), 2);
  EXPECT_LT(read->FindBone(0xF531), 0);

  read->Animate(1000.0f, 1.0f, 0.0f, nullptr);
  sFMatrix m;
  m.SetScale(3.0f);
  read->GetBoneMatrix(1, m);
  sFMatrix identity;
  identity.Identity();
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++)
      EXPECT_EQ(m.m[r][c], identity.m[r][c]);
  EXPECT_TRUE(read->Paint(nullptr, 0xA100, 0, nullptr, -1));

  // New flags = flags OR (old AND mask).
  read->SetMaterialFlags(0x400000, 0xFFFFFFFF);
  read->SetMaterialFlags(0x1, 0xFFFFFFFF);
  EXPECT_EQ(read->MaterialFlags(), 0x400001u);
  read->SetMaterialFlags(0x2, 0x400000);
  EXPECT_EQ(read->MaterialFlags(), 0x400002u);
  object->Release();
}

TEST_F(Painters, SpriteSetRecordRoundTrips)
{
  sSpriteHandler* sprites = sNEW(sSpriteHandler);
  sprites->Allocate(40, 16);
  for (int i = 0; i < 37; i++)
    sprites->AddSprite(nullptr, -1);
  std::vector<uint32_t> words = WriteWords(sprites);
  sprites->Release();
  sSimpleObject* object = ReadWords(words);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->GetClass(), sClassCode::SpriteHandler);
  EXPECT_EQ(static_cast<sSpriteHandler*>(object)->SpriteCount(), 37);
  object->Release();
}

}  // namespace
