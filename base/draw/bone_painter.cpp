/*
 * Skins indexed meshes on the CPU, blending each vertex from two bones, and hands the result to
 * the engine as render jobs. A skeleton comes first, since sub-meshes and record data are checked
 * against its bone count; Pose then samples the keys, chains local matrices into world_ and
 * combines them with the bind matrices into palette_. Paint copies the palette into the job pool
 * and queues callbacks that skin into locked buffers later, while the instance calls skin into
 * geometry of their own that can be painted repeatedly. After PackVertices both routes go through
 * 16-bit fixed-point copies of palette and vertices.
 */
#include "base/draw/bone_painter.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/profiler.hpp"
#include "base/core/types.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/viewport.hpp"

#include <cmath>
#include <cstring>

// The vertex layout that SkinOne and WriteTail fill word by word: position in 0 to 2, normal in 3
// to 5, colour in 6, u and v in 7 and 8. Changing these flags means changing both writers.
const uint32_t sBoneOutputFlags = GF_NORMAL | GF_DIFFUSE | GF_ONE_PAIR | sKindFlags(GK_TRIANGLES);

namespace {

// Key rotations are 16-bit fixed point: 16384 stands for 1.0, so a stored 8192 reads as 0.5.
constexpr float kQuatUnit = 1.0f / 16384.0f;
constexpr uint32_t kTimeMask = 0x3FFFFFFF;
// Packed output: the palette's rotation x 16384, its translation x 170;
// vertex positions x 256, normals x 4096.
constexpr float kPackedRotation = 16384.0f, kPackedTranslation = 170.0f;
// These scales limit what fits in 16 bits: positions reach just under 128 units and normals just
// under 8. A position of 1.5 is stored as 384.
constexpr float kPackedPosition = 256.0f, kPackedNormal = 4096.0f;
constexpr int kPackedBoneValues = 12, kPackedVertexValues = 6;

// Zeroed raw memory, without constructors; a count of 0 gives null. The zeroing matters to Read,
// which may give up halfway and leave entries that a later FreeAll still has to walk.
template <class T>
T* AllocArray(size_t count)
{
  if (count == 0)
    return nullptr;
  T* block = static_cast<T*>(sALLOC(sizeof(T) * count));
  sVERIFY(block);
  std::memset(static_cast<void*>(block), 0, sizeof(T) * count);
  return block;
}

// Clears the caller's pointer too, so freeing twice does no harm. No destructors run: whatever the
// elements own must be released first, as FreeSubMeshes does.
template <class T>
void FreeArray(T*& block)
{
  if (block)
    sFreeMem(block);
  block = nullptr;
}

template <class T>
T* CopyArray(const T* source, size_t count)
{
  T* copy = AllocArray<T>(count);
  if (count)
    std::memcpy(static_cast<void*>(copy), source, sizeof(T) * count);
  return copy;
}

// Rounds to the nearest integer and saturates instead of wrapping: a position of 200 scaled by 256
// is 51200, which is stored as 32767 and comes back as about 127.996.
int16_t Pack(float value)
{
  float rounded = std::round(value);
  return int16_t(rounded > 32767.0f ? 32767.0f : rounded < -32768.0f ? -32768.0f : rounded);
}

// The key and the fraction into it of an animation time.
void KeyAt(int32_t time, int keys, int& key, float& fraction)
{
  // A key lasts 40 time units. With 5 keys, time 100 gives key 2 and fraction 0.5, and time 210
  // wraps to key 0 at 0.25. The mask keeps the low 30 bits, so a negative time still gives a valid
  // key. The key count must not be 0, which Pose checks beforehand.
  uint32_t t = uint32_t(time) & kTimeMask;
  key = int((t / 40) % uint32_t(keys));
  fraction = float(t % 40) * 0.025f;
}

// Row vector times matrix, with the translation in row 3. A w of 1 moves a point; a w of 0 leaves
// the translation out, as normals need.
void Transform(const float* v, const sFMatrix& m, float w, float* out)
{
  for (int c = 0; c < 3; c++)
    out[c] = v[0] * m.m[0][c] + v[1] * m.m[1][c] + v[2] * m.m[2][c] + w * m.m[3][c];
}

// One vertex blended from its two bones' transforms.
void SkinOne(const float* position, const float* normal, float weight, uint32_t bones, const sFMatrix* palette,
             float* out)
{
  // The low byte of the bone word picks the bone that gets the weight, the next byte the one that
  // gets the remainder. Both matrices are read even at weight 1, so both indices must be valid.
  const sFMatrix& a = palette[bones & 0xFF];
  const sFMatrix& b = palette[(bones >> 8) & 0xFF];
  float pa[3], pb[3], na[3], nb[3];
  Transform(position, a, 1.0f, pa);
  Transform(position, b, 1.0f, pb);
  Transform(normal, a, 0.0f, na);
  Transform(normal, b, 0.0f, nb);
  float n[3];
  for (int c = 0; c < 3; c++) {
    out[c] = pa[c] * weight + pb[c] * (1.0f - weight);
    n[c] = na[c] * weight + nb[c] * (1.0f - weight);
  }
  // Blending two rotated normals shortens the result, so it is brought back to unit length. A
  // normal that cancels out to zero stays zero instead of being divided by zero.
  float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  float inverse = length > 0.0f ? 1.0f / length : 0.0f;
  for (int c = 0; c < 3; c++)
    out[3 + c] = n[c] * inverse;
}

void WriteTail(const sBoneVertex& v, float* out)
{
  // The colour is copied as bits; assigning it to a float would convert its value.
  std::memcpy(&out[6], &v.colour, 4);
  out[7] = v.u;
  out[8] = v.v;
}

// The packed palette back as matrices, and packed vertices skinned with it.
void UnpackPalette(const int16_t* packed, int bones, sFMatrix* out)
{
  // Undoes the packing done in Pose: nine rotation values, then three of translation. Identity
  // first supplies the fourth column, which is not stored.
  for (int b = 0; b < bones; b++) {
    const int16_t* p = packed + b * kPackedBoneValues;
    out[b].Identity();
    for (int r = 0; r < 3; r++)
      for (int c = 0; c < 3; c++)
        out[b].m[r][c] = float(p[r * 3 + c]) / kPackedRotation;
    for (int c = 0; c < 3; c++)
      out[b].m[3][c] = float(p[9 + c]) / kPackedTranslation;
  }
}

// Only position and normal come from the packed values; weight, bone indices, colour and texture
// coordinates are still read from the full vertices, which must therefore be kept after packing.
void SkinPacked(const sBoneSubMesh& mesh, const sFMatrix* palette, float* out)
{
  for (int i = 0; i < mesh.vertexCount; i++) {
    const int16_t* p = mesh.packed + i * kPackedVertexValues;
    float position[3], normal[3];
    for (int c = 0; c < 3; c++) {
      position[c] = float(p[c]) / kPackedPosition;
      normal[c] = float(p[3 + c]) / kPackedNormal;
    }
    float* o = out + i * kBoneOutputWords;
    SkinOne(position, normal, mesh.vertices[i].weight, mesh.vertices[i].bones, palette, o);
    WriteTail(mesh.vertices[i], o);
  }
}

// A channel of -1 means the value is not animated.
bool ValidChannel(int32_t channel, int count)
{
  return channel >= -1 && channel < count;
}

// An empty geometry that holds only the layout; PaintJob locks room in it for each job.
sGeometry* NewLockTarget()
{
  sGeometry* geometry = sNEW(sGeometry);
  geometry->flags = sBoneOutputFlags;
  return geometry;
}

}  // namespace

// ---- the object

sBonePainter::~sBonePainter()
{
  FreeAll();
}

uint32_t sBonePainter::GetClass() const
{
  return sClassCode::BonePainter;
}

sSimpleObject* sBonePainter::New() const
{
  return sNEW(sBonePainter);
}

// Each entry's references and arrays go before the array itself, because FreeArray knows nothing
// of what the entries own.
void sBonePainter::FreeSubMeshes()
{
  for (int i = 0; i < subMeshCount_; i++) {
    sBoneSubMesh& mesh = subMeshes_[i];
    sRelease(mesh.material);
    sRelease(mesh.geometry);
    FreeArray(mesh.vertices);
    FreeArray(mesh.indices);
    FreeArray(mesh.packed);
  }
  FreeArray(subMeshes_);
  subMeshCount_ = 0;
}

// Also resets the packed mode, so a painter that is read or copied into starts with full-precision
// output. Box, scale, layer and light selector stay as they are.
void sBonePainter::FreeAll()
{
  FreeSubMeshes();
  FreeArray(bones_);
  FreeArray(palette_);
  FreeArray(world_);
  FreeArray(packedPalette_);
  FreeArray(quatKeys_);
  FreeArray(floatKeys_);
  boneCount_ = keyCount_ = rotationChannels_ = floatChannels_ = 0;
  packedOutput_ = 0;
}

// Sizes the pose arrays to the bone count and starts them at identity, so unposed vertices pass
// through the matrices unchanged. Needs boneCount_ to be set first.
void sBonePainter::AllocPose()
{
  FreeArray(palette_);
  FreeArray(world_);
  FreeArray(packedPalette_);
  palette_ = AllocArray<sFMatrix>(size_t(boneCount_));
  world_ = AllocArray<sFMatrix>(size_t(boneCount_));
  packedPalette_ = AllocArray<int16_t>(size_t(boneCount_) * kPackedBoneValues);
  for (int b = 0; b < boneCount_; b++) {
    palette_[b].Identity();
    world_[b].Identity();
  }
}

void sBonePainter::SetSkeleton(const sBone* bones, int count)
{
  // A vertex names a bone with one byte, hence the limit. Parents must come before their children,
  // because Pose builds all world matrices in a single forward pass.
  sVERIFY(count >= 0 && count <= 255);
  for (int b = 0; b < count; b++)
    sVERIFY(bones[b].parent >= -1 && bones[b].parent < b);
  FreeArray(bones_);
  bones_ = CopyArray(bones, size_t(count));
  boneCount_ = count;
  AllocPose();
}

// Both tables are ordered by key, then by channel. With 3 rotation channels, the quaternion of key
// 2 and channel 1 starts at value (2 * 3 + 1) * 4 = 28.
void sBonePainter::SetKeys(int keyCount, int rotationChannels, const int16_t* rotations, int floatChannels,
                           const float* floats)
{
  sVERIFY(keyCount >= 0 && rotationChannels >= 0 && floatChannels >= 0);
  FreeArray(quatKeys_);
  FreeArray(floatKeys_);
  keyCount_ = keyCount;
  rotationChannels_ = rotationChannels;
  floatChannels_ = floatChannels;
  quatKeys_ = CopyArray(rotations, size_t(keyCount) * size_t(rotationChannels) * 4);
  floatKeys_ = CopyArray(floats, size_t(keyCount) * size_t(floatChannels));
}

void sBonePainter::AddSubMesh(uint32_t key, uint32_t flags, sMaterial* material, const sBoneVertex* vertices,
                              int vertexCount, const uint16_t* indices, int indexCount)
{
  sVERIFY(vertexCount > 0 && vertexCount <= kMaxEntries && indexCount >= 0 && indexCount <= kMaxEntries);
  // The skeleton must be set before this, or every vertex fails the check.
  for (int i = 0; i < vertexCount; i++)
    sVERIFY(int(vertices[i].bones & 0xFF) < boneCount_ && int((vertices[i].bones >> 8) & 0xFF) < boneCount_);
  for (int i = 0; i < indexCount; i++)
    sVERIFY(indices[i] < vertexCount);
  // The entries are moved bitwise: the new array takes over their pointers and references, so only
  // the old array is freed and not what it points to.
  sBoneSubMesh* grown = AllocArray<sBoneSubMesh>(size_t(subMeshCount_) + 1);
  if (subMeshCount_)
    std::memcpy(static_cast<void*>(grown), subMeshes_, sizeof(sBoneSubMesh) * size_t(subMeshCount_));
  FreeArray(subMeshes_);
  subMeshes_ = grown;
  sBoneSubMesh& mesh = subMeshes_[subMeshCount_++];
  // The painter holds its own reference, given back in FreeSubMeshes; the caller keeps the one it
  // has. A null material is allowed, and such a mesh is painted only when Paint is given an
  // override.
  if (material)
    material->AddRef();
  mesh.material = material;
  mesh.geometry = NewLockTarget();
  mesh.vertexCount = vertexCount;
  mesh.indexCount = indexCount;
  mesh.vertices = CopyArray(vertices, size_t(vertexCount));
  mesh.indices = CopyArray(indices, size_t(indexCount));
  mesh.key = key;
  mesh.flags = flags;
  needsPrepare_ = true;
}

void sBonePainter::SetBox(const sFVector& min, const sFVector& max)
{
  boxMin_ = min;
  boxMax_ = max;
}

// Mode 0 puts the external matrix in place of the local one, mode 1 applies it after the local one
// like an extra parent, and mode 2 before it like an extra child. The index refers to the array
// passed to Animate; a negative one turns it off.
void sBonePainter::SetExternalMatrix(int bone, int index, int mode)
{
  sVERIFY(bone >= 0 && bone < boneCount_ && mode >= 0 && mode <= 2);
  bones_[bone].externalIndex = index;
  bones_[bone].externalMode = mode;
}

void sBonePainter::Copy(const sSimpleObject* other)
{
  sVERIFY(other && other->GetClass() == sClassCode::BonePainter);
  const sBonePainter* source = static_cast<const sBonePainter*>(other);
  // FreeAll would destroy the source when copying onto itself.
  if (source == this)
    return;
  FreeAll();
  // The skeleton goes first because AddSubMesh checks vertices against the bone count. Materials
  // end up shared, while vertices, indices and keys are duplicated.
  SetSkeleton(source->bones_, source->boneCount_);
  SetKeys(source->keyCount_, source->rotationChannels_, source->quatKeys_, source->floatChannels_,
          source->floatKeys_);
  for (int i = 0; i < source->subMeshCount_; i++) {
    const sBoneSubMesh& mesh = source->subMeshes_[i];
    AddSubMesh(mesh.key, mesh.flags, mesh.material, mesh.vertices, mesh.vertexCount, mesh.indices, mesh.indexCount);
  }
  boxMin_ = source->boxMin_;
  boxMax_ = source->boxMax_;
  lightSelector = source->lightSelector;
  scale = source->scale;
  layer = source->layer;
  stateWord_ = source->stateWord_;
  spareWord_ = source->spareWord_;
}

void sBonePainter::Mark()
{
  // An object already marked is left alone, which also ends cycles and repeated visits through
  // shared references.
  if (GetMarkIndex() != -1)
    return;
  sSimpleObject::Mark();
  for (int i = 0; i < subMeshCount_; i++)
    if (subMeshes_[i].material)
      subMeshes_[i].material->Mark();
}

// ---- the record

bool sBonePainter::ReadSubMeshes(sWordReader& in)
{
  // The record holds all sub-mesh headers first, six words each, and then the vertex and index
  // data in the same order, hence the two loops.
  for (int i = 0; i < subMeshCount_; i++) {
    sBoneSubMesh& mesh = subMeshes_[i];
    mesh.material = sReadReference<sMaterial>(in);
    mesh.vertexCount = in.Int();
    mesh.indexCount = in.Int();
    mesh.key = in.Word();
    mesh.flags = in.Word();
    in.Word();
    mesh.geometry = NewLockTarget();
    if (in.Failed() || mesh.vertexCount <= 0 || mesh.vertexCount > kMaxEntries || mesh.indexCount < 0 ||
        mesh.indexCount > kMaxEntries)
      return false;
  }
  for (int i = 0; i < subMeshCount_; i++) {
    sBoneSubMesh& mesh = subMeshes_[i];
    // Indices are padded to a whole word: 3 indices take 6 bytes, rounded up to 8, and the 2 bytes
    // of padding are skipped after reading.
    size_t indexBytes = (size_t(mesh.indexCount) * 2 + 3) & ~size_t(3);
    if (size_t(mesh.vertexCount) * sizeof(sBoneVertex) + indexBytes > in.Remaining())
      return false;
    mesh.vertices = AllocArray<sBoneVertex>(size_t(mesh.vertexCount));
    mesh.indices = AllocArray<uint16_t>(size_t(mesh.indexCount));
    in.Bytes(mesh.vertices, sizeof(sBoneVertex) * size_t(mesh.vertexCount));
    if (mesh.indexCount)
      in.Bytes(mesh.indices, size_t(mesh.indexCount) * 2);
    in.Skip(indexBytes - size_t(mesh.indexCount) * 2);
    for (int v = 0; v < mesh.vertexCount; v++) {
      // The bones themselves follow later in the record, but their count is already known from the
      // header, and that is enough for this check.
      uint32_t bones = mesh.vertices[v].bones;
      if (int(bones & 0xFF) >= boneCount_ || int((bones >> 8) & 0xFF) >= boneCount_)
        return false;
    }
    for (int k = 0; k < mesh.indexCount; k++)
      if (mesh.indices[k] >= mesh.vertexCount)
        return false;
  }
  return in.Ok();
}

bool sBonePainter::ReadBones(sWordReader& in, uint32_t version)
{
  // One channel word, three more for translation, 16 for the bind matrix, 4 for rotation, 3 for
  // translation, then parent, time choice and a closing word make 30; version 7 adds the name id.
  size_t boneWords = version >= 7 ? 31 : 30;
  if (size_t(boneCount_) * boneWords * 4 > in.Remaining())
    return false;
  for (int b = 0; b < boneCount_; b++) {
    sBone& bone = bones_[b];
    bone = sBone();
    bone.rotationChannel = in.Int();
    for (int32_t& channel : bone.translationChannel)
      channel = in.Int();
    in.Bytes(&bone.bind, sizeof bone.bind);
    float q[4];
    for (float& value : q)
      value = in.Float();
    bone.rotation.Set(q[0], q[1], q[2], q[3]);
    for (int c = 0; c < 3; c++)
      bone.translation[c] = in.Float();
    bone.parent = in.Int();
    bone.useTime2 = in.Int();
    bone.nameId = version >= 7 ? in.Word() : 0;
    in.Word();
    bool channels = ValidChannel(bone.rotationChannel, rotationChannels_);
    for (int32_t channel : bone.translationChannel)
      channels = channels && ValidChannel(channel, floatChannels_);
    // A parent at or after its own bone would make Pose use a world matrix not yet computed.
    if (!channels || bone.parent < -1 || bone.parent >= b)
      return false;
  }
  return in.Ok();
}

bool sBonePainter::ReadKeys(sWordReader& in)
{
  // Four 16-bit values for each rotation and one float for each float channel, at every key.
  size_t rotations = size_t(keyCount_) * size_t(rotationChannels_) * 4;
  size_t floats = size_t(keyCount_) * size_t(floatChannels_);
  if (rotations * 2 + floats * 4 > in.Remaining())
    return false;
  quatKeys_ = AllocArray<int16_t>(rotations);
  floatKeys_ = AllocArray<float>(floats);
  if (rotations)
    in.Bytes(quatKeys_, rotations * 2);
  if (floats)
    in.Bytes(floatKeys_, floats * 4);
  return in.Ok();
}

// Every count is checked against the words left before it is allocated,
// and every index against what it indexes.
bool sBonePainter::Read(sWordReader& in)
{
  FreeAll();
  needsPrepare_ = true;
  uint32_t version = in.Word();
  if (in.Ok() && version >= 1 && version < 6) {
    sDPrintF("sBonePainter::Read: version %d is an older layout that is not read\n", version);
    return false;
  }
  int meshes = in.Int(), bones = in.Int(), keys = in.Int();
  float box[6];
  for (float& value : box)
    value = in.Float();
  lightSelector = in.Word();
  rotationChannels_ = in.Int();
  floatChannels_ = in.Int();
  // The painted bit describes the running state, so a stored one is dropped.
  stateWord_ = in.Word() & ~kPainted;
  spareWord_ = in.Word();
  auto fits = [](int n) { return n >= 0 && n <= kMaxEntries; };
  if (in.Failed() || version < 6 || version > kVersion || !fits(meshes) || bones < 0 || bones > 255 ||
      !fits(keys) || !fits(rotationChannels_) || !fits(floatChannels_) || size_t(meshes) * 24 > in.Remaining()) {
    // The channel counts were stored in members before being checked; clearing them leaves the
    // painter consistently empty after a refused header.
    rotationChannels_ = floatChannels_ = 0;
    return false;
  }
  boxMin_ = {box[0], box[1], box[2]};
  boxMax_ = {box[3], box[4], box[5]};
  // Counts are set together with zeroed arrays before the contents are read, so a failure further
  // on leaves something FreeAll can walk.
  subMeshes_ = AllocArray<sBoneSubMesh>(size_t(meshes));
  subMeshCount_ = meshes;
  boneCount_ = bones;
  keyCount_ = keys;
  bones_ = AllocArray<sBone>(size_t(bones));
  AllocPose();
  return ReadSubMeshes(in) && ReadBones(in, version) && ReadKeys(in);
}

bool sBonePainter::Write(sWordWriter& out)
{
  // The order must match Read, ReadSubMeshes, ReadBones and ReadKeys exactly. The words written as
  // 0 are the ones the readers skip.
  out.Word(kVersion);
  out.Int(subMeshCount_);
  out.Int(boneCount_);
  out.Int(keyCount_);
  for (const sFVector* corner : {&boxMin_, &boxMax_}) {
    out.Float(corner->x);
    out.Float(corner->y);
    out.Float(corner->z);
  }
  out.Word(lightSelector);
  out.Int(rotationChannels_);
  out.Int(floatChannels_);
  out.Word(stateWord_);
  out.Word(spareWord_);
  for (int i = 0; i < subMeshCount_; i++) {
    const sBoneSubMesh& mesh = subMeshes_[i];
    sWriteReference(out, mesh.material);
    out.Int(mesh.vertexCount);
    out.Int(mesh.indexCount);
    out.Word(mesh.key);
    out.Word(mesh.flags);
    out.Word(0);
    sDPrintF("bone %04x: %04x\n", mesh.key, mesh.flags);
  }
  for (int i = 0; i < subMeshCount_; i++) {
    const sBoneSubMesh& mesh = subMeshes_[i];
    out.Bytes(mesh.vertices, sizeof(sBoneVertex) * size_t(mesh.vertexCount));
    if (mesh.indexCount)
      out.Bytes(mesh.indices, size_t(mesh.indexCount) * 2);
    // An odd index count leaves half a word open; two zero bytes fill it, matching the rounding in
    // ReadSubMeshes.
    if (mesh.indexCount & 1)
      out.Bytes("\0\0", 2);
  }
  for (int b = 0; b < boneCount_; b++) {
    const sBone& bone = bones_[b];
    out.Int(bone.rotationChannel);
    for (int32_t channel : bone.translationChannel)
      out.Int(channel);
    out.Bytes(&bone.bind, sizeof bone.bind);
    for (float value : {bone.rotation.x, bone.rotation.y, bone.rotation.z, bone.rotation.w})
      out.Float(value);
    for (int c = 0; c < 3; c++)
      out.Float(bone.translation[c]);
    out.Int(bone.parent);
    out.Int(bone.useTime2);
    out.Word(bone.nameId);
    out.Word(0);
  }
  size_t rotations = size_t(keyCount_) * size_t(rotationChannels_) * 4;
  size_t floats = size_t(keyCount_) * size_t(floatChannels_);
  if (rotations)
    out.Bytes(quatKeys_, rotations * 2);
  if (floats)
    out.Bytes(floatKeys_, floats * 4);
  return out.Ok();
}

// ---- posing

void sBonePainter::Pose(int32_t time1, int32_t time2, const sFMatrix* external, int keys)
{
  // The key argument is the length of the cycle and may be one less than keyCount_. Sampled
  // rotations and translations are stored in the bones themselves, so GetLocalMatrix and Write see
  // the current pose, and values without a channel keep what they had.
  PerfBegin(PERF_BONEPHASE);
  for (int b = 0; b < boneCount_; b++) {
    palette_[b].Identity();
    world_[b].Identity();
  }
  // Without keys the bones keep their bind pose.
  if (keys <= 0) {
    stateWord_ &= ~kPainted;
    PerfEnd(PERF_BONEPHASE);
    return;
  }
  int key1, key2;
  float fraction1, fraction2;
  KeyAt(time1, keys, key1, fraction1);
  KeyAt(time2, keys, key2, fraction2);
  for (int b = 0; b < boneCount_; b++) {
    sBone& bone = bones_[b];
    // A bone without a parent is not animated: its matrices stay identity, and its channels and
    // external matrix are ignored.
    if (bone.parent < 0)
      continue;
    int key = bone.useTime2 ? key2 : key1;
    float fraction = bone.useTime2 ? fraction2 : fraction1;
    // The last stored key blends into key 0, which closes the loop for Animate. AnimateOpen never
    // picks the last key as a start, so it never gets this wrap with two or more keys.
    int next = key + 1 < keyCount_ ? key + 1 : 0;
    if (bone.rotationChannel >= 0) {
      const int16_t* a = quatKeys_ + (size_t(key) * size_t(rotationChannels_) + size_t(bone.rotationChannel)) * 4;
      const int16_t* z = quatKeys_ + (size_t(next) * size_t(rotationChannels_) + size_t(bone.rotationChannel)) * 4;
      sFQuat from = {a[0] * kQuatUnit, a[1] * kQuatUnit, a[2] * kQuatUnit, a[3] * kQuatUnit};
      sFQuat to = {z[0] * kQuatUnit, z[1] * kQuatUnit, z[2] * kQuatUnit, z[3] * kQuatUnit};
      bone.rotation.Lerp(from, to, fraction);
    }
    for (int c = 0; c < 3; c++) {
      int channel = bone.translationChannel[c];
      if (channel < 0)
        continue;
      float at = floatKeys_[size_t(key) * size_t(floatChannels_) + size_t(channel)];
      float then = floatKeys_[size_t(next) * size_t(floatChannels_) + size_t(channel)];
      bone.translation[c] = (1.0f - fraction) * at + fraction * then;
    }
    sFMatrix local;
    GetLocalMatrix(b, local);
    if (external && bone.externalIndex >= 0) {
      const sFMatrix& e = external[bone.externalIndex];
      sFMatrix product;
      if (bone.externalMode == 1)
        product.Mul(local, e);
      else if (bone.externalMode == 2)
        product.Mul(e, local);
      else
        product = e;
      local = product;
    }
    // The parent's world matrix is already final here, since parents have lower indices. A vertex
    // then goes through bind first and the posed bone second.
    world_[b].Mul(local, world_[bone.parent]);
    palette_[b].Mul(bone.bind, world_[b]);
    if (packedOutput_) {
      int16_t* p = packedPalette_ + b * kPackedBoneValues;
      for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
          p[r * 3 + c] = Pack(palette_[b].m[r][c] * kPackedRotation);
      for (int c = 0; c < 3; c++)
        p[9 + c] = Pack(palette_[b].m[3][c] * kPackedTranslation);
    }
  }
  // A new pose has not been painted yet; Paint sets the bit again.
  stateWord_ &= ~kPainted;
  PerfEnd(PERF_BONEPHASE);
}

// Runs the full loop: with 5 keys the cycle is 200 time units, and the last 40 lead from key 4
// back to key 0.
void sBonePainter::Animate(int32_t time1, int32_t, int32_t time2, const sFMatrix* external)
{
  Pose(time1, time2, external, keyCount_);
}

// With one key there is nothing to blend into: key 0 throughout.
void sBonePainter::AnimateOpen(int32_t time1, int32_t, int32_t time2, const sFMatrix* external)
{
  // Leaving out the last key as a starting point drops the blend back to the start. With 5 keys
  // the cycle is 160 units: time 130 blends a quarter of the way from key 3 to key 4, and time 160
  // jumps to key 0.
  Pose(time1, time2, external, keyCount_ > 1 ? keyCount_ - 1 : keyCount_);
}

// Relative to the object, without the object matrix or the bind matrix. It is identity until the
// first pose.
void sBonePainter::GetBoneMatrix(int bone, sFMatrix& out) const
{
  sVERIFY(bone >= 0 && bone < boneCount_);
  out = world_[bone];
}

void sBonePainter::GetLocalMatrix(int bone, sFMatrix& out) const
{
  sVERIFY(bone >= 0 && bone < boneCount_);
  const sBone& b = bones_[bone];
  out.SetFromQuat(b.rotation);
  for (int c = 0; c < 3; c++)
    out.m[3][c] = b.translation[c];
}

// The first match wins. Bones from a version 6 record all have id 0, so they cannot be told apart
// by name.
int sBonePainter::FindBone(uint32_t nameId) const
{
  for (int b = 0; b < boneCount_; b++)
    if (bones_[b].nameId == nameId)
      return b;
  return -1;
}

bool sBonePainter::HasSubMesh(uint32_t key) const
{
  for (int i = 0; i < subMeshCount_; i++)
    if (subMeshes_[i].key == key)
      return true;
  return false;
}

void sBonePainter::Blend(uint32_t key, const float* a, const float* b, float x)
{
  // Searches from the end, so of several sub-meshes with the same key only the last one added
  // changes.
  for (int i = subMeshCount_ - 1; i >= 0; i--) {
    sBoneSubMesh& mesh = subMeshes_[i];
    if (mesh.key != key)
      continue;
    for (int v = 0; v < mesh.vertexCount; v++) {
      float* target = mesh.vertices[v].position;
      // Six floats run through position and on into the normal, so those two must stay adjacent in
      // sBoneVertex, and both inputs must hold six floats a vertex. An x of 0 gives the first
      // shape and 1 the second. The blended normal is not unit length; SkinOne takes care of that.
      for (int c = 0; c < 6; c++)
        target[c] = (1.0f - x) * a[v * 6 + c] + x * b[v * 6 + c];
    }
    return;
  }
  sDPrintF("<BonePainter> Could not find NameID for Blending!\n");
}

// The mask names the old bits to keep: flags 0x01 with mask 0xF0 turn 0x35 into 0x31. Materials
// are shared, so other users of them see the change as well.
void sBonePainter::SetMaterialFlags(uint32_t flags, uint32_t mask)
{
  for (int i = 0; i < subMeshCount_; i++)
    if (sMaterial* material = subMeshes_[i].material)
      material->flags = flags | (material->flags & mask);
}

void sBonePainter::PackVertices()
{
  // Allowed once until FreeAll resets the mode. Pose fills the packed palette only while this mode
  // is on, so a pose is needed after this call and before painting.
  sVERIFY(!packedOutput_);
  for (int i = 0; i < subMeshCount_; i++) {
    sBoneSubMesh& mesh = subMeshes_[i];
    mesh.packed = AllocArray<int16_t>(size_t(mesh.vertexCount) * kPackedVertexValues);
    for (int v = 0; v < mesh.vertexCount; v++)
      for (int c = 0; c < 3; c++) {
        mesh.packed[v * kPackedVertexValues + c] = Pack(mesh.vertices[v].position[c] * kPackedPosition);
        mesh.packed[v * kPackedVertexValues + 3 + c] = Pack(mesh.vertices[v].normal[c] * kPackedNormal);
      }
  }
  packedOutput_ = 1;
}

void sBonePainter::Check() const
{
  sFatal("sBonePainter::Check() not implemented on PS2\n");
}

// ---- skinning and painting

void sBonePainter::Skin(const sBoneVertex* in, int count, const sFMatrix* palette, float* out)
{
  for (int i = 0; i < count; i++) {
    float* o = out + i * kBoneOutputWords;
    SkinOne(in[i].position, in[i].normal, in[i].weight, in[i].bones, palette, o);
    WriteTail(in[i], o);
  }
}

// The box comes from the record or SetBox and does not follow the pose, so it has to cover the
// whole movement.
bool sBonePainter::Culled(const sTransformSet& view) const
{
  return view.ClassifyBox(boxMin_, boxMax_) == 0;
}

// The job's matrices: the object matrix, then the palette (the packed
// palette's records in packed output); user data: the painter, the
// sub-mesh.
void sBonePainter::PaintJob(sRenderJob* job)
{
  PerfBegin(PERF_BONEHANDLER);
  // Runs after Paint has returned. The painter, its bone count and its sub-mesh array must stay
  // unchanged until then, as the job holds only pointers to them; AddSubMesh would move the
  // entries.
  auto* painter = static_cast<const sBonePainter*>(job->userObject);
  auto* mesh = static_cast<const sBoneSubMesh*>(job->userList);
  sGeometry* geometry = mesh->geometry;
  geometry->Lock(mesh->vertexCount, mesh->indexCount, sBoneOutputFlags);
  float* out = reinterpret_cast<float*>(geometry->vertices);
  if (mesh->packed) {
    sFMatrix* palette = AllocArray<sFMatrix>(size_t(painter->boneCount_));
    // Matrix 0 is the object matrix. In packed mode the memory after it holds 16-bit records, not
    // matrices, and has to be expanded first.
    UnpackPalette(reinterpret_cast<const int16_t*>(job->matrices + 1), painter->boneCount_, palette);
    SkinPacked(*mesh, palette, out);
    FreeArray(palette);
  } else {
    Skin(mesh->vertices, mesh->vertexCount, job->matrices + 1, out);
  }
  std::memcpy(geometry->indices, mesh->indices, size_t(mesh->indexCount) * 2);
  geometry->UnlockAll(true);
  geometry->ReleaseBuffers();
  PerfEnd(PERF_BONEHANDLER);
}

bool sBonePainter::Paint(sTransformSet* view, uint32_t key, int cull, sMaterial* material, int newLayer)
{
  sVERIFY(view);
  PerfBegin(PERF_BONEPAINT);
  // Shaders are prepared at the first paint after a read or an added sub-mesh, not on every call.
  if (needsPrepare_) {
    for (int i = 0; i < subMeshCount_; i++)
      if (subMeshes_[i].material)
        sMaterial::PrepareShader(subMeshes_[i].material);
    needsPrepare_ = false;
  }
  // A culled painter still counts as painted for this pose; only the return value tells the two
  // apart.
  if (cull && Culled(*view)) {
    stateWord_ |= kPainted;
    PerfEnd(PERF_BONEPAINT);
    return false;
  }
  sFMatrix* copy = nullptr;
  for (int i = 0; i < subMeshCount_; i++) {
    sBoneSubMesh& mesh = subMeshes_[i];
    // Key 0 paints every sub-mesh. An override material also lets those without one of their own
    // be painted.
    if ((key != 0 && mesh.key != key) || !(material || mesh.material))
      continue;
    sRenderJob* job;
    if (!copy) {
      // One copy of the palette serves every sub-mesh of the call. The race
      // skier (21 bones, at most 17 calls a frame) takes 374 of the frame's
      // 32768 pool matrices, the animated pole (5 bones, one call) 6, and
      // each start-crew figure 22 a call.
      job = sEng->AllocJob(boneCount_ + 1);
      copy = job->matrices;
      copy[0] = view->object;
      // A packed bone takes 24 bytes against 64 for a matrix, so the room allocated for matrices
      // is more than enough. Copying lets the painter be posed and painted again before the queued
      // jobs run.
      if (packedOutput_)
        for (int b = 0; b < boneCount_; b++)
          std::memcpy(reinterpret_cast<int16_t*>(copy + 1) + b * kPackedBoneValues,
                      packedPalette_ + b * kPackedBoneValues, kPackedBoneValues * 2);
      else if (boneCount_)
        std::memcpy(static_cast<void*>(copy + 1), palette_, sizeof(sFMatrix) * size_t(boneCount_));
    } else {
      // Later jobs of the call allocate no matrices and point at the first job's copy, with the
      // same count.
      job = sEng->AllocJob(0);
      job->matrixMode = MM_MATRICES;
      job->matrixCount = boneCount_ + 1;
      job->matrices = copy;
    }
    job->kind = RJ_CALLBACK;
    job->callback = PaintJob;
    job->material = material ? material : mesh.material;
    job->lightSelector = lightSelector;
    job->layer = int8_t(newLayer >= 0 ? newLayer : layer);
    job->userObject = this;
    job->userList = &mesh;
    job->userCount = boneCount_;
  }
  stateWord_ |= kPainted;
  PerfEnd(PERF_BONEPAINT);
  return true;
}

// ---- instances

sBoneInstance* sBonePainter::CreateInstance(uint32_t key, int)
{
  // The stamp starts at -1, which SkinInstance takes for "not skinned yet", so callers should pass
  // other values.
  sBoneInstance* instance = sNEW(sBoneInstance);
  *instance = sBoneInstance{key, 0, nullptr, nullptr, -1};
  // Counts the matches first, so that both arrays can be allocated at their exact size.
  for (int i = 0; i < subMeshCount_; i++)
    if (key == 0 || subMeshes_[i].key == key)
      instance->count++;
  instance->geometries = AllocArray<sGeometry*>(size_t(instance->count));
  instance->subMeshes = AllocArray<int>(size_t(instance->count));
  int n = 0;
  for (int i = 0; i < subMeshCount_; i++) {
    const sBoneSubMesh& mesh = subMeshes_[i];
    if (key != 0 && mesh.key != key)
      continue;
    sGeometry* geometry = sNEW(sGeometry);
    geometry->keepMemory = 1;
    geometry->AllocMemory(mesh.vertexCount, mesh.indexCount, sBoneOutputFlags);
    // Indices never change with the pose, so they are written once here and SkinInstance rewrites
    // only the vertices.
    std::memcpy(geometry->indices, mesh.indices, size_t(mesh.indexCount) * 2);
    instance->geometries[n] = geometry;
    // The instance remembers positions in the painter's list, so it is valid only as long as that
    // list is not read or copied anew.
    instance->subMeshes[n++] = i;
  }
  return instance;
}

bool sBonePainter::SkinInstance(sBoneInstance* instance, const sTransformSet* view, int32_t stamp, int cull)
{
  sVERIFY(instance && view && palette_);
  // Culling comes before the stamp is stored, so an instance hidden in one view is still skinned
  // when another view shows it under the same stamp.
  if (cull && Culled(*view))
    return false;
  // One pose is skinned once, however many views paint it. After a new pose the caller must pass a
  // new stamp, or the old vertices stay.
  if (stamp == instance->stamp)
    return true;
  instance->stamp = stamp;
  for (int n = 0; n < instance->count; n++) {
    const sBoneSubMesh& mesh = subMeshes_[instance->subMeshes[n]];
    sGeometry* geometry = instance->geometries[n];
    if (mesh.packed) {
      sFMatrix* palette = AllocArray<sFMatrix>(size_t(boneCount_));
      UnpackPalette(packedPalette_, boneCount_, palette);
      SkinPacked(mesh, palette, reinterpret_cast<float*>(geometry->vertices));
      FreeArray(palette);
    } else {
      Skin(mesh.vertices, mesh.vertexCount, palette_, reinterpret_cast<float*>(geometry->vertices));
    }
  }
  return true;
}

bool sBonePainter::PaintInstance(sBoneInstance* instance, sTransformSet* view, uint32_t key, int cull)
{
  sVERIFY(instance && view);
  // An instance made for one key holds only those sub-meshes, so it must be painted with that key;
  // one made with key 0 accepts any.
  sVERIFY(instance->key == 0 || key == instance->key);
  if (cull && Culled(*view))
    return false;
  for (int n = 0; n < instance->count; n++) {
    const sBoneSubMesh& mesh = subMeshes_[instance->subMeshes[n]];
    if ((key != 0 && mesh.key != key) || !mesh.material)
      continue;
    // The vertices are already skinned in object space, so the object matrix is all the job needs,
    // and the same geometry can be queued for several views.
    sRenderJob* job = sEng->AddJob(instance->geometries[n], mesh.material, &view->object);
    job->lightSelector = lightSelector;
    job->layer = int8_t(layer);
  }
  return true;
}

// Null is accepted. The instance's references to its geometries go first, then the arrays that
// held them; the painter itself is not touched.
void sBonePainter::ReleaseInstance(sBoneInstance* instance)
{
  if (!instance)
    return;
  for (int n = 0; n < instance->count; n++)
    sRelease(instance->geometries[n]);
  FreeArray(instance->geometries);
  FreeArray(instance->subMeshes);
  sDelete(instance);
}
