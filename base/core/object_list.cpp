#include "base/core/object_list.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"

#include <cstring>

namespace {

constexpr int kFirstCapacity = 16;

sSimpleObject** NewSlots(int slots)
{
  auto** items = static_cast<sSimpleObject**>(sALLOC(sizeof(sSimpleObject*) * size_t(slots)));
  sVERIFY(items);
  return items;
}

}  // namespace

sList::sList() : capacity_(kFirstCapacity), items_(NewSlots(kFirstCapacity)) {}

sList::~sList()
{
  Clear();
  sFreeMem(items_);
}

uint32_t sList::GetClass() const
{
  return sClassCode::List;
}

sSimpleObject* sList::New() const
{
  return sNEW(sList);
}

// The count is taken first, so a list copied into itself doubles once.
void sList::Copy(const sSimpleObject* other)
{
  auto* list = dynamic_cast<const sList*>(other);
  if (!list)
    return;
  int count = list->count_;
  for (int i = 0; i < count; i++)
    Add(list->items_[i]);
}

void sList::Mark()
{
  if (GetMarkIndex() != -1)
    return;
  sSimpleObject::Mark();
  for (int i = 0; i < count_; i++)
    if (items_[i])
      items_[i]->Mark();
}

// The count is checked against the words left before any item is read; -1
// gives a null slot, as the writer stores one.
bool sList::Read(sWordReader& in)
{
  Clear();
  uint32_t version = in.Word();
  uint32_t count = in.Word();
  if (in.Failed() || version != 1)
    return false;
  if (count > uint32_t(kMaxSlots) || count > in.Remaining() / 4) {
    in.Fail();
    return false;
  }
  for (uint32_t i = 0; i < count; i++) {
    sSimpleObject* item = sReadReference<sSimpleObject>(in);
    if (in.Failed())
      return false;
    Add(item);
    sRelease(item);
  }
  return true;
}

bool sList::Write(sWordWriter& out)
{
  out.Word(1);
  out.Int(count_);
  for (int i = 0; i < count_; i++)
    sWriteReference(out, items_[i]);
  return true;
}

sSimpleObject* sList::Get(int index) const
{
  sVERIFY(index >= 0 && index < count_);
  sSimpleObject* item = items_[index];
  if (item)
    item->AddRef();
  return item;
}

// The new reference is taken before the old one is released: storing the
// object a slot already holds must not destroy it.
sSimpleObject* sList::Set(sSimpleObject* object, int index)
{
  sVERIFY(index >= 0);
  sVERIFY(index < kMaxSlots);
  if (index >= count_) {
    if (index >= capacity_) {
      int capacity = index + 16 >= 2 * capacity_ ? index + 16 : 2 * capacity_;
      sSimpleObject** items = NewSlots(capacity);
      std::memcpy(items, items_, sizeof(sSimpleObject*) * size_t(count_));
      sFreeMem(items_);
      items_ = items;
      capacity_ = capacity;
    }
    for (int i = count_; i <= index; i++)
      items_[i] = nullptr;
    count_ = index + 1;
  }
  sSimpleObject* old = items_[index];
  if (object)
    object->AddRef();
  items_[index] = object;
  if (old)
    old->Release();
  return object;
}

void sList::Clear()
{
  for (int i = 0; i < count_; i++) {
    sSimpleObject* item = items_[i];
    items_[i] = nullptr;
    if (item)
      item->Release();
  }
  count_ = 0;
}

void sList::Insert(sSimpleObject* object, int index)
{
  sVERIFY(index <= count_);
  sVERIFY(index >= 0);
  int end = count_;
  Set(nullptr, end);
  std::memmove(items_ + index + 1, items_ + index, sizeof(sSimpleObject*) * size_t(end - index));
  if (object)
    object->AddRef();
  items_[index] = object;
}

int sList::Find(const sSimpleObject* object) const
{
  if (!object)
    return -1;
  for (int i = 0; i < count_; i++)
    if (items_[i] == object)
      return i;
  return -1;
}

// The slots are closed up first and the releases come last, so the list is
// whole when the last release destroys the object.
void sList::Remove(sSimpleObject* object)
{
  if (!object)
    return;
  int kept = 0;
  for (int i = 0; i < count_; i++)
    if (items_[i] != object)
      items_[kept++] = items_[i];
  int removed = count_ - kept;
  count_ = kept;
  while (removed-- > 0)
    object->Release();
}
