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

#include "base/core/word_cursor.hpp"

#include <cstdint>

struct sFVector;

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

  int width_ = 0;
  int depth_ = 0;
  float cell_ = 0;
  float originX_ = 0;
  float originZ_ = 0;
  bool flatShaded_ = false;
  Tile* tiles_[kLevels] = {};
  TileData* pools_[kLevels] = {};  // the tile heights of a level in one block
  GridVertex* vertices_ = nullptr;
};
