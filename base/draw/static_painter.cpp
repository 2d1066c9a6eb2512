#include "base/draw/static_painter.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/viewport.hpp"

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
  for (int i = 0; i < partCount_; i++) {
    sRelease(parts_[i].geometry);
    sRelease(parts_[i].material);
  }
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

void sStaticPainter::SetMesh(int index, sGeometry* geometry, sMaterial* material)
{
  sVERIFY(index >= 0 && index < partCount_);
  sStaticPart& part = parts_[index];
  if (geometry)
    geometry->AddRef();
  if (material)
    material->AddRef();
  sRelease(part.geometry);
  sRelease(part.material);
  part.geometry = geometry;
  part.material = material;
  part.bounded = 0;
  needsPrepare_ = true;
}

void sStaticPainter::Prepare()
{
  for (int i = 0; i < partCount_; i++) {
    sStaticPart& part = parts_[i];
    part.bounded = part.geometry && part.geometry->GetBounds(part.min, part.max) ? 1 : 0;
  }
  needsPrepare_ = false;
}

void sStaticPainter::Copy(const sSimpleObject* other)
{
  sVERIFY(other && other->GetClass() == sClassCode::StaticPainter);
  const sStaticPainter* source = static_cast<const sStaticPainter*>(other);
  if (source == this)
    return;
  sVERIFY(AllocParts(source->partCount_));
  for (int i = 0; i < partCount_; i++) {
    parts_[i].key = source->parts_[i].key;
    SetMesh(i, source->parts_[i].geometry, source->parts_[i].material);
  }
}

void sStaticPainter::Mark()
{
  if (GetMarkIndex() != -1)
    return;
  sSimpleObject::Mark();
  for (int i = 0; i < partCount_; i++) {
    if (parts_[i].geometry)
      parts_[i].geometry->Mark();
    if (parts_[i].material)
      parts_[i].material->Mark();
  }
}

// The count is checked against the words left before anything is
// allocated, so a damaged count cannot ask for more than the record holds.
bool sStaticPainter::Read(sWordReader& in)
{
  FreeParts();
  needsPrepare_ = true;
  uint32_t version = in.Word();
  int count = in.Int();
  size_t partWords = version == 1 ? 1 : 3;
  if (in.Failed() || version < 1 || version > kVersion || count < 0 || count > kMaxParts ||
      size_t(count) * partWords * 4 > in.Remaining())
    return false;
  if (!AllocParts(count))
    return false;
  for (int i = 0; i < count && in.Ok(); i++) {
    parts_[i].key = in.Word();
    if (version == 1)
      continue;
    sGeometry* geometry = sReadReference<sGeometry>(in);
    sMaterial* material = sReadReference<sMaterial>(in);
    SetMesh(i, geometry, material);
    sRelease(geometry);
    sRelease(material);
  }
  return in.Ok();
}

bool sStaticPainter::Write(sWordWriter& out)
{
  out.Word(kVersion);
  out.Int(partCount_);
  for (int i = 0; i < partCount_; i++) {
    out.Word(parts_[i].key);
    sWriteReference(out, parts_[i].geometry);
    sWriteReference(out, parts_[i].material);
  }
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

void sStaticPainter::QueuePart(const sTransformSet& view, const sStaticPart& part, uint32_t lights)
{
  if (!part.geometry || !part.material)
    return;
  if (part.bounded && view.ClassifyBox(part.min, part.max) == 0)
    return;
  sRenderJob* job = sEng->AddJob(part.geometry, part.material, &view.object);
  job->lightSelector = lights;
}

void sStaticPainter::Paint(sTransformSet* view, uint32_t key)
{
  sVERIFY(view);
  if (needsPrepare_)
    Prepare();
  sMatrix33 identity;
  identity.Identity();
  view->SetObject(identity, sFVector{0.0f, 0.0f, 0.0f});
  view->UpdateModelView();
  for (int i = 0; i < partCount_; i++) {
    const sStaticPart& part = parts_[i];
    if (!part.taken && (key == 0 || part.key == key))
      QueuePart(*view, part, kAllLights);
  }
}

void sStaticPainter::PaintParts(sTransformSet* view, sStaticPart* list, uint32_t lights)
{
  sVERIFY(view);
  if (needsPrepare_)
    Prepare();
  view->UpdateModelView();
  for (const sStaticPart* part = list; part; part = part->next)
    QueuePart(*view, *part, lights);
}
