#pragma once
// sList ('LIST'): a growable array of counted references to broker objects;
// each non-null slot holds one reference.
//
// Record: version 1, the count n, then the mark index of each item in order,
// -1 for a null slot.

#include "base/core/simple_object.hpp"

class sList : public sSimpleObject {
public:
  // Indices from 0 up to this bound (exclusive) can be set.
  static constexpr int kMaxSlots = 0x10000;

  // Empty, 16 slots.
  sList();
  // Releases every item.
  ~sList() override;

  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // Appends every item of another list in order, each with one more
  // reference; this list is not cleared first.
  void Copy(const sSimpleObject* other) override;
  // Marks the list, then every item.
  void Mark() override;
  bool Read(sWordReader& in) override;
  bool Write(sWordWriter& out) override;

  // The item at 0 <= index < count with one more reference (null for a null
  // slot); the caller releases it.
  sSimpleObject* Get(int index) const;
  // Stores the object at an index (0 to kMaxSlots - 1), growing the list with
  // null slots up to it; the object gains a reference and the old item loses
  // one. Returns the object.
  sSimpleObject* Set(sSimpleObject* object, int index);
  // Releases every item; count 0, the slots stay.
  void Clear();
  // Moves the items from 0 <= index <= count up by one and stores the object
  // there with one more reference.
  void Insert(sSimpleObject* object, int index);
  void AddHead(sSimpleObject* object) { Insert(object, 0); }
  void Add(sSimpleObject* object) { Insert(object, count_); }
  // Index of the first slot holding the object, -1 when none; null slots
  // never match.
  int Find(const sSimpleObject* object) const;
  // Removes every occurrence, releasing the object once for each.
  void Remove(sSimpleObject* object);

  int GetCount() const { return count_; }
  int GetCapacity() const { return capacity_; }

private:
  int count_ = 0;
  int capacity_;
  sSimpleObject** items_;
};
