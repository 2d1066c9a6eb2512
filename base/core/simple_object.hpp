#pragma once
// The base of every broker object: reference counted, entered in the
// broker's live table from construction to destruction, identified by a
// four-character class code, and able to write itself into and read itself
// from a stream of 32-bit words.

#include "base/core/word_cursor.hpp"

#include <cstdint>

struct sPropertyDesc;

class sSimpleObject {
public:
  // Reference count 1, not marked, entered in the broker's live table.
  sSimpleObject();
  sSimpleObject(const sSimpleObject&) = delete;
  sSimpleObject& operator=(const sSimpleObject&) = delete;

  // The twelve operations, in this order; derived classes add theirs after.
  // Removes the object from the broker's live table.
  virtual ~sSimpleObject();
  // The four-character class code; 'NULL' for the base.
  virtual uint32_t GetClass() const;
  // A new object of the same class with reference count 1.
  virtual sSimpleObject* New() const;
  // Copies another object of the same class into this one; the base does
  // nothing.
  virtual void Copy(const sSimpleObject* other);
  // Enters the object in the broker's mark list unless it is marked already;
  // derived classes call this, then mark the objects they reference.
  virtual void Mark();
  // Reads the object's record; the base reads its version word, only 1 is
  // accepted.
  virtual bool Read(sWordReader& in);
  // Writes the object's record; the base writes the version word 1.
  virtual bool Write(sWordWriter& out);
  // The object's name or null.
  virtual const char* GetName() const;
  // Order against another object: negative, 0 or positive.
  virtual int Compare(const sSimpleObject* other) const;
  // The property descriptors: how many, the one of an index (null when
  // none), and setting a property from text.
  virtual int GetPropertyCount() const;
  virtual const sPropertyDesc* GetProperty(int index) const;
  virtual bool SetProperty(int index, const char* text);

  // Takes a reference.
  void AddRef() { refCount_++; }
  // Drops a reference; the last one destroys and frees the object. Releasing
  // an object that holds no reference is an assertion.
  void Release();
  int GetRefCount() const { return refCount_; }
  // Place in the mark list of the stream being written; -1 when not marked.
  int GetMarkIndex() const { return markIndex_; }

private:
  friend class sBroker;
  int refCount_ = 1;
  int markIndex_ = -1;
};

// Drops the reference of a std::unique_ptr that holds an object.
struct sReleaseObject {
  void operator()(sSimpleObject* object) const { object->Release(); }
};

// Release and null: nothing for null; else releases the object and nulls the
// variable.
template <class T>
void sRelease(T*& object)
{
  if (object) {
    object->Release();
    object = nullptr;
  }
}
