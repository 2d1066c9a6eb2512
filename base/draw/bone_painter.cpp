#include "base/draw/bone_painter.hpp"

#include "base/core/debug.hpp"
#include "base/core/matrix.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"

#include <cstring>

namespace {

// A copy of the ids in a block of its own; null for none.
uint32_t* CopyIds(const uint32_t* ids, int count)
{
  if (count == 0)
    return nullptr;
  uint32_t* copy = static_cast<uint32_t*>(sALLOC(sizeof(uint32_t) * size_t(count)));
  sVERIFY(copy);
  std::memcpy(copy, ids, sizeof(uint32_t) * size_t(count));
  return copy;
}

void FreeIds(uint32_t*& ids, int& count)
{
  if (ids)
    sFreeMem(ids);
  ids = nullptr;
  count = 0;
}

// A counted list of ids; the count is checked against the words left before
// anything is allocated.
bool ReadIds(sWordReader& in, uint32_t*& ids, int& count)
{
  int n = in.Int();
  if (in.Failed() || n < 0 || n > sBonePainter::kMaxEntries || size_t(n) * 4 > in.Remaining())
    return false;
  if (n > 0) {
    ids = static_cast<uint32_t*>(sALLOC(sizeof(uint32_t) * size_t(n)));
    if (!ids)
      return false;
    for (int i = 0; i < n; i++)
      ids[i] = in.Word();
  }
  count = n;
  return in.Ok();
}

void WriteIds(sWordWriter& out, const uint32_t* ids, int count)
{
  out.Int(count);
  for (int i = 0; i < count; i++)
    out.Word(ids[i]);
}

}  // namespace

sBonePainter::~sBonePainter()
{
  Free();
}

uint32_t sBonePainter::GetClass() const
{
  return sClassCode::BonePainter;
}

sSimpleObject* sBonePainter::New() const
{
  return sNEW(sBonePainter);
}

void sBonePainter::Free()
{
  FreeIds(meshKeys_, meshCount_);
  FreeIds(boneIds_, boneCount_);
}

void sBonePainter::SetMeshes(const uint32_t* keys, int count)
{
  sVERIFY(count >= 0 && count <= kMaxEntries);
  FreeIds(meshKeys_, meshCount_);
  meshKeys_ = CopyIds(keys, count);
  meshCount_ = count;
}

void sBonePainter::SetBones(const uint32_t* nameIds, int count)
{
  sVERIFY(count >= 0 && count <= kMaxEntries);
  FreeIds(boneIds_, boneCount_);
  boneIds_ = CopyIds(nameIds, count);
  boneCount_ = count;
}

void sBonePainter::Copy(const sSimpleObject* other)
{
  sVERIFY(other && other->GetClass() == sClassCode::BonePainter);
  const sBonePainter* source = static_cast<const sBonePainter*>(other);
  if (source == this)
    return;
  SetMeshes(source->meshKeys_, source->meshCount_);
  SetBones(source->boneIds_, source->boneCount_);
  materialFlags_ = source->materialFlags_;
}

bool sBonePainter::Read(sWordReader& in)
{
  Free();
  if (in.Word() != kVersion || in.Failed())
    return false;
  return ReadIds(in, meshKeys_, meshCount_) && ReadIds(in, boneIds_, boneCount_);
}

bool sBonePainter::Write(sWordWriter& out)
{
  out.Word(kVersion);
  WriteIds(out, meshKeys_, meshCount_);
  WriteIds(out, boneIds_, boneCount_);
  return out.Ok();
}

bool sBonePainter::HasMesh(uint32_t key) const
{
  for (int i = 0; i < meshCount_; i++)
    if (meshKeys_[i] == key)
      return true;
  return false;
}

void sBonePainter::SetMaterialFlags(uint32_t flags, uint32_t mask)
{
  materialFlags_ = flags | (materialFlags_ & mask);
}

// No animation data yet: every bone stays at the identity.
void sBonePainter::Animate(float, float, float, const sFMatrix*) {}

bool sBonePainter::Paint(sTransformSet*, uint32_t, int, const void*, int)
{
  return true;
}

int sBonePainter::FindBone(uint32_t nameId) const
{
  for (int i = 0; i < boneCount_; i++)
    if (boneIds_[i] == nameId)
      return i;
  return -1;
}

void sBonePainter::GetBoneMatrix(int, sFMatrix& out) const
{
  out.Identity();
}
