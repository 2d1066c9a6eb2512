#pragma once
// FxPlacements ('FXST'): where the effects of a race level find their
// things, by id. For now it holds the group of single points (16 bytes
// each) that the race reads.
//
// Record (32-bit words): version 1, point count p, index count e, the p
// points (four words each), then the e index entries (id, first, count).
// Every entry must lie inside the points.

#include "base/core/simple_object.hpp"

#include <cstdint>

struct FxPoint {
  uint32_t value[4];
};

struct FxIdEntry {
  int32_t first;
  int32_t count;
  uint32_t id;
};

class FxPlacements : public sSimpleObject {
public:
  static constexpr uint32_t kVersion = 1;
  // More points or entries than this in a record is a damaged record.
  static constexpr int kMaxItems = 0x10000;

  FxPlacements() = default;
  ~FxPlacements() override;

  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  bool Read(sWordReader& in) override;
  bool Write(sWordWriter& out) override;

  // Appends a group of points under an id (used by the content writers).
  void AddPoints(uint32_t id, const FxPoint* points, int count);
  // The points of the first entry with that id: their count and the first
  // of them; 0 and null when none.
  int FindPoints(uint32_t id, const FxPoint** out) const;

  int PointCount() const { return pointCount_; }
  int EntryCount() const { return entryCount_; }

private:
  void Free();

  FxPoint* points_ = nullptr;
  FxIdEntry* entries_ = nullptr;
  int pointCount_ = 0;
  int entryCount_ = 0;
};
