#include "base/fx/fx_placements.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"

#include <cstring>
#include <span>

namespace {

// A block of n items, null for none; a failed allocation is fatal.
template <class T>
T* AllocItems(int n)
{
  if (n == 0)
    return nullptr;
  T* items = static_cast<T*>(sALLOC(sizeof(T) * size_t(n)));
  sVERIFY(items);
  return items;
}

}  // namespace

FxPlacements::~FxPlacements()
{
  Free();
}

uint32_t FxPlacements::GetClass() const
{
  return sClassCode::FxPlacements;
}

sSimpleObject* FxPlacements::New() const
{
  return sNEW(FxPlacements);
}

void FxPlacements::Free()
{
  if (points_)
    sFreeMem(points_);
  if (entries_)
    sFreeMem(entries_);
  points_ = nullptr;
  entries_ = nullptr;
  pointCount_ = 0;
  entryCount_ = 0;
}

// Counts are checked against the words left before anything is allocated,
// and every entry must lie inside the points, so a lookup never leaves
// them.
bool FxPlacements::Read(sWordReader& in)
{
  Free();
  uint32_t version = in.Word();
  int points = in.Int();
  int entries = in.Int();
  if (in.Failed() || version != kVersion || points < 0 || points > kMaxItems || entries < 0 ||
      entries > kMaxItems || (size_t(points) * 4 + size_t(entries) * 3) * 4 > in.Remaining())
    return false;
  points_ = AllocItems<FxPoint>(points);
  entries_ = AllocItems<FxIdEntry>(entries);
  pointCount_ = points;
  entryCount_ = entries;
  for (FxPoint& point : std::span(points_, size_t(points)))
    for (uint32_t& value : point.value)
      value = in.Word();
  for (FxIdEntry& entry : std::span(entries_, size_t(entries))) {
    entry.id = in.Word();
    entry.first = in.Int();
    entry.count = in.Int();
    if (entry.first < 0 || entry.count < 0 || entry.first > points || entry.count > points - entry.first)
      return false;
  }
  return in.Ok();
}

bool FxPlacements::Write(sWordWriter& out)
{
  out.Word(kVersion);
  out.Int(pointCount_);
  out.Int(entryCount_);
  for (int i = 0; i < pointCount_; i++)
    for (uint32_t value : points_[i].value)
      out.Word(value);
  for (int i = 0; i < entryCount_; i++) {
    out.Word(entries_[i].id);
    out.Int(entries_[i].first);
    out.Int(entries_[i].count);
  }
  return out.Ok();
}

void FxPlacements::AddPoints(uint32_t id, const FxPoint* points, int count)
{
  sVERIFY(count >= 0 && pointCount_ + count <= kMaxItems && entryCount_ < kMaxItems);
  FxPoint* newPoints = AllocItems<FxPoint>(pointCount_ + count);
  FxIdEntry* newEntries = AllocItems<FxIdEntry>(entryCount_ + 1);
  if (pointCount_)
    std::memcpy(newPoints, points_, sizeof(FxPoint) * size_t(pointCount_));
  if (count)
    std::memcpy(newPoints + pointCount_, points, sizeof(FxPoint) * size_t(count));
  if (entryCount_)
    std::memcpy(newEntries, entries_, sizeof(FxIdEntry) * size_t(entryCount_));
  newEntries[entryCount_] = {pointCount_, count, id};
  int pointCount = pointCount_ + count;
  int entryCount = entryCount_ + 1;
  Free();
  points_ = newPoints;
  entries_ = newEntries;
  pointCount_ = pointCount;
  entryCount_ = entryCount;
}

int FxPlacements::FindPoints(uint32_t id, const FxPoint** out) const
{
  for (int i = 0; i < entryCount_; i++)
    if (entries_[i].id == id) {
      if (out)
        *out = entries_[i].count ? points_ + entries_[i].first : nullptr;
      return entries_[i].count;
    }
  if (out)
    *out = nullptr;
  return 0;
}
