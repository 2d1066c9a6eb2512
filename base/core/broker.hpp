#pragma once
// The one object broker: the class prototypes, the table of every live
// object, and the mark list that turns references between objects into
// indices while an object stream is read or written.
//
// Object stream (32-bit little-endian words): 0xDEADBEEF, version 1, object
// count n, 0, the n class codes in mark order (object 0 is the root), then n
// times the class code again and the object's own record, then 0xBADC0DED.
// A stream whose first word is 'BMAP' is a bare bitmap record instead.

#include "base/core/simple_object.hpp"
#include "base/core/word_cursor.hpp"

#include <cstdint>

class sBroker {
public:
  static constexpr int kMaxClasses = 64;
  static constexpr int kMaxObjects = 0x8000;
  static constexpr int kMaxMarked = 0x8000;

  sBroker();
  // Releases the prototypes and any mark-list entry, then lists every object
  // still alive ("sBroker: unreleased objects:").
  ~sBroker();
  sBroker(const sBroker&) = delete;
  sBroker& operator=(const sBroker&) = delete;

  // Class table: appends a prototype, which the broker then owns; lookup by
  // class code walks registration order. An unknown code is fatal.
  void AddClass(sSimpleObject* prototype);
  sSimpleObject* FindClass(uint32_t code) const;
  // A new object of the class (the prototype's New); null when that failed.
  sSimpleObject* NewObject(uint32_t code) const;
  int ClassCount() const { return classCount_; }
  sSimpleObject* ClassAt(int index) const { return classes_[index]; }

  // Live table, kept by every object's constructor and destructor. Removal
  // moves the last entry into the hole.
  void AddObject(sSimpleObject* object);
  void RemObject(sSimpleObject* object);
  int ObjectCount() const { return objectCount_; }
  sSimpleObject* ObjectAt(int index) const { return objects_[index]; }

  // Mark list: AddMarked takes a reference and returns the new entry's
  // index. GetMarked, while a stream is read, gives the object of a mark
  // index with one more reference, null for -1; any other index outside the
  // list fails the read (the cursor latches the failure) and gives null.
  int AddMarked(sSimpleObject* object);
  sSimpleObject* GetMarked(int index, sWordReader& in);
  int MarkedCount() const { return markedCount_; }

  // Reads a stream; the result is the root. With a given root the stream's
  // root must be of its class and is read into it (its reference count is
  // kept); without one the root is new and belongs to the caller. Any fault
  // gives null and releases what the read created.
  sSimpleObject* ReadStream(sWordReader& in, sSimpleObject* root = nullptr);
  // Writes the root and every object it references, each once; false when a
  // record could not be written or the cursor ran out of room.
  bool WriteStream(sWordWriter& out, sSimpleObject* root);
  // ReadStream over a file of the archives; null when it is missing.
  sSimpleObject* LoadFile(const char* name, sSimpleObject* root = nullptr);
  // Writes the stream into a buffer of that many bytes and saves it as the
  // whole file; false when it did not fit, a record failed or the file
  // could not be written (then no file is written).
  bool SaveFile(const char* name, sSimpleObject* root, int bufferBytes);

  // Prints the number of live objects and, with codes, their class codes,
  // sixteen to a line.
  void Dump(bool codes) const;

  // For test and fuzz harnesses, after an unwound read: releases the mark
  // list and empties every list, so that every object but the prototypes
  // dies unless something outside the broker still holds it (reference
  // cycles through lists included).
  void FreeObjects();

private:
  void ClearMarked();
  void EmptyMarkedLists(int first);
  sSimpleObject* ReadObjects(sWordReader& in, sSimpleObject* root);
  sSimpleObject* ReadBitmap(sWordReader& in, sSimpleObject* root);

  sSimpleObject** classes_;
  sSimpleObject** objects_;
  sSimpleObject** marked_;
  int classCount_ = 0;
  int objectCount_ = 0;
  int markedCount_ = 0;
};

// The broker of the run, made by StartEngine.
extern sBroker* sBrokerInstance;

// Reads a reference (a mark index) while a stream is read and gives the
// object with one more reference, null for -1. An index outside the stream
// or an object that is not a T fails the read and gives null.
template <class T>
T* sReadReference(sWordReader& in)
{
  int index = in.Int();
  if (in.Failed())
    return nullptr;
  sSimpleObject* object = sBrokerInstance->GetMarked(index, in);
  T* typed = dynamic_cast<T*>(object);
  if (object && !typed) {
    in.Fail();
    object->Release();
  }
  return typed;
}

// Writes a reference as the object's mark index, -1 for none. The object
// must have been marked by the Mark of the object that writes it.
void sWriteReference(sWordWriter& out, const sSimpleObject* object);
