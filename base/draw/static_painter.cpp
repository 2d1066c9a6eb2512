#include "base/draw/static_painter.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"

#include <cstring>

sStaticPainter::~sStaticPainter()
{
  FreeParts();
}

uint32_t sStaticPainter::GetClass() const
{
  return sClassCode::StaticPainter;
}

sSimpleObject* sStaticPainter::New() const
{
  return sNEW(sStaticPainter);
}

void sStaticPainter::FreeParts()
{
  if (parts_)
    sFreeMem(parts_);
  parts_ = nullptr;
  partCount_ = 0;
}

bool sStaticPainter::AllocParts(int count)
{
  FreeParts();
  if (count == 0)
    return true;
  parts_ = static_cast<sStaticPart*>(sALLOC(sizeof(sStaticPart) * size_t(count)));
  if (!parts_)
    return false;
  std::memset(parts_, 0, sizeof(sStaticPart) * size_t(count));
  partCount_ = count;
  return true;
}

void sStaticPainter::SetParts(const uint32_t* keys, int count)
{
  sVERIFY(count >= 0 && count <= kMaxParts);
  sVERIFY(AllocParts(count));
  for (int i = 0; i < count; i++)
    parts_[i].key = keys[i];
}

void sStaticPainter::Copy(const sSimpleObject* other)
{
  sVERIFY(other && other->GetClass() == sClassCode::StaticPainter);
  const sStaticPainter* source = static_cast<const sStaticPainter*>(other);
  if (source == this)
    return;
  sVERIFY(AllocParts(source->partCount_));
  for (int i = 0; i < partCount_; i++)
    parts_[i].key = source->parts_[i].key;
}

// The count is checked against the words left before anything is
// allocated, so a damaged count cannot ask for more than the record holds.
bool sStaticPainter::Read(sWordReader& in)
{
  FreeParts();
  uint32_t version = in.Word();
  int count = in.Int();
  if (in.Failed() || version != kVersion || count < 0 || count > kMaxParts ||
      size_t(count) * 4 > in.Remaining())
    return false;
  if (!AllocParts(count))
    return false;
  for (int i = 0; i < count; i++)
    parts_[i].key = in.Word();
  return in.Ok();
}

bool sStaticPainter::Write(sWordWriter& out)
{
  out.Word(kVersion);
  out.Int(partCount_);
  for (int i = 0; i < partCount_; i++)
    out.Word(parts_[i].key);
  return out.Ok();
}

sStaticPart* sStaticPainter::TakeParts(uint32_t key, uint32_t mask)
{
  sStaticPart* head = nullptr;
  for (int i = 0; i < partCount_; i++) {
    sStaticPart& part = parts_[i];
    if (part.taken || (part.key & mask) != key)
      continue;
    part.taken = 1;
    part.next = head;
    head = &part;
  }
  return head;
}

// The parts hold no meshes yet, so there is nothing to queue.
void sStaticPainter::Paint(sTransformSet*, uint32_t) {}

void sStaticPainter::PaintParts(sTransformSet*, sStaticPart*, uint32_t) {}
