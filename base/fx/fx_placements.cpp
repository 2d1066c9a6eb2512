/*
 * Reads, writes and builds the placement record. Each group is a flat item array plus id entries
 * that name ranges of it, and both ways of filling it, Read and the Add methods, keep each entry
 * inside its items. Billboards are held twice, as sources for Write and as ready billboards for
 * lookups, and the two arrays must stay equally long.
 */
#include "base/fx/fx_placements.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"

namespace {

// The item and index counts of one group in the header.
struct GroupCounts {
  int items = 0;
  int index = 0;

  bool Present() const { return items > 0 && index > 0; }
};

// The order is that of the record, and it indexes both the counts and kItemWords. Points must stay
// last, because a version 1 header ends before them.
enum { kBillboards, kTransforms, kPaths, kPoints, kGroups };

// The fewest words each item takes in the stream: a path is at least its
// four header words and eight presence words.
constexpr size_t kItemWords[kGroups] = {6, 16, 12, 5};
constexpr size_t kEntryWords = 3;
constexpr uint32_t kPointVersion = 1;

// Reads n entries that must each lie inside the group's items.
bool ReadIndex(sWordReader& in, std::vector<FxIdEntry>& index, int n, size_t items)
{
  index.resize(size_t(n));
  for (FxIdEntry& entry : index) {
    entry.id = in.Word();
    entry.first = in.Int();
    entry.count = in.Int();
    // Comparing with the items left after first avoids a sum that could overflow. With 10 items,
    // first 8 and count 3 fail as 3 > 2, while first 10 with count 0 passes.
    if (entry.first < 0 || entry.count < 0 || size_t(entry.first) > items ||
        size_t(entry.count) > items - size_t(entry.first))
      return false;
  }
  return in.Ok();
}

void WriteIndex(sWordWriter& out, const std::vector<FxIdEntry>& index)
{
  for (const FxIdEntry& entry : index) {
    out.Word(entry.id);
    out.Int(entry.first);
    out.Int(entry.count);
  }
}

template <class T>
GroupCounts CountsOf(const FxGroup<T>& group)
{
  return {int(group.items.size()), int(group.index.size())};
}

}  // namespace

uint32_t FxPlacements::GetClass() const
{
  return sClassCode::FxPlacements;
}

sSimpleObject* FxPlacements::New() const
{
  return sNEW(FxPlacements);
}

void FxPlacements::Clear()
{
  billboards_ = {};
  sources_.clear();
  transforms_ = {};
  paths_ = {};
  points_ = {};
}

// Every count is checked against the words left before anything is
// allocated, and every index entry must lie inside its group, so a lookup
// never leaves the items.
bool FxPlacements::Read(sWordReader& in)
{
  Clear();
  uint32_t version = in.Word();
  if (version < 1 || version > kVersion)
    return false;
  GroupCounts counts[kGroups];
  for (int g = 0; g < (version == 2 ? kPoints + 1 : kPoints); g++) {
    counts[g].items = in.Int();
    counts[g].index = in.Int();
  }
  in.Word();
  // The flag remembers that the record holds no path index; the count is then set to the number of
  // paths so that the pairing check below accepts the group.
  bool buildPathIndex = counts[kPaths].index == 0;
  if (buildPathIndex)
    counts[kPaths].index = counts[kPaths].items;
  size_t words = 0;
  for (int g = 0; g < kGroups; g++) {
    const GroupCounts& c = counts[g];
    if (c.items < 0 || c.index < 0 || (c.items > 0) != (c.index > 0))
      return false;
    // Two billboards under one entry need 2 * 6 + 3 = 15 words, which is compared as 60 bytes.
    words += size_t(c.items) * kItemWords[g] + (c.Present() ? size_t(c.index) * kEntryWords : 0);
  }
  if (in.Failed() || words * 4 > in.Remaining())
    return false;

  if (counts[kBillboards].Present()) {
    sources_.resize(size_t(counts[kBillboards].items));
    billboards_.items.resize(sources_.size());
    for (size_t i = 0; i < sources_.size(); i++) {
      FxBillboardSource& s = sources_[i];
      s = {in.Float(), in.Float(), in.Float(), in.Float(), in.Word(), in.Int()};
      if (s.cell < 0 || s.cell >= kCells)
        return false;
      billboards_.items[i].InitCell({s.x, s.y, s.z}, s.size, s.colour, s.cell);
    }
    if (!ReadIndex(in, billboards_.index, counts[kBillboards].index, sources_.size()))
      return false;
  }
  if (counts[kTransforms].Present()) {
    transforms_.items.resize(size_t(counts[kTransforms].items));
    for (sFMatrix& transform : transforms_.items)
      transform.Read(in);
    if (!ReadIndex(in, transforms_.index, counts[kTransforms].index, transforms_.items.size()))
      return false;
  }
  for (int i = 0; i < counts[kPaths].items; i++) {
    paths_.items.push_back(std::make_unique<FxPath>());
    if (!paths_.items.back()->Read(in))
      return false;
    // The third path gets first 2 and count 1. Paths that share an id get an entry each, and a
    // lookup finds just the first.
    if (buildPathIndex)
      paths_.index.push_back({i, 1, paths_.items.back()->id});
  }
  if (!buildPathIndex && !ReadIndex(in, paths_.index, counts[kPaths].index, paths_.items.size()))
    return false;
  if (counts[kPoints].Present()) {
    points_.items.resize(size_t(counts[kPoints].items));
    for (FxPoint& point : points_.items) {
      in.Word();  // version
      for (uint32_t& value : point.value)
        value = in.Word();
    }
    if (!ReadIndex(in, points_.index, counts[kPoints].index, points_.items.size()))
      return false;
  }
  return in.Ok();
}

// The output is in the newest form whatever was read: a version 1 record gains the point counts,
// and a path index built by Read is written out in full.
bool FxPlacements::Write(sWordWriter& out)
{
  sVERIFY(sources_.size() == billboards_.items.size());
  out.Word(kVersion);
  for (GroupCounts c : {CountsOf(billboards_), CountsOf(transforms_), CountsOf(paths_), CountsOf(points_)}) {
    out.Int(c.items);
    out.Int(c.index);
  }
  out.Word(0);
  for (const FxBillboardSource& s : sources_) {
    out.Float(s.x);
    out.Float(s.y);
    out.Float(s.z);
    out.Float(s.size);
    out.Word(s.colour);
    out.Int(s.cell);
  }
  WriteIndex(out, billboards_.index);
  for (const sFMatrix& transform : transforms_.items)
    transform.Write(out);
  WriteIndex(out, transforms_.index);
  for (const std::unique_ptr<FxPath>& path : paths_.items)
    path->Write(out);
  WriteIndex(out, paths_.index);
  for (const FxPoint& point : points_.items) {
    out.Word(kPointVersion);
    for (uint32_t value : point.value)
      out.Word(value);
  }
  WriteIndex(out, points_.index);
  return out.Ok();
}

void FxPlacements::AddBillboards(uint32_t id, const FxBillboardSource* sources, int count)
{
  for (int i = 0; i < count; i++) {
    const FxBillboardSource& s = sources[i];
    // Read rejects a record with a cell outside this range, so it must not get in here.
    sVERIFY(s.cell >= 0 && s.cell < kCells);
    sources_.push_back(s);
    billboards_.items.emplace_back().InitCell({s.x, s.y, s.z}, s.size, s.colour, s.cell);
  }
  // The entry counts back from the end of the items, so it must come after they are appended: 3
  // added to 5 gives first 5. A second call with the same id adds an entry that lookups do not
  // reach.
  billboards_.AddEntry(id, count);
}

// The source must not point into this object's own transforms, as the insert may move them. For
// the same reason, pointers from an earlier find do not outlast an append.
void FxPlacements::AddTransforms(uint32_t id, const sFMatrix* transforms, int count)
{
  transforms_.items.insert(transforms_.items.end(), transforms, transforms + count);
  transforms_.AddEntry(id, count);
}

void FxPlacements::AddPaths(uint32_t id, std::vector<std::unique_ptr<FxPath>> paths)
{
  int count = int(paths.size());
  for (std::unique_ptr<FxPath>& path : paths)
    paths_.items.push_back(std::move(path));
  paths_.AddEntry(id, count);
}

void FxPlacements::AddPoints(uint32_t id, const FxPoint* points, int count)
{
  points_.items.insert(points_.items.end(), points, points + count);
  points_.AddEntry(id, count);
}
