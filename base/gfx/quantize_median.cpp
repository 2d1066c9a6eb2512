/*
 * Builds a palette by median cut. Collect gathers the distinct colours of the target's levels into
 * a pool, and Split then divides ranges of that pool into boxes until there are enough or none can
 * be divided further. Each box gives one palette entry, its mean. The pool is sorted by key again
 * at the end so that PoolLookup can search it while sMapToPalette writes the indices.
 */
#include "base/gfx/quantize_median.hpp"

#include "base/core/debug.hpp"
#include "base/gfx/quantize.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The colour pool holds distinct colours, not pixels; a picture with more
// distinct colours than the pool takes is pooled at a lower precision, so
// no picture exhausts it.
constexpr int kPoolColours = 500000;
constexpr int kPoolBytes = 32000000;

// One pooled colour with the number of pixels it stands for. The sums keep full 8-bit channels
// even when the key is coarser, so means stay accurate. Channel divides by count, which must not
// be 0.
struct PoolColour {
  uint32_t key;  // red, green, blue at the pool's precision
  uint32_t count;
  uint64_t sum[3];
  int box;
  int Channel(int c) const { return int(sum[c] / count); }
};

// A run of neighbouring pool entries, end exclusive. The other fields are derived by Measure and
// are stale after a change of the range until it runs again.
struct Box {
  int begin, end;  // range of the pool
  uint64_t count;
  int low[3], high[3];
  uint32_t mean;
};

// Needs a box that holds at least one colour, since it divides by the pixel count. The range
// treats all colours alike, but the mean is weighted by pixels and rounded: two pixels summing to
// 25 give 13.
void Measure(const std::vector<PoolColour>& pool, Box& box)
{
  uint64_t sum[3] = {}, count = 0;
  for (int c = 0; c < 3; c++) {
    box.low[c] = 255;
    box.high[c] = 0;
  }
  for (int i = box.begin; i < box.end; i++) {
    const PoolColour& p = pool[size_t(i)];
    for (int c = 0; c < 3; c++) {
      int v = p.Channel(c);
      box.low[c] = std::min(box.low[c], v);
      box.high[c] = std::max(box.high[c], v);
      sum[c] += p.sum[c];
    }
    count += p.count;
  }
  box.count = count;
  uint32_t mean = 0xFF000000u;
  for (int c = 0; c < 3; c++)
    mean |= uint32_t((sum[c] + count / 2) / count) << (16 - 8 * c);
  box.mean = mean;
}

// On a tie the earlier channel wins, in the order red, green, blue.
int Widest(const Box& box)
{
  int widest = 0;
  for (int c = 1; c < 3; c++)
    if (box.high[c] - box.low[c] > box.high[widest] - box.low[widest])
      widest = c;
  return widest;
}

// Larger and fuller boxes are split first.
uint64_t Selection(const Box& box)
{
  int c = Widest(box);
  return uint64_t(box.high[c] - box.low[c]) * box.count;
}

// Splits across the widest channel where the running count reaches half.
void Split(std::vector<PoolColour>& pool, std::vector<Box>& boxes, int which)
{
  // Works on a copy, as the push_back at the end may move the vector's elements.
  Box box = boxes[size_t(which)];
  int c = Widest(box);
  uint64_t histogram[256] = {};
  for (int i = box.begin; i < box.end; i++)
    histogram[pool[size_t(i)].Channel(c)] += pool[size_t(i)].count;
  uint64_t running = 0;
  int split = box.low[c];
  for (int v = box.low[c]; v <= box.high[c]; v++) {
    running += histogram[v];
    split = v;
    if (running * 2 >= box.count)
      break;
  }
  // The upper half must not end up empty. With 2 pixels at 10 and 8 at 200, half is reached only
  // at 200, so the split becomes 199 and the two colours part. This relies on high being above
  // low, which the caller ensures by passing only boxes with a nonzero Selection.
  if (split >= box.high[c])
    split = box.high[c] - 1;
  // Reorders only this box's range, so the ranges of the other boxes stay valid.
  auto middle = std::partition(pool.begin() + box.begin, pool.begin() + box.end,
                               [&](const PoolColour& p) { return p.Channel(c) <= split; });
  int cut = int(middle - pool.begin());
  Box second = box;
  boxes[size_t(which)].end = cut;
  second.begin = cut;
  Measure(pool, boxes[size_t(which)]);
  Measure(pool, second);
  boxes.push_back(second);
}

// Holds references to the pool and palette, which must outlive it. In exact mode a pixel gets the
// box its colour was sorted into, even where another entry is nearer. Dithered colours may not
// occur in the pool, so they go to the nearest entry.
class PoolLookup : public sPaletteLookup {
public:
  PoolLookup(const std::vector<PoolColour>& pool, uint32_t mask, const uint32_t* palette, int count, bool exact)
      : pool_(pool), mask_(mask), palette_(palette), count_(count), exact_(exact)
  {
  }
  int Find(uint32_t colour) override
  {
    if (exact_) {
      uint32_t key = colour & mask_;
      auto it = std::lower_bound(pool_.begin(), pool_.end(), key,
                                 [](const PoolColour& p, uint32_t k) { return p.key < k; });
      if (it != pool_.end() && it->key == key)
        return it->box;
    }
    return sNearestPaletteEntry(palette_, count_, colour);
  }

private:
  const std::vector<PoolColour>& pool_;
  uint32_t mask_;
  const uint32_t* palette_;
  int count_;
  bool exact_;
};

// The distinct colours of every level at the highest precision that fits
// the pool.
uint32_t Collect(const sBitmap* target, const sBitmap* source, std::vector<PoolColour>& pool)
{
  std::vector<uint32_t> colours;
  for (int l = 0; l < target->mipLevels; l++) {
    sBitmapLevel level = source->Level(l);
    const auto* p = reinterpret_cast<const uint32_t*>(level.pixels);
    colours.insert(colours.end(), p, p + size_t(level.width) * size_t(level.height));
  }
  for (uint32_t& c : colours)
    c &= 0xFFFFFF;
  // Sorting puts equal colours side by side, so comparing with the last pool entry is enough to
  // count them.
  std::sort(colours.begin(), colours.end());
  for (int dropped = 0;; dropped++) {
    // Each round drops one more low bit per channel: 0xFF, 0xFE, 0xFC and so on. After eight the
    // mask is 0 and all colours share one key, so the loop is sure to end.
    uint32_t channel = (0xFFu << dropped) & 0xFF;
    uint32_t mask = channel << 16 | channel << 8 | channel;
    pool.clear();
    for (uint32_t c : colours) {
      uint32_t key = c & mask;
      if (pool.empty() || pool.back().key != key) {
        // A full pool stops the round early. The counts then fall short of the number of pixels,
        // and the next, coarser round begins.
        if (int(pool.size()) == kPoolColours)
          break;
        pool.push_back({key, 0, {0, 0, 0}, 0});
      }
      PoolColour& p = pool.back();
      p.count++;
      p.sum[0] += c >> 16 & 0xFF;
      p.sum[1] += c >> 8 & 0xFF;
      p.sum[2] += c & 0xFF;
    }
    // Keys of a lower precision stay sorted: the mask keeps the order.
    size_t total = 0;
    for (const PoolColour& p : pool)
      total += p.count;
    if (total == colours.size())
      return mask;
  }
}

}  // namespace

void sQuantizeMedianCut(sBitmap* target, const sBitmap* source, int colours, bool dither)
{
  sVERIFY(source->kind == BK_ARGB8888);
  sVERIFY(colours > 0 && colours <= 256);
  sDPrintF("Preallocated %d bytes for octree-nodes!\n", kPoolBytes);
  std::vector<PoolColour> pool;
  uint32_t mask = Collect(target, source, pool);
  std::memset(target->palette, 0, 256 * 4);
  // Without pixels there is nothing to measure, and the palette stays all 0.
  if (pool.empty())
    return;

  std::vector<Box> boxes;
  boxes.push_back({0, int(pool.size()), 0, {}, {}, 0});
  Measure(pool, boxes[0]);
  while (int(boxes.size()) < colours) {
    int pick = 0;
    for (int i = 1; i < int(boxes.size()); i++)
      if (Selection(boxes[size_t(i)]) > Selection(boxes[size_t(pick)]))
        pick = i;
    // A best value of 0 means that no box spans more than one value in any channel, so the palette
    // may end up with fewer colours than asked for.
    if (Selection(boxes[size_t(pick)]) == 0)
      break;
    Split(pool, boxes, pick);
  }
  // The box number doubles as the palette index that Find returns.
  for (int b = 0; b < int(boxes.size()); b++) {
    target->palette[b] = boxes[size_t(b)].mean;
    for (int i = boxes[size_t(b)].begin; i < boxes[size_t(b)].end; i++)
      pool[size_t(i)].box = b;
  }
  // Must follow the loop above: the boxes refer to the pool in its split order, which sorting by
  // key destroys, while the lookup's binary search needs it sorted.
  std::sort(pool.begin(), pool.end(), [](const PoolColour& a, const PoolColour& b) { return a.key < b.key; });
  PoolLookup lookup(pool, mask, target->palette, int(boxes.size()), !dither);
  sMapToPalette(target, source, lookup, dither);
}
