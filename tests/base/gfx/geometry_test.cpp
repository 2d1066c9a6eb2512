// sGeometry: vertex formats, the buffer pool and its generations, drawing
// each primitive kind, the record, and split nodes.
#include "base/core/broker.hpp"
#include "base/core/random.hpp"
#include "base/gfx/buffer_pool.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/split_nodes.hpp"
#include "base/sys/platform_state.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <array>
#include <cstring>

namespace {

using namespace platform::gpu;

// Follows sGeometry from its vertex format through memory and buffers to drawing, and then through
// its saved record. AllocMemory gives a geometry its own memory, which Upload moves into a pooled
// static buffer; Lock and Unlock write into a shared dynamic buffer instead, whose contents are
// good for one frame. A generation number tells Draw whether a dynamic lock is still current. The
// record tests run without a device and build or damage the word stream by hand, with split nodes,
// a packed strip format that Read turns into triangles, as the hardest case.
constexpr uint32_t kColourFlags = sKindFlags(GK_TRIANGLES) | GF_DIFFUSE;

// Sizes add up from the parts. 0x1000106 is position 12, normal 12, colour 4 and one coordinate
// pair 8, together 36 bytes. The 0x20 flag adds two sets of three floats after the pairs, so
// 0x1000120 is 12 + 8 + 24 = 44.
TEST(VertexFormat, SizesAndDeviceFormatsFollowTheFlags)
{
  struct Case {
    uint32_t flags;
    uint32_t fvf;
    int size;
  } cases[] = {
      {0x1000106, FVF_XYZ | FVF_NORMAL | FVF_DIFFUSE | 0x100, 36},
      {0x1000104, FVF_XYZ | FVF_DIFFUSE | 0x100, 24},
      {0x1000204, FVF_XYZ | FVF_DIFFUSE | 0x200, 32},
      {0x200010D, FVF_XYZRHW | FVF_DIFFUSE | FVF_SPECULAR | 0x100, 32},
      {0x1000020, FVF_XYZ | 0x200 | FvfTexCoordSize3(0) | FvfTexCoordSize3(1), 36},
      {0x1000120, FVF_XYZ | 0x300 | FvfTexCoordSize3(1) | FvfTexCoordSize3(2), 44},
      {0x1000220, FVF_XYZ | 0x400 | FvfTexCoordSize3(2) | FvfTexCoordSize3(3), 52},
  };
  for (const Case& c : cases) {
    sVertexFormat f = GetVertexFormat(c.flags);
    EXPECT_EQ(f.fvf, c.fvf) << std::hex << c.flags;
    EXPECT_EQ(f.size, c.size) << std::hex << c.flags;
    EXPECT_EQ(VertexSize(f.fvf), c.size) << "the device agrees";
  }
  // The query answers false for a combination without a format, while GetVertexFormat asserts on
  // it; data from outside has to go through the query first.
  EXPECT_FALSE(sValidVertexFormat(0x1000320));
  EXPECT_FATAL(GetVertexFormat(0x1000320), "Assertion");
}

struct Geometry : GfxTest {
  // Set in the constructor, because the fixture's SetUp runs after it and opens the device.
  Geometry() { recordCalls = true; }
  sGeometry* Static(int vertices, uint32_t flags = kColourFlags)
  {
    // The struct's own name hides the fixture's factory method, hence the qualified call here and
    // in the tests below.
    sGeometry* g = GfxTest::Geometry();
    g->AllocMemory(vertices, 0, flags);
    // vertexWords counts 32-bit words, so the byte size is vertices * words * 4. AllocMemory comes
    // first, as it sets both the pointer and the word count.
    std::memset(g->vertices, 0, size_t(vertices) * size_t(g->vertexWords) * 4);
    g->Upload();
    return g;
  }
};

TEST_F(Geometry, StaticGeometriesShareABufferUntilTheLastGoes)
{
  sGeometry* a = Static(100);
  sGeometry* b = Static(100);
  ASSERT_EQ(a->vertexBuffer, b->vertexBuffer);
  // The second geometry starts right behind the first one's 100 vertices, and a single buffer was
  // created for the two.
  EXPECT_EQ(b->firstVertex, 100);
  EXPECT_EQ(plan.Lines("CreateVertexBuffer").size(), 1u);
  int pool = sPoolCount();
  a->ReleaseBuffers();
  // The buffer goes with its last user, not with the geometry that caused it to be made.
  EXPECT_EQ(sPoolCount(), pool) << "the second still lives in it";
  b->ReleaseBuffers();
  EXPECT_EQ(sPoolCount(), pool - 1);
  EXPECT_EQ(a->bufferState, BS_EMPTY);

  sGeometry* big = Static(20000);
  EXPECT_EQ(big->vertexBuffer->capacity, 20000) << "a large static request gets exactly its count";
  sGeometry* small = Static(10);
  // A small request opens a buffer of the standard capacity, which leaves room for later ones to
  // share.
  EXPECT_EQ(small->vertexBuffer->capacity, kDynamicVertexCapacity);
}

TEST_F(Geometry, AFullDynamicBufferIsDiscardedAndTheGenerationRises)
{
  sGeometry* first = GfxTest::Geometry();
  // Nearly fills the dynamic buffer, so that the 100 vertices of the next lock no longer fit and
  // force a discard.
  first->Lock(24730, 0, kColourFlags);
  first->Unlock(false, 24730, 0);
  // Taken after the first lock, so the rise checked below comes from the second one alone.
  int generation = sGfx.bufferGeneration;
  sGeometry* second = GfxTest::Geometry();
  second->Lock(100, 6, kColourFlags);
  EXPECT_EQ(second->firstVertex, 0);
  EXPECT_EQ(second->firstIndex, 0);
  EXPECT_EQ(sGfx.bufferGeneration, generation + 1);
  second->Unlock(false, 100, 6);
  // Its vertices were in the discarded contents. Draw reports this by returning false and does not
  // assert.
  EXPECT_FALSE(first->Draw()) << "locked under the older generation";
  sGeometry* third = GfxTest::Geometry();
  third->Lock(50, 0, kColourFlags);
  // The second lock took vertices 0 to 99, and 100 is already a multiple of four, so nothing is
  // skipped.
  EXPECT_EQ(third->firstVertex, 100) << "no-overwrite locks follow on, rounded to four";
  third->Unlock(false, 50, 0);
  EXPECT_EQ(sGfx.bufferGeneration, generation + 1);
}

TEST_F(Geometry, DynamicDataLivesOneFrame)
{
  const ColourVertex v[4] = {
      {0, 0, 0.5f, 0xFFFFFFFF}, {64, 0, 0.5f, 0xFFFFFFFF}, {0, 48, 0.5f, 0xFFFFFFFF}, {64, 48, 0.5f, 0xFFFFFFFF}};
  sGeometry* dynamic = GfxTest::Geometry();
  dynamic->Lock(4, 6, kColourFlags);
  // The vertex and index pointers are filled between Lock and Unlock, which then says how many of
  // each were used.
  std::memcpy(dynamic->vertices, v, sizeof v);
  const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
  std::memcpy(dynamic->indices, indices, sizeof indices);
  dynamic->Unlock(false, 4, 6);
  Frame(0xFF000000, [&] { engine.AddJob(dynamic, Material(), nullptr); });
  EXPECT_EQ(Pixel(20, 20), 0xFFFFFFu);
  // The same geometry goes in without a new lock. The job is accepted, but its draw is skipped and
  // the black clear colour stays.
  Frame(0xFF000000, [&] { engine.AddJob(dynamic, Material(), nullptr); });
  EXPECT_EQ(Pixel(20, 20), 0x000000u) << "a frame later it draws nothing";
  EXPECT_FALSE(dynamic->Draw());
}

TEST_F(Geometry, EveryPrimitiveKindDraws)
{
  // Own memory (drawn through a copy), quads and grid patches (the static
  // index buffers), lines and points, each in its own band of the window.
  auto colourAt = [](float x, float y) { return ColourVertex{x, y, 0.5f, 0xFFFFFFFF}; };
  // Not uploaded, so it stays in its own memory; the check for BS_OWN after the frame shows that
  // drawing through a copy does not convert it.
  sGeometry* own = GfxTest::Geometry();
  own->AllocMemory(3, 3, kColourFlags);
  const ColourVertex tri[3] = {colourAt(2, 2), colourAt(2, 12), colourAt(12, 2)};
  std::memcpy(own->vertices, tri, sizeof tri);
  const uint16_t triIndices[3] = {0, 1, 2};
  std::memcpy(own->indices, triIndices, sizeof triIndices);

  sGeometry* quads = GfxTest::Geometry();
  // Two quads need eight vertices and no indices of their own. They span x 16 to 22 and 24 to 30,
  // so pixel 23 falls in the gap.
  quads->AllocMemory(8, 0, sKindFlags(GK_QUADS) | GF_DIFFUSE);
  const ColourVertex quadVertices[8] = {colourAt(16, 2),  colourAt(22, 2),  colourAt(16, 8),  colourAt(22, 8),
                                        colourAt(24, 2), colourAt(30, 2), colourAt(24, 8), colourAt(30, 8)};
  std::memcpy(quads->vertices, quadVertices, sizeof quadVertices);
  quads->Upload();

  sGeometry* grid = GfxTest::Geometry();
  // One patch is 9 by 9 vertices. At a spacing of 2 pixels it covers x 34 to 50 and y 2 to 18.
  grid->AllocMemory(81, 0, sKindFlags(GK_GRID) | GF_DIFFUSE);
  auto* g = reinterpret_cast<ColourVertex*>(grid->vertices);
  for (int r = 0; r < 9; r++)
    for (int k = 0; k < 9; k++)
      g[r * 9 + k] = colourAt(34 + 2.0f * float(k), 2 + 2.0f * float(r));
  grid->Upload();

  sGeometry* lines = GfxTest::Geometry();
  // Lines are the one uploaded kind here that brings its own indices.
  lines->AllocMemory(2, 2, sKindFlags(GK_LINES) | GF_DIFFUSE);
  const ColourVertex line[2] = {colourAt(2, 30), colourAt(40, 30)};
  std::memcpy(lines->vertices, line, sizeof line);
  const uint16_t lineIndices[2] = {0, 1};
  std::memcpy(lines->indices, lineIndices, sizeof lineIndices);
  lines->Upload();

  sGeometry* points = GfxTest::Geometry();
  points->AllocMemory(1, 0, sKindFlags(GK_POINTS) | GF_DIFFUSE);
  const ColourVertex point = colourAt(50, 40);
  std::memcpy(points->vertices, &point, sizeof point);
  points->Upload();

  Frame(0xFF000000, [&] {
    // Culling is off for the five jobs, so a missing pixel points to the geometry and not to its
    // winding.
    for (sGeometry* geometry : {own, quads, grid, lines, points})
      AddStateJob(geometry, {{sRenderStateIndex(RS_CULLMODE), CULL_NONE}}, true);
  });
  EXPECT_EQ(Pixel(4, 4), 0xFFFFFFu) << "own memory";
  EXPECT_EQ(own->bufferState, BS_OWN);
  EXPECT_EQ(Pixel(18, 5), 0xFFFFFFu) << "first quad";
  EXPECT_EQ(Pixel(19, 3), 0xFFFFFFu) << "the top of the first quad";
  EXPECT_EQ(Pixel(19, 7), 0xFFFFFFu) << "its bottom";
  EXPECT_EQ(Pixel(27, 5), 0xFFFFFFu) << "second quad";
  EXPECT_EQ(Pixel(23, 5), 0x000000u) << "between the quads";
  EXPECT_EQ(Pixel(40, 10), 0xFFFFFFu) << "grid patch";
  EXPECT_EQ(Pixel(20, 30), 0xFFFFFFu) << "line";
  EXPECT_EQ(Pixel(20, 32), 0x000000u);
  EXPECT_EQ(Pixel(50, 40), 0xFFFFFFu) << "point";
}

TEST_F(Geometry, QuadsBeyondTheQuadIndexBufferAreRefused)
{
  sGeometry* quads = GfxTest::Geometry();
  // One quad more than the static index buffer reaches. Allocating and uploading it succeed; the
  // limit is checked in Draw.
  quads->AllocMemory(kQuadVertices + 4, 0, sKindFlags(GK_QUADS) | GF_DIFFUSE);
  std::memset(quads->vertices, 0, size_t(kQuadVertices + 4) * 16);
  quads->Upload();
  EXPECT_FATAL(quads->Draw(), "Assertion");
}

// ---------------------------------------------------------------- record

struct GeometryRecord : GfxTest {
  // Writing and reading a record touch plain memory alone, so these tests need no device.
  GeometryRecord() { openInSetUp = false; }
  std::vector<uint32_t> Write(sGeometry* g)
  {
    std::vector<uint32_t> words(4096);
    sWordWriter out(words.data(), words.size() * 4);
    EXPECT_TRUE(g->Write(out));
    // The scratch buffer is cut to what was written, so a test can check the exact word count.
    words.resize(size_t(out.Position() - reinterpret_cast<uint8_t*>(words.data())) / 4);
    return words;
  }
  bool Read(sGeometry* g, const std::vector<uint32_t>& words)
  {
    // The reader gets the true length in bytes, which lets Read refuse a record that promises more
    // than it holds.
    sWordReader in(words.data(), words.size() * 4);
    return g->Read(in);
  }
  sGeometry* Mesh()
  {
    sGeometry* g = GfxTest::Geometry();
    g->AllocMemory(3, 3, sKindFlags(GK_TRIANGLES) | GF_NORMAL | GF_DIFFUSE | GF_ONE_PAIR);
    // A vertex is nine words here: position 3, normal 3, colour 1 and one pair 2. Distinct values
    // from 0x1000 to 0x101A would show a word that moved.
    for (int i = 0; i < 3 * 9; i++)
      reinterpret_cast<uint32_t*>(g->vertices)[i] = 0x1000 + uint32_t(i);
    const uint16_t indices[3] = {2, 0, 1};
    std::memcpy(g->indices, indices, sizeof indices);
    g->boundsLast = 77;
    return g;
  }
};

TEST_F(GeometryRecord, OwnMemoryRoundTripsAsVersionThree)
{
  std::vector<uint32_t> words = Write(Mesh());
  // Eight header words, 3 * 9 vertex words, and three 16-bit indices rounded up to two words.
  ASSERT_EQ(words.size(), 8u + 27u + 2u);
  EXPECT_EQ(words[0], 3u);
  EXPECT_EQ(words[3], 0x1000106u);
  EXPECT_EQ(words[36], 1u) << "the third index, padded with a zero";
  sGeometry* copy = GfxTest::Geometry();
  ASSERT_TRUE(Read(copy, words));
  EXPECT_EQ(copy->bufferState, BS_OWN);
  EXPECT_EQ(copy->vertexCount, 3);
  EXPECT_EQ(copy->indices[0], 2);
  EXPECT_EQ(reinterpret_cast<uint32_t*>(copy->vertices)[26], 0x1000u + 26);
  EXPECT_EQ(copy->boundsLast, 77u);
  // Writing the copy must give the same words, so a field that Read dropped would show up here.
  EXPECT_EQ(Write(copy), words);
}

TEST_F(GeometryRecord, BoundsSpanTheOwnVertices)
{
  sGeometry* g = GfxTest::Geometry();
  sFVector min, max;
  // A geometry without vertices has no bounds, and false is the answer to test before using min
  // and max.
  EXPECT_FALSE(g->GetBounds(min, max));
  g->AllocMemory(3, 0, kColourFlags);
  const ColourVertex v[3] = {{1, -2, 3, 0}, {-4, 5, 0, 0}, {2, 0, -6, 0}};
  std::memcpy(g->vertices, v, sizeof v);
  ASSERT_TRUE(g->GetBounds(min, max));
  // The extremes are found per axis, so they come from different vertices: x from the second, y
  // from the first, z from the third.
  EXPECT_EQ(min.x, -4.0f);
  EXPECT_EQ(min.y, -2.0f);
  EXPECT_EQ(min.z, -6.0f);
  EXPECT_EQ(max.x, 2.0f);
  EXPECT_EQ(max.y, 5.0f);
  EXPECT_EQ(max.z, 3.0f);
}

TEST_F(GeometryRecord, APoolGeometryWritesOnlyItsBounds)
{
  sGeometry* g = GfxTest::Geometry();
  g->bounds[0] = 1.5f;
  g->boundsLast = 9;
  std::vector<uint32_t> words = Write(g);
  // Without own memory the record is version 1: no vertices or indices, just seven words with the
  // version first and boundsLast second.
  ASSERT_EQ(words.size(), 7u);
  EXPECT_EQ(words[0], 1u);
  EXPECT_EQ(words[1], 9u);
  sGeometry* copy = GfxTest::Geometry();
  ASSERT_TRUE(Read(copy, words));
  EXPECT_EQ(copy->bounds[0], 1.5f);
  EXPECT_EQ(copy->bufferState, BS_EMPTY);
}

TEST_F(GeometryRecord, DamagedRecordsAreRefused)
{
  // Positions in this record: word 0 is the version, 1 the vertex count, 2 the index count, 3 the
  // flags, 5 the split count, 35 and 36 the indices. With three vertices, index 3 is the first one
  // out of range.
  std::vector<uint32_t> good = Write(Mesh());
  struct Case {
    const char* name;
    void (*damage)(std::vector<uint32_t>&);
  } cases[] = {
      {"version 0", [](std::vector<uint32_t>& w) { w[0] = 0; }},
      {"version 4", [](std::vector<uint32_t>& w) { w[0] = 4; }},
      {"cut short", [](std::vector<uint32_t>& w) { w.resize(20); }},
      {"an index past the vertices", [](std::vector<uint32_t>& w) { w[35] = 3; }},
      {"more vertices than the stream holds", [](std::vector<uint32_t>& w) { w[1] = 0x7FFFFFFF; }},
      {"negative index count", [](std::vector<uint32_t>& w) { w[2] = 0xFFFFFFFF; }},
      {"texture sets of no format", [](std::vector<uint32_t>& w) { w[3] = 0x1000326; }},
      {"primitive kind 0", [](std::vector<uint32_t>& w) { w[3] = 0x0000106; }},
      {"splits of another format", [](std::vector<uint32_t>& w) {
         // A split count other than 0 makes word 8 the split format instead of the first vertex
         // word; the format that SplitRecord writes is 2.
         w[5] = 1;
         w[8] = 3;
       }},
  };
  for (const Case& c : cases) {
    // Every case damages a fresh copy, so one fault does not hide another.
    std::vector<uint32_t> words = good;
    c.damage(words);
    sGeometry* g = GfxTest::Geometry();
    EXPECT_FALSE(Read(g, words)) << c.name;
  }
}

// ---------------------------------------------------------------- split nodes

// A node's packet: the positions (x, y, z and a flag word per vertex), a
// second unpack of 2v words, the third of 8 words starting with v, padded
// with empty codes to whole 16-byte units.
std::vector<uint32_t> Packet(const std::vector<std::array<float, 3>>& positions, uint32_t flagOfThird)
{
  // The count sits in bits 16 to 23 of a code and the kind in its top byte. A packet has 6v + 11
  // words before padding: 35 for four vertices, padded to 36, and 29 for three, padded to 32.
  uint32_t v = uint32_t(positions.size());
  std::vector<uint32_t> w;
  w.push_back(0x6C000000u | v << 16);  // four 32-bit components, v of them
  for (size_t i = 0; i < positions.size(); i++) {
    for (float f : positions[i]) {
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      w.push_back(bits);
    }
    // The flag word travels as the fourth component of a position. The third vertex is the first
    // that could close a triangle, so it gets the flag under test.
    w.push_back(i == 2 ? flagOfThird : 0);
  }
  w.push_back(0x64000000u | v << 16);  // two components
  for (uint32_t i = 0; i < 2 * v; i++)
    w.push_back(0);
  w.push_back(0x6C000000u | 2u << 16);  // 8 words
  w.push_back(v);
  for (int i = 0; i < 7; i++)
    w.push_back(0);
  while (w.size() % 4)
    w.push_back(0);  // command byte 0: skipped
  return w;
}

std::vector<uint32_t> SplitRecord(const std::vector<std::vector<uint32_t>>& packets)
{
  // The usual eight header words with zero vertices and indices, as those are made from the nodes;
  // then the split format 2 and the node count once more, which has to agree with word 5.
  std::vector<uint32_t> w = {3, 0, 0, 0x1000106, 0, uint32_t(packets.size()), 0, 0, 2, uint32_t(packets.size())};
  for (const std::vector<uint32_t>& packet : packets) {
    for (int i = 0; i < 8; i++)
      w.push_back(0);  // the two four-float vectors
    w.push_back(0);    // the word
    // Lengths are in units of four words, so a packet must be padded before it gets here: 36 words
    // are stored as 9.
    w.push_back(uint32_t(packet.size() / 4));
    w.insert(w.end(), packet.begin(), packet.end());
    w.push_back(1);  // one vector, skipped
    w.insert(w.end(), {0, 0, 0});
  }
  w.push_back(0x3F800000);  // scale 1.0
  return w;
}

TEST_F(GeometryRecord, SplitNodesBecomeATriangleList)
{
  const std::vector<std::array<float, 3>> strip = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  // A fixed seed makes the number of draws countable at the end of the test.
  sSetRandomSeed(1234);
  // Without flags the four-vertex strip gives the triangles (0, 1, 2) and (1, 2, 3). The 0x8000 on
  // the third vertex suppresses the first of them, so the nodes give 2 + 1 triangles, 9 vertices.
  std::vector<uint32_t> record = SplitRecord({Packet(strip, 0), Packet(strip, 0x8000)});
  sGeometry* g = GfxTest::Geometry();
  ASSERT_TRUE(Read(g, record));
  // The first node gives two triangles; in the second the third vertex
  // closes none.
  ASSERT_EQ(g->vertexCount, 9);
  EXPECT_EQ(g->flags, 0x1000106u);
  EXPECT_EQ(g->splitCount, 2);
  // Word 6 of the nine is the colour, after position and normal; word 5 is the normal's z.
  auto word = [&](int vertex, int at) { return reinterpret_cast<uint32_t*>(g->vertices)[vertex * 9 + at]; };
  auto real = [&](int vertex, int at) {
    float f;
    std::memcpy(&f, &reinterpret_cast<uint32_t*>(g->vertices)[vertex * 9 + at], 4);
    return f;
  };
  // Nodes are converted last first: the second node (red, one of the last
  // two) gives vertices 0-2, the first (green) 3-8.
  EXPECT_EQ(word(0, 6), 0xFFFF0000u);
  EXPECT_EQ(word(3, 6), 0xFF00FF00u);
  EXPECT_EQ(real(0, 0), 1.0f) << "the second node's triangle is (1, 2, 3) of the strip";
  // For (1, 0, 0), (0, 1, 0), (1, 1, 0) the edges are (-1, 1, 0) and (0, 1, 0), whose cross
  // product has z = -1. Odd strip triangles are not turned round; the first node's (0, 1, 2) gives
  // +1.
  EXPECT_EQ(real(0, 5), -1.0f) << "flat normal (p1 - p0) x (p2 - p0)";
  EXPECT_EQ(real(3, 5), 1.0f);
  // Triangles do not share vertices, since the normal is flat, so the indices simply count up.
  for (int i = 0; i < 9; i++)
    EXPECT_EQ(g->indices[i], i);
  // Three draws of the shared generator per node.
  uint32_t expected = 1234;
  // Two nodes take six draws; the seventh step is the one sRandomBits makes below, which returns
  // the state's upper 16 bits.
  for (int i = 0; i < 7; i++)
    expected = sRandomStep(expected);
  EXPECT_EQ(sRandomBits(), int(expected >> 16));
  // Written back as splits.
  std::vector<uint32_t> written = Write(g);
  sGeometry* again = GfxTest::Geometry();
  ASSERT_TRUE(Read(again, written));
  EXPECT_EQ(again->vertexCount, 9);
}

TEST_F(GeometryRecord, APacketThatBreaksTheUnpackRulesIsRefused)
{
  const std::vector<std::array<float, 3>> strip = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  struct Case {
    const char* name;
    void (*damage)(std::vector<uint32_t>&);
  } cases[] = {
      {"codes past the packet end", [](std::vector<uint32_t>& p) { p[p.size() - 1] = 0x6C010000; }},
      {"a fourth unpack", [](std::vector<uint32_t>& p) { p.insert(p.end(), {0x6C010000, 0, 0, 0, 0, 0, 0, 0}); }},
      {"16-bit components", [](std::vector<uint32_t>& p) { p[0] |= 0x01000000; }},
      {"a third unpack of the wrong size", [](std::vector<uint32_t>& p) { p[20] = 0x6C010000; }},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> packet = Packet(strip, 0);
    c.damage(packet);
    // SplitRecord divides the length by four, so a damaged packet is padded again; otherwise a
    // wrong length could cause the refusal instead of the fault being tested.
    while (packet.size() % 4)
      packet.push_back(0);
    sGeometry* g = GfxTest::Geometry();
    EXPECT_FALSE(Read(g, SplitRecord({packet}))) << c.name;
  }
}

}  // namespace
