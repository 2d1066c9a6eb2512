/*
 * Keeps a rigid mesh in three arrays, where parts name their box and matrix by index, and turns
 * parts into render jobs. Read, SetParts and Copy fill the arrays through Alloc, which first drops
 * the old ones. Paint walks the untaken parts and PaintList a linked list; both run Prepare while
 * needsPrepare_ is set, move the view to the part's matrix for the box test and end in QueuePart.
 * Taken lists link straight into parts_, so they end with the next Alloc, and sorting must not
 * move their members.
 */
#include "base/draw/static_painter.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/gs_material.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_layers.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/texture.hpp"
#include "base/gfx/viewport.hpp"

#include <cstring>
#include <utility>

namespace {

// All low 16 bits are set, so FlagBit0, FlagBit8 and FlagBit12 all answer true for such a part.
constexpr uint32_t kNoFlags = 0xFFFF;
// Blend and test flags that make a material blend.
constexpr uint32_t kBlendFlags = 0xC0003;

// No constructor runs: zeroed memory is the starting state, which gives a part null pointers,
// matrix 0 and taken 0. A count of 0 also gives null, so callers must look at the count before
// they read null as a failure.
template <class T>
T* AllocCleared(int count)
{
  if (count == 0)
    return nullptr;
  T* block = static_cast<T*>(sALLOC(sizeof(T) * size_t(count)));
  if (block)
    std::memset(static_cast<void*>(block), 0, sizeof(T) * size_t(count));
  return block;
}

template <class T>
void FreeBlock(T*& block)
{
  if (block)
    sFreeMem(block);
  block = nullptr;
}

// Parts without a material sort together with materials whose stateBuffer is 0.
int StateIndex(const sStaticPart& part)
{
  return part.material ? part.material->stateBuffer : 0;
}

// One of the three sources is enough: the material's flags, its stage layer or its gsRecord, where
// 0xFF in blend[0] counts as not blending.
bool Blends(const sMaterial& material)
{
  return (material.flags & kBlendFlags) != 0 || (material.stageLayer && material.stageLayer->blend != 0) ||
         (material.gsRecord && material.gsRecord->blend[0] != 0xFF);
}

// Exact comparison without tolerance; the w values take no part.
bool SameBounds(const sStaticBox& box, const sFVector& min, const sFVector& max)
{
  return box.min.x == min.x && box.min.y == min.y && box.min.z == min.z && box.max.x == max.x &&
         box.max.y == max.y && box.max.z == max.z;
}

bool Unscaled(const sFMatrix& m)
{
  return m.m[0][0] == 1.0f && m.m[1][1] == 1.0f && m.m[2][2] == 1.0f;
}

}  // namespace

sStaticPainter::~sStaticPainter()
{
  FreeAll();
}

uint32_t sStaticPainter::GetClass() const
{
  return sClassCode::StaticPainter;
}

sSimpleObject* sStaticPainter::New() const
{
  return sNEW(sStaticPainter);
}

void sStaticPainter::FreeAll()
{
  // The references go before the array that holds them. The counts end at 0, so a second call does
  // nothing.
  for (int i = 0; i < partCount_; i++) {
    sRelease(parts_[i].material);
    sRelease(parts_[i].geometry);
  }
  FreeBlock(parts_);
  FreeBlock(boxes_);
  FreeBlock(matrices_);
  partCount_ = boxCount_ = matrixCount_ = 0;
}

bool sStaticPainter::Alloc(int boxes, int matrices, int parts)
{
  FreeAll();
  boxes_ = AllocCleared<sStaticBox>(boxes);
  matrices_ = AllocCleared<sFMatrix>(matrices);
  parts_ = AllocCleared<sStaticPart>(parts);
  // The member counts are still 0 here, so FreeAll on failure frees the blocks that were obtained
  // without walking a parts_ that may be null.
  if ((boxes && !boxes_) || (matrices && !matrices_) || (parts && !parts_)) {
    FreeAll();
    return false;
  }
  boxCount_ = boxes;
  matrixCount_ = matrices;
  partCount_ = parts;
  return true;
}

void sStaticPainter::SetParts(const uint32_t* keys, int count)
{
  sVERIFY(count >= 0 && count <= kMaxEntries);
  sVERIFY(Alloc(count, 1, count));
  // The cleared parts have matrix index 0, which is this identity. Their boxes stay zero until
  // BuildBounds fills them from the geometries.
  matrices_[0].Identity();
  for (int i = 0; i < count; i++) {
    parts_[i].box = i;
    parts_[i].key = keys[i];
    parts_[i].flags = kNoFlags;
  }
  needsPrepare_ = true;
}

void sStaticPainter::SetMesh(int index, sGeometry* geometry, sMaterial* material)
{
  sVERIFY(index >= 0 && index < partCount_);
  sStaticPart& part = parts_[index];
  // The new references are taken before the old ones are released, so setting the mesh a part
  // already has cannot destroy it in between. Null is allowed and leaves the part without that
  // half of its mesh.
  if (geometry)
    geometry->AddRef();
  if (material)
    material->AddRef();
  sRelease(part.geometry);
  sRelease(part.material);
  part.geometry = geometry;
  part.material = material;
  needsPrepare_ = true;
}

void sStaticPainter::SetMatrices(const sFMatrix* matrices, int count)
{
  sVERIFY(count > 0 && count <= kMaxEntries);
  // Checked before the old array goes: a part using matrix 4 needs a count of at least 5. The
  // input must not point into matrices_, which is freed before the copy.
  for (int i = 0; i < partCount_; i++)
    sVERIFY(parts_[i].matrix < count);
  FreeBlock(matrices_);
  matrices_ = AllocCleared<sFMatrix>(count);
  sVERIFY(matrices_);
  std::memcpy(static_cast<void*>(matrices_), matrices, sizeof(sFMatrix) * size_t(count));
  matrixCount_ = count;
}

void sStaticPainter::SetPartMatrix(int index, int matrix)
{
  sVERIFY(index >= 0 && index < partCount_ && matrix >= 0 && matrix < matrixCount_);
  parts_[index].matrix = matrix;
}

void sStaticPainter::Copy(const sSimpleObject* other)
{
  sVERIFY(other && other->GetClass() == sClassCode::StaticPainter);
  const sStaticPainter* source = static_cast<const sStaticPainter*>(other);
  // Alloc would free the very arrays that are about to be copied.
  if (source == this)
    return;
  sVERIFY(Alloc(source->boxCount_, source->matrixCount_, source->partCount_));
  if (boxCount_)
    std::memcpy(static_cast<void*>(boxes_), source->boxes_, sizeof(sStaticBox) * size_t(boxCount_));
  if (matrixCount_)
    std::memcpy(static_cast<void*>(matrices_), source->matrices_, sizeof(sFMatrix) * size_t(matrixCount_));
  for (int i = 0; i < partCount_; i++) {
    sStaticPart& part = parts_[i];
    // The pointers come over uncounted; the AddRef calls below make them this painter's own, to be
    // released by FreeAll.
    part = source->parts_[i];
    // The source's taken lists stay the source's.
    part.taken = 0;
    part.next = nullptr;
    if (part.material)
      part.material->AddRef();
    if (part.geometry)
      part.geometry->AddRef();
  }
  lightSelector = source->lightSelector;
  needsPrepare_ = false;
}

void sStaticPainter::Mark()
{
  // An object that already has its index is done, so one reached by several paths is marked once.
  if (GetMarkIndex() != -1)
    return;
  sSimpleObject::Mark();
  for (int i = 0; i < partCount_; i++) {
    if (parts_[i].material)
      parts_[i].material->Mark();
    if (parts_[i].geometry)
      parts_[i].geometry->Mark();
  }
}

// The counts are checked against the words left before anything is
// allocated, so a damaged count cannot ask for more than the record holds.
bool sStaticPainter::Read(sWordReader& in)
{
  FreeAll();
  needsPrepare_ = true;
  uint32_t version = in.Word();
  int boxes = in.Int(), matrices = in.Int(), parts = in.Int();
  uint32_t lights = in.Word();
  in.Skip(12);
  // Box, matrix, material and geometry make 4 words; the key and then the flags add one each.
  size_t partWords = version == 1 ? 4 : version == 2 ? 5 : 6;
  auto fits = [](int n) { return n >= 0 && n <= kMaxEntries; };
  // The order matters: fits rules out negative and huge counts before they are multiplied, and
  // Alloc runs last. A version 3 record with 2 boxes, 1 matrix and 3 parts needs 16 + 16 + 18 = 50
  // words, so 200 bytes must remain.
  if (in.Failed() || version < 1 || version > kVersion || !fits(boxes) || !fits(matrices) || !fits(parts) ||
      (size_t(boxes) * 8 + size_t(matrices) * 16 + size_t(parts) * partWords) * 4 > in.Remaining() ||
      !Alloc(boxes, matrices, parts))
    return false;
  lightSelector = lights;
  if (boxes)
    in.Bytes(boxes_, sizeof(sStaticBox) * size_t(boxes));
  if (matrices)
    in.Bytes(matrices_, sizeof(sFMatrix) * size_t(matrices));
  for (int i = 0; i < parts && in.Ok(); i++) {
    sStaticPart& part = parts_[i];
    part.box = in.Int();
    part.matrix = in.Int();
    if (part.box < 0 || part.box >= boxes || part.matrix < 0 || part.matrix >= matrices)
      in.Fail();
    part.material = sReadReference<sMaterial>(in);
    part.geometry = sReadReference<sGeometry>(in);
    part.key = version >= 2 ? in.Word() : 0;
    part.flags = version >= 3 ? in.Word() : kNoFlags;
  }
  // Parts read so far stay until FreeAll releases them. One may hold an index outside its array,
  // so a painter whose Read failed must not be painted.
  if (in.Failed())
    return false;
  SortParts();
  return true;
}

bool sStaticPainter::Write(sWordWriter& out)
{
  // The current version is written whatever was read: a version 1 painter comes out with key 0 and
  // flags 0xFFFF in each part.
  out.Word(kVersion);
  out.Int(boxCount_);
  out.Int(matrixCount_);
  out.Int(partCount_);
  out.Word(lightSelector);
  for (int i = 0; i < 3; i++)
    out.Word(0);
  if (boxCount_)
    out.Bytes(boxes_, sizeof(sStaticBox) * size_t(boxCount_));
  if (matrixCount_)
    out.Bytes(matrices_, sizeof(sFMatrix) * size_t(matrixCount_));
  for (int i = 0; i < partCount_; i++) {
    const sStaticPart& part = parts_[i];
    out.Int(part.box);
    out.Int(part.matrix);
    sWriteReference(out, part.material);
    sWriteReference(out, part.geometry);
    out.Word(part.key);
    out.Word(part.flags);
  }
  return out.Ok();
}

sStaticPart* sStaticPainter::TakeParts(uint32_t key, uint32_t mask)
{
  sStaticPart* head = nullptr;
  for (int i = 0; i < partCount_; i++) {
    sStaticPart& part = parts_[i];
    // Key bits outside the mask can never match: with mask 0xFF00, key 0x1200 takes a part keyed
    // 0x1234, but key 0x1234 takes none. Key 0 with mask 0 takes every untaken part.
    if (part.taken || (part.key & mask) != key)
      continue;
    part.taken = 1;
    part.next = head;
    head = &part;
  }
  return head;
}

// The part is not marked taken, so Paint still draws it and TakeParts can still link it. Its next
// is null, so it also works as a list of one.
sStaticPart* sStaticPainter::FindPart(uint32_t key)
{
  for (int i = 0; i < partCount_; i++)
    if (!parts_[i].taken && parts_[i].key == key)
      return &parts_[i];
  return nullptr;
}

void sStaticPainter::Prepare()
{
  bool device = sEng && sEng->HasDevice();
  for (int i = 0; i < partCount_; i++) {
    sStaticPart& part = parts_[i];
    if (!part.material || !part.geometry)
      continue;
    // Runs without a device too; the uploads below need one.
    sMaterial::PrepareShader(part.material);
    if (!device)
      continue;
    if (part.geometry->bufferState == BS_OWN)
      part.geometry->Upload();
    for (int slot = 0; slot < 2; slot++) {
      sTexture* texture = part.material->textures[slot];
      if (!texture || !texture->source)
        continue;
      // The device copy is made from the source bitmap, so it has to come before the release.
      if (!texture->device)
        texture->CreateFromBitmap(texture->source);
      sRelease(texture->source);
    }
  }
  needsPrepare_ = false;
}

void sStaticPainter::SortParts()
{
  for (int i = 0; i + 1 < partCount_; i++)
    for (int j = i + 1; j < partCount_; j++)
      if (!parts_[i].taken && !parts_[j].taken && StateIndex(parts_[j]) < StateIndex(parts_[i]))
        std::swap(parts_[i], parts_[j]);
}

void sStaticPainter::QueuePart(sTransformSet& view, const sStaticPart& part, const sFMatrix& objectMatrix,
                               uint32_t lights, sMaterial* material, int layer, bool cull)
{
  // A replacement material does not help a part that has none of its own; it is skipped as well.
  if (!part.geometry || !part.material)
    return;
  if (cull) {
    // The box is tested under the view's current object matrix, so with cull the caller must have
    // set that to objectMatrix and updated the model view.
    const sStaticBox& box = boxes_[part.box];
    if (view.ClassifyBox(box.min, box.max) == 0)
      return;
  }
  sRenderJob* job = sEng->AddJob(part.geometry, material ? material : part.material, &objectMatrix);
  job->lightSelector = lights;
  // The layer is narrowed to 8 bits and must lie in -128 to 127.
  job->layer = int8_t(layer);
}

void sStaticPainter::Paint(sTransformSet* view, uint32_t key)
{
  sVERIFY(view);
  if (needsPrepare_)
    Prepare();
  sVERIFYMSG(Unscaled(view->object), "sStaticPainter::Paint: a scaled object matrix");
  // No part has matrix -1, so the first part painted always sets the view. Later ones do so only
  // when the index changes.
  int lastMatrix = -1;
  for (int i = 0; i < partCount_; i++) {
    const sStaticPart& part = parts_[i];
    if (part.taken || (key != 0 && part.key != key))
      continue;
    if (part.matrix != lastMatrix) {
      lastMatrix = part.matrix;
      view->SetObjectMatrix(matrices_[part.matrix]);
      view->UpdateModelView();
    }
    QueuePart(*view, part, matrices_[part.matrix], lightSelector, nullptr, 0, true);
  }
  sFMatrix identity;
  identity.Identity();
  view->SetObjectMatrix(identity);
  view->UpdateModelView();
}

void sStaticPainter::PaintList(sTransformSet* view, sStaticPart* list, uint32_t lights, sMaterial* material,
                               int layer, bool cull)
{
  sVERIFY(view);
  if (needsPrepare_)
    Prepare();
  // Prepare reaches only the parts' own materials, so the replacement is prepared here on each
  // call.
  if (material)
    sMaterial::PrepareShader(material);
  // A copy, because SetObjectMatrix below overwrites view->object; each node matrix must be
  // combined with the original placement, not with the previous part's result.
  const sFMatrix placed = view->object;
  int lastMatrix = -1;
  sFMatrix world = placed;
  for (const sStaticPart* part = list; part; part = part->next) {
    if (part->matrix != lastMatrix) {
      lastMatrix = part->matrix;
      // The node matrix applies first, then the placement: a node shifted by 10 in x under an
      // object shifted by 5 lands at 15 if neither turns.
      world.Mul(matrices_[part->matrix], placed);
      if (cull) {
        view->SetObjectMatrix(world);
        view->UpdateModelView();
      }
    }
    QueuePart(*view, *part, world, lights, material, layer, cull);
  }
  // Gives the caller its placement back, so the next list starts from the same matrix. Without
  // cull the view was never changed.
  if (cull) {
    view->SetObjectMatrix(placed);
    view->UpdateModelView();
  }
}

void sStaticPainter::PaintParts(sTransformSet* view, sStaticPart* list, uint32_t lights)
{
  PaintList(view, list, lights, nullptr, 0, true);
}

void sStaticPainter::DrawParts(sTransformSet* view, sStaticPart* list, uint32_t lights)
{
  PaintParts(view, list, lights);
}

void sStaticPainter::PaintPartsWithMaterial(sTransformSet* view, sStaticPart* list, uint32_t lights,
                                            sMaterial* material, int layer)
{
  PaintList(view, list, lights, material, layer, true);
}

void sStaticPainter::PaintPartsUnculled(sTransformSet* view, sStaticPart* list, uint32_t lights)
{
  PaintList(view, list, lights, nullptr, 0, false);
}

// Everything goes into the copy, which then replaces the array: the first
// uses of a box and the boxes split off alike.
void sStaticPainter::BuildBounds()
{
  // Each part adds at most one box, so this is enough for every split.
  int capacity = boxCount_ + partCount_;
  sStaticBox* boxes = AllocCleared<sStaticBox>(capacity);
  bool* seen = AllocCleared<bool>(capacity);
  sVERIFY(capacity == 0 || (boxes && seen));
  if (boxCount_)
    std::memcpy(static_cast<void*>(boxes), boxes_, sizeof(sStaticBox) * size_t(boxCount_));
  int count = boxCount_;
  for (int i = 0; i < partCount_; i++) {
    sStaticPart& part = parts_[i];
    sFVector min, max;
    if (!part.geometry || !part.geometry->GetBounds(min, max))
      continue;
    // With one box shared by three parts of bounds A, B and B, the first keeps box 0 and the
    // others get boxes 1 and 2; a new box is not searched for reuse.
    if (seen[part.box] && !SameBounds(boxes[part.box], min, max))
      part.box = count++;
    boxes[part.box] = {min, 0.0f, max, 0.0f};
    seen[part.box] = true;
  }
  FreeBlock(seen);
  FreeBlock(boxes_);
  boxes_ = boxes;
  boxCount_ = count;
}

void sStaticPainter::SetKeepGeometry()
{
  for (int i = 0; i < partCount_; i++)
    if (parts_[i].geometry)
      parts_[i].geometry->keepMemory = 1;
}

// The geometry's own flag word holds its vertex format here, so the mark
// goes to the part.
void sStaticPainter::MarkListGeometry(sStaticPart* list)
{
  for (sStaticPart* part = list; part; part = part->next)
    part->flags |= 0x1;
}

void sStaticPainter::ReplacePriority(int from, int to, uint32_t key)
{
  for (int i = 0; i < partCount_; i++) {
    sMaterial* material = parts_[i].material;
    // Taken parts are included. The priority belongs to the material, so every part sharing it
    // changes too; meeting it again is harmless.
    if (material && (key == 0 || parts_[i].key == key) && material->drawPriority == from)
      material->drawPriority = to;
  }
}

void sStaticPainter::SetBlendPriority(int priority)
{
  for (int i = 0; i < partCount_; i++) {
    sMaterial* material = parts_[i].material;
    // Taken parts are passed over, but one that shares a material with an untaken part still gets
    // the new priority.
    if (!parts_[i].taken && material && Blends(*material))
      material->drawPriority = priority;
  }
}
