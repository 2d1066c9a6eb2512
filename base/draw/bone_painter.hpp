#pragma once
// sBonePainter ('UBOP'): a skinned mesh with key-frame bone animation.
// Animate poses the bones at an animation time (key frame x 40 plus
// fortieths); Paint queues one paint-callback job per sub-mesh, whose
// vertices are skinned on the processor when the renderer paints the job.
//
// Vertex (48 bytes, sBoneVertex): position, normal, the weight of the first
// of two bones, the two bone indexes (low byte first bone, next byte the
// second), texture u, v, a packed colour and a spare word. A skinned vertex
// is w x (v x P[a]) + (1 - w) x (v x P[b]) with the palette matrices P
// (bind matrix x posed world matrix, row vectors), the normal turned the
// same way and normalised; it is drawn as position, normal, colour and one
// texture pair (sBoneOutputFlags).
//
// Record (32-bit words, version 7): version; sub-mesh, bone and key
// counts; box minimum and maximum; light selector, rotation-channel count,
// float-channel count, state word, spare word; per sub-mesh material
// index, vertex count, index count, key, flags, zero; per sub-mesh its
// vertices and its 16-bit indices padded to a word; per bone four channel
// indexes, the bind matrix, rotation quaternion, translation, parent,
// use-time-2 flag, name id and a zero word; the quaternion keys (four
// 16-bit values, 16384 = 1.0, per rotation channel per key) and the float
// keys (one per float channel per key). Version 6 has no bone name ids;
// older layouts are refused.

#include "base/core/matrix.hpp"
#include "base/core/quaternion.hpp"
#include "base/core/simple_object.hpp"
#include "base/core/vector.hpp"

#include <cstdint>

class sGeometry;
class sMaterial;
struct sRenderJob;
struct sTransformSet;

struct sBoneVertex {
  float position[3];
  float normal[3];
  float weight;    // of the first bone; the second takes the rest
  uint32_t bones;  // first bone in the low byte, second in the next
  float u, v;
  uint32_t colour;
  uint32_t spare;
};
static_assert(sizeof(sBoneVertex) == 48);

// The skinned vertices: position, normal, colour, one texture pair.
extern const uint32_t sBoneOutputFlags;
constexpr int kBoneOutputWords = 9;

struct sBone {
  int32_t rotationChannel = -1;                  // -1 not animated
  int32_t translationChannel[3] = {-1, -1, -1};  // x, y, z; -1 not animated
  sFMatrix bind;                                 // model space into the bone's rest space
  sFQuat rotation = {0.0f, 0.0f, 0.0f, 1.0f};    // current
  float translation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  int32_t parent = -1;                           // precedes the bone; -1 none
  int32_t useTime2 = 0;
  int32_t externalIndex = -1;                    // -1 none
  int32_t externalMode = 0;                      // 0 replace, 1 local x external, 2 external x local
  uint32_t nameId = 0;
};

struct sBoneSubMesh {
  sMaterial* material;   // counted reference
  sGeometry* geometry;   // the lock target of the skinned vertices
  int vertexCount;
  int indexCount;
  sBoneVertex* vertices;
  uint16_t* indices;
  uint32_t key;          // what Paint and Blend select by
  uint32_t flags;
  int16_t* packed;       // six 16-bit values per vertex once packed
};

// Skinned geometries of their own for the sub-meshes of one key.
struct sBoneInstance {
  uint32_t key;  // 0 all
  int count;
  sGeometry** geometries;
  int* subMeshes;
  int32_t stamp;
};

class sBonePainter : public sSimpleObject {
public:
  static constexpr uint32_t kVersion = 7;
  // More sub-meshes, bones, keys, channels, vertices or indexes than this in
  // a record is a damaged record.
  static constexpr int kMaxEntries = 0x10000;
  // The state word's bit that Paint sets and Animate clears.
  static constexpr uint32_t kPainted = 0x1;

  sBonePainter() = default;
  ~sBonePainter() override;

  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  void Copy(const sSimpleObject* other) override;
  // Marks the painter, then every sub-mesh material.
  void Mark() override;
  bool Read(sWordReader& in) override;
  bool Write(sWordWriter& out) override;

  // ---- building (the content writers)
  // Replaces the skeleton; parents must precede their bones.
  void SetSkeleton(const sBone* bones, int count);
  // Replaces the key tables: keys x rotation channels x 4 values, keys x
  // float channels floats.
  void SetKeys(int keyCount, int rotationChannels, const int16_t* rotations, int floatChannels, const float* floats);
  // Appends a sub-mesh (the material gains a reference); bone indexes must
  // lie in the skeleton.
  void AddSubMesh(uint32_t key, uint32_t flags, sMaterial* material, const sBoneVertex* vertices, int vertexCount,
                  const uint16_t* indices, int indexCount);
  void SetBox(const sFVector& min, const sFVector& max);
  // Lets a bone take external matrix `index` in Animate (mode 0 replaces
  // its local matrix, 1 multiplies after, 2 before); -1 none.
  void SetExternalMatrix(int bone, int index, int mode);

  int SubMeshCount() const { return subMeshCount_; }
  const sBoneSubMesh& SubMesh(int index) const { return subMeshes_[index]; }
  int BoneCount() const { return boneCount_; }
  const sBone& Bone(int index) const { return bones_[index]; }
  int KeyCount() const { return keyCount_; }
  // The palette of the last Animate: bind x posed world, one per bone.
  const sFMatrix* Palette() const { return palette_; }
  uint32_t StateWord() const { return stateWord_; }

  // ---- posing and painting
  // Poses every bone: times below 2^30 in ms x 40 / 40 (key frame x 40 plus
  // fortieths); bones with the use-time-2 flag take the second time; the
  // external matrices (or null) replace or multiply the bones that name
  // one. A painter without keys keeps its bind pose.
  void Animate(int32_t time1, int32_t user, int32_t time2, const sFMatrix* external);
  // As Animate with the key taken modulo key count - 1, so that the last
  // key is only blended into.
  void AnimateOpen(int32_t time1, int32_t user, int32_t time2, const sFMatrix* external);
  // Queues the sub-meshes of the key (0 all) at the view's object matrix;
  // false when the cull flag is set and the box lies wholly outside. With a
  // material it replaces the sub-meshes'; layer -1 is the painter's own.
  bool Paint(sTransformSet* view, uint32_t key, int cull, sMaterial* material, int layer);
  // The bone's posed world matrix.
  void GetBoneMatrix(int bone, sFMatrix& out) const;
  // The rotation of the bone's current rotation with its current
  // translation as the fourth row.
  void GetLocalMatrix(int bone, sFMatrix& out) const;
  // The index of the bone with that name id, -1 when none.
  int FindBone(uint32_t nameId) const;
  // True when a sub-mesh has that key.
  bool HasSubMesh(uint32_t key) const;
  // For the last sub-mesh of the key, each vertex's position and normal =
  // (1 - x) A + x B (six floats per vertex in each set).
  void Blend(uint32_t key, const float* a, const float* b, float x);
  // Every sub-mesh material's blend and test flags = flags OR (old AND
  // mask).
  void SetMaterialFlags(uint32_t flags, uint32_t mask);
  // Converts the sub-mesh vertices to 16-bit values (position x 256,
  // normal x 4096) and switches to the packed palette.
  void PackVertices();
  // Not available: fatal.
  void Check() const;

  // ---- instances
  // Skinned geometries of their own (keeping their memory) for the
  // sub-meshes of the key (0 all); stamp -1.
  sBoneInstance* CreateInstance(uint32_t key, int flag);
  // Skins the instance with the current palette unless the stamp is the
  // instance's; false when the cull flag is set and the box lies wholly
  // outside the view.
  bool SkinInstance(sBoneInstance* instance, const sTransformSet* view, int32_t stamp, int cull);
  // Queues the instance's geometries as Paint queues the sub-meshes; a key
  // other than the instance's (when it has one) is an assertion.
  bool PaintInstance(sBoneInstance* instance, sTransformSet* view, uint32_t key, int cull);
  void ReleaseInstance(sBoneInstance* instance);

  // Skins `count` vertices with a palette into the output layout.
  static void Skin(const sBoneVertex* in, int count, const sFMatrix* palette, float* out);

  float scale = 1.0f;
  uint32_t lightSelector = 0xFFFFFFFFu;
  uint8_t layer = 0;
  // Animation speed word (the race sets 35 for the skier).
  int animationSpeed = 0;

private:
  void FreeAll();
  void FreeSubMeshes();
  bool ReadSubMeshes(sWordReader& in);
  bool ReadBones(sWordReader& in, uint32_t version);
  bool ReadKeys(sWordReader& in);
  void AllocPose();
  void Pose(int32_t time1, int32_t time2, const sFMatrix* external, int keys);
  bool Culled(const sTransformSet& view) const;
  static void PaintJob(sRenderJob* job);

  bool needsPrepare_ = true;
  sBoneSubMesh* subMeshes_ = nullptr;
  sBone* bones_ = nullptr;
  sFMatrix* palette_ = nullptr;
  sFMatrix* world_ = nullptr;
  int16_t* packedPalette_ = nullptr;
  int16_t* quatKeys_ = nullptr;
  int rotationChannels_ = 0;
  float* floatKeys_ = nullptr;
  int floatChannels_ = 0;
  int subMeshCount_ = 0;
  int boneCount_ = 0;
  int keyCount_ = 0;
  uint8_t packedOutput_ = 0;
  sFVector boxMin_ = {-2.0f, -1.0f, -2.0f};
  sFVector boxMax_ = {2.0f, 3.0f, 2.0f};
  uint32_t stateWord_ = 0;
  uint32_t spareWord_ = 0;
};
