#pragma once
// sBonePainter ('UBOP'): a skinned mesh with bone animation. For now it
// holds the keys of its sub-meshes and the name ids of its bones; posing
// leaves every bone at the identity and nothing is drawn.
//
// Record (32-bit words): version 1, sub-mesh count m, the m sub-mesh keys,
// bone count b, the b bone name ids.

#include "base/core/simple_object.hpp"

#include <cstdint>

struct sFMatrix;
struct sTransformSet;

class sBonePainter : public sSimpleObject {
public:
  static constexpr uint32_t kVersion = 1;
  // More sub-meshes or bones than this in a record is a damaged record.
  static constexpr int kMaxEntries = 0x10000;

  sBonePainter() = default;
  ~sBonePainter() override;

  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  void Copy(const sSimpleObject* other) override;
  bool Read(sWordReader& in) override;
  bool Write(sWordWriter& out) override;

  // Replace the sub-mesh keys and the bone name ids (used by the content
  // writers).
  void SetMeshes(const uint32_t* keys, int count);
  void SetBones(const uint32_t* nameIds, int count);
  int MeshCount() const { return meshCount_; }
  int BoneCount() const { return boneCount_; }
  // True when a sub-mesh has that key.
  bool HasMesh(uint32_t key) const;

  // New flags = flags OR (old AND mask) on every sub-mesh material.
  void SetMaterialFlags(uint32_t flags, uint32_t mask);
  uint32_t MaterialFlags() const { return materialFlags_; }
  // Poses every bone at a time of the animation (ms), with optional
  // per-bone overrides.
  void Animate(float time, float weight, float time2, const sFMatrix* overrides);
  // Queues the parts of that code for drawing; false when culled.
  bool Paint(sTransformSet* view, uint32_t code, int flag, const void* extra, int layer);
  // Index of the bone with that name id; negative when none.
  int FindBone(uint32_t nameId) const;
  // The bone's matrix in model space after the last Animate.
  void GetBoneMatrix(int bone, sFMatrix& out) const;

  // Animation speed word (the race sets 35 for the skier).
  int animationSpeed = 0;

private:
  void Free();

  uint32_t* meshKeys_ = nullptr;
  uint32_t* boneIds_ = nullptr;
  int meshCount_ = 0;
  int boneCount_ = 0;
  uint32_t materialFlags_ = 0;
};
