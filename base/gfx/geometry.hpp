#pragma once
// sGeometry ('EGEO'): vertices and 16-bit indices in one vertex format, and
// how to draw them. The data lives in the geometry's own memory (loaded
// meshes), a static pool buffer (uploaded once) or a shared dynamic pool
// buffer refilled every frame (particles, text, sprites, draw lists). A
// geometry can also record a draw list for the frame (draw_list.cpp) and
// carry split nodes from converted meshes (split_nodes.cpp).
//
// Record (32-bit words): version 1 holds no data: version, the last bounds
// word, two words, the bounds (three floats). Version 3: version, vertex
// count, index count, format flags, the last bounds word, split count, two
// words; then either the vertices (vertex size / 4 words each) and the
// indices as 16-bit values padded to a word, or, with splits, the node
// format 2, the split count again, the nodes and the scale.

#include "base/core/simple_object.hpp"
#include "base/core/vector.hpp"

#include <cstdint>

struct sPoolBuffer;
struct sSplitNode;
struct sBillboard;
struct sDrawCommand;
struct sGSMtrl;
class sMaterial;

// Format flags: the vertex format and the primitive kind.
enum sGeometryFlags : uint32_t {
  GF_RHW = 0x1,          // pre-transformed x, y, z, rhw
  GF_NORMAL = 0x2,
  GF_DIFFUSE = 0x4,
  GF_SPECULAR = 0x8,
  GF_SPECIAL_SETS = 0x20,  // bits 8-11: 0 two sets of 3, 0x100 one of 2 and two of 3, 0x200 two of 2 and two of 3
  GF_PAIRS_MASK = 0xF00,   // without GF_SPECIAL_SETS: 1..4 pairs of 2 floats
  GF_ONE_PAIR = 0x100,
  GF_TWO_PAIRS = 0x200,
  GF_DYNAMIC = 0x1000,     // shared, refilled, default pool
  GF_INDEX = 0x2000,       // index buffer (pool key only)
  GF_NO_FVF = 0x800000,    // no fixed vertex format, software processing
  GF_KEY_MASK = 0xFFFFFF,
  GF_KIND_SHIFT = 24,
};

// Primitive kinds (top byte of the flags).
enum sPrimitiveKind : uint32_t {
  GK_TRIANGLES = 1,  // indexed triangle list
  GK_LINES = 2,      // indexed line list
  GK_POINTS = 3,
  GK_QUADS = 4,      // four vertices each, the static quad index buffer
  GK_GRID = 5,       // 9x9-vertex patches, the static grid index buffer
};
constexpr uint32_t sKindFlags(sPrimitiveKind kind)
{
  return uint32_t(kind) << GF_KIND_SHIFT;
}

// The device vertex format and the vertex size of format flags; bad texture
// bits are an assertion.
struct sVertexFormat {
  uint32_t fvf;
  int size;
};
sVertexFormat GetVertexFormat(uint32_t flags);
// False for flags whose texture bits name no format (outside data).
bool sValidVertexFormat(uint32_t flags);
// The device's vertex format is unknown (every frame start).
void sForgetGeometryFormat();

// Buffer states.
enum sBufferState : int { BS_EMPTY = 0, BS_LOCKED = 1, BS_POOL = 2, BS_OWN = 3 };
// Draw-list recording states.
enum sRecordState : int { LS_IDLE = 0, LS_RECORDING = 1, LS_CLOSED = 2, LS_EXPANDED = 3 };

constexpr int kMaxListVertices = 24832;
constexpr int kMaxListIndices = 0x20000;

class sGeometry : public sSimpleObject {
public:
  sGeometry();
  // Releases buffers, own memory and split nodes.
  ~sGeometry() override;
  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // Another geometry with own memory, into new own memory.
  void Copy(const sSimpleObject* other) override;
  bool Read(sWordReader& in) override;
  bool Write(sWordWriter& out) override;

  // Own memory for the counts and flags (nothing when all equal the current
  // ones); the caller writes through the vertex and index pointers.
  void AllocMemory(int vertexCount, int indexCount, uint32_t flags);
  // Room in the shared dynamic buffers for this frame.
  void Lock(int vertexCount, int indexCount, uint32_t flags);
  // Ends a lock with the counts written; draws at once with drawNow.
  void Unlock(bool drawNow, int verticesWritten, int indicesWritten);
  void UnlockAll(bool drawNow);
  // Own memory into a static pool buffer.
  void Upload();
  // Gives pool buffers back; own memory stays.
  void ReleaseBuffers();
  // Draws; false when there was nothing valid to draw.
  bool Draw();
  // The box around the positions of the vertices in own memory; false
  // (and nothing written) without any.
  bool GetBounds(sFVector& min, sFVector& max) const;

  // ---- draw lists (draw_list.cpp)
  // Starts a section; returns the previous recording state.
  int Begin();
  void End();
  void CheckRecording() const;
  void AddGrid16(const void* vertices, int w, int h, int stride, const float* rect);
  void AddGrid24(const void* vertices, int w, int h, int stride);
  void AddGrid32(const void* vertices, int w, int h, int stride);
  void AddGridLit(const void* vertices, int w, int h, int stride);
  void AddQuads16(const void* vertices, int n, const float* rect);
  void AddQuads24(const void* vertices, int n);
  void AddQuads32(const void* vertices, int n);
  void AddQuadsLit(const void* vertices, int n);
  // The billboards must live until the frame is painted.
  void AddBillboards(const sBillboard* billboards, int n, const float* rect, const sFVector corners[4]);
  void AddBillboardsAxes(const sBillboard* billboards, int n, const float* rect, const sFVector& right,
                         const sFVector& up);
  void AddCameraBillboards(const sBillboard* billboards, int n);

  // The material's console record (built when missing); materialFlag tells
  // whether the record draws a texture on the geometry.
  sGSMtrl* PrepareMaterial(sMaterial* material);

  // ---- state (fields in the record's order of meaning)
  int bufferState = BS_EMPTY;
  uint8_t dynamic = 0;
  int materialFlag = 0;
  sPoolBuffer* vertexBuffer = nullptr;
  sPoolBuffer* indexBuffer = nullptr;
  int lockGeneration = 0;
  int listIndexCount = 0, listVertexCount = 0;
  sSplitNode* splits = nullptr;
  int splitCount = 0;
  float scale = 1.0f;
  int vertexCount = 0;
  int firstVertex = 0;
  int vertexWords = 0;  // vertex size / 4
  uint8_t* vertices = nullptr;
  int indexCount = 0;
  int firstIndex = 0;
  uint16_t* indices = nullptr;
  uint16_t baseVertex = 0;
  uint32_t flags = 0;
  float bounds[3] = {};
  uint32_t boundsWords[2] = {};
  uint32_t boundsLast = 0;
  uint8_t keepMemory = 0;
  // Draw list.
  sDrawCommand* listHead = nullptr;
  sDrawCommand** listTail = &listHead;
  sGeometry* nextRecorded = nullptr;
  int recordState = LS_IDLE;

private:
  friend void sResetDrawLists();
  void StaticLock(int vertexCount, int indexCount, uint32_t flags);
  void FreeMemory();
  bool DrawBuffers();
  void Expand();
  sDrawCommand* AddCommand(int kind, int count, int count2, int payloadBytes);
  bool ReadSplits(sWordReader& in, int count);
  bool ConvertSplits();

  uint8_t* memory_ = nullptr;  // own memory: vertices, then indices
  int memoryVertices_ = 0, memoryIndices_ = 0;
  uint32_t memoryFlags_ = 0;
};
