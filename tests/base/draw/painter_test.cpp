// The static painter and the sprite set as the race uses them: their
// records through the broker's object streams, taking parts by key, the
// sort, the bounds, the priorities and the OBJ export of their meshes.
#include "base/core/matrix.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/core/files.hpp"
#include "base/draw/obj_export.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/draw/static_painter.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/support/debug_capture.hpp"
#include "tests/support/harness.hpp"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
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

// A square of half size h at x with position, normal, colour and one
// texture pair per vertex (nine words), the layout the OBJ export reads.
sGeometry* Quad(float x, float h)
{
  sGeometry* geometry = sNEW(sGeometry);
  geometry->AllocMemory(4, 6, GF_NORMAL | GF_DIFFUSE | GF_ONE_PAIR | sKindFlags(GK_TRIANGLES));
  const float vertices[4][9] = {{x - h, -h, 0, 0, 0, 1, 0, 0, 0}, {x + h, -h, 0, 0, 0, 1, 0, 1, 0},
                                {x - h, h, 0, 0, 0, 1, 0, 0, 1}, {x + h, h, 0, 0, 0, 1, 0, 1, 1}};
  std::memcpy(geometry->vertices, vertices, sizeof vertices);
  const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
  std::memcpy(geometry->indices, indices, sizeof indices);
  return geometry;
}

// Four parts (keys 0x1200, 0x1201, 0x12ff, 0x1300) with meshes and
// materials of their own, parts 2 and 3 at the second of two node
// matrices.
sStaticPainter* FourParts()
{
  const uint32_t keys[] = {0x1200, 0x1201, 0x12FF, 0x1300};
  sStaticPainter* painter = sNEW(sStaticPainter);
  painter->SetParts(keys, 4);
  sFMatrix matrices[2];
  matrices[0].Identity();
  matrices[1].Identity();
  matrices[1].m[3][1] = 5.0f;
  painter->SetMatrices(matrices, 2);
  for (int i = 0; i < 4; i++) {
    sGeometry* geometry = Quad(float(i), 0.25f + 0.25f * float(i));
    sMaterial* material = sNEW(sMaterial);
    material->shadingMode = 1;
    material->drawPriority = i;
    painter->SetMesh(i, geometry, material);
    painter->SetPartMatrix(i, i / 2);
    geometry->Release();
    material->Release();
  }
  painter->BuildBounds();
  painter->lightSelector = 0x80000003;
  return painter;
}

// The root's record in a stream (after the header, the class codes of the
// objects and its own class code), and its parts' words.
size_t RecordOf(const std::vector<uint32_t>& words)
{
  return 4 + words[2] + 1;
}
size_t PartWords(const std::vector<uint32_t>& words)
{
  return RecordOf(words) + 8 + 8 * words[RecordOf(words) + 1] + 16 * words[RecordOf(words) + 2];
}

// Versions 1 and 2 are the current record without flags, and without key
// and flags, per part.
std::vector<uint32_t> OlderRecord(const std::vector<uint32_t>& words, uint32_t version)
{
  size_t parts = PartWords(words);
  size_t keep = version == 1 ? 4 : 5;
  std::vector<uint32_t> older(words.begin(), words.begin() + long(parts));
  older[RecordOf(words)] = version;
  for (uint32_t p = 0; p < words[RecordOf(words) + 3]; p++)
    older.insert(older.end(), words.begin() + long(parts + 6 * p), words.begin() + long(parts + 6 * p + keep));
  older.insert(older.end(), words.begin() + long(parts + 6 * words[RecordOf(words) + 3]), words.end());
  return older;
}

// Every version reads: the boxes, node matrices, light selector and part
// words come back; version 1 gives key 0 and flags 0xffff, version 2 flags
// 0xffff; version 3 is written again word for word.
TEST_F(Painters, StaticPainterReadsRecordsOfVersionsOneToThree)
{
  sStaticPainter* painter = FourParts();
  painter->SetPartMatrix(1, 1);
  std::vector<uint32_t> words = WriteWords(painter);
  painter->Release();
  ASSERT_EQ(words[RecordOf(words)], 3u);
  EXPECT_EQ(words[RecordOf(words) + 1], 4u);
  EXPECT_EQ(words[RecordOf(words) + 2], 2u);
  EXPECT_EQ(words[RecordOf(words) + 3], 4u);
  EXPECT_EQ(words[RecordOf(words) + 4], 0x80000003u);
  struct VersionCase {
    uint32_t version;
    std::vector<uint32_t> keys;
  };
  const VersionCase versions[] = {
      {3, {0x1200, 0x1201, 0x12FF, 0x1300}},
      {2, {0x1200, 0x1201, 0x12FF, 0x1300}},
      {1, {0, 0, 0, 0}},
  };
  for (const VersionCase& v : versions) {
    SCOPED_TRACE(v.version);
    sSimpleObject* object = ReadWords(v.version == 3 ? words : OlderRecord(words, v.version));
    ASSERT_NE(object, nullptr);
    auto* read = static_cast<sStaticPainter*>(object);
    EXPECT_EQ(Keys(*read), v.keys);
    EXPECT_EQ(read->lightSelector, 0x80000003u);
    ASSERT_EQ(read->BoxCount(), 4);
    ASSERT_EQ(read->MatrixCount(), 2);
    EXPECT_EQ(read->Matrix(1).m[3][1], 5.0f);
    EXPECT_EQ(read->Box(3).max.x, 3.0f + 1.0f);
    const int matrices[4] = {0, 1, 1, 1};
    for (int i = 0; i < 4; i++) {
      EXPECT_EQ(read->Part(i).box, i);
      EXPECT_EQ(read->Part(i).matrix, matrices[i]);
      EXPECT_EQ(read->Part(i).flags, 0xFFFFu);
      EXPECT_EQ(read->Part(i).taken, 0u);
      ASSERT_NE(read->Part(i).geometry, nullptr);
      EXPECT_EQ(read->Part(i).material->drawPriority, i);
    }
    if (v.version == 3) {
      EXPECT_EQ(WriteWords(read), words);
    }
    object->Release();
  }
}

// Damaged records fail the read: versions outside 1 to 3, counts beyond
// the record, box and matrix indexes outside their arrays, a reference
// outside the stream, a record cut short.
TEST_F(Painters, DamagedStaticRecordsAreRefused)
{
  sStaticPainter* painter = FourParts();
  std::vector<uint32_t> words = WriteWords(painter);
  painter->Release();
  size_t parts = PartWords(words);
  struct Case {
    const char* what;
    size_t word;
    uint32_t value;
  };
  const Case cases[] = {
      {"version 0", RecordOf(words), 0},
      {"version 4", RecordOf(words), 4},
      {"box count beyond the record", RecordOf(words) + 1, 0x1000},
      {"negative matrix count", RecordOf(words) + 2, 0xFFFFFFFF},
      {"part count beyond the record", RecordOf(words) + 3, 5},
      {"box index past the boxes", parts, 4},
      {"negative box index", parts + 6, 0xFFFFFFFF},
      {"matrix index past the matrices", parts + 7, 2},
      {"material index outside the stream", parts + 2, 99},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> damaged = words;
    damaged[c.word] = c.value;
    EXPECT_EQ(ReadWords(damaged), nullptr) << c.what;
  }
  std::vector<uint32_t> cut(words.begin(), words.begin() + long(parts + 3));
  EXPECT_EQ(ReadWords(cut), nullptr) << "cut short";
}

// The exchange sort by compiled state leaves taken parts where they are.
TEST_F(Painters, SortingPinsTakenParts)
{
  sStaticPainter* painter = FourParts();
  const int states[4] = {3, 1, 2, 0};
  for (int i = 0; i < 4; i++)
    painter->Part(i).material->stateBuffer = states[i];
  sStaticPart* taken = painter->TakeParts(0x12FF, 0xFFFFFFFF);
  ASSERT_EQ(taken, &painter->Part(2));
  painter->SortParts();
  EXPECT_EQ(Keys(*painter), (std::vector<uint32_t>{0x1300, 0x1201, 0x12FF, 0x1200}));
  EXPECT_EQ(taken->key, 0x12FFu);
  EXPECT_EQ(painter->FindPart(0x12FF), nullptr) << "taken";
  EXPECT_EQ(painter->FindPart(0x1201), &painter->Part(1));
  for (int i = 0; i < 4; i++)
    painter->Part(i).material->stateBuffer = 0;
  painter->Release();
}

// Two parts that share a box but not their bounds end up with a box each;
// bounds that agree split nothing.
TEST_F(Painters, BuildBoundsSplitsASharedBox)
{
  sStaticPainter* painter = FourParts();
  std::vector<uint32_t> words = WriteWords(painter);
  painter->Release();
  size_t parts = PartWords(words);
  words[parts + 6] = 0;  // part 1 uses part 0's box
  sSimpleObject* object = ReadWords(words);
  ASSERT_NE(object, nullptr);
  auto* read = static_cast<sStaticPainter*>(object);
  read->BuildBounds();
  EXPECT_EQ(read->Part(0).box, 0);
  EXPECT_EQ(read->Part(1).box, 4);
  ASSERT_EQ(read->BoxCount(), 5);
  EXPECT_EQ(read->Box(0).max.x, 0.25f);
  EXPECT_EQ(read->Box(4).min.x, 1.0f - 0.5f);
  EXPECT_EQ(read->Box(4).max.y, 0.5f);
  read->BuildBounds();
  EXPECT_EQ(read->BoxCount(), 5);
  object->Release();
}

// Priorities by old value and key, and for the blending untaken parts.
TEST_F(Painters, PrioritiesByValueKeyAndBlending)
{
  sStaticPainter* painter = FourParts();
  painter->ReplacePriority(1, 7, 0x1300);
  EXPECT_EQ(painter->Part(1).material->drawPriority, 1) << "another key";
  painter->ReplacePriority(1, 7, 0);
  EXPECT_EQ(painter->Part(1).material->drawPriority, 7);
  painter->Part(2).material->flags = 0x1;
  painter->Part(3).material->flags = 0x1;
  painter->TakeParts(0x1300, 0xFFFFFFFF);
  painter->SetBlendPriority(-5);
  EXPECT_EQ(painter->Part(2).material->drawPriority, -5);
  EXPECT_EQ(painter->Part(3).material->drawPriority, 3) << "taken";
  EXPECT_EQ(painter->Part(0).material->drawPriority, 0) << "opaque";
  painter->Release();
}

std::string FileText(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A two-triangle geometry of four vertices gives four "v" and four "vt"
// lines and faces numbered 1 to 4; exported again with the same base, 5 to
// 8. A painter's parts come out from the last to the first.
TEST_F(Painters, ObjExportGoldenText)
{
  const std::string dir = TestTempDir("obj");
  sGeometry* geometry = Quad(0.0f, 1.0f);
  const std::string path = dir + "/quad.obj";
  platform::File* file = FileOpenWrite(path.c_str());
  ASSERT_NE(file, nullptr);
  int base = 0;
  EXPECT_TRUE(sExportAsObj(geometry, file, &base, nullptr));
  EXPECT_TRUE(sExportAsObj(geometry, file, &base, nullptr));
  FileClose(file);
  EXPECT_EQ(base, 8);
  const std::string once =
      "v -1.0000 -1.0000 0.0000\nvt 0.0000 0.0000 0.0000\n"
      "v 1.0000 -1.0000 0.0000\nvt 1.0000 0.0000 0.0000\n"
      "v -1.0000 1.0000 0.0000\nvt 0.0000 1.0000 0.0000\n"
      "v 1.0000 1.0000 0.0000\nvt 1.0000 1.0000 0.0000\n";
  EXPECT_EQ(FileText(path), once + "f 1/1 3/3 2/2 \nf 2/2 3/3 4/4 \n" + once + "f 5/5 7/7 6/6 \nf 6/6 7/7 8/8 \n");

  sStaticPainter* painter = FourParts();
  ASSERT_TRUE(painter->ExportAsObjFile((dir + "/painter.obj").c_str()));
  const std::string text = FileText(dir + "/painter.obj");
  EXPECT_EQ(text.rfind("v 2.0000 4.0000 0.0000\n", 0), 0u) << "the last part first, at its node matrix";
  EXPECT_NE(text.find("v 2.7500 5.7500 0.0000\nf 5 7 6\nf 6 7 8\nv "), std::string::npos) << text;
  EXPECT_NE(text.find("f 13 15 14\n"), std::string::npos);

  // No vertices in memory: the export's message and false; a write that
  // fails is no success.
  DebugCapture capture;
  sGeometry* empty = sNEW(sGeometry);
  EXPECT_FALSE(sExportAsObjFile(empty, (dir + "/empty.obj").c_str()));
  EXPECT_TRUE(capture.Saw("sExportAsObj: Can't access vertex/index-data."));
  sStaticPart part = painter->Part(0);
  part.geometry = empty;
  file = FileOpenWrite((dir + "/part.obj").c_str());
  EXPECT_FALSE(painter->ExportPartAsObj(part, file, nullptr));
  FileClose(file);
  EXPECT_FALSE(sExportAsObjFile(geometry, "/dev/full"));
  EXPECT_FALSE(painter->ExportAsObjFile("/dev/full"));
  EXPECT_FALSE(painter->ExportAsObjFile((dir + "/no such folder/x.obj").c_str()));
  empty->Release();
  painter->Release();
  geometry->Release();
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
