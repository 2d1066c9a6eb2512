/*
 * Keeps id-tagged item arrays for effects and moves them to and from word streams. Each list owns
 * one flat heap block, which Allocate replaces as a whole; the shared list reader checks the count
 * and leaves the layout of an item to the subclass. The container reads by making a child, letting
 * it read its own record and then adding it. It hands items out by raw pointer, so those stay good
 * only while the child is held and not refilled.
 */
#include "base/draw/fx_container.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/object_list.hpp"
#include "base/core/types.hpp"
#include "base/core/vector.hpp"

#include <cstring>

sFxList::~sFxList()
{
  // With n of 0 Allocate never asks for ItemBytes, which is pure virtual again by the time this
  // destructor runs.
  Allocate(0);
}

void sFxList::Allocate(int n)
{
  if (items_)
    sFreeMem(items_);
  items_ = nullptr;
  itemCount_ = n;
  if (n > 0) {
    items_ = sALLOC(ItemBytes() * size_t(n));
    sVERIFY(items_);
  }
}

// The version word is not looked at; the count must fit in the words left.
bool sFxList::Read(sWordReader& in)
{
  in.Word();
  int n = in.Int();
  // Checked before the allocation, so a damaged count cannot ask for a huge block: with 100 bytes
  // left and 6-word items, 4 items (96 bytes) pass and 5 (120 bytes) fail.
  if (in.Failed() || n < 0 || size_t(n) * size_t(ItemWords()) * 4 > in.Remaining())
    return false;
  Allocate(n);
  for (int i = 0; i < n; i++)
    ReadItem(in, static_cast<uint8_t*>(items_) + ItemBytes() * size_t(i));
  return in.Ok();
}

void sFxPointList::ReadItem(sWordReader& in, void* item)
{
  sFxPoint& point = *static_cast<sFxPoint*>(item);
  point.x = in.Float();
  point.y = in.Float();
  point.z = in.Float();
  for (uint32_t& value : point.value)
    value = in.Word();
}

bool sFxPointList::Write(sWordWriter& out)
{
  out.Word(kVersion);
  out.Int(itemCount_);
  for (int i = 0; i < itemCount_; i++) {
    const sFxPoint& point = Points()[i];
    out.Float(point.x);
    out.Float(point.y);
    out.Float(point.z);
    for (uint32_t value : point.value)
      out.Word(value);
  }
  return out.Ok();
}

void sFxPointList::SetPoints(const sFxPoint* points, int n)
{
  // The old block is freed first, so points must not lie in this list's own items.
  Allocate(n);
  if (n > 0)
    std::memcpy(items_, points, sizeof(sFxPoint) * size_t(n));
}

void sFxBillboardList::ReadItem(sWordReader& in, void* item)
{
  // Six words are read, but the slot holds a whole sBillboard, hence the separate ItemWords and
  // ItemBytes.
  sFVector position;
  position.x = in.Float();
  position.y = in.Float();
  position.z = in.Float();
  float size = in.Float();
  uint32_t colour = in.Word();
  int cell = in.Int();
  static_cast<sBillboard*>(item)->InitCell(position, size, colour, cell);
}

bool sFxBillboardList::Write(sWordWriter&)
{
  sDPrintF("sFxBillboardList: billboard lists are not written\n");
  return false;
}

sFxList* sFxChildFactory::NewBillboardList()
{
  return sNEW(sFxBillboardList);
}

sFxList* sFxChildFactory::NewPointList()
{
  return sNEW(sFxPointList);
}

sFxContainer::~sFxContainer()
{
  sRelease(children_);
}

uint32_t sFxContainer::GetClass() const
{
  return sClassCode::FxContainer;
}

sSimpleObject* sFxContainer::New() const
{
  return sNEW(sFxContainer);
}

void sFxContainer::Copy(const sSimpleObject*)
{
  sFatal("sFxContainer: Copy is not supported");
}

int sFxContainer::ChildCount() const
{
  return children_ ? children_->GetCount() : 0;
}

sFxList* sFxContainer::ChildAt(int index) const
{
  sSimpleObject* child = children_->Get(index);
  // Get hands out a reference; it is dropped here, and the pointer lives on the list's own.
  child->Release();
  return static_cast<sFxList*>(child);
}

bool sFxContainer::Read(sWordReader& in)
{
  if (children_)
    children_->Clear();
  in.Word();
  int count = in.Int();
  if (in.Failed() || count < 0 || count > sList::kMaxSlots)
    return false;
  for (int i = 0; i < count; i++) {
    if (in.Int() != 0 || in.Failed())
      return false;
    sFxList* child = pointLists_ ? sFxChildFactory::NewPointList() : sFxChildFactory::NewBillboardList();
    child->id = in.Word();
    bool read = child->Read(in);
    if (read)
      AddChild(child);
    // AddChild took its own reference, so this drops the maker's; a child that failed to read is
    // destroyed here.
    child->Release();
    if (!read)
      return false;
  }
  return true;
}

bool sFxContainer::Write(sWordWriter& out)
{
  out.Word(kVersion);
  out.Int(ChildCount());
  for (int i = ChildCount() - 1; i >= 0; i--)
    if (!WriteChild(ChildAt(i), out))
      return false;
  return out.Ok();
}

void sFxContainer::AddChild(sFxList* child)
{
  sVERIFY(child->GetKind() == 0);
  if (!children_)
    children_ = sNEW(sList);
  children_->AddHead(child);
}

bool sFxContainer::WriteChild(sFxList* child, sWordWriter& out)
{
  sVERIFY(child->GetKind() == 0);
  out.Int(child->GetKind());
  out.Word(child->id);
  return child->Write(out) && out.Ok();
}

sFxList* sFxContainer::Find(uint32_t id) const
{
  // Children enter at the head, so the highest index is the oldest: of two with the same id, the
  // first added wins.
  for (int i = ChildCount() - 1; i >= 0; i--) {
    sFxList* child = ChildAt(i);
    if (child->id == id) {
      child->AddRef();
      return child;
    }
  }
  return nullptr;
}

bool sFxContainer::GetChild(uint32_t id, const void** items, int* count) const
{
  sFxList* child = Find(id);
  *items = child ? child->Items() : nullptr;
  *count = child ? child->ItemCount() : 0;
  if (!child)
    return false;
  child->useCount++;
  child->Release();
  return true;
}
