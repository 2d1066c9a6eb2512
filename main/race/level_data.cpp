/*
 * Loads, saves and samples one race level. Load frees the old content, sets defaults and parses
 * the archive file through ReadFile before it fetches the mesh and the landscape textures.
 * ReadFile and WriteFile go through the fields in the same order, so a change to one needs the
 * same change in the other. Save first runs PrepareBorders, which lays the strips on the terrain
 * with HeightAt and MaterialAt. Those two and both file functions need the landscape pointer set
 * beforehand.
 */
#include "main/race/level_data.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/files.hpp"
#include "base/core/memory.hpp"
#include "base/core/object_list.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/random.hpp"
#include "base/core/rounding.hpp"
#include "base/core/spline.hpp"
#include "base/core/strings.hpp"
#include "base/gfx/bitmap.hpp"
#include "main/race/landscape.hpp"
#include "main/race/landscape_material.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr float kDefaultTimeA = 43000.0f;
constexpr float kDefaultTimeB = 60000.0f;
// Words a record takes at the least: a point, a mark, a strip, a node, a
// fly-by key.
constexpr size_t kPointWords = 6;
constexpr size_t kMarkWords = 4;
// Start, then kind and segments, then the two samples of a one-segment strip at four words each
// (material and position), then the variant: 14 words.
constexpr size_t kStripWords = 3 + 2 + 2 * 4 + 1;
// Position, five integers, two strips, aim and the light count: 3 + 5 + 28 + 3 + 1 = 40 words. The
// lights themselves come on top.
constexpr size_t kNodeWords = 3 + 5 + 2 * kStripWords + 3 + 1;
constexpr size_t kKeyWords = 10;

// Companion streams by load quality.
const char* const kMeshSuffix[3] = {"_mesh_pcl.fin", "_mesh_pch.fin", "_mesh.scl"};
const char* const kLandSuffix[3] = {"_land_pcl.fin", "_land_pch.fin", "_land.scl"};

// Gives zeroed raw memory and runs no constructor, so T must be valid with all bytes zero. A count
// of 0 or less yields null, which FreeArray accepts. The zeroing lets Release walk a half-filled
// array, since pointers not yet set are null.
template <class T>
T* NewArray(int count, int line)
{
  if (count <= 0)
    return nullptr;
  void* block = sAllocMem(size_t(count) * sizeof(T), "leveldata", line);
  if (!block)
    sFatal("leveldata: out of memory\n");
  std::memset(block, 0, size_t(count) * sizeof(T));
  return static_cast<T*>(block);
}

void FreeArray(void* block)
{
  if (block)
    sFreeMem(block);
}

// Frees a block from the archives when its reader ends, also when a fatal
// error unwinds it (in the test harness).
struct FileBlock {
  void* data = nullptr;
  ~FileBlock() { FreeArray(data); }
};

// The bounded reader of one level file: every fault ends in the fatal
// message that names the file and the field.
class LevelReader {
public:
  LevelReader(sWordReader& in, const char* file) : in_(in), file_(file) {}

  [[noreturn]] void Fail(const char* field) const { sFatal("level %s is damaged: %s\n", file_, field); }
  // Fails when a read ran past the end of the file.
  void Check(const char* field) const
  {
    if (in_.Failed())
      Fail(field);
  }
  // A count of records of at least `words` words each, 0..max, that fit
  // the rest of the file.
  int Count(const char* field, size_t words, int max)
  {
    int count = in_.Int();
    Check(field);
    // Compared with the bytes left before the caller allocates, so a huge count in a short file
    // ends here: 100 nodes need at least 100 * 40 * 4 = 16000 bytes.
    if (count < 0 || count > max || size_t(count) * words * 4 > in_.Remaining())
      Fail(field);
    return count;
  }
  void Vector(sFVector& v) { v.Read(in_); }
  void Strip(BorderStrip& strip)
  {
    Vector(strip.start);
    strip.kind = in_.Int();
    strip.segments = in_.Int();
    Check("border strip");
    // Must come before the loop, because segments decides how far the fixed arrays are filled.
    if (strip.segments < 1 || strip.segments > BorderStrip::kMaxSegments)
      Fail("border strip segments");
    // n segments have n + 1 ends, hence the <=; the maximum of 15 fills all 16 entries.
    for (int i = 0; i <= strip.segments; i++) {
      strip.materials[i] = in_.Int();
      Vector(strip.samples[i]);
    }
    strip.variant = in_.Int();
    Check("border strip");
  }
  sWordReader& in() { return in_; }

private:
  sWordReader& in_;
  const char* file_;
};

// The points have to be read before the nodes, since the pole indexes of a node are checked
// against pointCount.
void ReadCourse(LevelReader& reader, Course& course)
{
  sWordReader& in = reader.in();
  course.pointCount = reader.Count("point count", kPointWords, 0x7FFFFFFF);
  course.points = NewArray<CoursePoint>(course.pointCount, __LINE__);
  for (int i = 0; i < course.pointCount; i++) {
    CoursePoint& point = course.points[i];
    reader.Vector(point.position);
    point.poleKind = in.Int();
    point.values[0] = in.Int();
    point.values[1] = in.Int();
  }
  reader.Check("points");

  course.nodeCount = reader.Count("node count", kNodeWords, LevelData::kMaxNodes);
  course.nodes = NewArray<CourseNode>(course.nodeCount, __LINE__);
  for (int i = 0; i < course.nodeCount; i++) {
    CourseNode& node = course.nodes[i];
    reader.Vector(node.position);
    node.colourFlag = in.Int();
    node.gateKind = in.Int();
    node.poleA = in.Int();
    node.poleB = in.Int();
    node.checkpoint = in.Int();
    // Comes before the pole test, so that a file cut short is reported as such and not as a bad
    // index.
    reader.Check("node");
    // The physics and the course tracker index the points with these.
    if (node.poleA < 0 || node.poleA >= course.pointCount || node.poleB < 0 || node.poleB >= course.pointCount)
      reader.Fail("pole index");
    reader.Strip(node.left);
    reader.Strip(node.right);
    reader.Vector(node.aim);
    int lights = reader.Count("light count", 1, 0x7FFFFFFF);
    node.lights = NewArray<int32_t>(lights, __LINE__);
    node.lightCount = lights;
    for (int k = 0; k < lights; k++)
      node.lights[k] = in.Int();
    reader.Check("lights");
    // Brightness along the node, 0..255.
    for (int k = 0; k < lights; k++)
      if (node.lights[k] < 0 || node.lights[k] > 255)
        reader.Fail("light value");
  }

  course.markCount = reader.Count("mark count", kMarkWords, 0x7FFFFFFF);
  course.marks = NewArray<CourseMark>(course.markCount, __LINE__);
  for (int i = 0; i < course.markCount; i++) {
    reader.Vector(course.marks[i].position);
    course.marks[i].value = in.Int();
  }
  reader.Vector(course.start);
  course.value = in.Int();
  // Seconds to milliseconds: 43.0 in the file becomes 43000. WriteCourse divides again.
  course.timeA = in.Float() * 1000.0f;
  course.timeB = in.Float() * 1000.0f;
  reader.Check("course start");
}

void WriteStrip(sWordWriter& out, const BorderStrip& strip)
{
  strip.start.Write(out);
  out.Int(strip.kind);
  out.Int(strip.segments);
  // The second bound keeps the index inside the arrays whatever segments holds.
  for (int i = 0; i <= strip.segments && i <= BorderStrip::kMaxSegments; i++) {
    out.Int(strip.materials[i]);
    strip.samples[i].Write(out);
  }
  out.Int(strip.variant);
}

// startOrientation has no place in the file: ReadCourse does not fill it, and SetDefaults leaves
// it at identity.
void WriteCourse(sWordWriter& out, const Course& course)
{
  out.Int(course.pointCount);
  for (int i = 0; i < course.pointCount; i++) {
    const CoursePoint& point = course.points[i];
    point.position.Write(out);
    out.Int(point.poleKind);
    out.Int(point.values[0]);
    out.Int(point.values[1]);
  }
  out.Int(course.nodeCount);
  for (int i = 0; i < course.nodeCount; i++) {
    const CourseNode& node = course.nodes[i];
    node.position.Write(out);
    out.Int(node.colourFlag);
    out.Int(node.gateKind);
    out.Int(node.poleA);
    out.Int(node.poleB);
    out.Int(node.checkpoint);
    WriteStrip(out, node.left);
    WriteStrip(out, node.right);
    node.aim.Write(out);
    out.Int(node.lightCount);
    for (int k = 0; k < node.lightCount; k++)
      out.Int(node.lights[k]);
  }
  out.Int(course.markCount);
  for (int i = 0; i < course.markCount; i++) {
    course.marks[i].position.Write(out);
    out.Int(course.marks[i].value);
  }
  course.start.Write(out);
  out.Int(course.value);
  out.Float(course.timeA / 1000.0f);
  out.Float(course.timeB / 1000.0f);
}

// The look record's vectors in the file's order: B, C, D, A, E, F.
sFVector* LookVectors(LookRecord& look, int index)
{
  // ReadFile and WriteFile both go through this table, which keeps them in step although the
  // struct declares a first. The index must be 0..5.
  sFVector* const order[6] = {&look.b, &look.c, &look.d, &look.a, &look.e, &look.f};
  return order[index];
}

// Resamples one chain of strips along a spline through their starts; the
// last strip of the chain stays one segment at its start.
void SampleChain(const LevelData& level, BorderStrip** chain, int count)
{
  // Each strip first gets a valid one-segment state, which the second loop replaces for all but
  // the last. A count of 0 or -1 passes both loops without effect.
  for (int i = 0; i < count; i++) {
    BorderStrip& strip = *chain[i];
    strip.segments = 1;
    strip.samples[0] = strip.samples[1] = strip.start;
    strip.materials[0] = strip.materials[1] = level.MaterialAt(strip.start);
  }
  for (int i = 0; i + 1 < count; i++) {
    BorderStrip& strip = *chain[i];
    const sFVector& next = chain[i + 1]->start;
    sFVector chord;
    chord.SetSub(next, strip.start);
    // One segment for every ten units of straight distance, held to 1..15: a chord of 87 gives 8,
    // one of 6 gives 1, one of 400 gives 15.
    int segments = sFloorToInt(chord.Length() * 0.1f);
    segments = segments < 1 ? 1 : segments > BorderStrip::kMaxSegments ? BorderStrip::kMaxSegments : segments;
    strip.segments = segments;
    // The starts beyond the two ends shape the curve. At either end of the chain there is none,
    // and the spline gets null.
    const float* before = i > 0 ? &chain[i - 1]->start.x : nullptr;
    const float* after = i + 2 < count ? &chain[i + 2]->start.x : nullptr;
    for (int k = 0; k <= segments; k++) {
      sFVector& sample = strip.samples[k];
      // Works on three channels from &x, so x, y and z must lie next to each other in sFVector.
      sSplineTCB(&sample.x, 3, float(k) / float(segments), before, &strip.start.x, &next.x, after, 0.0f, 0.0f, 0.0f);
      // The spline's own height is dropped: only its x and z count, and the strip lies 0.25 below
      // the terrain.
      sample.y = level.HeightAt(sample) - 0.25f;
      strip.materials[k] = level.MaterialAt(sample);
    }
  }
}

// The light arrays are reached through the nodes, so they go before the node array. Clearing
// pointers and counts lets a second call do nothing, as when the destructor follows Release.
void FreeCourse(Course& course)
{
  for (int i = 0; i < course.nodeCount; i++)
    FreeArray(course.nodes[i].lights);
  FreeArray(course.nodes);
  FreeArray(course.points);
  FreeArray(course.marks);
  course.nodes = nullptr;
  course.points = nullptr;
  course.marks = nullptr;
  course.nodeCount = course.pointCount = course.markCount = 0;
}

}  // namespace

// The null pointers and zero counts matter because Load and the destructor both begin with
// Release, which walks the arrays.
LevelData::LevelData()
{
  std::memset(name, 0, sizeof name);
  freeStripCount = 0;
  freeStrips = nullptr;
  material = nullptr;
  levelMatrix.Identity();
  lightColour = {0.8f, 0.8f, 0.8f, 1.0f};
  ambientColour = {0.2f, 0.2f, 0.2f, 1.0f};
  mesh = nullptr;
  std::memset(courses, 0, sizeof courses);
  normal.Set(0.0f, 1.0f, 0.0f);
  flyByCount = 0;
  flyByKeyCounts = nullptr;
  flyByKeys = nullptr;
  landscape = nullptr;
  std::memset(&look, 0, sizeof look);
  viewColour = 0xFF000000;
}

LevelData::~LevelData() { Release(); }

// Leaves the course arrays, free strips and fly-by paths untouched, which is why Load calls
// Release first.
void LevelData::SetDefaults()
{
  std::memset(name, 0, sizeof name);
  sCopyString(name, "Verurovevi", kNameLength);
  for (Course& course : courses) {
    course.start.Set(1008.0f, 134.0f, 0.0f);
    course.startOrientation.Identity();
    course.value = 0;
    course.timeA = kDefaultTimeA;
    course.timeB = kDefaultTimeB;
  }
  sRelease(mesh);
  sRelease(material);
  levelMatrix.Identity();
  lightColour = {0.8f, 0.8f, 0.8f, 1.0f};
  ambientColour = {0.2f, 0.2f, 0.2f, 1.0f};
  // ReadFile streams the material record into this object and Load then gives it the textures, so
  // it must exist before either step.
  material = sNEW(LandscapeMaterial);
  look.mode = 0;
  look.a.Set(252.0f / 255.0f, 252.0f / 255.0f, 252.0f / 255.0f);
  look.b.Set(255.0f * (1.0f / 255.0f), 255.0f * (1.0f / 255.0f), 255.0f * (1.0f / 255.0f));
  look.c.Set(79.0f / 255.0f, 79.0f / 255.0f, 79.0f / 255.0f);
  look.d.Set(0.0f, 0.0f, 0.0f);
  look.e.Set(1.0f, 0.43f, 0.1f);
  look.f.Set(0.1f, 0.19f, 0.03f);
  viewColour = 0xFF000000;
}

// The key arrays are freed while flyByKeys still lists them. The name, lighting and look values
// stay, and so does the landscape pointer.
void LevelData::Release()
{
  for (Course& course : courses)
    FreeCourse(course);
  FreeArray(freeStrips);
  freeStrips = nullptr;
  freeStripCount = 0;
  for (int i = 0; i < flyByCount; i++)
    FreeArray(flyByKeys[i]);
  FreeArray(flyByKeys);
  FreeArray(flyByKeyCounts);
  flyByKeys = nullptr;
  flyByKeyCounts = nullptr;
  flyByCount = 0;
  sRelease(mesh);
  sRelease(material);
}

// The previous level is gone from the start, so a false return leaves the defaults, or the parsed
// content if just the end word was wrong. A missing level file returns false, while a missing mesh
// or landscape stream is fatal.
bool LevelData::Load(const char* levelName, int quality)
{
  sVERIFY(quality >= 0 && quality <= 2);
  Release();
  SetDefaults();
  std::string file = std::string(levelName) + ".mnt";
  // Owns the file's bytes until Load returns, on whichever path.
  FileBlock block;
  int size = 0;
  block.data = LoadPackFile(file.c_str(), &size);
  if (!block.data)
    return false;
  sWordReader in(block.data, size_t(size));
  if (!ReadFile(in, file.c_str()))
    return false;

  std::string meshName = std::string(levelName) + kMeshSuffix[quality];
  mesh = sBrokerInstance->LoadFile(meshName.c_str());
  if (!mesh)
    sFatal("could not load file <%s>", meshName.c_str());
  // The landscape stream holds the material's textures and lightmaps.
  std::string landName = std::string(levelName) + kLandSuffix[quality];
  sSimpleObject* land = sBrokerInstance->LoadFile(landName.c_str());
  if (!land)
    sFatal("could not load file <%s>", landName.c_str());
  material->TakeTextures(land);
  land->Release();
  return true;
}

bool LevelData::ReadFile(sWordReader& in, const char* fileName)
{
  sVERIFY(landscape);
  LevelReader reader(in, fileName);
  // A wrong magic word gives a plain false, as the file is then not taken for a level.
  if (in.Word() != kMagic || in.Failed())
    return false;
  uint32_t version = in.Word();
  reader.Check("version");
  if (version < kVersion)
    sFatal("outdated version. update editor.");
  if (version > kVersion)
    sFatal("unknown version. update game.");

  // One character a word; a longer name than the field takes is cut.
  int length = 0;
  for (;;) {
    uint32_t word = in.Word();
    reader.Check("level name");
    // Just the low byte counts, so a word such as 0x4100 ends the name as 0 does.
    if ((word & 0xFF) == 0)
      break;
    // Surplus characters are still consumed, so the fields after the name stay in step. Of the 256
    // bytes, 255 can hold characters and one is kept for the closing zero.
    if (length < kNameLength - 1)
      name[length++] = char(word & 0xFF);
  }
  name[length] = 0;

  const char* fault = nullptr;
  if (!landscape->ReadTiles(in, fault))
    reader.Fail(fault);

  // Courses lie in the file from index 3 down to 0; WriteFile counts down as well.
  for (int index = 3; index >= 0; index--)
    ReadCourse(reader, courses[index]);

  levelMatrix.Read(in);
  lightColour.Read(in);
  ambientColour.Read(in);
  reader.Check("colours");
  // Stays 0 until the array exists, so a fatal error that unwinds in between leaves Release no
  // strips to count.
  freeStripCount = 0;
  int strips = reader.Count("free strip count", kStripWords, kMaxFreeStrips);
  freeStrips = NewArray<BorderStrip>(strips, __LINE__);
  freeStripCount = strips;
  for (int i = 0; i < strips; i++)
    reader.Strip(freeStrips[i]);

  if (!sBrokerInstance->ReadStream(in, material) || in.Failed())
    reader.Fail("landscape material");

  // A camera without keys still takes its count word, hence a minimum of one word.
  int cameras = reader.Count("fly-by camera count", 1, kMaxFlyBys);
  flyByKeyCounts = NewArray<int32_t>(cameras, __LINE__);
  flyByKeys = NewArray<FlyByKey*>(cameras, __LINE__);
  // Set once both arrays exist, since Release walks flyByKeys up to this count.
  flyByCount = cameras;
  for (int i = 0; i < cameras; i++) {
    int keys = reader.Count("fly-by key count", kKeyWords, 0x7FFFFFFF);
    flyByKeys[i] = NewArray<FlyByKey>(keys, __LINE__);
    flyByKeyCounts[i] = keys;
    for (int k = 0; k < keys; k++) {
      FlyByKey& key = flyByKeys[i][k];
      reader.Vector(key.position);
      reader.Vector(key.angles);
      reader.Vector(key.zoom);
      key.time = in.Float();
    }
  }
  // One check is enough after the loops: Count has already made sure that the keys of each path
  // fit, at 40 bytes a key.
  reader.Check("fly-by keys");

  in.Word();  // the look record's version, not looked at
  look.mode = in.Int();
  for (int i = 0; i < 6; i++)
    reader.Vector(*LookVectors(look, i));
  viewColour = in.Word();
  reader.Check("look record");
  // By now the fields are stored; a wrong end word changes the result but not the content.
  uint32_t end = in.Word();
  return in.Ok() && end == kEndWord;
}

bool LevelData::WriteFile(sWordWriter& out)
{
  sVERIFY(landscape);
  out.Word(kMagic);
  out.Word(kVersion);
  // The cast stops a negative char from spreading its sign over the word: byte 0xE4 goes out as
  // 0x000000E4.
  for (const char* c = name; *c; c++)
    out.Word(uint8_t(*c));
  out.Word(0);
  if (!landscape->WriteTiles(out))
    return false;
  for (int index = 3; index >= 0; index--)
    WriteCourse(out, courses[index]);
  levelMatrix.Write(out);
  lightColour.Write(out);
  ambientColour.Write(out);
  out.Int(freeStripCount);
  for (int i = 0; i < freeStripCount; i++)
    WriteStrip(out, freeStrips[i]);
  if (!material || !sBrokerInstance->WriteStream(out, material))
    return false;
  out.Int(flyByCount);
  for (int i = 0; i < flyByCount; i++) {
    out.Int(flyByKeyCounts[i]);
    for (int k = 0; k < flyByKeyCounts[i]; k++) {
      const FlyByKey& key = flyByKeys[i][k];
      key.position.Write(out);
      key.angles.Write(out);
      key.zoom.Write(out);
      out.Float(key.time);
    }
  }
  out.Word(1);  // look record version
  out.Int(look.mode);
  for (int i = 0; i < 6; i++)
    LookVectors(look, i)->Write(out);
  out.Word(viewColour);
  out.Word(kEndWord);
  return out.Ok();
}

bool LevelData::Save(const char* fileName)
{
  // Each call also handles the free strips. Their starts do not move, so the samples come out the
  // same, but the variants are drawn again and those of the last call, for course 0, are written.
  for (int index = 3; index >= 0; index--)
    PrepareBorders(index);
  FileBlock block;
  block.data = sAllocMem(kWriteBytes, "leveldata", __LINE__);
  if (!block.data)
    return false;
  sWordWriter out(block.data, kWriteBytes);
  // The file is saved only after WriteFile succeeds, so a half-filled buffer is not put out.
  bool ok = WriteFile(out) && SaveFile(fileName, block.data, out.Written());

  size_t length = std::strlen(fileName);
  // Drops the last four characters: "alps.mnt" gives "alps" and so "alps_mesh.scl". A name of four
  // characters or fewer leaves an empty stem.
  std::string stem(fileName, length > 4 ? length - 4 : 0);
  // ok stands last so that the mesh is still saved after the level file failed; the landscape line
  // does the same.
  ok = mesh && sBrokerInstance->SaveFile((stem + "_mesh.scl").c_str(), mesh, int(kWriteBytes)) && ok;
  // The landscape stream: the material's textures and lightmaps.
  sSimpleObject* land = material ? material->MakeTextureList() : sNEW(sList);
  ok = sBrokerInstance->SaveFile((stem + "_land.scl").c_str(), land, int(kWriteBytes)) && ok;
  land->Release();
  return ok;
}

void LevelData::PrepareBorders(int index)
{
  sVERIFY(index >= 0 && index < 4);
  Course& course = courses[index];
  // The low two bits of the node count, one value for the whole course: 42 nodes give 42 & 3 = 2.
  for (int i = 0; i < course.nodeCount; i++)
    course.nodes[i].left.variant = course.nodes[i].right.variant = course.nodeCount & 3;
  // Drawn anew at each call, so two saves of the same level can differ here.
  for (int i = 0; i < freeStripCount; i++)
    freeStrips[i].variant = sRandom(8);

  // One pointer array serves three chains in turn, so it needs room for the longest. With no nodes
  // and no free strips it is null, and no loop touches it.
  int longest = course.nodeCount > freeStripCount ? course.nodeCount : freeStripCount;
  BorderStrip** chain = NewArray<BorderStrip*>(longest, __LINE__);
  for (int i = 0; i < course.nodeCount; i++)
    chain[i] = &course.nodes[i].left;
  SampleChain(*this, chain, course.nodeCount);
  for (int i = 0; i < course.nodeCount; i++)
    chain[i] = &course.nodes[i].right;
  SampleChain(*this, chain, course.nodeCount);
  // The level's border lines but the last.
  for (int i = 0; i + 1 < freeStripCount; i++)
    chain[i] = &freeStrips[i];
  // The last free strip is left out and keeps its samples; the one before it ends the chain as a
  // single segment. Without free strips the count is -1, which SampleChain passes over.
  SampleChain(*this, chain, freeStripCount - 1);
  FreeArray(chain);
}

float LevelData::HeightAt(const sFVector& point) const
{
  sVERIFY(landscape);
  int width = landscape->Width();
  int depth = landscape->Depth();
  float cell = landscape->Cell();
  // Grid position in 16.16 fixed point, with the world origin at the middle of the grid. For a
  // width of 128 and a cell of 4, x = 10 gives 64 + 2.5 = 66.5: index 66, fraction 0.5.
  int gx = sFloorToInt((float(width / 2) + point.x / cell) * 65536.0f);
  int gz = sFloorToInt((float(depth / 2) + point.z / cell) * 65536.0f);
  int ix = gx >> 16;
  int iz = gz >> 16;
  float fx = float(gx & 0xFFFF) * (1.0f / 65536.0f);
  float fz = float(gz & 0xFFFF) * (1.0f / 65536.0f);
  // Held one grid line inside the edges, with no blend there.
  if (ix <= 0) {
    ix = 1;
    fx = 0.0f;
  } else if (ix >= width - 3) {
    ix = width - 3;
    fx = 0.0f;
  }
  if (iz <= 0) {
    iz = 1;
    fz = 0.0f;
  } else if (iz >= depth - 3) {
    iz = depth - 3;
    fz = 0.0f;
  }
  // columns[c][r]: grid column ix - 1 + c, row iz - 1 + r.
  float columns[4][4];
  // The limits above keep ix in 1..width - 3, so columns ix - 1 to ix + 2 stay within 0..width -
  // 1, and rows likewise. This takes a grid of at least 4 by 4.
  for (int c = 0; c < 4; c++)
    for (int r = 0; r < 4; r++)
      columns[c][r] = landscape->GridHeight(ix - 1 + c, iz - 1 + r);
  float rows[4];
  // Blends along x for four rows in one call; the second call blends those four heights along z.
  sSplineTCB(rows, 4, fx, columns[0], columns[1], columns[2], columns[3], 0.0f, 0.0f, 0.0f);
  float height;
  sSplineTCB(&height, 1, fz, &rows[0], &rows[1], &rows[2], &rows[3], 0.0f, 0.0f, 0.0f);
  return height;
}

void LevelData::CalcNormal(const sFVector& point)
{
  // The slope is taken over this short distance with two further heights. The result replaces the
  // normal of the previous call.
  constexpr float kStep = 0.0625f;
  sFVector p0, p1, p2;
  p0.Set(point.x, 0.0f, point.z);
  p1.Set(point.x + kStep, 0.0f, point.z);
  p2.Set(point.x, 0.0f, point.z + kStep);
  p0.y = HeightAt(p0);
  p1.y = HeightAt(p1);
  p2.y = HeightAt(p2);
  sFVector alongZ, alongX;
  alongZ.SetSub(p2, p0);
  alongX.SetSub(p1, p0);
  // The order matters, as z cross x points up: on flat ground (0, 0, s) x (s, 0, 0) = (0, s * s,
  // 0). Swapped, the normal would point into the ground.
  normal.SetCross(alongZ, alongX);
  normal.Normalize();
}

void LevelData::FlyByPose(int camera, FlyByKey& pose) const
{
  if (camera < 0 || camera >= flyByCount || flyByKeyCounts[camera] < 2)
    return;
  const FlyByKey* keys = flyByKeys[camera];
  int count = flyByKeyCounts[camera];
  // pose.time is input and stays as it is; the three vectors are the output.
  float t = pose.time;
  // Searching from the end gives a time on a shared key to the later pair: with keys at 0, 2 and 5
  // seconds, t = 2 picks the pair 2..5 at u = 0, and t = 3.5 gives u = 0.5.
  for (int k = count - 2; k >= 0; k--) {
    if (!(keys[k].time <= t && t <= keys[k + 1].time))
      continue;
    float span = keys[k + 1].time - keys[k].time;
    // Two keys may carry the same time; u = 0 then avoids a division by zero.
    float u = span > 0.0f ? (t - keys[k].time) / span : 0.0f;
    // The three vectors of a key as nine channels.
    float values[4][9];
    // The outer keys do not exist at the ends of the path. Their rows in values stay unset, so the
    // spline call gets null in their place.
    const FlyByKey* used[4] = {k > 0 ? &keys[k - 1] : nullptr, &keys[k], &keys[k + 1], k + 2 < count ? &keys[k + 2] : nullptr};
    for (int i = 0; i < 4; i++)
      if (used[i]) {
        const sFVector* vectors[3] = {&used[i]->position, &used[i]->angles, &used[i]->zoom};
        for (int v = 0; v < 3; v++) {
          values[i][v * 3 + 0] = vectors[v]->x;
          values[i][v * 3 + 1] = vectors[v]->y;
          values[i][v * 3 + 2] = vectors[v]->z;
        }
      }
    float result[9];
    sSplineTCB(result, 9, u, used[0] ? values[0] : nullptr, values[1], values[2], used[3] ? values[3] : nullptr, 0.0f, 0.0f, 0.0f);
    pose.position.Set(result[0], result[1], result[2]);
    pose.angles.Set(result[3], result[4], result[5]);
    pose.zoom.Set(result[6], result[7], result[8]);
    return;
  }
}

int32_t LevelData::MaterialAt(const sFVector& point) const
{
  sVERIFY(landscape);
  if (!material)
    return -1;
  int w = landscape->Width(), d = landscape->Depth();
  float cell = landscape->Cell();
  // Clamped before the cast, because converting a float outside the range of int is undefined.
  int gx = int(std::floor(std::clamp(float(w / 2) + point.x / cell, -1.0f, float(w) + 1.0f)));
  int gz = int(std::floor(std::clamp(float(d / 2) + point.z / cell, -1.0f, float(d) + 1.0f)));
  // Two bitmaps split the landscape along x, each covering w / 2 cells.
  int half = gx < w / 2 ? 0 : 1;
  const sBitmap* map = material->bitmaps[half];
  if (!map)
    return -1;
  sVERIFY(map->kind == BK_ARGB8888);
  // Scales cells to pixels: with w = 256, a map 512 wide and gx = 200, the second half gives (200
  // - 128) * 512 / 128 = 288. The clamp brings points off the landscape to the nearest edge pixel.
  int column = std::clamp((gx - half * (w / 2)) * map->width / (w / 2), 0, map->width - 1);
  int row = std::clamp(gz * map->height / d, 0, map->height - 1);
  // The raw 32-bit pixel is the result, so one with its top bit set comes out negative.
  return int32_t(reinterpret_cast<const uint32_t*>(map->pixels)[size_t(row) * size_t(map->width) + size_t(column)]);
}
