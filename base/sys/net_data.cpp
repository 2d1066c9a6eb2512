/*
 * Stores replicated state as blobs and converts it to and from the wire form of id, length and
 * data. NetRead has two modes: without equal it stores what it reads, with equal it only compares,
 * which lets a caller find out whether a copy is out of date without touching it. The list passes
 * each call on to its blobs in index order, so writer and reader must hold matching blobs in the
 * same order.
 */
#include "base/sys/net_data.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"

#include <cstring>

namespace {

constexpr uint32_t kBlobClass = sMakeCode("NBLB");
constexpr uint32_t kDataListClass = sMakeCode("NDLS");

}  // namespace

sNetBlob::sNetBlob(int32_t id, int length, bool fixed) : id_(id), fixed_(fixed)
{
  SetLength(length);
}

sNetBlob::~sNetBlob()
{
  if (data_)
    sFreeMem(data_);
}

uint32_t sNetBlob::GetClass() const
{
  return kBlobClass;
}

sSimpleObject* sNetBlob::New() const
{
  return sNEW(sNetBlob);
}

void sNetBlob::Copy(const sSimpleObject* other)
{
  auto* blob = dynamic_cast<const sNetBlob*>(other);
  // Copying a blob onto itself must stop here, because SetLength would free and zero the data
  // before it was copied.
  if (!blob || blob == this)
    return;
  SetLength(blob->length_);
  id_ = blob->id_;
  fixed_ = blob->fixed_;
  if (length_ > 0)
    std::memcpy(data_, blob->data_, size_t(length_));
}

void sNetBlob::SetLength(int length)
{
  // A length of 5 becomes 8, 8 stays 8 and -1 becomes 0.
  int rounded = length <= 0 ? 0 : (length + 3) & ~3;
  sVERIFY(rounded >= length);
  if (data_)
    sFreeMem(data_);
  data_ = nullptr;
  length_ = rounded;
  if (rounded > 0) {
    data_ = static_cast<uint8_t*>(sALLOC(size_t(rounded)));
    sVERIFY(data_);
    std::memset(data_, 0, size_t(rounded));
  }
}

void sNetBlob::NetWrite(sWordWriter& out) const
{
  out.Int(id_);
  out.Int(length_);
  out.Bytes(data_, size_t(length_));
}

// The whole wire form is checked before anything is stored: a length from
// the wire must be a multiple of 4, lie within the words that are there and
// match a fixed blob's own.
bool sNetBlob::NetRead(sWordReader& in, bool* equal)
{
  int32_t id = in.Int();
  int32_t length = in.Int();
  if (in.Failed() || length < 0 || (length & 3) != 0 || size_t(length) > in.Remaining()) {
    in.Fail();
    return false;
  }
  const uint8_t* data = in.Position();
  // A different length is a mismatch here, not an error, and it ends the test before memcmp could
  // run past data_. The reader skips the data either way, so the next blob in a list starts at the
  // right word.
  if (equal) {
    *equal = *equal && id == id_ && length == length_ && std::memcmp(data, data_, size_t(length)) == 0;
    return in.Skip(size_t(length));
  }
  if (fixed_ && length != length_) {
    in.Fail();
    return false;
  }
  // An update of the same length keeps the buffer, so pointers from Data() stay valid.
  if (length != length_)
    SetLength(length);
  id_ = id;
  return in.Bytes(data_, size_t(length));
}

int32_t sNetBlob::Word(int index) const
{
  if (index < 0 || index >= length_ / 4)
    return 0;
  int32_t value;
  std::memcpy(&value, data_ + 4 * index, 4);
  return value;
}

void sNetBlob::SetWord(int index, int32_t value)
{
  if (index >= 0 && index < length_ / 4)
    std::memcpy(data_ + 4 * index, &value, 4);
}

char16_t sNetBlob::Unit(int index) const
{
  if (index < 0 || index >= length_ / 2)
    return 0;
  char16_t value;
  std::memcpy(&value, data_ + 2 * index, 2);
  return value;
}

void sNetBlob::SetUnit(int index, char16_t value)
{
  if (index >= 0 && index < length_ / 2)
    std::memcpy(data_ + 2 * index, &value, 2);
}

void sNetBlob::Blank()
{
  // The length stays, so a blanked fixed blob still accepts the same wire form.
  id_ = 0;
  if (length_ > 0)
    std::memset(data_, 0, size_t(length_));
}

sNetDataList::sNetDataList() : items_(sNEW(sList))
{
  sVERIFY(items_);
}

sNetDataList::~sNetDataList()
{
  sRelease(items_);
}

uint32_t sNetDataList::GetClass() const
{
  return kDataListClass;
}

sSimpleObject* sNetDataList::New() const
{
  return sNEW(sNetDataList);
}

void sNetDataList::Copy(const sSimpleObject* other)
{
  auto* list = dynamic_cast<const sNetDataList*>(other);
  if (!list || list == this)
    return;
  items_->Clear();
  for (int i = 0; i < list->GetCount(); i++) {
    sNetBlob* source = list->At(i);
    auto* copy = static_cast<sNetBlob*>(source->New());
    sVERIFY(copy);
    copy->Copy(source);
    Add(copy);
    // Add took its own reference; this gives up the one from New.
    copy->Release();
  }
}

int sNetDataList::NetSize() const
{
  int size = 0;
  for (int i = 0; i < GetCount(); i++)
    size += At(i)->NetSize();
  return size;
}

void sNetDataList::NetWrite(sWordWriter& out) const
{
  for (int i = 0; i < GetCount(); i++)
    At(i)->NetWrite(out);
}

bool sNetDataList::NetRead(sWordReader& in, bool* equal)
{
  for (int i = 0; i < GetCount(); i++)
    if (!At(i)->NetRead(in, equal))
      return false;
  return true;
}

void sNetDataList::Add(sNetBlob* blob)
{
  sVERIFY(blob);
  items_->Add(blob);
}

sNetBlob* sNetDataList::At(int index) const
{
  if (index < 0 || index >= items_->GetCount())
    return nullptr;
  sSimpleObject* item = items_->Get(index);
  // Get added a reference. Dropping it here means the pointer lasts only while something else,
  // normally the list, holds the blob.
  item->Release();
  return static_cast<sNetBlob*>(item);
}

void sNetDataList::Blank()
{
  for (int i = 0; i < GetCount(); i++)
    At(i)->Blank();
}
