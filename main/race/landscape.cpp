#include "main/race/landscape.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/rounding.hpp"

#include <cstring>

namespace {

constexpr int kSampleCount = Landscape::kTileSamples * Landscape::kTileSamples;
// Words of one tile's heights in the block: the base and 81 samples.
constexpr size_t kTileDataBytes = 4 + kSampleCount * 4;

template <class T>
T* NewCleared(size_t count, int line)
{
  if (count == 0)
    return nullptr;
  void* block = sAllocMem(count * sizeof(T), "landscape", line);
  if (!block)
    sFatal("landscape: out of memory\n");
  std::memset(block, 0, count * sizeof(T));
  return static_cast<T*>(block);
}

// A sample's height in grid units; the sum is taken wide so that no base
// from a file can overflow it.
int64_t SampleHeight(const Landscape::TileData& data, int sx, int sz)
{
  return int64_t(data.base) + data.samples[sz * Landscape::kTileSamples + sx].offset;
}

}  // namespace

Landscape::Landscape() = default;

Landscape::~Landscape()
{
  FreeTiles();
  FreeVertices();
}

void Landscape::OnPaintTile(const sFVector&, float, int) {}

void Landscape::Create(int width, int depth, float cell)
{
  sVERIFY(width >= kTileCells && depth >= kTileCells && width <= kMaxSide && depth <= kMaxSide);
  sVERIFY(width % kTileCells == 0 && depth % kTileCells == 0);
  FreeTiles();
  FreeVertices();
  width_ = width;
  depth_ = depth;
  cell_ = cell;
  originX_ = -float(width / 2) * cell;
  originZ_ = -float(depth / 2) * cell;
  flatShaded_ = false;
}

void Landscape::FreeTiles()
{
  for (int level = 0; level < kLevels; level++) {
    if (tiles_[level])
      sFreeMem(tiles_[level]);
    if (pools_[level])
      sFreeMem(pools_[level]);
    tiles_[level] = nullptr;
    pools_[level] = nullptr;
  }
}

void Landscape::FreeVertices()
{
  if (vertices_)
    sFreeMem(vertices_);
  vertices_ = nullptr;
}

void Landscape::AllocateTiles()
{
  for (int level = 0; level < kLevels; level++) {
    size_t count = size_t(TilesAcross(level)) * size_t(TilesDeep(level));
    tiles_[level] = NewCleared<Tile>(count, __LINE__);
    for (size_t i = 0; i < count; i++)
      tiles_[level][i].level = uint8_t(level);
  }
}

void Landscape::AttachData(int level, int tx, int tz, TileData* data)
{
  Tile& tile = tiles_[level][tz * TilesAcross(level) + tx];
  tile.data = data;
  data->originX = originX_ + cell_ * float((tx * kTileCells) << level);
  data->originZ = originZ_ + cell_ * float((tz * kTileCells) << level);
  data->size = cell_ * float(1 << level);
}

void Landscape::BuildTiles(const uint8_t* lodMap)
{
  sVERIFY(width_ > 0);
  FreeTiles();
  FreeVertices();
  vertices_ = NewCleared<GridVertex>(size_t(width_ + 1) * size_t(depth_ + 1), __LINE__);
  AllocateTiles();
  // The map holds a byte per 2 x 2 finest tiles.
  sVERIFY(!lodMap || (TilesAcross(0) % 2 == 0 && TilesDeep(0) % 2 == 0));
  int mapAcross = TilesAcross(0) / 2;
  for (int level = 0; level < kLevels; level++) {
    int across = TilesAcross(level);
    int deep = TilesDeep(level);
    // The map bytes under a tile of this level: 2 x 2 finest tiles a byte.
    int span = level == 0 ? 1 : 1 << (level - 1);
    int withData = 0;
    for (int pass = 0; pass < 2; pass++) {
      int placed = 0;
      for (int tz = 0; tz < deep; tz++)
        for (int tx = 0; tx < across; tx++) {
          int lowest = 0;
          if (lodMap) {
            int mx = level == 0 ? tx >> 1 : tx * span;
            int mz = level == 0 ? tz >> 1 : tz * span;
            lowest = 255;
            for (int z = mz; z < mz + span; z++)
              for (int x = mx; x < mx + span; x++)
                if (lodMap[z * mapAcross + x] < lowest)
                  lowest = lodMap[z * mapAcross + x];
          }
          if (level < lowest)
            continue;
          if (pass == 0) {
            withData++;
          } else {
            AttachData(level, tx, tz, &pools_[level][placed++]);
            tiles_[level][tz * across + tx].finerPresent = lowest < level ? 1 : 0;
          }
        }
      if (pass == 0)
        pools_[level] = NewCleared<TileData>(size_t(withData), __LINE__);
      else
        sVERIFY(placed == withData);
    }
  }
}

void Landscape::FillTiles(int x0, int z0, int x1, int z1)
{
  sVERIFY(vertices_);
  for (int level = 0; level < kLevels; level++) {
    int span = kTileCells << level;
    int step = 1 << level;
    int across = TilesAcross(level);
    int deep = TilesDeep(level);
    for (int tz = 0; tz < deep; tz++) {
      if (tz * span > z1 || (tz + 1) * span < z0)
        continue;
      for (int tx = 0; tx < across; tx++) {
        if (tx * span > x1 || (tx + 1) * span < x0)
          continue;
        Tile& tile = tiles_[level][tz * across + tx];
        if (!tile.data)
          continue;
        const GridVertex* corner = vertices_ + size_t(tz * span) * size_t(width_ + 1) + size_t(tx * span);
        int lowest = corner->height;
        int highest = corner->height;
        for (int sz = 0; sz < kTileSamples; sz++)
          for (int sx = 0; sx < kTileSamples; sx++) {
            int height = corner[size_t(sz * step) * size_t(width_ + 1) + size_t(sx * step)].height;
            lowest = height < lowest ? height : lowest;
            highest = height > highest ? height : highest;
          }
        // A tile spans at most 65535 grid units (about 1 km) of height.
        sVERIFY(int64_t(highest) - lowest <= 65535);
        int base = int((int64_t(lowest) + highest) / 2);
        tile.data->base = base;
        for (int sz = 0; sz < kTileSamples; sz++)
          for (int sx = 0; sx < kTileSamples; sx++) {
            const GridVertex& vertex = corner[size_t(sz * step) * size_t(width_ + 1) + size_t(sx * step)];
            TileSample& sample = tile.data->samples[sz * kTileSamples + sx];
            sample.offset = int16_t(vertex.height - base);
            int sum = vertex.a + vertex.b;
            if (flatShaded_) {
              sample.weight = 128;
              sample.shade = 255;
            } else {
              sample.weight = uint8_t(sum >= 2 ? vertex.b * 255 / sum : 128);
              sample.shade = uint8_t(sum < 255 ? 255 - sum : 0);
            }
          }
        tile.minHeight = float(lowest) * kHeightScale;
        tile.maxHeight = float(highest) * kHeightScale;
      }
    }
  }
}

bool Landscape::ReadTiles(sWordReader& in, const char*& fault)
{
  sVERIFY(width_ > 0);
  FreeTiles();
  fault = nullptr;
  if (in.Word() != kBlockWord || in.Failed()) {
    fault = "landscape block start";
    return false;
  }
  in.Word();  // the version, not looked at
  AllocateTiles();
  // Which tiles hold heights, level after level; the flags of a level
  // follow those of the finer levels.
  size_t flagCount = 0;
  for (int level = 0; level < kLevels; level++)
    flagCount += size_t(TilesAcross(level)) * size_t(TilesDeep(level));
  uint8_t* hasData = NewCleared<uint8_t>(flagCount, __LINE__);
  int present[kLevels] = {};
  size_t dataBytes = 0;
  size_t flag = 0;
  for (int level = 0; level < kLevels; level++) {
    int count = TilesAcross(level) * TilesDeep(level);
    for (int i = 0; i < count; i++) {
      Tile& tile = tiles_[level][i];
      tile.minHeight = in.Float();
      tile.maxHeight = in.Float();
      tile.finerPresent = uint8_t(in.Word());
      // A present word other than 0 means heights follow.
      hasData[flag] = in.Word() ? 1 : 0;
      present[level] += hasData[flag++];
    }
    dataBytes += size_t(present[level]) * kTileDataBytes;
  }
  // The heights must be there before they are allocated.
  if (in.Failed() || in.Remaining() < dataBytes + 4) {
    fault = in.Failed() ? "landscape tile table" : "landscape tile heights";
    if (hasData)
      sFreeMem(hasData);
    FreeTiles();
    return false;
  }
  flag = 0;
  for (int level = 0; level < kLevels; level++) {
    pools_[level] = NewCleared<TileData>(size_t(present[level]), __LINE__);
    int placed = 0;
    for (int tz = 0; tz < TilesDeep(level); tz++)
      for (int tx = 0; tx < TilesAcross(level); tx++) {
        if (!hasData[flag++])
          continue;
        TileData* data = &pools_[level][placed++];
        AttachData(level, tx, tz, data);
        data->base = in.Int();
        for (TileSample& sample : data->samples) {
          uint32_t word = in.Word();
          sample.offset = int16_t(word & 0xFFFF);
          sample.weight = uint8_t(word >> 16);
          sample.shade = uint8_t(word >> 24);
        }
      }
  }
  if (hasData)
    sFreeMem(hasData);
  if (in.Word() != kBlockWord || in.Failed()) {
    fault = "landscape block end";
    FreeTiles();
    return false;
  }
  return true;
}

bool Landscape::WriteTiles(sWordWriter& out) const
{
  if (!HasTiles())
    return false;
  out.Word(kBlockWord);
  out.Word(kBlockVersion);
  for (int level = 0; level < kLevels; level++) {
    int count = TilesAcross(level) * TilesDeep(level);
    for (int i = 0; i < count; i++) {
      const Tile& tile = tiles_[level][i];
      out.Float(tile.minHeight);
      out.Float(tile.maxHeight);
      out.Word(tile.finerPresent);
      out.Word(tile.data ? 1 : 0);
    }
  }
  for (int level = 0; level < kLevels; level++) {
    int count = TilesAcross(level) * TilesDeep(level);
    for (int i = 0; i < count; i++) {
      const TileData* data = tiles_[level][i].data;
      if (!data)
        continue;
      out.Int(data->base);
      for (const TileSample& sample : data->samples)
        out.Word(uint32_t(uint16_t(sample.offset)) | uint32_t(sample.weight) << 16 | uint32_t(sample.shade) << 24);
    }
  }
  out.Word(kBlockWord);
  return out.Ok();
}

float Landscape::HeightFixed(int gx, int gz) const
{
  for (int level = 0; level < kLevels; level++) {
    if (!tiles_[level])
      break;
    int across = TilesAcross(level);
    int deep = TilesDeep(level);
    int shift = 16 + 3 + level;  // 16.16 grid units to tiles of this level
    int tx = gx >> shift;
    int tz = gz >> shift;
    // The far edge of the grid is the last sample of the last tile.
    if (tx == across && gx == (across << shift))
      tx--;
    if (tz == deep && gz == (deep << shift))
      tz--;
    if (tx >= across || tz >= deep)
      continue;
    const TileData* data = tiles_[level][tz * across + tx].data;
    if (!data)
      continue;
    // Position inside the tile in samples of this level, 16.16.
    int sx16 = (gx - (tx << shift)) >> level;
    int sz16 = (gz - (tz << shift)) >> level;
    int sx = sx16 >> 16;
    int sz = sz16 >> 16;
    float fx = float(sx16 & 0xFFFF) * (1.0f / 65536.0f);
    float fz = float(sz16 & 0xFFFF) * (1.0f / 65536.0f);
    if (fx == 0.0f && fz == 0.0f)
      return float(SampleHeight(*data, sx, sz)) * kHeightScale;
    int sx1 = sx < kTileCells ? sx + 1 : sx;
    int sz1 = sz < kTileCells ? sz + 1 : sz;
    float h00 = float(SampleHeight(*data, sx, sz));
    float h10 = float(SampleHeight(*data, sx1, sz));
    float h01 = float(SampleHeight(*data, sx, sz1));
    float h11 = float(SampleHeight(*data, sx1, sz1));
    float near = h00 + (h10 - h00) * fx;
    float far = h01 + (h11 - h01) * fx;
    return (near + (far - near) * fz) * kHeightScale;
  }
  return 0.0f;
}

float Landscape::GridHeight(int x, int z) const
{
  if (x < 0 || z < 0 || x > width_ || z > depth_)
    return 0.0f;
  return HeightFixed(x << 16, z << 16);
}

float Landscape::TileHeightAt(float x, float z) const
{
  float gx = float(width_ / 2) + x / cell_;
  float gz = float(depth_ / 2) + z / cell_;
  // Off the grid (NaN included) there is no height.
  if (!(gx >= 0.0f && gz >= 0.0f && gx <= float(width_) && gz <= float(depth_)))
    return 0.0f;
  return HeightFixed(sFloorToInt(gx * 65536.0f), sFloorToInt(gz * 65536.0f));
}
