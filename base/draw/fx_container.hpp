#pragma once
// sFxContainer ('FXCT'): id-tagged lists of points for effects, carried by
// object streams. Each child is a small list object found by its id; a
// flag of the container chooses the class of the children it reads.
//
// Record (32-bit words): version 1, child count, then per child its kind
// (0), its id and its own record: version, item count, the items. The
// children are written from the last to the first and each one read is
// added at the head, so the order survives a write and a read. Item
// counts are bounded by the words left in the stream.

#include "base/core/simple_object.hpp"
#include "base/gfx/draw_list.hpp"

#include <cstdint>

class sList;

// A child: the items of one id, counted each time GetChild hands them out.
class sFxList : public sSimpleObject {
public:
  ~sFxList() override;
  // The child kind; every list of this container is of kind 0.
  virtual int GetKind() const { return 0; }
  // Version, count and items; false when the record is damaged.
  bool Read(sWordReader& in) override;

  const void* Items() const { return items_; }
  int ItemCount() const { return itemCount_; }

  int useCount = 0;
  uint32_t id = 0;

protected:
  // Words of one stored item, and the reading of one into its slot.
  virtual int ItemWords() const = 0;
  virtual size_t ItemBytes() const = 0;
  virtual void ReadItem(sWordReader& in, void* item) = 0;
  // Room for n items, the old ones dropped.
  void Allocate(int n);

  void* items_ = nullptr;
  int itemCount_ = 0;
};

// A point with three words of its own.
struct sFxPoint {
  float x, y, z;
  uint32_t value[3];
};

class sFxPointList : public sFxList {
public:
  static constexpr uint32_t kVersion = 1;
  bool Write(sWordWriter& out) override;
  // Replaces the items (for the writers of content and tests).
  void SetPoints(const sFxPoint* points, int n);
  const sFxPoint* Points() const { return static_cast<const sFxPoint*>(items_); }

protected:
  int ItemWords() const override { return 6; }
  size_t ItemBytes() const override { return sizeof(sFxPoint); }
  void ReadItem(sWordReader& in, void* item) override;
};

// Billboards built from position, size, colour and atlas cell. Only read:
// the cell is not kept, so writing one fails.
class sFxBillboardList : public sFxList {
public:
  bool Write(sWordWriter& out) override;
  const sBillboard* Billboards() const { return static_cast<const sBillboard*>(items_); }

protected:
  int ItemWords() const override { return 6; }
  size_t ItemBytes() const override { return sizeof(sBillboard); }
  void ReadItem(sWordReader& in, void* item) override;
};

// Makes the children that the container reads.
struct sFxChildFactory {
  static sFxList* NewBillboardList();
  static sFxList* NewPointList();
};

class sFxContainer : public sSimpleObject {
public:
  static constexpr uint32_t kVersion = 1;

  ~sFxContainer() override;

  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // A container is never copied: fatal.
  void Copy(const sSimpleObject* other) override;
  // False at the first child that is not of kind 0 or whose record fails;
  // the children read before it stay.
  bool Read(sWordReader& in) override;
  // False at the first child that cannot be written.
  bool Write(sWordWriter& out) override;

  // Set: the children read are point lists; clear: billboard lists.
  void SetPointLists(bool pointLists) { pointLists_ = pointLists; }
  // Adds the child at the head, with a reference; kind 0 only.
  void AddChild(sFxList* child);
  bool WriteChild(sFxList* child, sWordWriter& out);
  // The last child with the id, holding a reference; null when none.
  sFxList* Find(uint32_t id) const;
  // As Find, but the container keeps the only reference: the child's use
  // count goes up and its items and count are given. Not found: null, 0 and
  // false.
  bool GetChild(uint32_t id, const void** items, int* count) const;

  int ChildCount() const;

private:
  sFxList* ChildAt(int index) const;

  // Made by the first child, so that the class prototype holds no list.
  sList* children_ = nullptr;
  bool pointLists_ = false;
};
