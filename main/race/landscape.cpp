#include "main/race/landscape.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/rounding.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_states.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/texture.hpp"
#include "base/gfx/viewport.hpp"
#include "main/race/landscape_material.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

Landscape::Landscape()
{
  ForgetSlots();
}

Landscape::~Landscape()
{
  FreeTiles();
  FreeVertices();
  FreeRenderObjects();
  if (lodMap_)
    sFreeMem(lodMap_);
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
  wideSplit_ = false;
  colours_[0] = colours_[1] = 0xFF808080;
  if (lodMap_)
    sFreeMem(lodMap_);
  size_t finest = size_t(width / kTileCells) * size_t(depth / kTileCells);
  lodMap_ = NewCleared<uint16_t>(finest, __LINE__);
  for (size_t i = 0; i < finest; i++)
    lodMap_[i] = kNoLod;
  drawnCount_ = requestCount_ = 0;
  minimumLevel_ = 0;
  frame_ = 0;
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
  ForgetSlots();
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

// ---------------------------------------------------------------- drawing
//
// Selection. The camera sits at a point in 1/256 units of a finest tile.
// Every coarsest tile starts a recursion: a tile splits into its four
// children while its distance t (the larger of |dx| and |dz| of its centre
// from the camera, in 1/256 units of its own size) is below the split
// distance f; otherwise it is drawn. With f >= 448 this keeps neighbouring
// drawn tiles within one level of each other, and it gives two bounds for a
// tile of level L (distances in tiles of level L):
//   - every point where it meets a coarser tile lies at least 2f/256 - 1
//     from the camera (the coarser tile did not split);
//   - every point where it meets a finer tile lies at most f/256 + 0.5
//     from the camera (the finer tile's parent split).
//
// Morphing. A vertex of level L is blended toward where the next coarser
// level puts it: an even vertex is a coarser sample and stays, an odd one
// moves onto the line or diagonal between its two coarser neighbours (the
// same diagonal both levels triangulate with, so the fully blended tile is
// exactly the coarser tile's surface). The blend is a function of the
// vertex's own distance from the camera, not of its tile, so two tiles that
// share an edge compute the same heights there from the same grid samples:
// it is 0 up to f/256 + 0.5 and 1 from 2f/256 - 1 on (less a small margin
// for the whole-unit distances of the selection). By the two bounds above a
// tile is fully blended wherever it meets a coarser one and not blended
// where it meets a finer one, so no crack opens at a level change, and a
// tile is fully blended at the moment its parent splits into it, so
// nothing pops when the camera moves. The morph byte of the selection
// (2 x clamp(t - f + 64, 0, 63)) goes into the LOD map for the other
// painters.
//
// Skirts. Where a tile meets a tile of another level, the finer tile's odd
// edge vertices lie on the coarser tile's edge but are no corners of its
// triangles, and rasterising such a join can leave single pixels open. Both
// tiles hang a skirt from that edge, one cell of their level deep, facing
// out of the tile: whichever side the camera looks from, the skirt of the
// far tile faces it and closes the gap. Under a heightfield the skirts are
// hidden by the ground everywhere else.

namespace {

constexpr int kTileUnits = 256;   // 1/256 units of a finest tile
constexpr int kGridUnits = kTileUnits / Landscape::kTileCells;  // the same per grid cell
constexpr float kMorphMargin = 1.0f / 32.0f;
// A tile draws 8 x 8 cells of two triangles and up to four skirts of 8.
static_assert(Landscape::kBatchTiles * (8 * 8 + 4 * 8) * 6 <= 0x6000);
// The debug colouring, by level.
constexpr uint32_t kLevelColours[8] = {0xFF7F0000, 0xFF007F00, 0xFF7F7F00, 0xFF00007F,
                                       0xFF7F007F, 0xFF007F7F, 0xFF000000, 0xFF7F7F7F};

// A camera position in 1/256 tile units, held where no distance overflows.
int CameraUnits(float position, float origin, float cell)
{
  float units = (position - origin) / cell * float(kGridUnits);
  return int(std::floor(std::clamp(units, -float(1 << 28), float(1 << 28))));
}

}  // namespace

void Landscape::FreeRenderObjects()
{
  sRelease(terrainMaterial_);
  sRelease(atlasMaterial_);
  for (int i = 0; i < 2; i++) {
    sRelease(lightmapMaterial_[i]);
    sRelease(lightmapTexture_[i]);
  }
  for (auto& pair : lightmapGeometry_)
    for (sGeometry*& geometry : pair)
      sRelease(geometry);
  sRelease(atlas_);
  for (sGeometry*& batch : batches_)
    sRelease(batch);
  ForgetSlots();
}

void Landscape::ForgetSlots()
{
  for (AtlasSlot& slot : slots_)
    slot = AtlasSlot{-1, 0, 0, 0};
}

namespace {

// The terrain material: texture 0 and, where the vertex alpha gives it a
// share (the steep ground), texture 1 cross-faded over it in the same
// pass, shaded by the vertex colour; with the atlas, times the lightmap of
// the tile. Without texture 1, texture 0 alone.
sMaterial* NewTerrainMaterial(sTexture* texture0, sTexture* texture1, sTexture* atlas)
{
  const bool crossFaded = texture1 != nullptr;
  sMaterial* m = sNEW(sMaterial);
  m->shadingMode = crossFaded ? 26 : atlas ? 4 : 3;
  m->SetTexture(0, texture0);
  m->texParam[0] = LW_LINEAR;  // repeated, filtered
  if (crossFaded) {
    m->SetTexture(1, texture1);
    m->texParam[1] = LW_LINEAR;  // on the coordinates of texture 0
  }
  if (atlas) {
    // The atlas samples the stage after the textures of the mode.
    int slot = crossFaded ? 3 : 1;
    m->SetTexture(slot, atlas);
    m->texParam[slot] = LW_LINEAR | LW_CLAMP | (1u << LW_SET_SHIFT);
  }
  // Fogged when the race view has fog.
  m->flags = MF_NOALPHATEST | MF_FOG;
  return m;
}

}  // namespace

// The height scale, cell size and origins of the material are not taken:
// the heights the physics asks for follow the sizes of Create, and the
// drawn terrain must lie where those heights are.
void Landscape::ApplyMaterial(const LandscapeMaterial* material)
{
  sVERIFY(material);
  flatShaded_ = material->flatShaded != 0;
  wideSplit_ = material->wideSplit != 0;
  lightmapsOn_ = material->lightmapsOn != 0;
  lightmapSize_ = material->lightmapSize;
  colours_[0] = material->colours[0];
  colours_[1] = material->colours[1];
  repeatU_ = material->repeats[0] / 16.0f;
  repeatV_ = material->repeats[1] / 16.0f;
  FreeRenderObjects();
  if (!flatShaded_ && lightmapSize_ > 0 && sEng && sEng->HasDevice()) {
    // No depth: a lightmap is a flat picture seen from above, and the
    // target may then be larger than the screen.
    atlas_ = sNEW(sTexture);
    if (!atlas_->CreateRenderTarget(lightmapSize_, lightmapSize_, 1, TF_NODEPTH | TF_QUIET) || !atlas_->device)
      sRelease(atlas_);
  }
  terrainMaterial_ = NewTerrainMaterial(material->textures[0], material->textures[1], nullptr);
  if (atlas_)
    atlasMaterial_ = NewTerrainMaterial(material->textures[0], material->textures[1], atlas_);
  for (int i = 0; i < 2; i++) {
    if (!material->lightmaps[i])
      continue;
    lightmapTexture_[i] = sNEW(sTexture);
    lightmapTexture_[i]->source = material->lightmaps[i];
    material->lightmaps[i]->AddRef();
    sMaterial* m = lightmapMaterial_[i] = sNEW(sMaterial);
    m->SetTexture(0, lightmapTexture_[i]);
    m->texParam[0] = LW_LINEAR | LW_CLAMP;
    m->shadingMode = 2;
    m->flags = MF_CULLNONE | MF_NOZTEST | MF_NOZWRITE | MF_NOALPHATEST;
  }
  if (atlas_)
    for (auto& pair : lightmapGeometry_)
      for (sGeometry*& geometry : pair)
        geometry = sNEW(sGeometry);
  for (sGeometry*& batch : batches_)
    batch = sNEW(sGeometry);
  rerender_ = true;
}

void Landscape::SelectTiles(const sViewport& view)
{
  sVERIFY(lodMap_);
  cameraX_ = CameraUnits(view.position.x, originX_, cell_);
  cameraZ_ = CameraUnits(view.position.z, originZ_, cell_);
  frame_++;
  drawnCount_ = 0;
  requestCount_ = 0;
  std::fill(lodMap_, lodMap_ + size_t(TilesAcross(0)) * size_t(TilesDeep(0)), kNoLod);
  if (!HasTiles())
    return;

  minimumLevel_ = 0;
  int ctx = cameraX_ / kTileUnits, ctz = cameraZ_ / kTileUnits;
  if (cameraX_ >= 0 && cameraZ_ >= 0 && ctx < TilesAcross(0) && ctz < TilesDeep(0)) {
    if (!TileAt(0, ctx, ctz)->data)
      minimumLevel_ = TileAt(1, ctx >> 1, ctz >> 1)->data ? 1 : 2;
  }
  splitDistance_ = wideSplit_ ? kWideSplitDistance : kSplitDistance;
  if (view.zoomX > 1.0f)
    splitDistance_ *= int(std::lround(std::sqrt(view.zoomX)));

  sTransformSet transforms;
  transforms.Init();
  transforms.SetFromViewport(view, nullptr);
  transforms.UpdateModelView();
  const int top = kLevels - 1;
  for (int tz = 0; tz < TilesDeep(top); tz++)
    for (int tx = 0; tx < TilesAcross(top); tx++)
      SelectTile(top, tx, tz, 0, transforms);
}

void Landscape::SelectTile(int level, int tx, int tz, int morph, const sTransformSet& transforms)
{
  const Tile& tile = *TileAt(level, tx, tz);
  if (!tile.data) {
    sDPrintF("!!! Whole in LandScape -> let ZORVA fix it !!!\n");
    return;
  }
  float size = cell_ * float(kTileCells << level);
  float x0 = originX_ + size * float(tx), z0 = originZ_ + size * float(tz);
  sFVector boxMin{x0, tile.minHeight, z0}, boxMax{x0 + size, tile.maxHeight, z0 + size};
  if (transforms.ClassifyBox(boxMin, boxMax) == 0)
    return;

  int centreX = (tx * kTileUnits + kTileUnits / 2) << level;
  int centreZ = (tz * kTileUnits + kTileUnits / 2) << level;
  int t = std::max(std::abs(centreX - cameraX_), std::abs(centreZ - cameraZ_)) >> level;
  int f = splitDistance_;
  bool forced = wideSplit_ && level == kLevels - 1;
  bool split = level > minimumLevel_ && (forced || (tile.finerPresent && t < f));
  // The first tile of levels 0 to 3 along the way down that is drawn as it
  // is or lies far asks for its lightmap.
  if (level <= 3 && (!split || t > kTileUnits) && requestCount_ < kMaxLightmapRequests) {
    bool queued = false;
    for (int i = 0; i < requestCount_ && !queued; i++) {
      const LightmapRequest& r = requests_[i];
      queued = r.level > level && (tx >> (r.level - level)) == r.tx && (tz >> (r.level - level)) == r.tz;
    }
    if (!queued)
      requests_[requestCount_++] = LightmapRequest{uint16_t(tx), uint16_t(tz), uint8_t(level), uint8_t(7 - level)};
  }
  if (split) {
    int childMorph = forced ? 0 : 2 * std::clamp(t - f + 64, 0, 63);
    for (int c = 0; c < 4; c++)
      SelectTile(level - 1, tx * 2 + (c & 1), tz * 2 + (c >> 1), childMorph, transforms);
    return;
  }
  sVERIFY(drawnCount_ < kMaxDrawn);
  uint8_t fade = level == 0 ? uint8_t(std::clamp(384 - t, 0, 255)) : 0;
  drawn_[drawnCount_++] = DrawEntry{uint16_t(tx), uint16_t(tz), uint8_t(level), uint8_t(morph), fade};
  uint16_t value = uint16_t(morph << 8 | level);
  int across = TilesAcross(0);
  for (int z = tz << level; z < (tz + 1) << level; z++)
    std::fill(lodMap_ + size_t(z) * size_t(across) + (size_t(tx) << level),
              lodMap_ + size_t(z) * size_t(across) + (size_t(tx + 1) << level), value);
}

float Landscape::MorphAt(int level, int gx, int gz) const
{
  if (level >= kLevels - 1)
    return 0.0f;
  int d = std::max(std::abs(gx * kGridUnits - cameraX_), std::abs(gz * kGridUnits - cameraZ_));
  float distance = float(d) / float(kTileUnits << level);
  float f = float(splitDistance_) / float(kTileUnits);
  float start = f + 0.5f + kMorphMargin, end = 2.0f * f - 1.0f - kMorphMargin;
  return std::clamp((distance - start) / (end - start), 0.0f, 1.0f);
}

void Landscape::BuildTileVertices(const DrawEntry& entry, TileVertex* out) const
{
  const int n = kTileSamples;
  const int level = entry.level;
  const TileData& data = *TileAt(level, entry.tx, entry.tz)->data;
  // Heights in grid units in the order of the vertices: row r holds the
  // samples of row n - 1 - r.
  int64_t h[kTileSamples][kTileSamples];
  for (int r = 0; r < n; r++)
    for (int c = 0; c < n; c++)
      h[r][c] = SampleHeight(data, c, n - 1 - r);
  auto channel = [](uint32_t colour, int shift, int shade) {
    return uint32_t(std::min(255, shade * int((colour >> shift) & 0xFF) / 128)) << shift;
  };
  for (int r = 0; r < n; r++)
    for (int c = 0; c < n; c++) {
      int gx = (entry.tx * kTileCells + c) << level;
      int gz = (entry.tz * kTileCells + n - 1 - r) << level;
      int64_t own2 = 2 * h[r][c], target2 = own2;
      if ((c & 1) && (r & 1))
        target2 = h[r - 1][c - 1] + h[r + 1][c + 1];  // the diagonal of the grid's cells
      else if (c & 1)
        target2 = h[r][c - 1] + h[r][c + 1];
      else if (r & 1)
        target2 = h[r - 1][c] + h[r + 1][c];
      float height = float(own2) * 0.5f;
      if (target2 != own2)
        height += MorphAt(level, gx, gz) * (float(target2 - own2) * 0.5f);
      int shade = flatShaded_ ? 255 : data.samples[(n - 1 - r) * n + c].shade;
      TileVertex& v = out[r * n + c];
      v.x = originX_ + cell_ * float(gx);
      v.y = height * kHeightScale;
      v.z = originZ_ + cell_ * float(gz);
      // The alpha is the second texture's share: the first weight byte's
      // complement.
      uint32_t alpha = 255u - data.samples[(n - 1 - r) * n + c].weight;
      v.colour = debugColours_ ? kLevelColours[level]
                               : alpha << 24 | channel(colours_[0], 16, shade) | channel(colours_[0], 8, shade) |
                                     channel(colours_[0], 0, shade);
      v.u = float(gx) * repeatU_;
      v.v = float(gz) * repeatV_;
    }
}

bool Landscape::BuildSkirt(const DrawEntry& entry, const TileVertex* tile, int edge, TileVertex* out) const
{
  const int n = kTileSamples, level = entry.level;
  int across = TilesAcross(0), deep = TilesDeep(0);
  int span = 1 << level;
  int fx0 = entry.tx << level, fz0 = entry.tz << level;
  // The finest tiles just outside the edge.
  int ox = edge == 1 ? fx0 + span : edge == 3 ? fx0 - 1 : fx0;
  int oz = edge == 0 ? fz0 + span : edge == 2 ? fz0 - 1 : fz0;
  int stepX = (edge == 0 || edge == 2) ? 1 : 0, stepZ = 1 - stepX;
  if (ox < 0 || oz < 0 || ox + stepX * (span - 1) >= across || oz + stepZ * (span - 1) >= deep)
    return false;
  bool differs = false;
  for (int i = 0; i < span && !differs; i++) {
    uint16_t lod = LodAt(ox + stepX * i, oz + stepZ * i);
    differs = lod != kNoLod && (lod & 0xFF) != level;
  }
  if (!differs)
    return false;
  float drop = cell_ * float(span);
  for (int i = 0; i < n; i++) {
    // Far edge right to left, right edge near to far, near edge left to
    // right, left edge far to near.
    int c = edge == 0 ? n - 1 - i : edge == 1 ? n - 1 : edge == 2 ? i : 0;
    int r = edge == 0 ? 0 : edge == 1 ? n - 1 - i : edge == 2 ? n - 1 : i;
    out[i] = tile[r * n + c];
    out[n + i] = out[i];
    out[n + i].y -= drop;
  }
  return true;
}

int Landscape::SlotOf(int level, int tx, int tz) const
{
  for (int i = 0; i < kAtlasSlots; i++)
    if (slots_[i].level == level && slots_[i].tx == tx && slots_[i].tz == tz)
      return i;
  return -1;
}

void Landscape::CellRect(int cell, float rect[4]) const
{
  float side = atlas_ ? float(std::min(atlas_->width, atlas_->height)) : 1.0f;
  float cellSide = side / float(kAtlasSide);
  float x = float(cell % kAtlasSide) * cellSide, y = float(cell / kAtlasSide) * cellSide;
  rect[0] = (x + 0.5f) / side;
  rect[1] = (y + 0.5f) / side;
  rect[2] = (x + cellSide - 0.5f) / side;
  rect[3] = (y + cellSide - 0.5f) / side;
}

void Landscape::DrawTiles()
{
  if (flatShaded_ || !atlas_)
    return;
  if (rerender_) {
    // The white cell stays as the clear leaves it.
    sEng->ClearTarget(atlas_, 0xFFFFFFFF, 1);
    ForgetSlots();
    rerender_ = false;
  }
  if (!lightmapsOn_)
    return;
  // The lightmaps this frame asks for stay where they are.
  for (int i = 0; i < requestCount_; i++) {
    const LightmapRequest& r = requests_[i];
    int slot = SlotOf(r.level, r.tx, r.tz);
    if (slot >= 0)
      slots_[slot].frame = frame_;
  }
  for (int n = 0; n < lightmapsPerFrame_; n++) {
    int best = -1;
    for (int i = 0; i < requestCount_; i++) {
      const LightmapRequest& r = requests_[i];
      if ((best < 0 || r.priority >= requests_[best].priority) && SlotOf(r.level, r.tx, r.tz) < 0)
        best = i;
    }
    if (best < 0)
      return;
    int cell = kAtlasSlots - 1;
    while (cell >= 0 && slots_[cell].frame == frame_)
      cell--;
    if (cell < 0)
      return;
    const LightmapRequest& r = requests_[best];
    slots_[cell] = AtlasSlot{int8_t(r.level), r.tx, r.tz, frame_};
    RenderLightmap(r, best, cell);
  }
}

// The lightmaps cover the grid's two halves along x, lightmap 0 the half
// of the smaller x; one lightmap alone covers the whole grid.
void Landscape::RenderLightmap(const LightmapRequest& request, int requestIndex, int cell)
{
  int side = std::min(atlas_->width, atlas_->height);
  int cellSide = side / kAtlasSide;
  int px = (cell % kAtlasSide) * cellSide, py = (cell / kAtlasSide) * cellSide;
  const Tile& tile = *TileAt(request.level, request.tx, request.tz);
  float size = cell_ * float(kTileCells << request.level);
  float x0 = originX_ + size * float(request.tx), z0 = originZ_ + size * float(request.tz);
  sFVector centre{x0 + size * 0.5f, tile.maxHeight, z0 + size * 0.5f};

  // Straight down, image right along +x and image down along +z.
  sViewport view;
  view.Init();
  view.rotation.m[0][0] = 1, view.rotation.m[0][1] = 0, view.rotation.m[0][2] = 0;
  view.rotation.m[1][0] = 0, view.rotation.m[1][1] = 0, view.rotation.m[1][2] = -1;
  view.rotation.m[2][0] = 0, view.rotation.m[2][1] = 1, view.rotation.m[2][2] = 0;
  view.position = sFVector{centre.x, tile.maxHeight + 16.0f, centre.z};
  view.nearPlane = 1.0f;
  view.farPlane = 4096.0f;
  view.orthographic = 1;
  view.zoomX = view.zoomY = 1000.0f / size;  // the tile fills the cell
  view.clearColour = 0xFFFFFFFF;
  view.clearFlags = 1;
  // The view's rectangle is the cell.
  view.x0 = float(px) / float(side);
  view.y0 = float(py) / float(side);
  view.x1 = float(px + cellSide) / float(side);
  view.y1 = float(py + cellSide) / float(side);
  sEng->BeginView(view, atlas_, nullptr);

  bool split = lightmapMaterial_[1] != nullptr;
  float halfX = originX_ + cell_ * float(width_ / 2);
  for (int half = 0; half < 2; half++) {
    sMaterial* material = lightmapMaterial_[half];
    if (!material)
      continue;
    float left = split ? (half == 0 ? originX_ : halfX) : originX_;
    float right = split ? (half == 0 ? halfX : originX_ + cell_ * float(width_)) : originX_ + cell_ * float(width_);
    float a = std::max(x0, left), b = std::min(x0 + size, right);
    if (a >= b)
      continue;
    float depthZ = cell_ * float(depth_);
    auto u = [&](float x) { return (x - left) / (right - left); };
    auto v = [&](float z) { return (z - originZ_) / depthZ; };
    float y = tile.minHeight;
    // Corners in the order of the quad pattern, whose triangles meet
    // along the diagonal from the second corner to the third.
    TileVertex quad[4] = {
        {a, y, z0, 0xFFFFFFFF, u(a), v(z0)},
        {b, y, z0, 0xFFFFFFFF, u(b), v(z0)},
        {a, y, z0 + size, 0xFFFFFFFF, u(a), v(z0 + size)},
        {b, y, z0 + size, 0xFFFFFFFF, u(b), v(z0 + size)},
    };
    sGeometry* geometry = lightmapGeometry_[cell][half];
    geometry->Begin();
    geometry->AddQuads24(quad, 1);
    geometry->End();
    sFMatrix identity;
    identity.Identity();
    sEng->AddJob(geometry, material, &identity);
  }
  OnPaintTile(centre, 0.75f * size, requestIndex);
  sEng->EndView();
}

void Landscape::AtlasCoordinates(const DrawEntry& entry, const TileVertex* in, AtlasVertex* out, int count) const
{
  int cell = kWhiteCell, ownerLevel = entry.level;
  for (int level = entry.level; level < kLightmapLevels && cell == kWhiteCell; level++) {
    int slot = SlotOf(level, entry.tx >> (level - entry.level), entry.tz >> (level - entry.level));
    if (slot >= 0) {
      cell = slot;
      ownerLevel = level;
    }
  }
  float rect[4];
  CellRect(cell, rect);
  float size = cell_ * float(kTileCells << ownerLevel);
  int shift = ownerLevel - entry.level;
  float x0 = originX_ + size * float(entry.tx >> shift), z0 = originZ_ + size * float(entry.tz >> shift);
  for (int i = 0; i < count; i++) {
    out[i].tile = in[i];
    float fu = cell == kWhiteCell ? 0.5f : std::clamp((in[i].x - x0) / size, 0.0f, 1.0f);
    float fv = cell == kWhiteCell ? 0.5f : std::clamp((in[i].z - z0) / size, 0.0f, 1.0f);
    out[i].lu = rect[0] + fu * (rect[2] - rect[0]);
    out[i].lv = rect[1] + fv * (rect[3] - rect[1]);
  }
}

int Landscape::DistanceOf(const DrawEntry& entry) const
{
  const int size = kTileUnits << entry.level;
  auto along = [size](int start, int camera) { return std::max({0, start - camera, camera - (start + size)}); };
  return std::max(along(entry.tx * size, cameraX_), along(entry.tz * size, cameraZ_));
}

// The texture coordinates follow the world positions of the vertices, so
// the view needs no texture transform of its own.
void Landscape::Paint(const sViewport&)
{
  if (!batches_[0] || drawnCount_ == 0)
    return;
  sFMatrix identity;
  identity.Identity();
  const bool lit = !flatShaded_ && atlas_;
  sMaterial* material = lit ? atlasMaterial_ : terrainMaterial_;
  // The nearest tiles first: the depth test then spares the ground they
  // hide its shading.
  int order[kMaxDrawn];
  int distance[kMaxDrawn];
  for (int i = 0; i < drawnCount_; i++) {
    order[i] = i;
    distance[i] = DistanceOf(drawn_[i]);
  }
  std::stable_sort(order, order + drawnCount_, [&distance](int a, int b) { return distance[a] < distance[b]; });
  TileVertex vertices[kTileSamples * kTileSamples];
  TileVertex skirt[2 * kTileSamples];
  AtlasVertex atlasVertices[kTileSamples * kTileSamples];
  for (int first = 0, b = 0; first < drawnCount_; first += kBatchTiles, b++) {
    sGeometry* batch = batches_[b];
    batch->Begin();
    int last = std::min(drawnCount_, first + kBatchTiles);
    for (int k = first; k < last; k++) {
      const int i = order[k];
      BuildTileVertices(drawn_[i], vertices);
      if (lit) {
        AtlasCoordinates(drawn_[i], vertices, atlasVertices, kTileSamples * kTileSamples);
        batch->AddGrid32(atlasVertices, kTileSamples, kTileSamples, kTileSamples);
      } else {
        batch->AddGrid24(vertices, kTileSamples, kTileSamples, kTileSamples);
      }
      for (int edge = 0; edge < 4; edge++) {
        if (!BuildSkirt(drawn_[i], vertices, edge, skirt))
          continue;
        if (lit) {
          AtlasCoordinates(drawn_[i], skirt, atlasVertices, 2 * kTileSamples);
          batch->AddGrid32(atlasVertices, kTileSamples, 2, kTileSamples);
        } else {
          batch->AddGrid24(skirt, kTileSamples, 2, kTileSamples);
        }
      }
    }
    batch->End();
    sEng->AddJob(batch, material, &identity);
  }
}
