#pragma once
// FxPlacements ('FXST'): where the effects of a race level find their
// things, by id, in four groups, each a flat array of items and an index of
// id entries: billboards (trees, spectators), 4x4 transforms (placed meshes,
// flags, boards, bursts), animation paths and single 16-byte points (read by
// the race). A lookup takes the first index entry with the id.
//
// Record (32-bit words): version (1 or 2; 2 is written); item and index
// counts of billboards, transforms, paths and, in version 2, points; one
// word 0; billboards (x, y, z, size, colour, atlas cell 0-7) and their
// index; transforms (16 floats) and their index; paths (FxPath records) and,
// when its count is not 0, their index; in version 2 the points (a version
// word 1 and four values) and their index. Index entries are id, first,
// count. A group is present when both its counts are above 0. A path index
// count of 0 builds one entry per path under the path's own id.

#include "base/core/matrix.hpp"
#include "base/core/simple_object.hpp"
#include "base/fx/fx_track.hpp"
#include "base/gfx/draw_list.hpp"

#include <cstdint>
#include <vector>

struct FxPoint {
  uint32_t value[4];
};

struct FxIdEntry {
  int32_t first;
  int32_t count;
  uint32_t id;
};

// What the writer writes of a billboard. The reader fills one per
// billboard too, so a read resource writes back word for word.
struct FxBillboardSource {
  float x, y, z, size;
  uint32_t colour;
  int32_t cell;  // atlas cell 0-7
};

// One group: its items and the id entries over them.
template <class T>
struct FxGroup {
  std::vector<T> items;
  std::vector<FxIdEntry> index;

  // Count and first item of the first entry with the id; 0 and null when
  // none.
  int Find(uint32_t id, const T** out) const
  {
    for (const FxIdEntry& entry : index)
      if (entry.id == id) {
        if (out)
          *out = entry.count ? items.data() + entry.first : nullptr;
        return entry.count;
      }
    if (out)
      *out = nullptr;
    return 0;
  }
  // An entry over the last count items; none for an empty group, which
  // the record could not hold.
  void AddEntry(uint32_t id, int count)
  {
    if (count > 0)
      index.push_back({int32_t(items.size()) - count, count, id});
  }
};

class FxPlacements : public sSimpleObject {
public:
  static constexpr uint32_t kVersion = 2;
  static constexpr int kCells = 8;

  FxPlacements() = default;
  ~FxPlacements() override = default;

  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // False for a bad version, a count pairing without items or index, a
  // count beyond the words left, an entry outside its group or a damaged
  // path.
  bool Read(sWordReader& in) override;
  bool Write(sWordWriter& out) override;

  // The writers' side: each appends a group of items under an id.
  void AddBillboards(uint32_t id, const FxBillboardSource* sources, int count);
  void AddTransforms(uint32_t id, const sFMatrix* transforms, int count);
  void AddPaths(uint32_t id, std::vector<std::unique_ptr<FxPath>> paths);
  void AddPoints(uint32_t id, const FxPoint* points, int count);

  int FindBillboards(uint32_t id, const sBillboard** out) const { return billboards_.Find(id, out); }
  int FindTransforms(uint32_t id, const sFMatrix** out) const { return transforms_.Find(id, out); }
  int FindPaths(uint32_t id, const std::unique_ptr<FxPath>** out) const { return paths_.Find(id, out); }
  int FindPoints(uint32_t id, const FxPoint** out) const { return points_.Find(id, out); }

  int BillboardCount() const { return int(billboards_.items.size()); }
  int TransformCount() const { return int(transforms_.items.size()); }
  int PathCount() const { return int(paths_.items.size()); }
  int PointCount() const { return int(points_.items.size()); }

private:
  void Clear();

  FxGroup<sBillboard> billboards_;
  std::vector<FxBillboardSource> sources_;  // one per billboard
  FxGroup<sFMatrix> transforms_;
  FxGroup<std::unique_ptr<FxPath>> paths_;
  FxGroup<FxPoint> points_;
};
