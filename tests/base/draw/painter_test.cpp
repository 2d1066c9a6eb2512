// The static and bone painters and the sprite set as the race uses them:
// their records through the broker's object streams, taking parts by key,
// and the bone queries.
#include "base/core/matrix.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/draw/static_painter.hpp"
#include "tests/base/core/broker_fixture.hpp"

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

TEST_F(Painters, StaticPainterRecordRoundTrips)
{
  const std::vector<uint32_t> keys = {0x3020, 0xD001, 0xD002, 0x1200};
  sStaticPainter* painter = sNEW(sStaticPainter);
  painter->SetParts(keys.data(), int(keys.size()));
  std::vector<uint32_t> words = WriteWords(painter);
  painter->Release();
  ASSERT_FALSE(words.empty());
  // Version, count, the keys.
  EXPECT_EQ(words[kRecordStart], 1u);
  EXPECT_EQ(words[kRecordStart + 1], 4u);
  sSimpleObject* object = ReadWords(words);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->GetClass(), sClassCode::StaticPainter);
  auto* read = static_cast<sStaticPainter*>(object);
  EXPECT_EQ(Keys(*read), keys);
  for (int i = 0; i < read->PartCount(); i++)
    EXPECT_EQ(read->Part(i).taken, 0u);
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
  sSpriteHandler* sprites = sNEW(sSpriteHandler);
  sprites->SetSpriteCount(5);
  struct Case {
    const char* what;
    sSimpleObject* root;
    size_t word;  // from the record's start
    uint32_t value;
  };
  const Case cases[] = {
      {"static painter version", painter, 0, 2},
      {"static painter count beyond the record", painter, 1, 4},
      {"static painter negative count", painter, 1, 0xFFFFFFFF},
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

  // Painting with and without a key is harmless on a bank without meshes.
  painter->Paint(nullptr, 0);
  painter->Paint(nullptr, 0x1300);
  painter->PaintParts(nullptr, one, 0x80000004);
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
  sprites->SetSpriteCount(37);
  std::vector<uint32_t> words = WriteWords(sprites);
  sprites->Release();
  sSimpleObject* object = ReadWords(words);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->GetClass(), sClassCode::SpriteHandler);
  EXPECT_EQ(static_cast<sSpriteHandler*>(object)->SpriteCount(), 37);
  object->Release();
}

}  // namespace
