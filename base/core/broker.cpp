#include "base/core/broker.hpp"

#include "base/core/debug.hpp"
#include "base/core/files.hpp"
#include "base/core/memory.hpp"
#include "base/core/object_list.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/types.hpp"

sBroker* sBrokerInstance = nullptr;

namespace {

constexpr uint32_t kStreamMagic = 0xDEADBEEF;
constexpr uint32_t kStreamEnd = 0xBADC0DED;

// Byte n (0 = lowest) of a class code, for "%c%c%c%c".
char CodeChar(uint32_t code, int n)
{
  return char(code >> (8 * n));
}

sSimpleObject** NewTable(int entries)
{
  auto** table = static_cast<sSimpleObject**>(sALLOC(sizeof(sSimpleObject*) * size_t(entries)));
  sVERIFY(table);
  return table;
}

}  // namespace

sBroker::sBroker()
    : classes_(NewTable(kMaxClasses)), objects_(NewTable(kMaxObjects)), marked_(NewTable(kMaxMarked))
{
}

sBroker::~sBroker()
{
  // The objects destroyed here leave this broker's live table.
  sBroker* previous = sBrokerInstance;
  sBrokerInstance = this;
  for (int i = 0; i < classCount_; i++)
    classes_[i]->Release();
  classCount_ = 0;
  ClearMarked();
  if (objectCount_ > 0) {
    sDPrintF("sBroker: unreleased objects:\n");
    for (int i = 0; i < objectCount_; i++) {
      sSimpleObject* object = objects_[i];
      uint32_t code = object->GetClass();
      const char text[5] = {CodeChar(code, 0), CodeChar(code, 1), CodeChar(code, 2), CodeChar(code, 3), 0};
      const char* name = object->GetName();
      sDPrintF("sBroker: %08x %s (%d)(%s)\n", uintptr_t(object), text, object->GetRefCount(), name ? name : "");
    }
  }
  sFreeMem(classes_);
  sFreeMem(objects_);
  sFreeMem(marked_);
  sBrokerInstance = previous == this ? nullptr : previous;
}

void sBroker::AddClass(sSimpleObject* prototype)
{
  if (classCount_ == kMaxClasses)
    sFatal("sBroker: too many Classes");
  classes_[classCount_++] = prototype;
}

sSimpleObject* sBroker::FindClass(uint32_t code) const
{
  for (int i = 0; i < classCount_; i++)
    if (classes_[i]->GetClass() == code)
      return classes_[i];
  sFatal("sBroker: Class %c%c%c%c not found", CodeChar(code, 0), CodeChar(code, 1), CodeChar(code, 2),
         CodeChar(code, 3));
}

sSimpleObject* sBroker::NewObject(uint32_t code) const
{
  return FindClass(code)->New();
}

void sBroker::AddObject(sSimpleObject* object)
{
  if (objectCount_ == kMaxObjects)
    sFatal("sBroker: too many Objects");
  objects_[objectCount_++] = object;
}

// From the newest end: short-lived objects are found at once.
void sBroker::RemObject(sSimpleObject* object)
{
  for (int i = objectCount_ - 1; i >= 0; i--) {
    if (objects_[i] == object) {
      objects_[i] = objects_[--objectCount_];
      return;
    }
  }
  sFatal("sBroker: Object %08x already freed", object->GetClass());
}

int sBroker::AddMarked(sSimpleObject* object)
{
  sVERIFY(markedCount_ < kMaxMarked);
  object->AddRef();
  marked_[markedCount_] = object;
  return markedCount_++;
}

// An index from a stream is checked: out of range fails the read instead of
// ending the program.
sSimpleObject* sBroker::GetMarked(int index, sWordReader& in)
{
  if (index == -1)
    return nullptr;
  if (index < 0 || index >= markedCount_) {
    in.Fail();
    return nullptr;
  }
  marked_[index]->AddRef();
  return marked_[index];
}

void sBroker::ClearMarked()
{
  for (int i = 0; i < markedCount_; i++)
    marked_[i]->Release();
  markedCount_ = 0;
}

// Lists are the only objects that may reference any class, so every cycle
// of references passes through one; emptying the lists among the marked
// objects breaks them. The mark list still holds each object, so none dies
// before its own entry is released.
void sBroker::EmptyMarkedLists(int first)
{
  for (int i = first; i < markedCount_; i++)
    if (auto* list = dynamic_cast<sList*>(marked_[i]))
      list->Clear();
}

sSimpleObject* sBroker::ReadStream(sWordReader& in, sSimpleObject* root)
{
  ClearMarked();
  sWordReader probe = in;
  if (probe.Word() == sClassCode::Bitmap && probe.Ok()) {
    in.Word();
    return ReadBitmap(in, root);
  }
  return ReadObjects(in, root);
}

// The bare bitmap record: read into a given bitmap root or into a new
// bitmap of the registered bitmap class.
sSimpleObject* sBroker::ReadBitmap(sWordReader& in, sSimpleObject* root)
{
  if (root && root->GetClass() != sClassCode::Bitmap)
    return nullptr;
  sSimpleObject* bitmap = root ? root : NewObject(sClassCode::Bitmap);
  if (!bitmap)
    return nullptr;
  if (bitmap->Read(in) && in.Ok())
    return bitmap;
  if (!root)
    bitmap->Release();
  return nullptr;
}

sSimpleObject* sBroker::ReadObjects(sWordReader& in, sSimpleObject* root)
{
  uint32_t magic = in.Word();
  uint32_t version = in.Word();
  uint32_t count = in.Word();
  in.Word();
  if (in.Failed() || magic != kStreamMagic || version != 1)
    return nullptr;
  // The count is checked before anything is made: every object takes at
  // least its two class-code words, and the end marker follows.
  if (count == 0 || count > uint32_t(kMaxMarked) || in.Remaining() / 4 < 2 * size_t(count) + 1)
    return nullptr;

  bool ok = true;
  for (uint32_t i = 0; ok && i < count; i++) {
    uint32_t code = in.Word();
    sSimpleObject* object;
    if (i == 0 && root) {
      ok = code == root->GetClass();
      object = root;
      root->AddRef();
    } else {
      object = NewObject(code);
      ok = object != nullptr;
    }
    if (object)
      marked_[markedCount_++] = object;
  }

  for (int i = 0; ok && i < markedCount_; i++) {
    sSimpleObject* object = marked_[i];
    uint32_t code = in.Word();
    if (in.Failed()) {
      ok = false;
    } else if (code != object->GetClass()) {
      sDPrintF("<%c%c%c%c>broker type error \n", CodeChar(code, 0), CodeChar(code, 1), CodeChar(code, 2),
               CodeChar(code, 3));
      ok = false;
    } else if (!object->Read(in) || in.Failed()) {
      sDPrintF("broker read error <%c%c%c%c>\n", CodeChar(code, 0), CodeChar(code, 1), CodeChar(code, 2),
               CodeChar(code, 3));
      ok = false;
    }
  }
  if (ok)
    ok = in.Word() == kStreamEnd && in.Ok();

  sSimpleObject* result = nullptr;
  if (ok) {
    result = marked_[0];
    if (!root)
      result->AddRef();
  } else {
    // What this read made must not outlive it, cycles included.
    EmptyMarkedLists(root ? 1 : 0);
  }
  ClearMarked();
  return result;
}

bool sBroker::WriteStream(sWordWriter& out, sSimpleObject* root)
{
  sVERIFY(root);
  ClearMarked();
  for (int i = 0; i < objectCount_; i++)
    objects_[i]->markIndex_ = -1;
  root->Mark();

  out.Word(kStreamMagic);
  out.Word(1);
  out.Word(uint32_t(markedCount_));
  out.Word(0);
  for (int i = 0; i < markedCount_; i++)
    out.Word(marked_[i]->GetClass());
  bool ok = out.Ok();
  for (int i = 0; ok && i < markedCount_; i++) {
    out.Word(marked_[i]->GetClass());
    ok = marked_[i]->Write(out) && out.Ok();
  }
  out.Word(kStreamEnd);
  ok = ok && out.Ok();
  ClearMarked();
  return ok;
}

sSimpleObject* sBroker::LoadFile(const char* name, sSimpleObject* root)
{
  int size = 0;
  void* data = LoadPackFile(name, &size);
  if (!data)
    return nullptr;
  sWordReader in(data, size > 0 ? size_t(size) : 0);
  sSimpleObject* result = ReadStream(in, root);
  sFreeMem(data);
  return result;
}

// The bounded writer fails when the buffer is full, so an oversized stream
// is a failed save, never a write past the buffer.
bool sBroker::SaveFile(const char* name, sSimpleObject* root, int bufferBytes)
{
  size_t bytes = bufferBytes > 0 ? size_t(bufferBytes) : 0;
  void* buffer = sALLOC(bytes);
  if (!buffer)
    return false;
  sWordWriter out(buffer, bytes);
  bool ok = WriteStream(out, root) && ::SaveFile(name, buffer, int(out.Written()));
  sFreeMem(buffer);
  return ok;
}

void sBroker::Dump(bool codes) const
{
  sDPrintF("broker %d objects", objectCount_);
  if (codes) {
    for (int i = 0; i < objectCount_; i++) {
      if (i % 16 == 0)
        sDPrintF("\n%04d:", i);
      uint32_t code = objects_[i]->GetClass();
      sDPrintF("%c%c%c%c", CodeChar(code, 0), CodeChar(code, 1), CodeChar(code, 2), CodeChar(code, 3));
    }
  }
  sDPrintF("\n");
}

void sBroker::FreeObjects()
{
  ClearMarked();
  for (int i = 0; i < objectCount_; i++) {
    bool prototype = false;
    for (int c = 0; c < classCount_; c++)
      prototype = prototype || classes_[c] == objects_[i];
    if (!prototype)
      AddMarked(objects_[i]);
  }
  EmptyMarkedLists(0);
  ClearMarked();
}

void sWriteReference(sWordWriter& out, const sSimpleObject* object)
{
  if (!object) {
    out.Int(-1);
    return;
  }
  sVERIFY(object->GetMarkIndex() >= 0);
  out.Int(object->GetMarkIndex());
}
