#pragma once
// Landscape: the terrain of a race level, a heightfield of width x depth
// grid cells (the race uses 2048 x 1024 cells of 2.0 m) kept as tiles of
// 8 x 8 cells at six levels of detail, level 0 the finest. This unit holds
// the heights: building and filling the tiles, the tile block "XMAP" of the
// level file, and the grid and tile height queries that the physics, the
// camera and the effects ask. The drawing of the tiles joins this class.
//
// Heights are kept in grid units of 0.016 m: a tile stores a base height
// and a 16-bit offset per sample.

#include "base/core/vector.hpp"
#include "base/core/word_cursor.hpp"

#include <cstdint>

struct sFVector;
class LandscapeMaterial;
class sGeometry;
class sMaterial;
class sTexture;
struct sViewport;
struct sTransformSet;

class Landscape {
public:
  static constexpr int kLevels = 6;
  static constexpr int kTileCells = 8;
  static constexpr int kTileSamples = kTileCells + 1;  // 9 x 9 samples a tile
  static constexpr float kHeightScale = 0.016f;        // metres per grid unit
  static constexpr uint32_t kBlockWord = 0x50414D58;   // 'XMAP'
  static constexpr uint32_t kBlockVersion = 2;
  // The largest grid side: 16.16 grid positions must fit an int.
  static constexpr int kMaxSide = 8192;

  struct TileSample {
    int16_t offset;  // from the tile's base height, grid units
    uint8_t weight;  // two shading bytes
    uint8_t shade;
  };
  struct TileData {
    float originX;  // world position of sample (0, 0)
    float originZ;
    float size;     // world distance between two samples
    int32_t base;   // grid units
    TileSample samples[kTileSamples * kTileSamples];  // row by row
  };
  static_assert(sizeof(TileData) == 340);

  struct Tile {
    float minHeight;  // world units
    float maxHeight;
    uint8_t finerPresent;  // a finer level holds data somewhere below this tile
    uint8_t lightmapSlot;
    uint8_t lightmapPriority;
    uint8_t level;
    TileData* data;  // null when the tile holds no heights
  };

  // One vertex of the building grid: its height in grid units and the two
  // shading values that give a sample's weight and shade.
  struct GridVertex {
    int32_t height;
    uint8_t a;
    uint8_t b;
  };

  // ---- drawing
  static constexpr int kMaxDrawn = 1024;      // drawn tiles a view
  // A tile gives at most 384 indices and 4 x 48 more for skirts: 42 tiles
  // stay within 0x6000 indices a batch.
  static constexpr int kBatchTiles = 42;
  static constexpr int kMaxBatches = (kMaxDrawn + kBatchTiles - 1) / kBatchTiles;
  static constexpr int kMaxLightmapRequests = 64;
  static constexpr uint16_t kNoLod = 0xFFFF;  // LOD map: no tile drawn there
  static constexpr int kSplitDistance = 448;  // 1/256 tile units of the tile's level
  static constexpr int kWideSplitDistance = 768;

  // A tile drawn in this view: its level and place, the morph value of the
  // selection and, at level 0, the fade of the detail textures.
  struct DrawEntry {
    uint16_t tx, tz;
    uint8_t level;
    uint8_t morph;
    uint8_t fade;
  };
  // A tile queued for its lightmap, priority 7 - level.
  struct LightmapRequest {
    uint16_t tx, tz;
    uint8_t level;
    uint8_t priority;
  };
  // One vertex of a drawn tile: position, colour, texture pair (24 bytes).
  struct TileVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
  };
  // A drawn vertex with its place in the lightmap atlas (32 bytes).
  struct AtlasVertex {
    TileVertex tile;
    float lu, lv;
  };

  // ---- lightmap atlas: a square render target of 8 x 8 cells. Cells 0 to
  // 62 hold the lightmaps of tiles; the last stays white for the drawn
  // tiles that have none.
  static constexpr int kAtlasSide = 8;
  static constexpr int kAtlasSlots = kAtlasSide * kAtlasSide - 1;
  static constexpr int kWhiteCell = kAtlasSlots;
  static constexpr int kLightmapLevels = 4;  // levels 0 to 3 ask for lightmaps
  // A lightmap in the atlas: the tile it shows (level -1: none) and the
  // frame in which it was last used.
  struct AtlasSlot {
    int8_t level;
    uint16_t tx, tz;
    int frame;
  };

  Landscape();
  virtual ~Landscape();
  // Called for every tile whose lightmap is drawn: its centre, 0.75 x its
  // size and the request index; the base does nothing.
  virtual void OnPaintTile(const sFVector& centre, float size, int tile);
  Landscape(const Landscape&) = delete;
  Landscape& operator=(const Landscape&) = delete;

  // Sets the sizes (width and depth multiples of 8, at most kMaxSide) and
  // the origin -width/2 x cell, -depth/2 x cell; frees every tile.
  void Create(int width, int depth, float cell);

  // Frees the old tiles, allocates the building grid and the six tile
  // arrays, and gives a tile of level i heights when i is at least the value
  // of `lodMap` for its area (one byte per 2 x 2 finest tiles, the lowest
  // byte of the area counting); a null map gives every tile heights.
  void BuildTiles(const uint8_t* lodMap);
  // The building grid, (width + 1) x (depth + 1) vertices row by row; null
  // unless BuildTiles made it.
  GridVertex* Vertices() { return vertices_; }
  // Fills every tile with heights that overlaps the vertex area x0..x1,
  // z0..z1 (inclusive) from the building grid: base = (min + max) / 2 of
  // its 81 vertices, offsets, shading bytes, minimum and maximum height.
  void FillTiles(int x0, int z0, int x1, int z1);
  // Frees the building grid once the tiles are filled.
  void FreeVertices();

  // The tile block of the level file. The reader takes the layout from the
  // sizes of Create, frees the old tiles and checks every word against the
  // data; on a fault it returns false, names the faulty part in `fault`
  // and keeps no tile.
  bool ReadTiles(sWordReader& in, const char*& fault);
  bool WriteTiles(sWordWriter& out) const;

  // The height of a grid vertex (0..width, 0..depth) from the finest level
  // whose tile there holds heights, 0 when none does.
  float GridHeight(int x, int z) const;
  // The height at a world point between the grid vertices (bilinear in the
  // finest level with heights); 0 off the grid.
  float TileHeightAt(float x, float z) const;

  // Takes the flags, lightmap size, colours and texture repeats of the
  // material and builds the render objects: the tile batches, the terrain
  // material on its first two textures, the lightmap materials on its two
  // lightmaps and, unless flat-shaded or with lightmap size 0, the atlas
  // and the terrain material that multiplies by it. A failed atlas (or no
  // device) leaves the landscape drawing without lightmaps.
  void ApplyMaterial(const LandscapeMaterial* material);
  // Chooses the tiles of the view by distance from the camera and fills the
  // LOD map.
  void SelectTiles(const sViewport& view);
  // The lightmap pass, outside any view: clears the atlas when asked to,
  // then renders up to the lightmaps-per-frame count of the requested
  // lightmaps that have no cell, highest priority first, each into the
  // highest-numbered cell not used in this frame, in a view of its own.
  // Nothing when flat-shaded or without an atlas.
  void DrawTiles();
  // The atlas is cleared and every lightmap rendered again (the device was
  // rebuilt and the target lost its pixels).
  void RenderLightmapsAgain() { rerender_ = true; }
  void SetLightmapsPerFrame(int count) { lightmapsPerFrame_ = count; }
  sTexture* Atlas() const { return atlas_; }
  const AtlasSlot& Slot(int index) const { return slots_[index]; }
  // The atlas cell of a tile's own lightmap, -1 when it has none.
  int SlotOf(int level, int tx, int tz) const;
  // The cell's rectangle in the atlas's texture coordinates, half a texel
  // inside its edges: u0, v0, u1, v1.
  void CellRect(int cell, float rect[4]) const;
  // Queues the tiles chosen by SelectTiles for this view, one job a batch.
  void Paint(const sViewport& view);
  // The 9 x 9 vertices of a drawn tile as Paint hands them to its batch:
  // rows from the tile's far edge (largest z) to its near edge, each row
  // from the smallest x; heights blended toward the next coarser level by
  // distance from the camera of the last SelectTiles.
  void BuildTileVertices(const DrawEntry& entry, TileVertex* out) const;
  // The skirt of one edge of a drawn tile (0 far, 1 right, 2 near, 3
  // left): false where the tile meets tiles of its own level only or the
  // grid's end. Else the edge's 9 vertices, walked so that the skirt faces
  // out of the tile, and below them the same dropped by one cell of the
  // tile's level.
  bool BuildSkirt(const DrawEntry& entry, const TileVertex* tile, int edge, TileVertex* out) const;

  int DrawnCount() const { return drawnCount_; }
  const DrawEntry& Drawn(int index) const { return drawn_[index]; }
  int LightmapRequestCount() const { return requestCount_; }
  const LightmapRequest& LightmapRequestAt(int index) const { return requests_[index]; }
  // The LOD map entry of a finest tile: morph << 8 | level, kNoLod when
  // no tile is drawn there.
  uint16_t LodAt(int tx, int tz) const { return lodMap_[tz * TilesAcross(0) + tx]; }
  // The finest level the last selection could draw near the camera.
  int MinimumLevel() const { return minimumLevel_; }
  // The split distance of the last selection (1/256 tile units).
  int SplitDistance() const { return splitDistance_; }
  void SetWideSplit(bool on) { wideSplit_ = on; }
  // Colours each drawn tile by its level instead of its shading.
  void SetDebugColours(bool on) { debugColours_ = on; }

  int Width() const { return width_; }
  int Depth() const { return depth_; }
  float Cell() const { return cell_; }
  float OriginX() const { return originX_; }
  float OriginZ() const { return originZ_; }
  int TilesAcross(int level) const { return (width_ / kTileCells) >> level; }
  int TilesDeep(int level) const { return (depth_ / kTileCells) >> level; }
  const Tile* TileAt(int level, int tx, int tz) const { return &tiles_[level][tz * TilesAcross(level) + tx]; }
  bool HasTiles() const { return tiles_[0] != nullptr; }

private:
  // Height at a grid position in 16.16 fixed point (0 ..= side << 16).
  float HeightFixed(int gx, int gz) const;
  void FreeTiles();
  // Allocates the six tile arrays, cleared.
  void AllocateTiles();
  // Gives the tile heights from the level's data pool.
  void AttachData(int level, int tx, int tz, TileData* data);
  void FreeRenderObjects();
  // Forgets every lightmap in the atlas.
  void ForgetSlots();
  // Renders the lightmap of a request into an atlas cell.
  void RenderLightmap(const LightmapRequest& request, int requestIndex, int cell);
  // The atlas coordinates of a drawn tile's vertices: from the lightmap of
  // the tile or of its nearest coarser tile that has one, else the white
  // cell.
  void AtlasCoordinates(const DrawEntry& entry, const TileVertex* in, AtlasVertex* out, int count) const;
  // How far the camera of the last selection is from a drawn tile's
  // square: the larger of the distances along x and z, 0 inside it (1/256
  // units of a finest tile).
  int DistanceOf(const DrawEntry& entry) const;
  // One step of the recursive selection.
  void SelectTile(int level, int tx, int tz, int morph, const sTransformSet& transforms);
  // The blend of a vertex toward the next coarser level, 0..1.
  float MorphAt(int level, int gx, int gz) const;

  int width_ = 0;
  int depth_ = 0;
  float cell_ = 0;
  float originX_ = 0;
  float originZ_ = 0;
  bool flatShaded_ = false;
  Tile* tiles_[kLevels] = {};
  TileData* pools_[kLevels] = {};  // the tile heights of a level in one block
  GridVertex* vertices_ = nullptr;

  // Drawing.
  bool wideSplit_ = false;
  bool debugColours_ = false;
  uint32_t colours_[2] = {0xFF808080, 0xFF808080};
  float repeatU_ = 2.0f / 16.0f, repeatV_ = 1.0f / 16.0f;
  uint16_t* lodMap_ = nullptr;
  bool lightmapsOn_ = true;
  int lightmapSize_ = 1024;
  int lightmapsPerFrame_ = 2;
  bool rerender_ = false;
  sMaterial* terrainMaterial_ = nullptr;  // the terrain's textures, shaded
  sMaterial* atlasMaterial_ = nullptr;    // the same times the atlas
  sMaterial* lightmapMaterial_[2] = {};  // the two lightmaps, seen from above
  sTexture* lightmapTexture_[2] = {};
  // The lightmap quads of each cell and half; a cell is rendered at most
  // once a frame.
  sGeometry* lightmapGeometry_[kAtlasSlots][2] = {};
  sTexture* atlas_ = nullptr;
  AtlasSlot slots_[kAtlasSlots];
  sGeometry* batches_[kMaxBatches] = {};
  int cameraX_ = 0, cameraZ_ = 0;  // 1/256 finest tile units from the origin
  int minimumLevel_ = 0;
  int splitDistance_ = kSplitDistance;
  int frame_ = 0;
  DrawEntry drawn_[kMaxDrawn];
  int drawnCount_ = 0;
  LightmapRequest requests_[kMaxLightmapRequests];
  int requestCount_ = 0;
};
