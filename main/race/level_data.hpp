#pragma once
// LevelData: one race level, loaded from its level file "<name>.mnt" in the
// archives and its mesh and landscape object streams: the four courses (one
// per discipline) with their gates, poles, checkpoints and border strips,
// the level's free border lines, the fly-by camera paths of the race intro,
// the lighting values, and the terrain heights of the race's Landscape,
// which LevelData::HeightAt answers for the whole race.
//
// The level file is outside data: the reader checks every count, index and
// length against the file and against what the race can take, and a
// damaged file is the fatal "level <file> is damaged: <field>\n".

#include "base/core/color.hpp"
#include "base/core/matrix.hpp"
#include "base/core/vector.hpp"
#include "base/core/word_cursor.hpp"

#include <cstdint>

class Landscape;
class LandscapeMaterial;
class sSimpleObject;

struct CourseMark {
  sFVector position;
  int32_t value;
};

// A gate pole; the physics puts its height onto the terrain.
struct CoursePoint {
  sFVector position;
  int32_t poleKind;   // 1 or 2 (the two gate colours), 0 for a pole of no gate
  int32_t values[2];  // kept as they are
};

// A piece of course-side border from this strip's start to the next strip's
// start, sampled along the way.
struct BorderStrip {
  static constexpr int kMaxSegments = 15;
  sFVector start;
  sFVector samples[kMaxSegments + 1];
  int32_t materials[kMaxSegments + 1];  // the landscape material under each sample
  int32_t segments;  // 1..15: samples 0..segments are valid
  int32_t variant;   // kept (the writer sets 0..7)
  int32_t kind;      // kept
};

// One gate of a course.
struct CourseNode {
  static constexpr int32_t kNoGate = 2;  // gate kind of a node that is not a counting gate
  sFVector position;  // the midpoint of its poles once the physics binds the course
  sFVector aim;       // the point the skier is steered through
  int32_t colourFlag;  // 0 or 1, recomputed by the physics
  int32_t gateKind;
  int32_t checkpoint;  // non-zero: passing it is a split time
  int32_t poleA;       // indexes of the course's points
  int32_t poleB;
  int32_t lightCount;
  int32_t* lights;     // brightness along the node, read by the course tracker
  BorderStrip left;
  BorderStrip right;
};

// One discipline's route.
struct Course {
  int32_t markCount;
  CourseMark* marks;
  int32_t pointCount;
  CoursePoint* points;
  int32_t nodeCount;
  CourseNode* nodes;
  sFVector start;
  // Rows: downhill direction, terrain normal, side; filled by the physics.
  sMatrix33 startOrientation;
  int32_t value;  // kept
  float timeA;    // ms (the file holds seconds)
  float timeB;
};

// One key of a fly-by camera path, and the pose the camera takes from the
// path: position, rotation angles and zoom, at a time in seconds.
struct FlyByKey {
  sFVector position;
  sFVector angles;
  sFVector zoom;
  float time;
};

struct LookRecord {
  int32_t mode;
  sFVector a, b, c, d, e, f;
};

class LevelData {
public:
  static constexpr uint32_t kMagic = 0xFEED0FAB;
  static constexpr uint32_t kVersion = 40;
  static constexpr uint32_t kEndWord = 0xDEADBEEF;
  static constexpr int kNameLength = 256;
  // The race's limits: the course tracker takes fewer than 255 nodes and
  // border lines, the camera at most 8 fly-by cameras.
  static constexpr int kMaxNodes = 254;
  static constexpr int kMaxFreeStrips = 254;
  static constexpr int kMaxFlyBys = 8;
  // Room of the level writer.
  static constexpr size_t kWriteBytes = size_t(64) << 20;

  // Empty: no landscape, no courses, no references.
  LevelData();
  ~LevelData();
  LevelData(const LevelData&) = delete;
  LevelData& operator=(const LevelData&) = delete;

  // Name "Verurovevi", course starts (1008, 134, 0) and times 43000 and
  // 60000 ms, the default colours and look record, no strips, no fly-by
  // cameras, a new landscape material, view colour 0xFF000000.
  void SetDefaults();
  // Frees the old content, sets the defaults and reads "<name>.mnt" from
  // the archives, then the mesh and landscape streams of the load quality
  // (0: "_pcl.fin", 1: "_pch.fin", 2: ".scl" after "<name>_mesh" and
  // "<name>_land"; the landscape stream's list gives the material its
  // textures and lightmaps). False when the file is missing, does not
  // start with the magic word, or does not end with the end word (the
  // parsed content then stays). The landscape must be set and created
  // first.
  bool Load(const char* levelName, int quality);
  // The level file's words, as Load parses them; `fileName` names the file
  // in the fatal messages.
  bool ReadFile(sWordReader& in, const char* fileName);
  // Frees every array and releases the mesh and the material.
  void Release();

  // The level writer: rebuilds the border strips of every course, writes
  // the level file and, beside it (the file name without its extension),
  // "_mesh.scl" and "_land.scl". True when all three were written.
  bool Save(const char* fileName);
  // The level file's words as Save writes them.
  bool WriteFile(sWordWriter& out);
  // Sets the strip variants and resamples the strips of a course and the
  // free strips along splines between their starts, lowered onto the
  // terrain.
  void PrepareBorders(int course);

  // The terrain height at a point (x and z): a Catmull-Rom blend of the 4 x
  // 4 grid heights around it, held off the outermost grid lines.
  float HeightAt(const sFVector& point) const;
  // Stores the upward unit normal of the terrain at the point in `normal`.
  void CalcNormal(const sFVector& point);
  // The pose of a fly-by camera at pose.time (seconds), interpolated
  // between the keys that enclose it; unchanged for a time outside the path,
  // a camera that does not exist or one of fewer than two keys.
  void FlyByPose(int camera, FlyByKey& pose) const;
  // The landscape material's value under a point; -1 where the material has
  // no map.
  int32_t MaterialAt(const sFVector& point) const;
  // Nothing to draw of its own.
  void Paint() {}

  char name[kNameLength];
  int32_t freeStripCount;
  BorderStrip* freeStrips;
  // The level's landscape material ('APLP'): its record comes from the
  // level file, its textures and lightmaps from the landscape stream.
  LandscapeMaterial* material;
  sMatrix33 levelMatrix;
  sFColor lightColour;
  sFColor ambientColour;
  // The level mesh from the "_mesh" stream (a static painter once that
  // class exists; an empty list from the generator until then).
  sSimpleObject* mesh;
  Course courses[4];
  sFVector normal;
  int32_t flyByCount;
  int32_t* flyByKeyCounts;
  FlyByKey** flyByKeys;
  Landscape* landscape;  // the race's, not owned
  LookRecord look;
  uint32_t viewColour;
};
